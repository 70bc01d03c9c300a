#!/usr/bin/env python3
"""The built game through pipes: scripted games with their whole transcripts, the command
line, and the standard streams failing.

usage: pipes_test.py [--launcher CMD] [--windows] [--repeat K] [--busy] --version V PROGRAM
"""

import os
import subprocess
import sys
import threading
import unittest

from game_texts import (BOUND, BOUND_REJECTED, INPUT_ENDED, NO_FIT, OUTPUT_FAILED, PAUSE,
                        PAUSE_TRANSCRIPT, REPLY_REJECTED, UNEXPECTED_ARGUMENT, UNKNOWN_ARGUMENT,
                        USAGE, WINDOWS_USAGE, questions, refusal, report)
from suite_runner import GAME_TIME_LIMIT, main, normalise, options

# name, standard input, expected standard output, expected standard error, expected status
PIPE_CASES = [
    ("twelve with bound twelve", "12\n1\n1\n0\n0\n0\n1\n0\n0\n",
     BOUND + questions([2, 3, 5, 7, 11], [4, 8, 9]) + report(12) + PAUSE, "", 0),
    ("replies on one line", "10\n1 0 1 0 0 0\n",
     BOUND + questions([2, 3, 5, 7], [4, 25]) + report(10) + PAUSE, "", 0),
    ("bound one asks nothing", "1\n", BOUND + report(1) + PAUSE, "", 0),
    ("windows line ends", "3\r\n0\r\n1\r\n0\r\n",
     BOUND + questions([2, 3], [9]) + report(3) + PAUSE, "", 0),
    ("byte-order mark before the bound", "\ufeff10\n1\n0\n1\n0\n0\n0\n",
     BOUND + questions([2, 3, 5, 7], [4, 25]) + report(10) + PAUSE, "", 0),
    ("bad bounds then a game", "-1\n32768\nten\n99999999999\n2\n0\n",
     BOUND + (BOUND_REJECTED + BOUND) * 4 + questions([2]) + report(1) + PAUSE, "", 0),
    ("unreadable reply is asked again", "2\nsi\n1\n0\n",
     BOUND + questions([2]) + REPLY_REJECTED + questions([2], [4]) + report(2) + PAUSE, "", 0),
    ("reply past 32 bits is a no", "3\n4294967297\n1\n0\n",
     BOUND + questions([2, 3], [9]) + report(3) + PAUSE, "", 0),
    ("no input", "", BOUND, INPUT_ENDED, 1),
    ("stale yes at end of input", "2\n1\n1\n",
     BOUND + questions([2], [4, 8]), INPUT_ENDED, 1),
    ("no number fits", "29\n" + "1\n" * 10,
     BOUND + questions([2, 3, 5, 7, 11, 13, 17, 19, 23, 29]) + NO_FIT + PAUSE, "", 1),
    ("powers of two stop at 32 bits", "2\n" + "1\n" * 30,
     BOUND + questions([2], [2 ** e for e in range(2, 31)]) + report(2 ** 30) + PAUSE, "", 0),
]

# name, arguments, the platforms it is for, what standard output starts with and what else it
# holds, expected standard error, expected status
ARGUMENT_CASES = [
    ("help", ["--help"], "posix", [USAGE, "man 6 guessing_game"], "", 0),
    ("help on windows", ["--help"], "windows", [WINDOWS_USAGE, "how_to_play.txt"], "", 0),
    ("short help", ["-h"], "posix", [USAGE], "", 0),
    ("slash help", ["/?"], "windows", [WINDOWS_USAGE], "", 0),
    ("slash help is refused off windows", ["/?"], "posix", [],
     refusal(UNKNOWN_ARGUMENT, "/?"), 2),
    ("version", ["--version"], "both", ["guessing_game {version}\n"], "", 0),
    ("unknown option", ["--verbose"], "both", [],
     refusal(UNKNOWN_ARGUMENT, "--verbose"), 2),
    ("two arguments", ["--help", "stray"], "both", [],
     refusal(UNEXPECTED_ARGUMENT, "stray"), 2),
]


# The README's sample game, as a terminal shows it: the game's lines, and after each question
# the reply typed, a number alone on its line.
README = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "README.md")


def readme_game():
    """The replies that the README's sample game types, and what the game shows besides."""
    with open(README, encoding="utf-8") as f:
        section = f.read().partition("\n## A game\n")[2]
    lines = section.split("```\n")[1].splitlines()
    replies = [line for line in lines if line.strip().isdigit()]
    shown = [line for line in lines if not line.strip().isdigit()]
    return "".join(f"{reply}\n" for reply in replies), "".join(f"{line}\n" for line in shown)


class Pipes(unittest.TestCase):
    def test_the_readme_game(self):
        """The README's sample game is what the game prints, given its replies."""
        replies, shown = readme_game()
        self.assertTrue(replies, "the README shows no game")
        run = subprocess.run(options.command, input=replies.encode(), capture_output=True,
                             timeout=GAME_TIME_LIMIT)
        self.assertEqual(normalise(run.stdout.decode()), shown)
        self.assertEqual(run.returncode, 0)

    def test_games(self):
        for name, stdin, out, err, status in PIPE_CASES:
            with self.subTest(name):
                run = subprocess.run(options.command, input=stdin.encode(), capture_output=True,
                                     timeout=GAME_TIME_LIMIT)
                self.assertEqual(normalise(run.stdout.decode()), out)
                self.assertEqual(normalise(run.stderr.decode()), err)
                self.assertEqual(run.returncode, status)

    def test_arguments(self):
        """Arguments are answered without a game: standard input, held open and never written
        to, is not read, so a game would hang until the time limit."""
        platform = "windows" if options.windows else "posix"
        for name, arguments, platforms, out, err, status in ARGUMENT_CASES:
            if platforms not in ("both", platform):
                continue
            with self.subTest(name):
                read_end, write_end = os.pipe()
                self.addCleanup(os.close, write_end)
                self.addCleanup(os.close, read_end)
                run = subprocess.run(options.command + arguments, stdin=read_end,
                                     capture_output=True, timeout=GAME_TIME_LIMIT)
                shown = normalise(run.stdout.decode())
                expected = [text.format(version=options.version) for text in out]
                if expected:
                    self.assertTrue(shown.startswith(expected[0]), shown)
                    for text in expected[1:]:
                        self.assertIn(text, shown)
                else:
                    self.assertEqual(shown, "")
                self.assertEqual(normalise(run.stderr.decode()), err)
                self.assertEqual(run.returncode, status)


class FailingStreams(unittest.TestCase):
    """Standard input that cannot be read, a full disk, a reader that goes away, and input
    that is never closed: the game stops with its status, and never hangs."""

    def test_standard_input_is_a_directory(self):
        directory = os.open("/", os.O_RDONLY)
        self.addCleanup(os.close, directory)
        run = subprocess.run(options.command, stdin=directory, capture_output=True,
                             timeout=GAME_TIME_LIMIT)
        self.assertEqual(normalise(run.stdout.decode()), BOUND)
        self.assertEqual(normalise(run.stderr.decode()), INPUT_ENDED)
        self.assertEqual(run.returncode, 1)

    def test_full_disk(self):
        with open("/dev/full", "wb") as full:
            run = subprocess.run(options.command, input=b"3\n1\n0\n0\n", stdout=full,
                                 stderr=subprocess.PIPE, timeout=GAME_TIME_LIMIT)
        self.assertEqual(normalise(run.stderr.decode()), OUTPUT_FAILED)
        self.assertEqual(run.returncode, 1)

    def test_reader_went_away(self):
        game = subprocess.Popen(options.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(game.kill)
        game.stdout.readline()
        game.stdout.close()
        # The reader is gone before the first question: all the replies in the world must
        # not keep the game asking.
        _, err = game.communicate(b"32767\n" + b"0\n" * 4000, timeout=GAME_TIME_LIMIT)
        self.assertEqual(normalise(err.decode()), OUTPUT_FAILED)
        self.assertEqual(game.returncode, 1)

    def test_input_held_open_after_the_replies(self):
        """A script that drives the game and keeps its end of the pipe open: nobody can press a
        key there, so the pause shows its prompt and the game ends."""
        game = subprocess.Popen(options.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(game.stdin.close)
        hung = threading.Timer(GAME_TIME_LIMIT, game.kill)
        hung.start()
        self.addCleanup(hung.cancel)
        game.stdin.write(b"3\n1\n0\n0\n")
        game.stdin.flush()
        out, err = game.stdout.read(), game.stderr.read()
        game.wait()
        self.assertEqual(normalise(out.decode()), PAUSE_TRANSCRIPT)
        self.assertEqual(normalise(err.decode()), "")
        self.assertEqual(game.returncode, 0)


if __name__ == "__main__":
    sys.exit(main(__doc__.split("\n\n")[0],
                  [("--version", {"required": True, "help": "the version --version shows"})]))
