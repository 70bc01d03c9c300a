#!/usr/bin/env python3
"""Checks that any two checkouts of one commit make the same package byte for byte: builders
at different paths and times, with other umasks, time zones, locales, file systems, owners
and branch names, from clones and from exports, each package dated to the release day.

The packages are made as the README makes them, by the release preset in a fresh checkout,
with none of the tests' tools to be found.

usage: reproducible_test.py SOURCE_DIR PRESET PACKAGE_NAME RELEASE_DAY
"""

import argparse
import calendar
import collections
import contextlib
import hashlib
import os
import pwd
import shutil
import sys
import tempfile
import time
import zipfile

from release_tools import (ar_member_modes, checkout, deb_members, finish, made_package,
                           output, tar_entries, zip_entries)


def differences(first, second, name):
    """Which parts of two packages differ, as far down as can be told."""
    with open(first, "rb") as f:
        one = f.read()
    with open(second, "rb") as f:
        other = f.read()
    if one == other:
        return []
    found = []
    if name.endswith(".zip"):
        left, right = zip_entries(first), zip_entries(second)
    else:
        left, right = deb_members(first), deb_members(second)
        modes = ar_member_modes(first), ar_member_modes(second)
        found += [f"the mode of the member {member}" for member in sorted(modes[0])
                  if modes[0][member] != modes[1].get(member)]
        for member in left:
            a, b = tar_entries(left[member]), tar_entries(right[member])
            found += [f"{member}: {entry}" for entry in sorted(set(a) | set(b))
                      if a.get(entry) != b.get(entry)]
    found += [entry for entry in sorted(set(left) | set(right))
              if left.get(entry) != right.get(entry)]
    return found or ["the archives' own headers"]


# Where each build is made, and by a builder with which umask, time zone and locale. The time
# zones are 14 hours east and 12 west of UTC, a day apart, and need no time zone database.
# One builds on a tmpfs, whose directories have other sizes than ext4's and list their
# entries in another order. Two build on branches whose names hold a "+", as Debian's do.
# When the test runs as root, one builds a checkout that another user owns, as in a container.
# Two build an export, with no history: one alone, one inside another repository, whose
# history is not the export's. All make the same bytes, dated to the release day.
Builder = collections.namedtuple("Builder", "directory umask time_zone locale file_system owner "
                                 "branch export", defaults=(None, None, None, None))
BUILDERS = [
    Builder("first", 0o022, "UTC0", "C"),
    Builder("second_at_a_longer_path", 0o002, "EAST-14", "C.UTF-8"),
    Builder("third", 0o077, "WEST+12", "POSIX"),
    Builder("on_a_tmpfs", 0o022, "UTC0", "C", file_system="/dev/shm"),
    Builder("on_a_branch_named_fix-c++17", 0o022, "UTC0", "C", branch="fix-c++17"),
    Builder("on_a_debian_branch", 0o002, "EAST-14", "C.UTF-8", branch="debian/1.0.0+ds-1"),
    Builder("owned_by_nobody", 0o022, "UTC0", "C", owner="nobody"),
    Builder("exported", 0o022, "UTC0", "C", export="alone"),
    Builder("exported_inside_another_repository", 0o077, "EAST-14", "C.UTF-8",
            export="inside another repository"),
]


def file_system_type(path):
    return output(["stat", "-f", "-c", "%T", path], text=True).strip()


def why_not(builder):
    """Why a builder cannot be tried on this machine, or None."""
    where = builder.file_system
    if where and (not os.path.isdir(where) or file_system_type(where) != "tmpfs" or
                  not os.access(where, os.W_OK | os.X_OK)):
        return f"{where} is not a tmpfs that this user may write here"
    if builder.owner and os.geteuid() != 0:
        return "only root can build a checkout that another user owns"
    if builder.branch and not shutil.which("git"):
        return "no git to make the branch with"
    return None


def give_to(owner, top):
    """Gives top and everything in it to the user owner."""
    uid, gid = pwd.getpwnam(owner).pw_uid, pwd.getpwnam(owner).pw_gid
    for root, directories, names in os.walk(top):
        for name in [root] + [os.path.join(root, n) for n in directories + names]:
            os.lchown(name, uid, gid)


def git(*arguments, cwd, text_input=None, **environment):
    return output(["git", *arguments], cwd=cwd, input=text_input, text=True,
                  env=dict(os.environ, **environment))


def export_inside_another_repository(source_dir, scratch, directory, umask):
    """An export of the sources placed in a folder of an unrelated repository whose last
    commit was made on 2001-01-01."""
    other = os.path.join(scratch, "another_repository")
    os.makedirs(other)
    day = "2001-01-01T00:00:00Z"
    git("init", "-q", cwd=other)
    git("-c", "user.name=Other", "-c", "user.email=other@example.invalid", "commit", "-q",
        "--allow-empty", "-m", "another project", cwd=other, GIT_AUTHOR_DATE=day,
        GIT_COMMITTER_DATE=day)
    source = os.path.join(other, "vendored", directory)
    checkout(source_dir, source, umask, history=False)
    return source


def package_times(path):
    """Every time a package records, in seconds since 1970."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            return {calendar.timegm(i.date_time + (0, 0, 0)) for i in z.infolist()}
    return {mtime for member in deb_members(path).values()
            for _, _, _, mtime, _ in tar_entries(member).values()}


def dating_problems(directory, package, release_day):
    """Every time in the package is the release day's start."""
    day = calendar.timegm(time.strptime(release_day, "%Y-%m-%d"))
    times = package_times(package)
    if times != {day}:
        return [f"{directory} records the times {sorted(times)}, not the release day "
                f"{release_day} ({day})"]
    return []


def check_reproducible(source_dir, preset, package_name, release_day):
    """Any two checkouts of one commit make the same bytes, whatever their branch is called
    and whether they have history or not."""
    problems = []
    with contextlib.ExitStack() as stack:
        scratch = stack.enter_context(tempfile.TemporaryDirectory())
        packages = []
        for builder in BUILDERS:
            directory, umask = builder.directory, builder.umask
            reason = why_not(builder)
            if reason:
                print(f"skipped: {directory}: {reason}")
                continue
            where = scratch
            if builder.file_system:
                where = stack.enter_context(tempfile.TemporaryDirectory(dir=builder.file_system))
            if builder.export == "inside another repository":
                source = export_inside_another_repository(source_dir, scratch, directory, umask)
            else:
                source = os.path.join(where, directory)
                checkout(source_dir, source, umask, history=not builder.export)
            if builder.branch:
                # -B: the checkout copied may have a branch of that name already.
                git("checkout", "-q", "-B", builder.branch, cwd=source)
            if packages:
                # Later, and from files a day older: no clock may reach the package.
                time.sleep(3)
                day_ago = time.time() - 86400
                for root, _, names in os.walk(source):
                    for name in names:
                        os.utime(os.path.join(root, name), (day_ago, day_ago))
            if builder.owner:
                give_to(builder.owner, source)
            package, made = made_package(source, preset, umask, TZ=builder.time_zone,
                                         LC_ALL=builder.locale)
            if not package:
                return made
            if os.path.basename(package) != package_name:
                return [f"no {package_name} in {os.path.dirname(package)}"]
            problems += dating_problems(directory, package, release_day)
            packages.append((directory, package))
            with open(package, "rb") as f:
                print(f"{hashlib.sha256(f.read()).hexdigest()}  {directory}: umask "
                      f"{umask:03o}, TZ={builder.time_zone}, LC_ALL={builder.locale}, on "
                      f"{file_system_type(source)}, owned by "
                      f"{pwd.getpwuid(os.stat(source).st_uid).pw_name}"
                      f"{', on the branch ' + builder.branch if builder.branch else ''}"
                      f"{', exported' if builder.export else ''}")
        if packages:
            (first, first_package), *others = packages
            problems += [f"{package_name} differs between {first} and {directory} in "
                         f"{difference}"
                         for directory, package in others
                         for difference in differences(first_package, package, package_name)]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source_dir")
    parser.add_argument("preset")
    parser.add_argument("package_name")
    parser.add_argument("release_day")
    return finish("reproducible", check_reproducible(**vars(parser.parse_args())))


if __name__ == "__main__":
    sys.exit(main())
