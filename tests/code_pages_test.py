#!/usr/bin/env python3
"""The Windows console's code pages: a probe sets code pages on its console, runs a game as
its child there, and writes the code pages it finds after it to a report file. Under Wine a
console exists only on a terminal, so the probe runs on one.

usage: code_pages_test.py --launcher WINE --windows --probe PROBE [--repeat K] [--busy] PROGRAM
"""

import collections
import os
import re
import sys
import tempfile
import unittest

from game_texts import INTERPRETER_PAUSE_START
from suite_runner import main, options
from terminal_game import TerminalGame

# A game played under the probe: its name, the game's arguments, its replies, what ends the
# game, and its expected status. Replies given as a string come through a pipe, on one line;
# given as bytes, they are typed on the console. The game is ended by the end of the pipe
# (None), by Ctrl-C once it has taken every reply through a pipe held open ("ctrl-c"), or by a
# key typed at the interpreter's pause on the console (bytes). Not the terminal suite's Rows:
# those script the POSIX pause, and a Windows status is no POSIX ending.
CodePageGame = collections.namedtuple("CodePageGame", "name arguments replies ending status")
CODE_PAGE_GAMES = [
    CodePageGame("code pages put back after a report", "", "3 1 0 0", None, 0),
    CodePageGame("code pages put back after no number fits", "", "29" + " 1" * 10, None, 1),
    CodePageGame("code pages put back after input ended", "", "2 1 1", None, 1),
    CodePageGame("ctrl-c mid-game puts the code pages back and ends with "
                 "STATUS_CONTROL_C_EXIT", "", "12 1", "ctrl-c", 0xC000013A),
    CodePageGame("a key at the pause puts the code pages back", "", b"3\r1\r0\r0\r", b"x", 0),
    CodePageGame("ctrl-c at the pause is a key: the code pages go back and the status stands",
                 "", b"3\r1\r0\r0\r", b"\x03", 0),
    CodePageGame("ctrl-c at the pause after no number fits keeps its status", "",
                 b"29" + b"\r1" * 10 + b"\r", b"\x03", 1),
    CodePageGame("help leaves the code pages alone", " /?", "3 1 0 0", None, 0),
    CodePageGame("a refused argument leaves the code pages alone", " stray", "3 1 0 0", None, 2),
]

# The code pages the probe sets, which the game must leave as it found them.
PROBE_CODE_PAGES = ("866", "866")

TERMINAL_ESCAPE = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[@-_]")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wait_on_screen(game, text):
    """Waits until text is on Wine's console, which moves the cursor over blanks instead of
    writing them: escape sequences and blanks are left out on both sides."""
    squeezed = re.sub(rb"\s", b"", text)
    game.wait_until(lambda: game.read(within=0.05) or
                    squeezed in re.sub(rb"\s", b"", TERMINAL_ESCAPE.sub(b"", game.transcript)),
                    repr(text))


def report_of(path):
    try:
        with open(path) as f:
            return f.read().strip()
    except OSError:
        return ""


class CodePages(unittest.TestCase):
    def test_code_pages_put_back(self):
        for name, arguments, replies, ending, status in CODE_PAGE_GAMES:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                report = os.path.join(scratch, "report")
                game_command = f'"{windows_path(options.program)}"{arguments}'
                piped = [replies] if isinstance(replies, str) else []
                hold = ["hold"] if ending == "ctrl-c" else []
                command = (options.command[:-1] +
                           [options.probe, windows_path(report), game_command] + piped + hold)
                with TerminalGame(command) as probe:
                    if ending == "ctrl-c":
                        # The game has read every reply and waits for more: Ctrl-C comes
                        # mid-game.
                        probe.wait_until(lambda: report_of(report) == "taken",
                                         "the probe to report the replies taken")
                        probe.send(b"\x03")
                    elif ending is not None:
                        probe.type_on_wine_console(replies)
                        # The interpreter's prompt: the game is over.
                        wait_on_screen(probe, INTERPRETER_PAUSE_START.encode())
                        probe.send(ending)
                    self.assertEqual(probe.end(), 0, f"the probe showed {probe.transcript!r}")
                found = report_of(report).split()
                self.assertEqual(found[0::2], ["input", "output", "status"], found)
                self.assertEqual(tuple(found[1:4:2]), PROBE_CODE_PAGES)
                self.assertEqual(int(found[5]), status)


if __name__ == "__main__":
    sys.exit(main(__doc__.split("\n\n")[0],
                  [("--probe", {"required": True, "help": "the code page probe"})]))
