"""A game on a pseudo-terminal of its own, for the suites that play on a terminal: started,
read until a text shows, typed to, and waited for, with what /proc tells of the process.
"""

import fcntl
import os
import resource
import select
import signal
import struct
import subprocess
import termios
import time

from suite_runner import GAME_TIME_LIMIT, options
from game_texts import BOUND, PAUSE


def as_shown(text):
    """Text as a terminal shows it, line ends made carriage return and line feed."""
    return text.replace("\n", "\r\n").encode()


# The number of the read system call, which /proc/PID/syscall shows a process sleeping in. A
# program under qemu-user makes the host's system calls.
READ_SYSCALL = {"x86_64": 0, "aarch64": 63, "riscv64": 63}.get(os.uname().machine)


def blocked_reading_terminal(pid):
    """True once the process sleeps in read(0, ...), which is how the game waits for input."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    if len(fields) < 2 or not fields[0].isdigit():
        return False
    if READ_SYSCALL is None:
        # Elsewhere, any system call at all on standard input.
        return int(fields[1], 16) == 0
    return int(fields[0]) == READ_SYSCALL and int(fields[1], 16) == 0


def reads_done(pid):
    """How many read system calls the process has made so far."""
    with open(f"/proc/{pid}/io") as f:
        return int(next(line for line in f if line.startswith("syscr:")).split()[1])


def process_state(pid):
    """The state letter that /proc/PID/stat gives: T for a stopped process."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0]
    except OSError:
        return None


# The local flags the pause turns off: line mode, echo, the signal characters, and the
# characters that IEXTEN makes special (Ctrl-V, and Ctrl-O on macOS and the BSDs).
PAUSE_FLAGS = termios.ICANON | termios.ECHO | termios.ISIG | termios.IEXTEN


# How long a game must sleep in its read of the terminal, with nothing left unread and nothing
# more printed, before a wait for a text gives up on it: longer than the starter's watch takes
# to end a game at its pause (a quarter of a second), far shorter than the game's time.
STALL_LIMIT = 1.0


def runs_the_game(pid):
    """True when the process runs the game under test, itself or through its launcher, or a
    copy of it of the same name, as the starter suite runs."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            arguments = f.read().split(b"\0")
    except OSError:
        return False
    name = os.fsencode(os.path.basename(options.program))
    return any(os.path.basename(argument) == name for argument in arguments)


def processes_started_by(pid):
    """The process, every process below it, and every process in the session it leads."""
    found, waiting = set(), [pid]
    while waiting:
        parent = waiting.pop()
        found.add(parent)
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                waiting += [int(child) for child in f.read().split()]
        except OSError:
            pass
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rpartition(")")[2].split()[3]) == pid:
                        found.add(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return found


class TerminalGame:
    """A program started on a new pseudo-terminal, which it leads as its own session: read
    until a text shows, typed to, waited for. The whole game has one time limit,
    GAME_TIME_LIMIT, from its start; a wait that runs out fails the test, naming what it
    awaited and what the screen showed. So does a wait that the game will never end: once the
    game has slept in its read for STALL_LIMIT with nothing left unread, it waits for what
    nobody types, and the wait fails at once, saying so. As a context manager it ends the
    program, and every process it started, and closes the terminal on the way out, whatever
    happened; it judges nothing.

    cc changes some of the terminal's control characters first (as stty min 0 would);
    stdout=subprocess.PIPE sends the output to a pipe; nonblocking leaves the terminal in
    O_NONBLOCK, as a careless earlier program might; typed_ahead is typed before the start;
    controlling=False leaves the terminal nobody's controlling one, as a harness that only
    hands a program its pseudo-terminal does."""

    def __init__(self, command, cc=None, stdout=None, before_exec=None, nonblocking=False,
                 typed_ahead=b"", env=None, controlling=True):
        self.master, self.slave = os.openpty()
        if cc:
            settings = termios.tcgetattr(self.slave)
            for name, value in cc.items():
                settings[6][getattr(termios, name)] = value
            termios.tcsetattr(self.slave, termios.TCSANOW, settings)
        if nonblocking:
            os.set_blocking(self.slave, False)
        os.write(self.master, typed_ahead)
        self.found = termios.tcgetattr(self.slave)

        def take_terminal():
            if controlling:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            # A test run in the background of a script would pass on an interrupt and a quit
            # ignored, as such a script's shell ignores them, and one run under nohup a hang-up
            # ignored: a row that wants one ignored says so.
            for ending in (signal.SIGINT, signal.SIGQUIT, signal.SIGHUP):
                signal.signal(ending, signal.SIG_DFL)
            # A signal's default death may dump core; the tests want the death, not the file.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            if before_exec:
                before_exec()

        self.process = subprocess.Popen(
            command, stdin=self.slave, stdout=self.slave if stdout is None else stdout,
            stderr=self.slave, start_new_session=True, preexec_fn=take_terminal, env=env)
        self.pid = self.process.pid
        self.output = self.master if stdout is None else self.process.stdout.fileno()
        self.deadline = time.monotonic() + GAME_TIME_LIMIT
        # What the output gave that no expect has taken yet; all it gave; and, when the output
        # is a pipe, what the terminal itself showed.
        self.pending = b""
        self.transcript = b""
        self.terminal = b""
        # Since when a game has waited for input that nobody typed, or None; and when to look.
        self.stalled_since = None
        self.next_stall_look = 0

    def __enter__(self):
        return self

    def __exit__(self, *_):
        # A shell's jobs, and a game under setsid, outlive the shell unless ended here.
        for pid in processes_started_by(self.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        self.process.wait()
        if self.process.stdout:
            self.process.stdout.close()
        os.close(self.master)
        os.close(self.slave)

    def waits_for_input(self):
        """True while a game started here sleeps in its read of the terminal and nothing is left
        unread there: it waits for what nobody has typed."""
        if self.unread_count() > 0:
            return False
        return any(runs_the_game(pid) and process_state(pid) not in ("T", "Z", None)
                   and blocked_reading_terminal(pid) for pid in processes_started_by(self.pid))

    def stalled(self):
        """True once a game has waited for input, with nothing printed, for STALL_LIMIT. It
        looks at the processes a tenth of a second apart at most, as each look reads /proc."""
        now = time.monotonic()
        if now < self.next_stall_look:
            return False
        self.next_stall_look = now + 0.1
        if not self.waits_for_input():
            self.stalled_since = None
            return False
        if self.stalled_since is None:
            self.stalled_since = now
        return now - self.stalled_since >= STALL_LIMIT

    def read(self, wanted=None, fd=None, within=None):
        """Reads what the output (or the terminal, fd) gives until wanted is among pending, it
        closes, within seconds pass or the game's time runs out; while wanted is awaited, also
        until the game has stalled, waiting for input with nothing more printed."""
        fd = self.output if fd is None else fd
        stop = self.deadline if within is None else min(self.deadline, time.monotonic() + within)
        self.stalled_since = None
        while wanted is None or wanted not in self.pending:
            left = stop - time.monotonic()
            if left <= 0:
                break
            if not select.select([fd], [], [], min(left, 0.1))[0]:
                if wanted is not None and self.stalled():
                    break
                continue
            self.stalled_since = None
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            if fd == self.output:
                self.pending += chunk
                self.transcript += chunk
            else:
                self.terminal += chunk

    def fail_waiting(self, awaited):
        """Fails the test, naming what was awaited, and whether the game had stalled."""
        stalled = self.stalled_since is not None
        self.fail(f"waited for {awaited}" + (", but the game has taken all that was typed and "
                                             "waits in its read for more" if stalled else ""))

    def fail(self, what):
        """Fails the test, saying what went wrong and what the output gave since the last text
        awaited."""
        raise AssertionError(f"{what}; since the last text awaited, the output gave "
                             f"{self.pending!r}")

    def expect(self, *texts, fd=None):
        """Reads past each of texts in turn; fails the test if one never shows. What was read
        up to the last of them is taken off pending."""
        for text in texts:
            self.read(text, fd)
            if text not in self.pending:
                self.fail_waiting(repr(text))
            self.pending = self.pending.partition(text)[2]

    def send(self, data):
        os.write(self.master, data)

    def settings(self):
        return termios.tcgetattr(self.slave)

    def wait_until(self, condition, awaited):
        """Polls condition until it holds; fails the test, naming what was awaited, if the
        game's time runs out first or the game stalls."""
        self.stalled_since = None
        while not condition():
            if time.monotonic() > self.deadline or self.stalled():
                self.fail_waiting(awaited)
            time.sleep(0.005)

    def pausing(self, pid=None):
        """True while the game waits in front, as a pause, for one key: canonical mode, echo
        and signal characters off, a read that returns at the first byte and waits for it as
        long as it takes (MIN 1, TIME 0; with MIN 2 the BSDs would wait for a second key), and
        the game sleeping in its read. A game stopped in its read only looks so."""
        pid = self.pid if pid is None else pid
        settings = self.settings()
        return (not settings[3] & PAUSE_FLAGS
                and settings[6][termios.VMIN] == 1 and settings[6][termios.VTIME] == 0
                and os.tcgetpgrp(self.master) == pid and process_state(pid) not in ("T", "Z", None)
                and blocked_reading_terminal(pid))

    def wait_for_pause(self, pid=None):
        """Reads up to the pause prompt, then waits until the game is a pause waiting for a
        key."""
        self.expect(PAUSE.rstrip("\n").encode())
        self.wait_until(lambda: self.pausing(pid), "a pause waiting for one key (line mode, "
                        "echo and signal characters off, MIN 1 and TIME 0, asleep in its read)")

    def type_on_wine_console(self, text):
        """Types text once Wine's console takes keys: when it has put the terminal in raw mode,
        to read the bound. Enter is then a carriage return."""
        # Wine's console draws the prompt without its trailing blank.
        self.expect(BOUND.rstrip().encode())
        self.wait_until(lambda: not self.settings()[3] & termios.ICANON,
                        "Wine's console to take keys")
        self.send(text)

    def end(self):
        """Waits for the program to end, reading its output (and the terminal) meanwhile and
        to the end; its status. Fails the test if the game's time runs out first, once the
        program is killed."""
        piped = self.output != self.master
        while self.process.poll() is None and time.monotonic() < self.deadline:
            self.read(within=0.05)
            if piped:
                self.read(fd=self.master, within=0.01)
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
            self.fail(f"waited for the program to end within the game's {GAME_TIME_LIMIT} s")
        self.read(within=0.2)
        if piped:
            self.read(fd=self.master, within=0.2)
        return self.process.returncode

    def unread_count(self):
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]

    def unread(self):
        """What waits to be read on the terminal, left for the next program; in canonical
        mode, up to its last line end."""
        count = self.unread_count()
        unread = b""
        while len(unread) < count:
            # A read in canonical mode takes one line.
            unread += os.read(self.slave, count - len(unread))
        return unread
