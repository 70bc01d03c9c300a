#!/usr/bin/env python3
"""Checks what a release gives a user: an install into a fresh prefix (the program and its
manual page), the Debian package, or the Windows zip (the program and how to play); in each,
that the program is stripped and plays a game, and every directory in the Debian package is
open to all under any umask. Then that the game builds to play with nothing but CMake and a
compiler. That two checkouts make the same package is reproducible_test.py's to check.

The packages are made as the README makes them, by the release presets in a fresh checkout,
with none of the tests' tools to be found.

usage: release_test.py install CMAKE BUILD_DIR VERSION [LAUNCHER]
       release_test.py deb SOURCE_DIR VERSION
       release_test.py zip SOURCE_DIR VERSION LAUNCHER
       release_test.py play SOURCE_DIR
"""

import argparse
import calendar
import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

from game_texts import PAUSE
from release_tools import (GAME_END, TEST_DEPENDENCIES, WITHOUT_TEST_TOOLS, ar_member_modes,
                           build, checkout, finish, made_package, output, plays, release_package,
                           tar_entries)

MAN_SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES", "NOTES"]
MAX_EXE_SIZE = 1024 * 1024
SOURCE_DATE = 1700000000
# Just outside the times that every package holds, a zip's 1980-01-01 to 2107-12-31, and far
# outside, where the file system's own limits would decide.
FAR_SOURCE_DATES = ["315532799", "4354819200", "99999999999", "000000000000315532800000"]


# ---- what a binary carries ----

def pe_objdump():
    """The objdump that reads Windows programs: mingw-w64's, which the Windows build has."""
    return shutil.which("x86_64-w64-mingw32-objdump") or "objdump"


def is_windows_program(path):
    with open(path, "rb") as f:
        return f.read(2) == b"MZ"


def section_names(path):
    """The section names of a program, as binutils read them."""
    if is_windows_program(path):
        listing = output([pe_objdump(), "-h", path], text=True)
        return re.findall(r"^\s*\d+\s+(\S+)\s+[0-9a-f]{8}\s", listing, re.MULTILINE)
    listing = output(["readelf", "--section-headers", "--wide", path], text=True)
    return [name for index, name in
            re.findall(r"^\s*\[\s*(\d+)\]\s+(\S+)", listing, re.MULTILINE) if index != "0"]


def pe_link_time(path):
    """The link time that a Windows program's header records, in seconds since 1970."""
    header = output([pe_objdump(), "-p", path], text=True, env=dict(os.environ, TZ="UTC"))
    shown = " ".join(re.search(r"^Time/Date\s+(.+)$", header, re.MULTILINE)[1].split())
    return calendar.timegm(time.strptime(shown, "%a %b %d %H:%M:%S %Y"))


def debug_sections(path):
    """The sections of a program that a stripped program would not carry."""
    return [n for n in section_names(path) if n.startswith(".debug") or n == ".symtab"]


def stripped_problems(path, what):
    left = debug_sections(path)
    return [f"{what} is not stripped: it has {', '.join(left)}"] if left else []


# A rule of each platform's own, as doc/rules.txt words it: the manual page must hold the POSIX
# one and not the Windows one, and how_to_play.txt the other way round.
POSIX_RULE = "end the input with Ctrl-D at the start of a line"
WINDOWS_RULE = "press Ctrl-Z and then Enter, which ends the input"


def rules_problems(text, name, own_rule, other_rule):
    # Wherever the lines break.
    text = " ".join(text.split())
    problems = []
    if own_rule not in text:
        problems.append(f"{name} lacks its platform's rule {own_rule!r}")
    if other_rule in text:
        problems.append(f"{name} holds the other platform's rule {other_rule!r}")
    return problems


def long_lines_problems(text, name):
    """Every line of text fits 80 columns, as mandoc's style check asks of a manual page."""
    long_lines = [line for line in text.splitlines() if len(line) > 80]
    return [f"{name} has lines longer than 80 columns: {long_lines}"] if long_lines else []


def manual_problems(page, version):
    problems = []
    if f"guessing_game {version}" not in page.splitlines()[0]:
        problems.append(f"the manual page's title line does not name version {version}")
    # A date as mandoc and man-db read one.
    if not re.match(r'\.TH \S+ 6 "\d{4}-\d{2}-\d{2}" ', page):
        problems.append(f"the manual page's title line has no date written YYYY-MM-DD: "
                        f"{page.splitlines()[0]}")
    problems += long_lines_problems(page, "the manual page")
    for section in MAN_SECTIONS:
        if f".SH {section}" not in page:
            problems.append(f"the manual page has no {section} section")
    problems += rules_problems(page, "the manual page", POSIX_RULE, WINDOWS_RULE)
    # Its examples show the game's last lines as the game shows them.
    for line in (GAME_END, PAUSE):
        if line.rstrip("\n") not in page.splitlines():
            problems.append(f"the manual page's examples do not show the line {line!r}")
    groff = subprocess.run(["groff", "-ww", "-man", "-z"], input=page, capture_output=True,
                           text=True)
    if groff.returncode != 0 or groff.stderr or groff.stdout:
        problems.append(f"groff warns about the manual page:\n{groff.stderr}")
    return problems


# ---- the packages ----

INSTALLED = ["bin/guessing_game", "share/man/man6/guessing_game.6"]


def closed_directories(top, scratch):
    """The directories at top and below it that not everyone may enter and list."""
    return {os.path.relpath(d, scratch): oct(os.stat(d).st_mode & 0o777)
            for d, _, _ in os.walk(top) if os.stat(d).st_mode & 0o777 != 0o755}


def destination_install_problems(cmake, build_dir, scratch):
    """Installs given a relative prefix, a relative DESTDIR, both, and a prefix or a DESTDIR
    that holds a ";", each from a directory of its own and under umask 077: each ends, and lays
    the files down where CMake puts them, in directories open to all. The prefix is taken from
    where the install runs, and DESTDIR goes before the prefix made whole. Beside a ";", a
    closed directory named as the path up to it is left closed."""
    problems = []
    cases = [
        ("a relative prefix", "pfx", None, "pfx"),
        ("a relative DESTDIR", "/usr", "stage", "stage/usr"),
        ("both relative", "pfx", "stage", None),
        ("a ';' in the prefix", "priv;x", None, "priv;x"),
        ("a ';' in DESTDIR", "/usr", "stage;y", "stage;y/usr"),
    ]
    for what, prefix, destdir, top in cases:
        where = os.path.join(scratch, re.sub(r"\W", "_", what))
        os.makedirs(where)
        stem = (destdir or prefix).partition(";")[0] if ";" in (destdir or prefix) else None
        if stem:
            os.mkdir(os.path.join(where, stem), mode=0o700)
        if top is None:
            top = os.path.join(destdir, where.lstrip("/"), prefix)
        environment = dict(os.environ, DESTDIR=destdir) if destdir else None
        try:
            run = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], cwd=where,
                                 env=environment, capture_output=True, text=True, umask=0o077,
                                 timeout=60)
        except subprocess.TimeoutExpired:
            problems.append(f"the install with {what} did not end within a minute")
            continue
        laid = sorted(os.path.relpath(os.path.join(d, n), where)
                      for d, _, names in os.walk(where) for n in names)
        expected = sorted(os.path.normpath(os.path.join(top, name)) for name in INSTALLED)
        if run.returncode != 0 or laid != expected:
            problems.append(f"the install with {what} gave status {run.returncode} and laid "
                            f"down {laid}, not {expected}:\n{run.stderr}")
        closed = closed_directories(where, scratch)
        if stem and closed.pop(os.path.relpath(os.path.join(where, stem), scratch), None) != "0o700":
            problems.append(f"the install with {what} opened {stem}, outside it")
        if closed:
            problems.append(f"under umask 077 the install with {what} made directories not "
                            f"open to all: {closed}")
    return problems


def check_install(cmake, build_dir, version, launcher=""):
    """The README's install command, into a fresh prefix with a blank in its path, by a user
    whose umask shuts out everyone else, and then its uninstall command. Every directory it
    makes is open to all all the same. A cross build's program plays through its launcher
    (qemu). Then installs to relative destinations, and to ones that hold a ";"."""
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "a prefix")
        subprocess.run([cmake, "--install", build_dir, "--prefix", prefix, "--strip"],
                       check=True, stdout=subprocess.DEVNULL, umask=0o077, timeout=60)
        closed = closed_directories(prefix, scratch)
        if closed:
            problems.append(f"under umask 077 the install made directories not open to all: "
                            f"{closed}")
        program = os.path.join(prefix, "bin", "guessing_game")
        manual = os.path.join(prefix, "share", "man", "man6", "guessing_game.6")
        if not os.access(program, os.X_OK):
            problems.append("bin/guessing_game is not installed as a program")
        else:
            problems += plays(shlex.split(launcher) + [program], "the installed program")
            problems += stripped_problems(program, "the installed program")
        if not os.path.isfile(manual):
            problems.append("share/man/man6/guessing_game.6 is not installed")
        else:
            with open(manual) as f:
                problems += manual_problems(f.read(), version)
        manifest = os.path.join(build_dir, "install_manifest.txt")
        with open(manifest) as f:
            listed = sorted(os.path.relpath(line.strip(), prefix) for line in f if line.strip())
        if listed != INSTALLED:
            problems.append(f"install_manifest.txt, by which one uninstalls, lists {listed}")
        with open(manifest) as f:
            uninstall = subprocess.run(["xargs", "-d", "\n", "rm", "-v", "--"], stdin=f,
                                       capture_output=True, text=True)
        left = [os.path.relpath(os.path.join(d, n), prefix)
                for d, _, names in os.walk(prefix) for n in names]
        if uninstall.returncode != 0 or left:
            problems.append(f"the uninstall command left {left}:\n{uninstall.stderr}")
        problems += destination_install_problems(cmake, build_dir, scratch)
    return problems


DEB_FILES = {
    "./usr/games/guessing_game": 0o755,
    "./usr/share/man/man6/guessing_game.6.gz": 0o644,
    "./usr/share/doc/guessing-game/copyright": 0o644,
    "./usr/share/doc/guessing-game/changelog.gz": 0o644,
}


def deb_field(deb, name):
    return output(["dpkg-deb", "-f", deb, name], text=True).strip()


# What hardening-check must say yes to for the packaged program, as for Debian's own.
HARDENING = ["Position Independent Executable", "Stack protected", "Read-only relocations",
             "Immediate binding"]


def gencontrol_installed_size(deb, scratch):
    """Installed-Size as dpkg-gencontrol itself counts it on the package's tree, as Debian's
    build has it when dpkg-gencontrol runs: the files, and a DEBIAN directory not yet holding
    the control files."""
    work = os.path.join(scratch, "gencontrol")
    tree = os.path.join(work, "tree")
    os.makedirs(work)
    subprocess.run(["dpkg-deb", "-x", deb, tree], check=True)
    os.makedirs(os.path.join(tree, "DEBIAN"))
    os.makedirs(os.path.join(work, "debian"))
    with open(os.path.join(work, "debian", "control"), "w") as f:
        f.write("Source: guessing-game\nMaintainer: T <t@example.invalid>\n\n"
                "Package: guessing-game\nArchitecture: any\nDescription: t\n t\n")
    with open(os.path.join(work, "debian", "changelog"), "w") as f:
        f.write("guessing-game (1.0.0) unstable; urgency=low\n\n  * t\n\n"
                " -- T <t@example.invalid>  Tue, 22 Dec 2026 00:00:00 +0000\n")
    control = output(["dpkg-gencontrol", "-pguessing-game", f"-P{tree}", "-O"], cwd=work,
                     text=True)
    return re.search(r"^Installed-Size: (\d+)$", control, re.MULTILINE)[1]


def package_line(source, hidden=None, configured_again=False, **environment):
    """The README's package line, run in the checkout source, configured again first where
    asked, with the program hidden named as a machine without it would lack it: its status
    and what it said. A program is hidden in a mount namespace of this run's own; where none
    can be made here (it needs root, unshare, and a root that is a mount point), None."""
    script = "cmake --build --preset release --target package"
    if configured_again:
        # What configure says is not the package line's to say.
        script = f"cmake --preset release --fresh >/dev/null && {script}"
    command = ["sh", "-c", script]
    if hidden:
        hider = shutil.which("unshare")
        if os.geteuid() != 0 or not hider:
            return None
        if subprocess.run([hider, "--mount", "true"], capture_output=True).returncode != 0:
            return None
        command = [hider, "--mount", "sh", "-c",
                   f"mount --bind /dev/null {shlex.quote(shutil.which(hidden))} && {script}"]
    run = subprocess.run(command, cwd=source, capture_output=True, text=True,
                         env=dict(os.environ, **environment))
    return run.returncode, run.stdout + run.stderr


def built_packages(source):
    built = os.path.join(source, "build", "release")
    return [name for name in os.listdir(built) if name.endswith(".deb")]


def remove_built_packages(source):
    for name in built_packages(source):
        os.remove(os.path.join(source, "build", "release", name))


def package_line_problems(source):
    """Where the package cannot be made as it must be, the package line stops, says why, and
    makes no package:
    - without dpkg-shlibdeps, naming dpkg-dev: a package without Depends would install, and
      fail to run, where the C++ runtime is missing;
    - with a SOURCE_DATE_EPOCH that is not a whole number of seconds, or outside the times
      every package holds (1980-01-01 to 2107-12-31), naming it;
    - without gzip, naming it, as configure did, and saying to configure again."""
    problems = []
    refusals = [
        ("without dpkg-shlibdeps", "dpkg-dev", {"hidden": "dpkg-shlibdeps"}),
        ("with SOURCE_DATE_EPOCH=abc", "SOURCE_DATE_EPOCH", {"SOURCE_DATE_EPOCH": "abc"}),
    ] + [
        (f"with SOURCE_DATE_EPOCH={far}", "SOURCE_DATE_EPOCH", {"SOURCE_DATE_EPOCH": far})
        for far in FAR_SOURCE_DATES
    ] + [
        # Last: configured again without gzip, the build has no compressed pages.
        ("without gzip", "configure again", {"hidden": "gzip", "configured_again": True}),
    ]
    for what, named, how in refusals:
        remove_built_packages(source)
        result = package_line(source, **how)
        if result is None:
            print(f"skipped: the package line {what}: needs root, unshare and a mount "
                  f"namespace")
            continue
        status, said = result
        made = built_packages(source)
        if status == 0 or made or named not in said:
            problems.append(f"{what} the package line gave status {status}, made {made}, and "
                            f"said, not naming {named}:\n{said}")
    return problems


def fields_problems(deb, version):
    """The package's name and control fields, Depends as dpkg-shlibdeps gives it."""
    problems = []
    architecture = output(["dpkg", "--print-architecture"], text=True).strip()
    if os.path.basename(deb) != f"guessing-game_{version}_{architecture}.deb":
        problems.append(f"the package is named {os.path.basename(deb)}")
    expected = {"Package": "guessing-game", "Version": version, "Section": "games",
                "Architecture": architecture}
    for name, value in expected.items():
        if deb_field(deb, name) != value:
            problems.append(f"{name} is {deb_field(deb, name)!r}, expected {value!r}")
    depends = deb_field(deb, "Depends")
    print(f"Depends: {depends}")
    for library in ("libc6", "libgcc-s1", "libstdc++6"):
        if f"{library} (>= " not in depends:
            problems.append(f"Depends is {depends!r}: it does not name {library}, as "
                            f"dpkg-shlibdeps would for the shared runtime")
    description = deb_field(deb, "Description").splitlines()
    if len(description) < 3 or "computer finds" not in description[0]:
        problems.append(f"the description has no real short and long parts: {description}")
    return problems


def contents_problems(deb, scratch):
    """The files the package holds, their owners and modes, its members' modes, and its
    Installed-Size as dpkg-gencontrol counts it."""
    problems = []
    contents = tar_entries(output(["dpkg-deb", "--fsys-tarfile", deb]))
    files = {name: mode for name, (mode, _, _, _, data) in contents.items() if data is not None}
    owners = {(uid, gid) for _, uid, gid, _, _ in contents.values()}
    if files != DEB_FILES:
        problems.append(f"the package holds {files}, expected {DEB_FILES}")
    if owners != {(0, 0)}:
        problems.append(f"the package's files belong to {owners}, not root")
    directories = {name: oct(mode) for name, (mode, _, _, _, data) in contents.items()
                   if data is None and mode != 0o755}
    if directories:
        problems.append(f"directories in the package that not all may enter: {directories}")
    members = ar_member_modes(deb)
    if set(members.values()) != {"rw-r--r--"}:
        problems.append(f"the package's members have the modes {members}, not 0644")
    counted = gencontrol_installed_size(deb, scratch)
    if deb_field(deb, "Installed-Size") != counted:
        problems.append(f"Installed-Size is {deb_field(deb, 'Installed-Size')}, where "
                        f"dpkg-gencontrol counts {counted}")
    return problems


def lintian_problems(deb):
    # The one tag left, though the program is built with _FORTIFY_SOURCE: its one read is of
    # one byte into one byte, which GCC proves safe and so calls plain read rather than
    # __read_chk, and the C++ library's copies are of sizes unknown where they are made, so no
    # call is to a checked function (hardening-check lists memcpy, memmove, memset and read as
    # unprotected).
    lintian = subprocess.run(["lintian", "--pedantic", "--display-info",
                              "--suppress-tags", "hardening-no-fortify-functions",
                              "--fail-on", "error,warning,info,pedantic", deb],
                             capture_output=True, text=True)
    print(f"lintian: status {lintian.returncode}\n{lintian.stdout}", end="")
    if lintian.returncode != 0:
        return [f"lintian fails the package:\n{lintian.stdout}{lintian.stderr}"]
    return []


def program_problems(program):
    """The packaged program plays, is stripped as dh_strip strips, and is hardened."""
    problems = plays([program], "the packaged program")
    problems += stripped_problems(program, "the packaged program")
    unneeded = [n for n in section_names(program) if n in (".comment", ".note")]
    if unneeded:
        problems.append(f"the packaged program keeps {unneeded}")
    print(f"guessing_game in the package: {os.path.getsize(program)} bytes")
    hardening = subprocess.run(["hardening-check", program], capture_output=True,
                               text=True).stdout
    print(hardening, end="")
    for feature in HARDENING:
        if f" {feature}: yes" not in hardening:
            problems.append(f"hardening-check does not find {feature}:\n{hardening}")
    return problems + control_flow_problems(program)


def control_flow_problems(program):
    """On x86-64 the code carries the landing pads of indirect branch tracking, as
    -fcf-protection makes it. Whether the program's property note asks the kernel for IBT and
    shadow stacks is for every object linked in to say, the C library's start files too, and
    Debian 12's say nothing: the guide claims the pads alone, and this shows which holds here."""
    if os.uname().machine != "x86_64":
        return []
    code = output(["objdump", "-d", program], text=True)
    notes = output(["readelf", "-n", program], text=True)
    marked = [line.strip() for line in notes.splitlines() if "x86 feature" in line]
    print(f"endbr64: {code.count('endbr64')} in the code; property note: {marked or 'none'}")
    if "endbr64" not in code:
        return ["the packaged program has no endbr64: it was not built with -fcf-protection"]
    return []


def documents_problems(unpacked, version):
    """The manual page, the changelog dated as the page is, and the copyright file."""
    doc = os.path.join(unpacked, "usr", "share", "doc", "guessing-game")
    with gzip.open(os.path.join(unpacked, "usr", "share", "man", "man6", "guessing_game.6.gz"),
                   "rt") as f:
        page = f.read()
    problems = manual_problems(page, version)
    with gzip.open(os.path.join(doc, "changelog.gz"), "rt") as f:
        changelog = f.read()
    # The release day, in the changelog's form and in the manual page's.
    released = re.search(r"^ -- .*>  (.+)$", changelog, re.MULTILINE)[1]
    day = time.strftime("%Y-%m-%d", time.strptime(released, "%a, %d %b %Y %H:%M:%S +0000"))
    if f'"{day}"' not in page.splitlines()[0]:
        problems.append(f"the changelog dates the release {released}, the manual page "
                        f"{page.splitlines()[0]}")
    with open(os.path.join(doc, "copyright")) as f:
        copyright_text = f.read()
    for carried in ("GCC Runtime Library Exception", "libstdc++6", "libgcc-s1", "libc6"):
        if carried not in copyright_text:
            problems.append(f"the copyright file does not name {carried}")
    return problems


def check_deb(source_dir, version):
    with tempfile.TemporaryDirectory() as scratch:
        # Made under a umask that shuts out everyone but the builder.
        deb, problems = release_package(source_dir, "release", scratch, umask=0o077)
        if not deb:
            return problems
        problems += fields_problems(deb, version)
        problems += contents_problems(deb, scratch)
        problems += lintian_problems(deb)
        unpacked = os.path.join(scratch, "unpacked")
        subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
        problems += program_problems(os.path.join(unpacked, "usr", "games", "guessing_game"))
        problems += documents_problems(unpacked, version)
        problems += package_line_problems(os.path.join(scratch, "checkout"))
    return problems


# What the zip's notices must hold: the game's licence, and the notices of the runtime
# linked into the exe.
NOTICES = ["MIT License", "GCC Runtime Library Exception", "winpthreads",
           "Files: mingw-w64-libraries/winpthreads/*", "Files: mingw-w64-crt/crt/*",
           "Redistribution and use in source and binary forms"]


def check_zip(source_dir, version, launcher):
    with tempfile.TemporaryDirectory() as scratch:
        # A source date of the test's own, to tell it from the clock's time in the exe.
        archive, problems = release_package(source_dir, "mingw-release", scratch,
                                            SOURCE_DATE_EPOCH=str(SOURCE_DATE))
        if not archive:
            return problems
        # Refused by name before anything is packed, with no zip left.
        os.remove(archive)
        for far in FAR_SOURCE_DATES:
            said = []
            made, _ = made_package(os.path.join(scratch, "checkout"), "mingw-release",
                                   said=said, SOURCE_DATE_EPOCH=far)
            if made or "SOURCE_DATE_EPOCH" not in said[0]:
                problems.append(f"with SOURCE_DATE_EPOCH={far} the zip was made, or its refusal "
                                f"did not name it: {said[0]}")
        archive, made = made_package(os.path.join(scratch, "checkout"), "mingw-release",
                                     SOURCE_DATE_EPOCH=str(SOURCE_DATE))
        if not archive:
            return problems + made
        if os.path.basename(archive) != f"guessing_game-{version}-win64.zip":
            problems.append(f"the zip is named {os.path.basename(archive)}")
        with zipfile.ZipFile(archive) as z:
            entries = z.infolist()
        names = sorted(entry.filename for entry in entries)
        if names != ["guessing_game.exe", "how_to_play.txt", "notices.txt"]:
            problems.append(f"the zip holds {names}")
            return problems
        # Made on Windows, and at the source date alone, to the two seconds a zip keeps.
        source_time = time.gmtime(SOURCE_DATE)[:6]
        for entry in entries:
            if entry.create_system != 0 or entry.date_time != source_time:
                problems.append(f"{entry.filename} is marked as made on system "
                                f"{entry.create_system} at {entry.date_time}, not on Windows "
                                f"(0) at {source_time}")
        unpacked = os.path.join(scratch, "unpacked")
        os.makedirs(unpacked)
        subprocess.run(["unzip", "-q", archive], cwd=unpacked, check=True, umask=0o022)
        modes = {name: oct(os.stat(os.path.join(unpacked, name)).st_mode & 0o777)
                 for name in names}
        unreadable = {name: mode for name, mode in modes.items()
                      if mode not in ("0o644", "0o755") or
                      (mode == "0o755" and not name.endswith(".exe"))}
        if unreadable:
            problems.append(f"unzip under umask 022 gives files not -rw-r--r--: {unreadable}")
        for text_file in ("how_to_play.txt", "notices.txt"):
            with open(os.path.join(unpacked, text_file), newline="") as f:
                text = f.read()
            if version not in text or text.count("\n") != text.count("\r\n"):
                problems.append(f"{text_file} does not name the version in Windows lines")
            if text_file == "how_to_play.txt":
                problems += rules_problems(text, text_file, WINDOWS_RULE, POSIX_RULE)
                problems += long_lines_problems(text, text_file)
            if text_file == "notices.txt":
                problems += [f"notices.txt does not hold {n!r}" for n in NOTICES if n not in text]
        program = os.path.join(unpacked, "guessing_game.exe")
        problems += plays(shlex.split(launcher) + [program], "the unpacked program")
        problems += stripped_problems(program, "the unpacked program")
        size = os.path.getsize(program)
        print(f"guessing_game.exe in the zip: {size} bytes")
        if size > MAX_EXE_SIZE:
            problems.append(f"guessing_game.exe is {size} bytes, more than {MAX_EXE_SIZE}")
        link_time = pe_link_time(program)
        # Stripping stamps the header with the source date; the linker stamps nothing.
        if link_time not in (0, SOURCE_DATE):
            problems.append(f"guessing_game.exe records the time {link_time}, which is neither "
                            f"none nor the source date {SOURCE_DATE}")
    return problems


# ---- a build from a fresh checkout ----

def check_play_build(source_dir):
    """The README's play command needs nothing but CMake and a compiler; with the tests on,
    a missing test dependency stops configuration and names the package that brings it."""
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "checkout")
        checkout(source_dir, source)
        run = build(source, "release", *WITHOUT_TEST_TOOLS)
        if run.returncode != 0:
            return [f"the release build needs more than CMake and a compiler:\n"
                    f"{run.stdout}{run.stderr}"]
        problems += plays([os.path.join(source, "build", "release", "guessing_game")],
                          "the release build")
        for dependency, package, options in TEST_DEPENDENCIES:
            shutil.rmtree(os.path.join(source, "build", "default"), ignore_errors=True)
            configure = subprocess.run(["cmake", "--preset", "default", *options], cwd=source,
                                       capture_output=True, text=True)
            said = configure.stdout + configure.stderr
            if configure.returncode == 0 or package not in said:
                problems.append(f"with no {dependency}, configuring the tests "
                                f"{'went on' if configure.returncode == 0 else 'stopped'} "
                                f"without naming {package}:\n{said}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    checks = parser.add_subparsers(dest="check", required=True)
    install = checks.add_parser("install")
    install.add_argument("cmake")
    install.add_argument("build_dir")
    install.add_argument("version")
    install.add_argument("launcher", nargs="?", default="")
    deb = checks.add_parser("deb")
    deb.add_argument("source_dir")
    deb.add_argument("version")
    zip_check = checks.add_parser("zip")
    zip_check.add_argument("source_dir")
    zip_check.add_argument("version")
    zip_check.add_argument("launcher")
    play = checks.add_parser("play")
    play.add_argument("source_dir")
    arguments = vars(parser.parse_args())
    name = arguments.pop("check")
    check = {"install": check_install, "deb": check_deb, "zip": check_zip,
             "play": check_play_build}[name]
    return finish(name, check(**arguments))


if __name__ == "__main__":
    sys.exit(main())
