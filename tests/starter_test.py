#!/usr/bin/env python3
"""The built game on a terminal that is not its own, as su -c, setsid, socat, a harness's
pseudo-terminal or a redirect from another terminal hand it one: it plays a whole game while
the program that started it lives; it ends once that program has ended, with the terminal as
found and every later key left for the shell; and it refuses at once, saying what it saw,
where that program had ended before it began.

usage: starter_test.py [--launcher CMD] [--repeat K] [--busy] [--shim LIBRARY] PROGRAM

--shim is the tests' library (terminal_shim.c); with it, the rows that end a starter run again
with the kernel's notice of a parent's end withheld, as on macOS and the BSDs, where the game's
own looks alone tell.
"""

import collections
import contextlib
import ctypes
import os
import pwd
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from game_texts import (BOUND, PARENT_IS_PROCESS_1, PAUSE, TERMINAL_HELD_ELSEWHERE,
                        prime_question, report)
from suite_runner import main, options
from terminal_game import (PAUSE_FLAGS, TerminalGame, as_shown, blocked_reading_terminal,
                           process_state)
from terminal_test import SHELL_PROMPT, SHELLS, read_file, shell_on_a_terminal, started_with

# bash with its line editor, which sets the terminal's settings of its own at each prompt.
EDITING_BASH = ["bash", "--norc", "--noprofile", "-i"]

# A harness that starts the game on the terminal it was handed, which is nobody's controlling
# one, and lives on until the test ends it: the game's process number and then its status go
# to the files named. "from a thread that ends" starts it from a thread, which ends at once.
HARNESS = """\
import os, signal, subprocess, sys, threading
pid_file, status_file, how = sys.argv[1:4]
if how == "with hang-ups ignored":
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
if how == "with every signal blocked":
    signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())
games = []
def start():
    games.append(subprocess.Popen(sys.argv[4:], start_new_session=how == "in a session of its own"))
if how == "from a thread that ends":
    thread = threading.Thread(target=start)
    thread.start()
    thread.join()
else:
    start()
def write(path, text):
    with open(path + ".new", "w") as f:
        f.write(text)
    os.rename(path + ".new", path)
write(pid_file, str(games[0].pid))
write(status_file, str(games[0].wait()))
signal.pause()
"""

# A command run once the process that started it has gone and left it to another, its process
# number written first to the file named: as under setsid alone, whose first process ends at
# once, however quickly the game would begin.
ORPHAN = """\
import os, sys, time
with open(sys.argv[1], "w") as f:
    f.write(str(os.getpid()))
def started_by_setsid():
    try:
        with open(f"/proc/{os.getppid()}/comm") as f:
            return f.read() == "setsid\\n"
    except OSError:
        # Without /proc, until process 1 has taken it in.
        return os.getppid() != 1
while started_by_setsid():
    time.sleep(0.01)
with open(sys.argv[1] + ".parent", "w") as f:
    f.write(str(os.getppid()))
os.execvp(sys.argv[2], sys.argv[2:])
"""

PR_SET_CHILD_SUBREAPER = 36
CLONE_NEWNS = 0x00020000
MS_REC = 0x4000
MS_PRIVATE = 1 << 18

# Long enough for the game to look at its starter several times: a game that took a live
# starter for one that has ended would be gone by then.
LOOKS_TAKEN = 1.0

# How a game whose starter lives is played: the bound 1 is typed, the game reports 1 and
# waits at its pause, and one key ends it.
LiveRow = collections.namedtuple("LiveRow", "name starter needs")
# A starter ended while the game waits: its name, how it is started, what ends the starter
# (ctrl-c typed, or a signal sent to the game's parent), whether at the pause or mid-game,
# what it needs, and whether only the kernel's notice of the parent's end can tell it (a parent
# outside the game's PID namespace).
EndedRow = collections.namedtuple("EndedRow", "name starter ending at_pause needs notice_alone",
                                  defaults=((), False))
# Needs: "root" (another user), "namespaces" too (a mount or PID namespace of the row's own),
# "no sanitizer" (a game that needs no /proc of its own), or a program's name.
NAMESPACES = ("root", "namespaces")


def game_process(game):
    """The process whose command line starts with the game's words, or None."""
    words = [word.encode() for word in game]
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                arguments = f.read().split(b"\0")
        except OSError:
            continue
        if arguments[:len(words)] == words:
            return int(entry)
    return None


def parent_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rpartition(")")[2].split()[1])


def ended(pid):
    return process_state(pid) in (None, "Z")


def waits_apart(terminal, game):
    """The game waits at its pause for one key on a terminal that is not its own: line mode,
    echo and signal characters off, MIN 1, TIME 0, asleep in its read."""
    settings = terminal.settings()
    return (not settings[3] & PAUSE_FLAGS and settings[6][termios.VMIN] == 1
            and settings[6][termios.VTIME] == 0 and blocked_reading_terminal(game))


def set_subreaper(on):
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, int(on), 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def as_nobody_with_others_hidden():
    """Makes this process nobody, with a /proc of its own mounted hidepid=2, as a hardened
    system has it: it sees its own user's processes alone."""
    libc = ctypes.CDLL(None, use_errno=True)
    if (libc.unshare(CLONE_NEWNS) != 0
            or libc.mount(None, b"/", None, MS_REC | MS_PRIVATE, None) != 0
            or libc.mount(b"proc", b"/proc", b"proc", 0, b"hidepid=2") != 0):
        raise OSError(ctypes.get_errno(), "a /proc of its own, mounted hidepid=2")
    nobody = pwd.getpwnam("nobody")
    os.setgroups([])
    os.setgid(nobody.pw_gid)
    os.setuid(nobody.pw_uid)


@contextlib.contextmanager
def terminals_held(wanted):
    """Pseudo-terminals held open until the next one to be opened is numbered as wanted says;
    yields the number it will have."""
    held = []
    try:
        while True:
            master, slave = os.openpty()
            number = int(os.ttyname(slave).rpartition("/")[2])
            if wanted(number):
                os.close(master)
                os.close(slave)
                break
            held += [master, slave]
        yield number
    finally:
        for fd in held:
            os.close(fd)


class Starter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if options.windows:
            raise unittest.SkipTest("a POSIX terminal; Windows has no such thing")
        cls.scratch = tempfile.mkdtemp()
        # A copy that another user may run.
        os.chmod(cls.scratch, 0o755)
        cls.program = os.path.join(cls.scratch, os.path.basename(options.program))
        shutil.copy2(options.program, cls.program)
        os.chmod(cls.program, 0o755)
        cls.game = shlex.split(options.launcher) + [cls.program]
        # AddressSanitizer lists its options when asked, and the game alone says nothing of it.
        asked = subprocess.run(cls.game + ["--version"], capture_output=True,
                               env=dict(os.environ, ASAN_OPTIONS="help=1"))
        cls.sanitized = b"AddressSanitizer" in asked.stdout + asked.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def setUp(self):
        self.addCleanup(self.kill_games)

    def kill_games(self):
        while (pid := game_process(self.game)) is not None:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
            while not ended(pid):
                time.sleep(0.01)

    def skip_unless_possible(self, needs):
        for need in needs:
            if need == "root" and os.geteuid() != 0:
                self.skipTest("only root may start a game as another user or in a namespace")
            if need == "namespaces" and subprocess.run(
                    ["unshare", "--mount", "true"], capture_output=True).returncode != 0:
                self.skipTest("no mount namespace of its own can be made here: it needs "
                              "unshare, and a root that is a mount point, as a chroot's may "
                              "not be")
            if need == "no sanitizer" and self.sanitized:
                self.skipTest("a sanitizer's build reads its options from /proc, and checks "
                              "for leaks through it at its exit")
            if need not in ("root", "namespaces", "no sanitizer") and not shutil.which(need):
                if os.environ.get("GUESSING_GAME_REQUIRE_ALL_CHECKS"):
                    self.fail(f"needs {need}, and every check must run")
                self.skipTest(f"needs {need}: install the Debian package {need}")

    def game_words(self, shim=None):
        """The game's command, with the tests' library preloaded into it alone, with the
        settings shim: a sanitizer's build of the library loads into its game and no other
        program."""
        if not shim:
            return self.game
        return ["env", f"LD_PRELOAD={options.shim}"] + [
            f"{name}={value}" for name, value in shim.items()] + self.game

    def starter_line(self, starter, shim=None):
        """The command line of a starter, with GAME standing for the game's own words and
        GAME_LINE for them as one word of a shell's line; the tests' library preloaded into the
        game with the settings shim."""
        game = self.game_words(shim)
        game_line = shlex.join(game)
        words = []
        for word in starter:
            if word == "GAME":
                words += game
            else:
                words.append(word.replace("GAME_LINE", game_line))
        return shlex.join(words).encode() + b"\n"

    def find_game(self, terminal):
        pid = None

        def found():
            nonlocal pid
            pid = game_process(self.game)
            return pid is not None
        terminal.wait_until(found, "the game to start")
        return pid

    def assert_pauses_while_its_starter_lives(self, terminal, game):
        """The game waits at its pause, and still waits once it has looked at its starter."""
        terminal.wait_until(lambda: waits_apart(terminal, game), "the game's pause")
        time.sleep(LOOKS_TAKEN)
        self.assertTrue(waits_apart(terminal, game), "the pause no longer waits")

    def assert_shell_reads_the_next_line(self, shell, found):
        """The shell reads the next line whole, and the terminal is as it had it."""
        shell.send(b"echo typed next\n")
        shell.expect(b"typed next\r\n", SHELL_PROMPT)
        self.assertEqual(shell.settings(), found, "the terminal settings were not put back")
        shell.send(b"exit\n")
        shell.end()

    # ---- a live starter gets a game ----

    LIVE_UNDER_A_SHELL = [
        LiveRow("setsid -w", ["setsid", "-w", "GAME"], ()),
        LiveRow("su -c", ["su", "nobody", "-s", "/bin/sh", "-c", "exec GAME_LINE"], ("root",)),
        LiveRow("su as process 1 of a PID namespace, the game its process 2",
                ["unshare", "-p", "-f", "--mount-proc", "su", "nobody", "-s", "/bin/sh", "-c",
                 "exec GAME_LINE"], NAMESPACES),
        LiveRow("setsid -w and unshare, the game process 1 of a PID namespace",
                ["setsid", "-w", "unshare", "-p", "-f", "--mount-proc", "GAME"], NAMESPACES),
        LiveRow("setsid -w where /proc cannot be read",
                ["unshare", "-m", "sh", "-c",
                 "mount -t tmpfs none /proc && exec setsid -w GAME_LINE"],
                NAMESPACES + ("no sanitizer",)),
        LiveRow("socat's pseudo-terminal", ["socat", "-", "EXEC:GAME_LINE,pty,stderr"],
                ("socat",)),
    ]

    def test_a_live_starter_under_a_shell_gets_a_whole_game(self):
        for shell_command in SHELLS:
            for row in self.LIVE_UNDER_A_SHELL:
                with self.subTest(f"{shell_command[0]}: {row.name}"):
                    self.skip_unless_possible(row.needs)
                    self.play_under_a_live_starter(shell_command, row)

    def play_under_a_live_starter(self, shell_command, row):
        with shell_on_a_terminal(shell_command) as shell:
            found = shell.settings()
            shell.send(self.starter_line(row.starter))
            game = self.find_game(shell)
            shell.expect(BOUND.rstrip("\n").encode())
            shell.send(b"1\n")
            # socat's pseudo-terminal makes each line end a carriage return and a line end
            # before the shell's terminal does the same.
            shell.expect(report(1).rstrip("\n").encode(), PAUSE.rstrip("\n").encode())
            if row.starter[0] == "socat":
                # socat hands on a line at a time from the shell's terminal.
                shell.wait_until(lambda: blocked_reading_terminal(game), "the game's pause")
                shell.send(b"x\n")
            else:
                self.assert_pauses_while_its_starter_lives(shell, game)
                shell.send(b"x")
            shell.wait_until(lambda: ended(game), "the game to end after its key")
            shell.expect(SHELL_PROMPT)
            shell.send(b'echo "status $?"\n')
            shell.expect(b"status 0\r\n", SHELL_PROMPT)
            self.assert_shell_reads_the_next_line(shell, found)

    HARNESS_STARTS = ["in its own session", "in a session of its own", "from a thread that ends"]

    @contextlib.contextmanager
    def harness(self, how, shim=None):
        """A harness holding the game on a terminal that is nobody's controlling one; gives the
        terminal, the game and the file its status goes to."""
        pid_file = os.path.join(self.scratch, "game_pid")
        status_file = os.path.join(self.scratch, "game_status")
        for path in (pid_file, status_file):
            if os.path.exists(path):
                os.remove(path)
        with TerminalGame([sys.executable, "-c", HARNESS, pid_file, status_file, how]
                          + self.game_words(shim), controlling=False) as terminal:
            terminal.wait_until(lambda: read_file(pid_file), "the harness to start the game")
            yield terminal, int(read_file(pid_file)), status_file

    def test_a_harness_that_lives_gets_a_whole_game(self):
        for how in self.HARNESS_STARTS:
            with self.subTest(how), self.harness(how) as (terminal, game, status_file):
                terminal.expect(BOUND.rstrip("\n").encode())
                terminal.send(b"3\n1\n0\n0\n")
                terminal.expect(as_shown(report(2)), PAUSE.rstrip("\n").encode())
                self.assert_pauses_while_its_starter_lives(terminal, game)
                terminal.send(b"xy")
                terminal.wait_until(lambda: read_file(status_file), "the game's status")
                self.assertEqual(read_file(status_file), "0")
                self.assertEqual(terminal.settings(), terminal.found)
                self.assertEqual(terminal.unread(), b"y")

    def test_a_redirect_from_another_terminal_gets_a_whole_game(self):
        """guessing_game < /dev/pts/N > /dev/pts/N typed at a shell, the other terminal held by
        a session of its own, as one plays on a serial line."""
        for shell_command in SHELLS:
            with self.subTest(shell_command[0]), \
                    TerminalGame(["sleep", "600"]) as other, \
                    shell_on_a_terminal(shell_command) as shell:
                found = shell.settings()
                other_name = os.ttyname(other.slave)
                shell.send(self.starter_line(["sh", "-c", f"exec GAME_LINE <{other_name} "
                                              f">{other_name} 2>&1"]))
                game = self.find_game(shell)
                other.expect(BOUND.rstrip("\n").encode())
                other.send(b"1\n")
                other.expect(as_shown(report(1)), PAUSE.rstrip("\n").encode())
                self.assert_pauses_while_its_starter_lives(other, game)
                other.send(b"x")
                shell.expect(SHELL_PROMPT)
                shell.send(b'echo "status $?"\n')
                shell.expect(b"status 0\r\n", SHELL_PROMPT)
                self.assertEqual(other.settings(), other.found)
                self.assert_shell_reads_the_next_line(shell, found)

    # ---- a starter that ends ends the game ----

    ENDED_UNDER_A_SHELL = [
        EndedRow("setsid -w, ended by ctrl-c", ["setsid", "-w", "GAME"], "ctrl-c", False),
        EndedRow("su -c, ended by ctrl-c",
                 ["su", "nobody", "-s", "/bin/sh", "-c", "exec GAME_LINE"], "ctrl-c", False,
                 ("root",)),
        EndedRow("setsid -w, hang-ups ignored from the start, ended by ctrl-c",
                 ["setsid", "-w", "sh", "-c", "trap '' HUP; exec GAME_LINE"], "ctrl-c", False),
        EndedRow("setsid -w, every signal that can be ignored ignored from the start, ended by "
                 "ctrl-c", ["setsid", "-w"] + started_with(
                     "[signal.signal(s, signal.SIG_IGN) for s in signal.valid_signals() "
                     "if s not in (signal.SIGKILL, signal.SIGSTOP) and s < signal.SIGRTMIN]")
                 + ["GAME"], "ctrl-c", False),
        EndedRow("setsid -w, every signal blocked from the start, ended by ctrl-c",
                 ["setsid", "-w"] + started_with(
                     "signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())")
                 + ["GAME"], "ctrl-c", False),
        EndedRow("setsid -w and unshare, the game process 1 of a PID namespace, unshare killed",
                 ["setsid", "-w", "unshare", "-p", "-f", "--mount-proc", "GAME"],
                 signal.SIGKILL, False, NAMESPACES, notice_alone=True),
        EndedRow("setsid -w killed by SIGTERM at the pause", ["setsid", "-w", "GAME"],
                 signal.SIGTERM, True),
        EndedRow("setsid -w killed by SIGHUP at the pause", ["setsid", "-w", "GAME"],
                 signal.SIGHUP, True),
        EndedRow("setsid -w killed by SIGKILL at the pause", ["setsid", "-w", "GAME"],
                 signal.SIGKILL, True),
        EndedRow("su -c killed by SIGKILL at the pause",
                 ["su", "nobody", "-s", "/bin/sh", "-c", "exec GAME_LINE"], signal.SIGKILL, True,
                 ("root",)),
    ]

    def shims(self):
        """The kernel's notice of the parent's end as it comes, and withheld where the tests'
        library can withhold it."""
        yield "", None
        if options.shim:
            yield ", the kernel's notice withheld", {"SHIM_NO_PARENT_DEATH_NOTICE": "1"}

    def test_a_starter_under_a_shell_that_ends_ends_the_game(self):
        """The shell then reads the next line whole and shows it once: bash's line editor sets
        its own settings as it takes the terminal back, which the game must not undo."""
        for shell_command in SHELLS + [EDITING_BASH]:
            shell_name = " ".join(shell_command[:1] + shell_command[-1:])
            for row in self.ENDED_UNDER_A_SHELL:
                for shimmed, shim in self.shims():
                    if shim and row.notice_alone:
                        continue
                    with self.subTest(f"{shell_name}: {row.name}{shimmed}"):
                        self.skip_unless_possible(row.needs)
                        self.end_under_a_shell(shell_command, row, shim)

    def end_under_a_shell(self, shell_command, row, shim):
        with shell_on_a_terminal(shell_command) as shell:
            found = shell.settings()
            shell.send(self.starter_line(row.starter, shim))
            game = self.find_game(shell)
            shell.expect(BOUND.rstrip("\n").encode())
            if row.at_pause:
                shell.send(b"1\n")
                shell.expect(PAUSE.rstrip("\n").encode())
                shell.wait_until(lambda: waits_apart(shell, game), "the game's pause")
            else:
                shell.wait_until(lambda: blocked_reading_terminal(game), "the game to read")
            if row.ending == "ctrl-c":
                shell.send(b"\x03")
            else:
                os.kill(parent_of(game), row.ending)
            shell.wait_until(lambda: ended(game), "the game to end with its starter")
            shell.expect(SHELL_PROMPT)
            self.assert_shell_reads_the_next_line(shell, found)
            # The line shown once as it was typed, and once as echo wrote it.
            self.assertEqual(shell.transcript.count(b"typed next"), 2, shell.transcript)

    def test_a_harness_that_ends_ends_the_game(self):
        """As at a hang-up, even one ignored or held from the start: its terminal as found, and
        what is typed after left unread. This process takes the game in, as a subreaper, to be
        told how it ended."""
        set_subreaper(True)
        self.addCleanup(set_subreaper, False)
        for how in self.HARNESS_STARTS + ["with hang-ups ignored", "with every signal blocked"]:
            for at_pause in (False, True):
                for shimmed, shim in self.shims():
                    where = "at the pause" if at_pause else "mid-game"
                    with self.subTest(f"{how}, ended {where}{shimmed}"), \
                            self.harness(how, shim) as (terminal, game, _):
                        terminal.expect(BOUND.rstrip("\n").encode())
                        if at_pause:
                            terminal.send(b"1\n")
                            terminal.expect(PAUSE.rstrip("\n").encode())
                            terminal.wait_until(lambda: waits_apart(terminal, game),
                                                "the game's pause")
                        else:
                            terminal.send(b"12\n1\n")
                            terminal.expect(as_shown(prime_question(3)))
                            terminal.wait_until(lambda: blocked_reading_terminal(game),
                                                "the game to read")
                        os.kill(terminal.pid, signal.SIGKILL)
                        terminal.wait_until(lambda: process_state(game) == "Z",
                                            "the game to end with its starter")
                        _, status = os.waitpid(game, 0)
                        self.assertEqual(os.waitstatus_to_exitcode(status), -signal.SIGHUP)
                        terminal.send(b"0\n")
                        terminal.wait_until(lambda: terminal.unread_count() == 2,
                                            "the line typed after the game's end to wait unread")
                        self.assertEqual(terminal.settings(), terminal.found)
                        self.assertEqual(terminal.unread(), b"0\n")

    def test_settings_set_since_the_pause_are_kept(self):
        """A program that set the terminal's settings after the game's, as the shell's line
        editor does once the starter has ended, keeps them when the game ends."""
        with self.harness("in its own session") as (terminal, game, _):
            terminal.expect(BOUND.rstrip("\n").encode())
            terminal.send(b"1\n")
            terminal.expect(PAUSE.rstrip("\n").encode())
            terminal.wait_until(lambda: waits_apart(terminal, game), "the game's pause")
            editors = terminal.settings()
            editors[3] |= termios.ISIG
            termios.tcsetattr(terminal.slave, termios.TCSANOW, editors)
            os.kill(terminal.pid, signal.SIGKILL)
            terminal.wait_until(lambda: ended(game), "the game to end with its starter")
            self.assertEqual(terminal.settings(), editors)

    # ---- a starter gone at the start ----

    def test_a_starter_gone_at_the_start_is_refused(self):
        """setsid alone: its first process ends at once, and leaves the game to process 1, or
        to a subreaper above the shell (as systemd --user is on a desktop). The game says what
        it saw on its standard error and ends with status 1, on a terminal of any number."""
        rows = [
            ("setsid alone", None, lambda number: True),
            ("on an odd-numbered terminal", None, lambda number: number % 2 == 1),
            ("on an even-numbered terminal", None, lambda number: number % 2 == 0),
            ("on a terminal numbered above 255", None, lambda number: number > 255),
            ("under a subreaper", "subreaper", lambda number: True),
            ("its output in a file", "output in a file", lambda number: True),
        ]
        for shell_command in SHELLS:
            for name, variant, numbered in rows:
                with self.subTest(f"{shell_command[0]}: {name}"), terminals_held(numbered):
                    self.refused_at_start(shell_command, variant)

    def refused_at_start(self, shell_command, variant):
        output = os.path.join(self.scratch, "output")
        status_file = os.path.join(self.scratch, "status")
        for path in (output, status_file):
            if os.path.exists(path):
                os.remove(path)
        pid_file = os.path.join(self.scratch, "orphan_pid")
        orphan = ["setsid", sys.executable, "-c", ORPHAN, pid_file]
        if variant == "output in a file":
            # A shell that the game's starter left behind keeps its status.
            starter = orphan + ["sh", "-c", f"GAME_LINE > {output}; echo $? > {status_file}"]
        else:
            starter = orphan + ["GAME"]
        if variant == "subreaper":
            set_subreaper(True)
        try:
            self.refuse_after(shell_command, starter, variant, pid_file, output, status_file)
        finally:
            if variant == "subreaper":
                set_subreaper(False)

    def refuse_after(self, shell_command, starter, variant, pid_file, output, status_file):
        with shell_on_a_terminal(shell_command) as shell:
            found = shell.settings()
            shell.send(self.starter_line(starter))
            shell.expect(SHELL_PROMPT, as_shown(TERMINAL_HELD_ELSEWHERE))
            if variant == "subreaper":
                # The game was handed to this process, which is told its status.
                _, status = os.waitpid(int(read_file(pid_file)), 0)
                self.assertEqual(os.waitstatus_to_exitcode(status), 1)
            elif variant == "output in a file":
                shell.wait_until(lambda: read_file(status_file), "the game's status")
                self.assertEqual(read_file(status_file), "1\n")
                self.assertEqual(read_file(output), "", "the refusal went to the output")
            self.assertNotIn(BOUND.rstrip("\n").encode(), shell.transcript)
            self.assert_shell_reads_the_next_line(shell, found)

    def test_a_starter_gone_at_the_start_is_refused_where_proc_hides_others(self):
        """/proc mounted hidepid=2, the shell and the game nobody's: process 1, which took the
        game in, is hidden from it, and the shell that holds the terminal is not."""
        self.skip_unless_possible(NAMESPACES)
        python = shutil.which("python3", path="/usr/bin:/bin")
        if not python:
            self.skipTest("no python3 in /usr/bin that nobody may run")
        shared = tempfile.mkdtemp(dir=self.scratch)
        os.chmod(shared, 0o1777)
        pid_file = os.path.join(shared, "orphan_pid")
        for shell_command in SHELLS:
            for path in (pid_file, pid_file + ".parent"):
                if os.path.exists(path):
                    os.remove(path)
            with self.subTest(shell_command[0]), \
                    shell_on_a_terminal(shell_command, as_nobody_with_others_hidden) as shell:
                found = shell.settings()
                shell.send(self.starter_line(["setsid", python, "-c", ORPHAN, pid_file, "GAME"]))
                shell.wait_until(lambda: read_file(pid_file + ".parent"),
                                 "the game's new parent")
                if read_file(pid_file + ".parent") != "1":
                    self.skipTest("the game was taken in by a subreaper, which hidepid hides "
                                  "from it as well")
                shell.expect(as_shown(TERMINAL_HELD_ELSEWHERE))
                self.assert_shell_reads_the_next_line(shell, found)

    def test_a_parent_that_is_process_1_is_refused_where_proc_cannot_be_read(self):
        """Without /proc, the one sign left is process 1 as the parent: here the shell of a PID
        namespace, which holds the terminal, as a container's shell does."""
        self.skip_unless_possible(NAMESPACES)
        done = os.path.join(self.scratch, "done")
        orphan = shlex.join(["setsid", "-f", sys.executable, "-c", ORPHAN,
                             os.path.join(self.scratch, "orphan_pid")] + self.game)
        for shell_command in SHELLS:
            with self.subTest(shell_command[0]), shell_on_a_terminal(shell_command) as shell:
                found = shell.settings()
                shell.send(self.starter_line([
                    "unshare", "-p", "-f", "-m", "sh", "-c",
                    f"mount -t tmpfs none /proc && {orphan}; "
                    f"while [ ! -e {done} ]; do sleep 0.01; done"]))
                try:
                    shell.expect(as_shown(PARENT_IS_PROCESS_1))
                finally:
                    with open(done, "w"):
                        pass
                shell.expect(SHELL_PROMPT)
                os.remove(done)
                self.assert_shell_reads_the_next_line(shell, found)


if __name__ == "__main__":
    sys.exit(main(__doc__.split("\n\n")[0],
                  [("--shim", {"help": "the library preloaded into the game"})]))
