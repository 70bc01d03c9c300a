#!/usr/bin/env python3
"""Writes a zip of every file below a directory, in the order of their names and with one
time for all, so that the same files always make the same bytes: no other time fields, no
owners, no file system's order, and every file readable by all.

usage: write_zip.py ZIP DIRECTORY SECONDS_SINCE_1970
"""

import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    archive, directory, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # A zip keeps times from 1980 on, as MS-DOS did, to two seconds, and in no time zone.
    date_time = time.gmtime(max(seconds, 315532800))[:6]
    names = sorted(os.path.relpath(os.path.join(root, name), directory).replace(os.sep, "/")
                   for root, _, files in os.walk(directory) for name in files)
    with zipfile.ZipFile(archive, "w") as z:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            # Made on Windows (MS-DOS attributes none), yet with a Unix mode readable by all,
            # which unzip gives the file whatever the builder's umask: without one, zipfile
            # would write 0600.
            entry.create_system = 0
            entry.external_attr = 0o100644 << 16
            with open(os.path.join(directory, name), "rb") as f:
                z.writestr(entry, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
