#!/usr/bin/env python3
"""Checks what a release gives a user: an install into a fresh prefix (the program and its
manual page), or the Windows zip (the program and how to play, and a game played with the
program unpacked from it).

usage: release_test.py install CMAKE BUILD_DIR VERSION
       release_test.py zip CPACK BUILD_DIR VERSION LAUNCHER
"""

import os
import shlex
import subprocess
import sys
import tempfile
import zipfile

GAME = "12\n1 1 0 0 0 1 0 0\n"
GAME_END = "Zadumannoe chislo: 12\n"
MAN_SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES"]


def check_install(cmake, build_dir, version):
    problems = []
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        program = os.path.join(prefix, "bin", "guessing_game")
        manual = os.path.join(prefix, "share", "man", "man6", "guessing_game.6")
        if not os.access(program, os.X_OK):
            problems.append("bin/guessing_game is not installed as a program")
        else:
            run = subprocess.run([program], input=GAME, capture_output=True, text=True,
                                 timeout=60)
            if GAME_END not in run.stdout or run.returncode != 0:
                problems.append(f"the installed program did not play: {run.stdout!r}")
        if not os.path.isfile(manual):
            problems.append("share/man/man6/guessing_game.6 is not installed")
        else:
            with open(manual) as f:
                page = f.read()
            if f"guessing_game {version}" not in page.splitlines()[0]:
                problems.append(f"the manual page's title line does not name version {version}")
            for section in MAN_SECTIONS:
                if f".SH {section}" not in page:
                    problems.append(f"the manual page has no {section} section")
            groff = subprocess.run(["groff", "-ww", "-man", "-z", manual],
                                   capture_output=True, text=True)
            if groff.returncode != 0 or groff.stderr or groff.stdout:
                problems.append(f"groff warns about the manual page:\n{groff.stderr}")
    return problems


def check_zip(cpack, build_dir, version, launcher):
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([cpack, "-G", "ZIP", "-B", scratch,
                        "--config", os.path.join(build_dir, "CPackConfig.cmake")],
                       check=True, stdout=subprocess.DEVNULL)
        archive = os.path.join(scratch, f"guessing_game-{version}-win64.zip")
        if not os.path.isfile(archive):
            return [f"no {os.path.basename(archive)}; cpack made {os.listdir(scratch)}"]
        with zipfile.ZipFile(archive) as z:
            names = sorted(z.namelist())
            z.extractall(os.path.join(scratch, "unpacked"))
        if names != ["guessing_game.exe", "how_to_play.txt"]:
            problems.append(f"the zip holds {names}")
            return problems
        unpacked = os.path.join(scratch, "unpacked")
        with open(os.path.join(unpacked, "how_to_play.txt"), newline="") as f:
            text = f.read()
        if version not in text or "\r\n" not in text:
            problems.append("how_to_play.txt does not name the version in Windows lines")
        run = subprocess.run(shlex.split(launcher) + [os.path.join(unpacked, "guessing_game.exe")],
                             input=GAME.encode(), capture_output=True, timeout=60)
        out = run.stdout.decode().replace("\r\n", "\n")
        if GAME_END not in out or run.returncode != 0:
            problems.append(f"the unpacked program did not play: {out!r}")
    return problems


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "install":
        name, problems = "install", check_install(*sys.argv[2:])
    elif len(sys.argv) == 6 and sys.argv[1] == "zip":
        name, problems = "zip", check_zip(*sys.argv[2:])
    else:
        sys.exit(__doc__)
    for problem in problems:
        print(f"FAIL {name}: {problem}")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
