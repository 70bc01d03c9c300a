#!/usr/bin/env python3
"""The built game on a pseudo-terminal: the closing pause waits for one key, takes that key
and no more, survives job control, and leaves the terminal as it found it. A Windows build
is played on Wine's console instead, where the pause is the command interpreter's own.

usage: terminal_test.py [--launcher CMD] [--windows] [--repeat K] [--busy] [--shim LIBRARY]
                        [--locale-probe PROGRAM] PROGRAM

--shim is the tests' library that the rows which must hold open an instant preload into the
game (terminal_shim.c); without it, those rows are skipped. --locale-probe is locale_probe.c
built beside the game, which tells the locale rows the code set the game's C library gives a
locale; without it, they fail.

Each row of a table is a script of actions, done in order: press keys, wait, send a signal,
check that the pause still waits (or waits again); under a shell also type a line to it, wait
for it to be back, and ask it for the game's status. Every wait that runs out fails the row
there, naming what it awaited and what the screen showed.
"""

import collections
import contextlib
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

from game_texts import (BOUND, GAP_WITHIN_A_KEY, INPUT_ENDED, INTERPRETER_PAUSE_START, PAUSE,
                        PAUSE_GAME, PAUSE_TRANSCRIPT, REST_OF_KEY_LIMIT,
                        power_question, prime_question, report)
from suite_runner import main, options
from terminal_game import (PAUSE_FLAGS, TerminalGame, as_shown, blocked_reading_terminal,
                           process_state, reads_done)


# ---- the actions a row is a script of ----

def press(keys):
    """Keys typed on the terminal, for the game."""
    return ("press", keys)


def wait(seconds):
    return ("wait", seconds)


def send(signal_number):
    """A signal sent to the game from outside."""
    return ("send", signal_number)


# The game still waits at its pause for one key, checked at once.
STILL_PAUSING = ("still pausing", None)
# The game waits at its pause for one key again, once it has been continued.
PAUSING_AGAIN = ("pausing again", None)


def type_line(line):
    """A line typed to the shell."""
    return ("type", line)


def shell_is_back(settings_put_back=True):
    """The game has stopped and the shell has the terminal again, with the settings the game
    found, unless the stop was one that nothing can be put back before."""
    return ("shell is back", settings_put_back)


# Asks the shell for the status of the last job, once it reads again.
ASK_STATUS = ("ask status", None)


def status_is(status):
    """The shell gives the game this status, and reads again."""
    return ("status is", status)


# ---- how a row starts and how it ends ----

# Every row of every table: its name, how the game is started, the script of actions done once
# the game waits at its closing pause, how the game ends, and what it leaves unread on its
# terminal for the next program.
Row = collections.namedtuple("Row", "name start script ending unread", defaults=(b"",))
# A game played under a locale: its name, the locale built (its sources and code set) or None,
# LC_ALL, the key typed at the pause, and what is left unread.
LocaleRow = collections.namedtuple("LocaleRow", "name built locale typed unread")
# A game ended before its pause: its name, what is typed (None: the terminal's end-of-file
# character), how it ends, and whether the game says that the input ended.
MidGameRow = collections.namedtuple("MidGameRow", "name typed ending says_input_ended")

# How a row's game is started, one vocabulary for every table:
#   under: "shell": the game is the job in front of a job-control shell (dash, then bash).
#       Without it, the game leads a session of its own on a terminal of its own, as under
#       xterm -e, where no shell could take the terminal back.
#   output: "pipe" (a game alone) or "file" (under a shell): where its standard output goes.
#   cc: the terminal's control characters set first, as stty would (a game alone).
#   wrapper: a command that starts the game in its place.
#   before: a line typed to the shell before the game is started (under a shell).
#   shim: the settings of the tests' library, preloaded into the game (terminal_shim.c).
# Each runner takes the options it honours out of a copy of the row's start, and a row whose
# start holds an option that is left there, or a value its runner cannot honour, fails,
# naming the option.
def chosen(start, name, *honoured):
    """Takes the start's option name out of it: its value, or None; fails unless it is one of
    honoured."""
    value = start.pop(name, None)
    if value is not None and value not in honoured:
        raise AssertionError(f"its runner cannot start a game with {name}={value!r}")
    return value


def exited(status):
    return ("exited with", status)


def killed_by(signal_number):
    return ("killed by", signal_number)


def popen_status(ending):
    """An ending as Popen reports it: the exit status, or minus the signal's number."""
    how, number = ending
    return number if how == "exited with" else -number


def shell_status(ending):
    """An ending as a POSIX shell reports it in $?: the exit status, or 128 plus the signal's
    number."""
    how, number = ending
    return number if how == "exited with" else 128 + number


def started_with(python_statement):
    """A wrapper that runs the statement, then the game in its place: as a program may start
    another with a signal blocked or ignored."""
    return [sys.executable, "-c", f"import os, signal, sys; {python_statement}; "
            "os.execvp(sys.argv[1], sys.argv[1:])"]


# ---- the tables ----

# Waits that stand for the game's limits on one key.
WITHIN_THE_GAP = GAP_WITHIN_A_KEY * 0.4
# Time for a signal sent from outside to be taken; it stands for nothing in the game.
SIGNAL_TAKEN = 0.1

HELD_ARROW = b"\x1b[A" * 10
PASTE = b"a pasted line\n" * 20

# How the game is started, and how the pause is ended; every start is tried with every ending.
PAUSE_STARTS = [
    ("output on the terminal", {}),
    ("output to a pipe", {"output": "pipe"}),
]
PAUSE_ENDINGS = [
    ("a letter ends the pause", [press(b"x")], exited(0)),
    ("an arrow key is one key press", [press(b"\x1b[A")], exited(0)),
    ("a letter of two bytes is one key press", [press(b"\xd0\xb4")], exited(0)),
    ("an interrupt sent from outside ends the program", [send(signal.SIGINT)],
     killed_by(signal.SIGINT)),
    ("a quit signal ends the program", [send(signal.SIGQUIT)], killed_by(signal.SIGQUIT)),
    ("terminate signal ends the program", [send(signal.SIGTERM)], killed_by(signal.SIGTERM)),
    ("hang-up signal ends the program", [send(signal.SIGHUP)], killed_by(signal.SIGHUP)),
]

# A game alone on its terminal.
PAUSE_ROWS = [
    Row(f"{ending}, {start}", start_options, steps, status)
    for ending, steps, status in PAUSE_ENDINGS for start, start_options in PAUSE_STARTS
] + [
    Row("with no key the pause still waits after a second", {},
        [wait(1.0), STILL_PAUSING, press(b"x")], exited(0)),
    Row("an arrow key split over two writes is one key press", {},
        [press(b"\x1b"), wait(WITHIN_THE_GAP), press(b"[A")], exited(0)),
    Row("shift-f1 of older xterms, ESC O 2 P, is one key press", {}, [press(b"\x1bO2P")],
        exited(0)),
    Row("alt-up of rxvt, ESC ESC [ A, is one key press", {}, [press(b"\x1b\x1b[A")], exited(0)),
    Row("shift-home of rxvt, ESC [ 7 $, is one key and leaves a letter typed with it", {},
        [press(b"\x1b[7$q")], exited(0), b"q"),
    Row("shift-home of rxvt and an arrow typed with it leave the arrow whole", {},
        [press(b"\x1b[7$\x1b[A")], exited(0), b"\x1b[A"),
    Row("a held key's repeats are left for the next program", {}, [press(b"xxxx")], exited(0),
        b"xxx"),
    Row("a held arrow key leaves all but the first", {}, [press(HELD_ARROW)], exited(0),
        HELD_ARROW[3:]),
    Row("a long paste leaves all but its first key", {}, [press(PASTE)], exited(0), PASTE[1:]),
    Row("ctrl-c is a key press", {}, [press(b"\x03")], exited(0)),
    Row("ctrl-backslash is a key press", {}, [press(b"\x1c")], exited(0)),
    Row("ctrl-z is a key press, not a stop", {}, [press(b"\x1a")], exited(0)),
    Row("ctrl-d is a key press", {}, [press(b"\x04")], exited(0)),
    Row("ctrl-s is a key press, not a stop of the output", {}, [press(b"\x13")], exited(0)),
    Row("stty min 0 still waits for a key", {"cc": {"VMIN": 0}}, [press(b"x")], exited(0)),
    Row("stty min 0 time 5 still waits for a key", {"cc": {"VMIN": 0, "VTIME": 5}},
        [press(b"x")], exited(0)),
    Row("an interrupt ignored from the start stays ignored",
        {"wrapper": started_with("signal.signal(signal.SIGINT, signal.SIG_IGN)")},
        [send(signal.SIGINT), wait(SIGNAL_TAKEN), STILL_PAUSING, press(b"x")], exited(0)),
    # No shell could take the terminal back, and the kernel drops the stop.
    Row("a stop where no shell can take the terminal back leaves the pause waiting", {},
        [send(signal.SIGTSTP), wait(SIGNAL_TAKEN), STILL_PAUSING, press(b"x")], exited(0)),
]

# With the tests' library preloaded into a game alone, a signal lands in an instant that is
# otherwise microseconds wide; a stop that the game raises by default is dropped, since no
# shell could take the terminal back, and the game goes on.
HELD_OPEN_ROWS = [
    Row("a continue while the settings are put back is held off",
        {"shim": {"SHIM_SIGNAL_ON_PUT_BACK": int(signal.SIGCONT)}}, [press(b"x")], exited(0)),
    Row("a stop while an ending signal's handler puts the settings back is held off",
        {"shim": {"SHIM_SIGNAL_ON_PUT_BACK": int(signal.SIGTSTP)}}, [send(signal.SIGTERM)],
        killed_by(signal.SIGTERM)),
    Row("a continue as soon as it is caught takes up the settings the game found",
        {"shim": {"SHIM_CONTINUE_ON_CATCH": 1}}, [press(b"x")], exited(0)),
    Row("a stop while the pause puts the settings back is held off",
        {"shim": {"SHIM_SIGNAL_ON_PUT_BACK": int(signal.SIGTSTP)}}, [press(b"x")], exited(0)),
    Row("a continue while an ending signal's handler puts the settings back is held off",
        {"shim": {"SHIM_SIGNAL_ON_PUT_BACK": int(signal.SIGCONT)}}, [send(signal.SIGTERM)],
        killed_by(signal.SIGTERM)),
]
# How the signals that the pause catches are handled once the game ends, as the tests start
# it: in the library's log, "exit TSTP CONT INT QUIT TERM HUP".
RELEASED = "exit " + " ".join(["default"] * 6)

# The first bytes of a key that could go on, then a letter typed once the gap allowed within
# one key has passed: the pause takes those bytes alone as the key, and the letter is left for
# the next program. Not Rows: the gap is timed from the pause's read of the last byte sent,
# which no action of a script waits for.
CUT_SHORT_KEYS = [
    ("escape alone ends the pause", b"\x1b"),
    ("alt-[ alone ends the pause", b"\x1b["),
    ("a control sequence cut short ends the pause", b"\x1b[1"),
]
GAP_PASSED = GAP_WITHIN_A_KEY * 1.5

# A key that never completes: ESC [ and then a digit every ENDLESS_KEY_GAP seconds, just
# inside the gap allowed within a key, for three seconds. The pause gives the key up once the
# time allowed for its rest has passed; on a loaded machine it may read on for two gaps more.
# So it takes ESC [ and at most the digits that come in that time.
ENDLESS_KEY_GAP = GAP_WITHIN_A_KEY * 0.9
ENDLESS_KEY_MOST_TAKEN = 2 + int((REST_OF_KEY_LIMIT + 2 * GAP_WITHIN_A_KEY) / ENDLESS_KEY_GAP)

# Job-control shells on the terminal. dash leaves the terminal's settings as a stopped job
# left them, so it shows what the game put back; bash puts back its own when a job stops, and
# its own again at fg.
SHELLS = [
    ["dash", "-i"],
    ["bash", "--norc", "--noprofile", "--noediting", "-i"],
]
SHELL_PROMPT = b"shell> "

UNDER_A_SHELL = {"under": "shell"}
WITH_STOP_BLOCKED = dict(UNDER_A_SHELL, wrapper=started_with(
    "signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTSTP})"))
WITH_CONTINUE_IGNORED = dict(UNDER_A_SHELL, wrapper=started_with(
    "signal.signal(signal.SIGCONT, signal.SIG_IGN)"))
# stty tostop: a job in the background is stopped when it writes to the terminal.
WITH_TOSTOP = dict(UNDER_A_SHELL, before=b"stty tostop\n")
BG = type_line(b"bg; wait %1\n")
FG = type_line(b"fg\n")

# A game under a shell. Its status is then asked of the shell.
SHELL_ROWS = [
    Row("stopped at the pause, fg takes the pause up again and one key ends it", UNDER_A_SHELL,
        [send(signal.SIGTSTP), shell_is_back(), FG, PAUSING_AGAIN, press(b"x")], exited(0)),
    Row("stopped at the pause, bg ends the pause with the game's status", UNDER_A_SHELL,
        [send(signal.SIGTSTP), shell_is_back(), BG], exited(0)),
    # A game that wrote once more after bg would be stopped for it, and never give a status.
    Row("with tostop, bg ends the pause without a write to the terminal", WITH_TOSTOP,
        [send(signal.SIGTSTP), shell_is_back(), BG], exited(0)),
    Row("a quit signal at the pause ends the program", UNDER_A_SHELL, [send(signal.SIGQUIT)],
        killed_by(signal.SIGQUIT)),
    # SIGSTOP cannot be caught: nothing can be put back before it, but fg still takes the
    # pause up again.
    Row("stopped by SIGSTOP at the pause, fg takes the pause up again", UNDER_A_SHELL,
        [send(signal.SIGSTOP), shell_is_back(settings_put_back=False), FG, PAUSING_AGAIN,
         press(b"x")], exited(0)),
    # A continue takes place whether ignored or not; bash gives the terminal its own settings
    # at fg, so only a continue that is caught takes up the pause's again.
    Row("started with SIGCONT ignored, SIGSTOP and fg take the pause up again",
        WITH_CONTINUE_IGNORED,
        [send(signal.SIGSTOP), shell_is_back(settings_put_back=False), FG, PAUSING_AGAIN,
         press(b"x")], exited(0)),
    # The read that the stop cut into leaves "interrupted" behind; the wait for the rest of
    # the key must still end.
    Row("stopped at the pause, fg, then escape alone ends the pause after the gap",
        UNDER_A_SHELL,
        [send(signal.SIGTSTP), shell_is_back(), FG, PAUSING_AGAIN, press(b"\x1b")], exited(0)),
    Row("stopped twice at the same pause, the settings go back each time", UNDER_A_SHELL,
        [send(signal.SIGTSTP), shell_is_back(), FG, PAUSING_AGAIN,
         send(signal.SIGTSTP), shell_is_back(), FG, PAUSING_AGAIN, press(b"x")], exited(0)),
    # Its output in a file, the game ends at once after bg, with the pause's line end: it must
    # ask whether its input, the terminal, is in front, or it would be stopped for putting the
    # settings back from the background.
    Row("output in a file, stopped at the pause, bg ends the pause with the game's status",
        dict(UNDER_A_SHELL, output="file"), [send(signal.SIGTSTP), shell_is_back(), BG],
        exited(0)),
    # Sent as the stop handler puts itself back after fg, a second stop waits until it is
    # back, and then stops the game with the settings put back.
    Row("a stop while the stop handler puts itself back stops the game again once it is back",
        dict(UNDER_A_SHELL, shim={"SHIM_STOP_ON_SECOND_STOP_CATCH": 1}),
        [send(signal.SIGTSTP), shell_is_back(), FG, shell_is_back(), FG, PAUSING_AGAIN,
         press(b"x")], exited(0)),
    # The stop stays pending while the pause changes the settings and after, so a key still
    # ends the game.
    Row("started with SIGTSTP blocked, a stop at the pause stays pending", WITH_STOP_BLOCKED,
        [send(signal.SIGTSTP), wait(SIGNAL_TAKEN), STILL_PAUSING, press(b"x")], exited(0)),
]


# ---- running them ----

def run_script(terminal, steps, game, found):
    """Does each action of a row in turn, on the terminal (the game's own, or that of the shell
    it runs under) and to the game process: found are the settings the terminal had before."""
    for action, argument in steps:
        if action in ("press", "type"):
            terminal.send(argument)
        elif action == "wait":
            time.sleep(argument)
        elif action == "send":
            os.kill(game, argument)
        elif action == "still pausing":
            if not terminal.pausing(game):
                terminal.fail("the pause no longer waits for one key")
        elif action == "pausing again":
            terminal.wait_until(lambda: terminal.pausing(game),
                                "the continued game to wait for one key again")
        elif action == "shell is back":
            terminal.expect(b"Stopped", SHELL_PROMPT)
            if argument and terminal.settings() != found:
                terminal.fail("stopped, the game left the terminal's settings changed")
        elif action == "ask status":
            terminal.expect(SHELL_PROMPT)
            terminal.send(b'echo "status $?"\n')
        elif action == "status is":
            terminal.expect(f"status {argument}\r\n".encode(), SHELL_PROMPT)
        else:
            raise ValueError(f"no action {action}")


def read_file(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


def code_set_given(environment):
    """The code set that the game's C library gives the locale the environment names: its
    name, as nl_langinfo tells it, or "none" where that library has no such locale."""
    if not options.locale_probe:
        raise AssertionError("the locale rows need --locale-probe: the code set is the C "
                             "library's to tell")
    return subprocess.run(shlex.split(options.launcher) + [options.locale_probe], env=environment,
                          check=True, capture_output=True, text=True).stdout.strip()


@contextlib.contextmanager
def shell_on_a_terminal(shell_command, before_exec=None):
    """A job-control shell on a terminal of its own, showing SHELL_PROMPT and keeping no
    history, once it has shown its first prompt; before_exec is run in it first."""
    environment = dict(os.environ, PS1=SHELL_PROMPT.decode(), HISTFILE="/dev/null")
    with TerminalGame(shell_command, env=environment, before_exec=before_exec) as shell:
        shell.expect(SHELL_PROMPT)
        yield shell


@contextlib.contextmanager
def game_under_shell(shell_command, start=None):
    """A job-control shell on a terminal of its own, showing SHELL_PROMPT and keeping no
    history, and the game started under it as the job in front, as start says: a line typed
    to the shell first ("before"), a wrapper, the tests' library preloaded with its settings
    ("shim"), the output sent to a file ("output": "file"). Gives the shell, the settings the
    terminal had before the game, the job's process group, and the output's file or None. On
    the way out the shell leaves, and every process that the row started is ended."""
    start = {} if start is None else start
    chosen(start, "under", "shell")
    before, shim = start.pop("before", None), start.pop("shim", None)
    command = start.pop("wrapper", [])
    to_file = chosen(start, "output", "file")
    with shell_on_a_terminal(shell_command) as shell, tempfile.TemporaryDirectory() as scratch:
        if before is not None:
            shell.send(before)
            shell.expect(SHELL_PROMPT)
        found = shell.settings()
        if shim is not None:
            command = ["env", f"LD_PRELOAD={options.shim}"] + [
                f"{name}={value}" for name, value in shim.items()] + command
        line = shlex.join(command + options.command)
        output_file = None
        if to_file:
            output_file = os.path.join(scratch, "output")
            line += " > " + shlex.quote(output_file)
        shell.send(line.encode() + b"\n")
        if output_file:
            shell.wait_until(lambda: read_file(output_file).startswith(BOUND),
                             "the bound's prompt in the output's file")
        else:
            shell.expect(BOUND.rstrip("\n").encode())
        shell.wait_until(lambda: os.tcgetpgrp(shell.master) != shell.pid,
                         "the game to be the job in front")
        yield shell, found, os.tcgetpgrp(shell.master), output_file


def ignore_job_control():
    signal.signal(signal.SIGTTIN, signal.SIG_IGN)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)


class Pause(unittest.TestCase):
    def setUp(self):
        if options.windows:
            self.skipTest("the POSIX pause; a Windows build pauses in its command interpreter")

    def assert_left_as_found(self, game, left=b""):
        """The terminal's settings as the game found them, and left unread for the next
        program exactly what the test expects."""
        self.assertEqual(game.settings(), game.found, "the terminal settings were not put back")
        self.assertEqual(game.unread(), left, "unread on the terminal")

    def assert_ended_without_a_key(self, game):
        """A pause that cannot wait ends with status 0 at the pause prompt's line end."""
        self.assertEqual(game.end(), 0)
        self.assertTrue(game.transcript.endswith(as_shown(PAUSE)), game.transcript)

    def assert_shell_left_as_found(self, shell, found):
        """The terminal is as the shell had it before the game; then the shell leaves."""
        self.assertEqual(shell.settings(), found, "the terminal settings were not put back")
        shell.send(b"exit\n")
        shell.end()

    def test_pause_rows(self):
        for row in PAUSE_ROWS:
            with self.subTest(row.name):
                self.play(row)

    def test_held_open_rows(self):
        for row in HELD_OPEN_ROWS:
            with self.subTest(row.name):
                self.play(row)

    def test_shell_rows(self):
        for shell_command in SHELLS:
            for row in SHELL_ROWS:
                with self.subTest(f"{shell_command[0]}: {row.name}"):
                    self.play(row, shell_command)

    def play(self, row, shell_command=None):
        """Plays one row: a game alone, or under the shell given, started as the row says."""
        kind = "a game under a shell" if "under" in row.start else "a game alone"
        if (shell_command is None) != (kind == "a game alone"):
            self.fail(f"a row for {kind} is in the wrong table")
        if "shim" in row.start and not options.shim:
            self.skipTest("no preloaded library: it is built natively on Linux")
        start = dict(row.start)
        try:
            if kind == "a game alone":
                self.play_alone(row, start)
            else:
                self.play_under_shell(row, start, shell_command)
        finally:
            if start:
                self.fail(f"{kind} never reads the start options {sorted(start)}")

    def play_alone(self, row, start):
        environment = None
        shim, wrapper, cc = start.pop("shim", None), start.pop("wrapper", []), start.pop("cc", None)
        to_pipe = chosen(start, "output", "pipe")
        with tempfile.TemporaryDirectory() as scratch:
            log = os.path.join(scratch, "log")
            if shim is not None:
                environment = dict(os.environ, LD_PRELOAD=options.shim, SHIM_LOG=log,
                                   **{name: str(value) for name, value in shim.items()})
            with TerminalGame(wrapper + options.command, cc=cc,
                              stdout=subprocess.PIPE if to_pipe else None,
                              env=environment) as game:
                game.send(PAUSE_GAME)
                game.wait_for_pause()
                piped = game.output != game.master
                if piped:
                    # The replies' echo, shown on the terminal before the pause turned echo off.
                    game.read(fd=game.master, within=0.1)
                game.terminal = b""
                transcript_before = len(game.transcript)
                run_script(game, row.script, game.pid, game.found)
                self.assertEqual(game.end(), popen_status(row.ending))
                exited_well = row.ending == exited(0)
                if piped:
                    # A signal ends the program before the prompt's line end.
                    expected = PAUSE_TRANSCRIPT if exited_well else PAUSE_TRANSCRIPT.rstrip("\n")
                    self.assertEqual(game.transcript.decode(errors="replace"), expected)
                    if exited_well:
                        self.assertEqual(game.terminal, b"", "after the key the terminal showed")
                elif exited_well:
                    self.assertEqual(game.transcript[transcript_before:], b"\r\n",
                                     "after the key the terminal showed")
                self.assert_left_as_found(game, row.unread)
                found = game.found
            if shim is not None:
                self.assert_logged_only_sound_settings(log, found, exited_well)

    def assert_logged_only_sound_settings(self, log, found, exited_well):
        """The game only ever set the settings it found or the pause's own, and released every
        handler that it caught a signal with, when it ended by itself."""
        with open(log) as f:
            lines = f.read().splitlines()
        for line in lines:
            if line.startswith("set "):
                iflag, oflag, cflag, lflag = (int(field, 16) for field in line.split()[1:])
                self.assertEqual((iflag | termios.IXON, oflag, cflag),
                                 (found[0] | termios.IXON, found[1], found[2]),
                                 f"the game set settings it never found: {line}")
                self.assertIn(lflag, (found[3], found[3] & ~PAUSE_FLAGS), line)
        self.assertEqual(lines[-1] == RELEASED, exited_well, lines)

    def play_under_shell(self, row, start, shell_command):
        if row.unread:
            self.fail("a game under a shell leaves nothing unread: the shell reads it")
        with game_under_shell(shell_command, start) as (shell, found, game, output):
            shell.send(b"1\n")
            if output:
                shell.wait_until(lambda: read_file(output).endswith(PAUSE.rstrip("\n")),
                                 "the pause's prompt in the output's file")
                shell.wait_until(lambda: shell.pausing(game), "a pause waiting for one key")
            else:
                shell.wait_for_pause(game)
            run_script(shell, row.script + [ASK_STATUS, status_is(shell_status(row.ending))],
                       game, found)
            if output:
                # Only a terminal is spared the line end after bg.
                self.assertEqual(read_file(output), BOUND + report(1) + PAUSE)
            self.assert_shell_left_as_found(shell, found)

    def test_letters_by_locale(self):
        """How the pause reads a letter follows the locale's code set. Under one of one byte a
        letter, as CP1251, the game's own home, each byte from 80 to ff is a key: two letters
        typed together end the pause with the first and leave the second, which UTF-8 would
        take for the rest of a letter. Under a locale that is named but not installed, or one
        whose code set is ASCII under a name other than C or POSIX, the terminal may send UTF-8
        all the same, so a letter of two bytes is one key, as under C. The game follows its C
        library: a row whose locale that library gives another code set (musl knows UTF-8
        alone) is skipped, saying so."""
        # Not Rows: each is played under a locale that the test builds first, which no start
        # option of a Row makes.
        rows = [
            LocaleRow("cp1251: two letters", ("ru_RU", "CP1251"), "ru_RU.CP1251", b"\xc2\xe2",
                      b"\xe2"),
            LocaleRow("cp1251: a letter and one of the range that continues UTF-8's",
                      ("ru_RU", "CP1251"), "ru_RU.CP1251", b"\xc2\xa8", b"\xa8"),
            LocaleRow("a locale named but not installed", None, "xx_XX.UTF-8", b"\xd0\xb4", b""),
            LocaleRow("ASCII under the name ANSI_X3.4-1968", ("en_US", "ANSI_X3.4-1968"),
                      "en_US", b"\xd0\xb4", b""),
        ]
        with tempfile.TemporaryDirectory() as locales:
            for name, built, locale, typed, left in rows:
                with self.subTest(name):
                    if built and not os.path.isdir(os.path.join(locales, locale)):
                        sources, code_set = built
                        if not (os.path.exists(f"/usr/share/i18n/charmaps/{code_set}.gz")
                                and shutil.which("localedef")):
                            self.skipTest(f"no {code_set} locale sources or localedef: the "
                                          "Debian package locales brings them")
                        subprocess.run(["localedef", "-c", "-i", sources, "-f", code_set,
                                        os.path.join(locales, locale)], check=True,
                                       capture_output=True)
                    environment = dict(os.environ, LOCPATH=locales, LC_ALL=locale)
                    if built:
                        given = code_set_given(environment)
                        if given != built[1]:
                            self.skipTest(f"the game's C library gives {locale} the code set "
                                          f"{given}, not {built[1]}")
                    with TerminalGame(options.command, env=environment) as game:
                        game.send(PAUSE_GAME)
                        game.wait_for_pause()
                        game.send(typed)
                        self.assertEqual(game.end(), 0)
                        self.assert_left_as_found(game, left)

    def test_keys_cut_short_after_the_gap(self):
        for name, first_bytes in CUT_SHORT_KEYS:
            with self.subTest(name), TerminalGame(options.command) as game:
                game.send(PAUSE_GAME)
                game.wait_for_pause()
                reads_before = reads_done(game.pid)
                game.send(first_bytes)
                # The gap counts from the pause's read of the next byte: once it has read each
                # byte sent and sleeps in that read.
                game.wait_until(lambda: game.process.poll() is not None or (
                    reads_done(game.pid) >= reads_before + len(first_bytes) and
                    blocked_reading_terminal(game.pid)), "the pause to read the bytes sent")
                time.sleep(GAP_PASSED)
                game.send(b"y")
                self.assertEqual(game.end(), 0)
                # Back in canonical mode, the letter is readable once a line end follows it.
                game.send(b"\n")
                game.wait_until(lambda: game.unread_count() > 0, "the letter left unread")
                self.assert_left_as_found(game, b"y\n")

    def test_a_key_that_never_completes_is_given_up(self):
        """The pause gives such a key up in time, and leaves all but the few bytes it took."""
        with TerminalGame(options.command) as game:
            game.send(PAUSE_GAME)
            game.wait_for_pause()
            sent = b"\x1b["
            game.send(sent)
            stop = time.monotonic() + 3
            while time.monotonic() < stop:
                time.sleep(ENDLESS_KEY_GAP)
                game.send(b"1")
                sent += b"1"
            self.assertIsNotNone(game.process.poll(),
                                 "the pause still waited for the rest of the key after 3 s")
            self.assertEqual(game.end(), 0)
            # Once the game has ended the terminal is in canonical mode again: a line end makes
            # what was typed since readable. The terminal takes typed bytes in on its own time.
            game.send(b"\n")
            sent += b"\n"
            game.wait_until(lambda: game.unread_count() > 0, "the digits left unread")
            unread = game.unread()
            self.assertTrue(sent.endswith(unread), unread)
            self.assertIn(len(sent) - len(unread), range(2, ENDLESS_KEY_MOST_TAKEN + 1),
                          f"the pause took that many of {len(sent)} bytes, leaving {unread!r}")
            self.assert_left_as_found(game)

    def test_a_non_blocking_terminal_ends_the_pause_at_once(self):
        """A terminal left in O_NONBLOCK, with the whole game typed ahead: the pause cannot
        wait, and must end at once with the game's status rather than spin."""
        with TerminalGame(options.command, nonblocking=True, typed_ahead=PAUSE_GAME) as game:
            self.assert_ended_without_a_key(game)
            self.assert_left_as_found(game)

    def test_in_the_background_the_pause_ends_at_once_and_leaves_the_terminal_alone(self):
        """A game moved to the background while it waits for its last reply, with SIGTTIN and
        SIGTTOU ignored, as a shell's bg leaves a job that ignores them: once given the reply it
        ends at once with its status, without touching the terminal that the job in front now
        uses, nor the replies typed ahead for it."""
        control_read, control_write = os.pipe()
        self.addCleanup(os.close, control_write)

        def hold_the_foreground_on_word():
            ignore_job_control()
            if os.fork() == 0:
                # The job in front, in a group of its own: it takes the terminal when told to,
                # and ends when the test closes the pipe.
                os.closerange(3, control_read)
                os.closerange(control_read + 1, os.sysconf("SC_OPEN_MAX"))
                os.setpgid(0, 0)
                os.read(control_read, 1)
                os.tcsetpgrp(0, os.getpgrp())
                os.read(control_read, 1)
                os._exit(0)

        with TerminalGame(options.command, before_exec=hold_the_foreground_on_word) as game:
            os.close(control_read)
            game.send(b"3\n1\n0\n")
            game.expect(as_shown(power_question(4)))
            game.wait_until(lambda: blocked_reading_terminal(game.pid),
                            "the game to wait for its last reply")
            os.write(control_write, b"x")
            game.wait_until(lambda: os.tcgetpgrp(game.master) != game.pid,
                            "the game to go to the background")
            game.send(b"0\n1 0\n\n")
            self.assert_ended_without_a_key(game)
            self.assert_left_as_found(game, b"1 0\n\n")

    def test_ctrl_z_mid_game_under_a_shell(self):
        """Ctrl-Z while the game waits for a reply stops it as any program; fg takes the game
        up where it was, and it ends in its pause as usual."""
        for shell_command in SHELLS:
            with self.subTest(shell_command[0]), \
                    game_under_shell(shell_command) as (shell, found, game, _):
                shell.send(b"3\n")
                shell.expect(as_shown(prime_question(2)))
                shell.send(b"\x1a")
                shell.expect(b"Stopped", SHELL_PROMPT)
                shell.send(b"fg\n")
                shell.wait_until(lambda: os.tcgetpgrp(shell.master) == game,
                                 "the game to be the job in front again")
                shell.wait_until(lambda: process_state(game) == "S" and
                                 blocked_reading_terminal(game),
                                 "the game to wait for its reply again")
                shell.send(b"1\n0\n0\n")
                shell.expect(as_shown(power_question(4)))
                shell.wait_for_pause(game)
                run_script(shell, [press(b"x"), ASK_STATUS, status_is(0)], game, found)
                self.assert_shell_left_as_found(shell, found)

    def test_mid_game(self):
        """Ctrl-C or the end of input typed while the game waits for a reply: no pause
        follows."""
        # Not Rows: they end before the pause, where a Row's script begins.
        rows = [MidGameRow("end of input typed on the terminal", None, exited(1), True),
                MidGameRow("ctrl-c mid-game ends the program by SIGINT", b"\x03",
                           killed_by(signal.SIGINT), False)]
        for name, typed, ending, says_input_ended in rows:
            with self.subTest(name), TerminalGame(options.command) as game:
                game.send(b"12\n1\n")
                game.expect(as_shown(prime_question(3)))
                game.send(typed or game.found[6][termios.VEOF])
                self.assertEqual(game.end(), popen_status(ending))
                # What the game wrote after its question about 3.
                self.assertEqual(as_shown(INPUT_ENDED) in game.pending, says_input_ended,
                                 game.pending)
                self.assertNotIn(b"Press", game.pending)
                self.assert_left_as_found(game)


class WindowsPause(unittest.TestCase):
    def setUp(self):
        if not options.windows:
            self.skipTest("the Windows pause")

    def test_the_pause_on_a_terminal_ends_on_one_key(self):
        """On Windows the pause is the command interpreter's own, on Wine's console: a game
        played on a terminal ends in a pause that one key ends, and the terminal is left as
        found."""
        with TerminalGame(options.command) as game:
            game.type_on_wine_console(b"3\r1\r0\r0\r")
            game.expect(report(2).rstrip("\n").encode(), INTERPRETER_PAUSE_START.encode())
            self.assertIsNone(game.process.poll(), "ended without a key press")
            game.send(b"x")
            self.assertEqual(game.end(), 0)
            self.assertEqual(game.settings(), game.found)
            self.assertEqual(game.unread(), b"")


class Waits(unittest.TestCase):
    """The suites' waits themselves: a game that has taken all it was typed and waits for
    more fails a wait for a text at once, saying so, instead of at the end of its time; a
    game that is typed to within the stall limit is waited for."""

    def setUp(self):
        if options.windows:
            self.skipTest("the Windows game reads Wine's console, not the terminal")

    def test_a_game_waiting_for_input_fails_the_wait_by_name(self):
        with TerminalGame(options.command) as game:
            game.expect(as_shown(BOUND))
            with self.assertRaisesRegex(AssertionError, "waits in its read for more"):
                game.expect(b"a text that the game never prints")
            with self.assertRaisesRegex(AssertionError, "waits in its read for more"):
                game.wait_until(lambda: False, "a condition that never holds")

    def test_a_game_typed_to_within_the_stall_limit_is_waited_for(self):
        with TerminalGame(options.command) as game:
            game.expect(as_shown(BOUND))
            # Half a second: four times the starter's watch's look, half the stall limit.
            typed = threading.Timer(0.5, game.send, [b"2\n"])
            typed.start()
            try:
                game.expect(as_shown(prime_question(2)))
            finally:
                typed.join()


if __name__ == "__main__":
    sys.exit(main(__doc__.split("\n\n")[0],
                  [("--shim", {"help": "the library preloaded into the game"}),
                   ("--locale-probe", {"help": "locale_probe.c, built with the game's C library"})]))
