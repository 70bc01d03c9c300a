#!/usr/bin/env python3
"""Runs a test that needs programs a new machine may lack. When one of them is missing, the
test is skipped with status 77, and the Debian package that brings it is named; where every
check must run (GUESSING_GAME_REQUIRE_ALL_CHECKS set, as in CI), that is a failure instead.

usage: needs.py PROGRAM:PACKAGE... -- TEST_COMMAND...
"""

import os
import shutil
import sys

SKIPPED = 77


def main():
    if "--" not in sys.argv:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    needed = [pair.split(":", 1) for pair in sys.argv[1:split]]
    command = sys.argv[split + 1:]
    missing = [(program, package) for program, package in needed if not shutil.which(program)]
    if not missing:
        os.execvp(command[0], command)
    for program, package in missing:
        print(f"needs {program}: install the Debian package {package}")
    if os.environ.get("GUESSING_GAME_REQUIRE_ALL_CHECKS"):
        print("GUESSING_GAME_REQUIRE_ALL_CHECKS is set: a check that cannot run fails")
        return 1
    return SKIPPED


if __name__ == "__main__":
    sys.exit(main())
