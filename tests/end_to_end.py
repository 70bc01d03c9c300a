#!/usr/bin/env python3
"""Runs the built game as a whole process: through pipes with scripted input, and on a
pseudo-terminal to see the closing pause wait for a key and leave the terminal as it was.

On Windows, a probe program sets code pages on its console, runs a game as its child, and
reports the code pages found after it.

usage: end_to_end.py [--launcher CMD] [--windows] [--probe PROBE] [--version V]
                     [--repeat K] [--busy] PROGRAM pipes|terminal|code_pages

--launcher runs the programs through another command (Wine for the Windows build).
--windows compares Windows output: carriage returns before line ends are dropped.
--repeat runs the suite K times and --busy keeps every processor busy meanwhile, to show
that rows which wait on a terminal give the same result on a loaded machine.
"""

import argparse
import difflib
import fcntl
import os
import re
import resource
import select
import shlex
import signal
import struct
import subprocess
import sys
import termios
import threading
import time

RUN_TIMEOUT = 60  # seconds; a run that takes longer has hung

BOUND = "Enter the number N(no more 32767): \n"
BOUND_REJECTED = "N must be a whole number from 0 to 32767.\n"
REPLY_REJECTED = "Please type 1 for yes or 0 for no.\n"
NO_FIT = "No whole number up to 2147483647 fits these answers.\n"
INPUT_ENDED = "Input ended before the game was over.\n"
OUTPUT_FAILED = "Output could not be written.\n"
PAUSE = "Press any key to continue . . .\n"


def prime_question(q):
    return f"Dellitsya li zdumnnoe chislo na {q}.Esli delitsya naghmite 1, Esli ne delitsya naghmite 0\n"


def power_question(p):
    return f"Dellitsya li zdumnnoe chislo na 1 {p}Esli delitsya naghmite 1, Esli ne delitsya naghmite 0\n"


def questions(primes=(), powers=()):
    return "".join(map(prime_question, primes)) + "".join(map(power_question, powers))


def report(x):
    return f"Zadumannoe chislo: {x}\n"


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


USAGE = "usage: guessing_game [-h | --help | --version]\n"
WINDOWS_USAGE = "usage: guessing_game [-h | --help | /? | --version]\n"
TRY_HELP = "Try 'guessing_game --help' for more.\n"

# name, arguments, the platforms it is for, what standard output starts with and what else it
# holds, expected standard error, expected status
ARGUMENT_CASES = [
    ("help", ["--help"], "posix", [USAGE, "man 6 guessing_game"], "", 0),
    ("help on windows", ["--help"], "windows", [WINDOWS_USAGE, "how_to_play.txt"], "", 0),
    ("short help", ["-h"], "posix", [USAGE], "", 0),
    ("slash help", ["/?"], "windows", [WINDOWS_USAGE], "", 0),
    ("slash help is refused off windows", ["/?"], "posix", [],
     "guessing_game: unknown argument '/?'\n" + TRY_HELP, 2),
    ("version", ["--version"], "both", ["guessing_game {version}\n"], "", 0),
    ("unknown option", ["--verbose"], "both", [],
     "guessing_game: unknown argument '--verbose'\n" + TRY_HELP, 2),
    ("two arguments", ["--help", "stray"], "both", [],
     "guessing_game: unexpected argument 'stray'\n" + TRY_HELP, 2),
]


def normalise(text, windows):
    return text.replace("\r\n", "\n") if windows else text


class Checks:
    def __init__(self):
        self.passed = 0
        self.failures = {}

    @property
    def failed(self):
        return sum(self.failures.values())

    def case(self, name, problems):
        if problems:
            self.failures[name] = self.failures.get(name, 0) + 1
            print(f"FAIL {name}")
            for problem in problems:
                print("  " + problem.replace("\n", "\n  "))
        else:
            self.passed += 1
            print(f"ok   {name}")


def compare(what, got, expected):
    if got == expected:
        return []
    diff = difflib.unified_diff(expected.splitlines(True), got.splitlines(True),
                                "expected", "got", n=2)
    return [f"{what} differs:\n" + "".join(diff)]


def run_pipe_cases(command, windows, checks):
    for name, stdin, out, err, status in PIPE_CASES:
        try:
            run = subprocess.run(command, input=stdin.encode(), capture_output=True,
                                 timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            checks.case(name, [f"no end within {RUN_TIMEOUT} s"])
            continue
        problems = compare("stdout", normalise(run.stdout.decode(), windows), out)
        problems += compare("stderr", normalise(run.stderr.decode(), windows), err)
        if run.returncode != status:
            problems.append(f"status {run.returncode}, expected {status}")
        checks.case(name, problems)


def run_argument_cases(command, windows, version, checks):
    """Arguments are answered without a game: standard input, held open and never written
    to, is not read, so a game would hang until the time-out."""
    for name, arguments, platform, out, err, status in ARGUMENT_CASES:
        if platform != "both" and (platform == "windows") != windows:
            continue
        read_end, write_end = os.pipe()
        try:
            run = subprocess.run(command + arguments, stdin=read_end, capture_output=True,
                                 timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            checks.case(f"arguments: {name}", [f"no end within {RUN_TIMEOUT} s"])
            continue
        finally:
            os.close(read_end)
            os.close(write_end)
        got = normalise(run.stdout.decode(), windows)
        expected = [text.format(version=version) for text in out]
        problems = []
        if not expected and got:
            problems.append(f"stdout {got!r}, expected none")
        elif expected and (not got.startswith(expected[0]) or
                           not all(text in got for text in expected[1:])):
            problems.append(f"stdout {got!r}, expected a start of {expected[0]!r} and "
                            f"{expected[1:]}")
        problems += compare("stderr", normalise(run.stderr.decode(), windows), err)
        if run.returncode != status:
            problems.append(f"status {run.returncode}, expected {status}")
        checks.case(f"arguments: {name}", problems)


def run_stream_failures(command, windows, checks):
    """Standard input that cannot be read, a full disk, and a reader that goes away: the game
    stops at once with status 1."""
    directory = os.open("/", os.O_RDONLY)
    try:
        run = subprocess.run(command, stdin=directory, capture_output=True, timeout=RUN_TIMEOUT)
        problems = compare("stdout", normalise(run.stdout.decode(), windows), BOUND)
        problems += compare("stderr", normalise(run.stderr.decode(), windows), INPUT_ENDED)
        if run.returncode != 1:
            problems.append(f"status {run.returncode}, expected 1")
    except subprocess.TimeoutExpired:
        problems = [f"no end within {RUN_TIMEOUT} s"]
    finally:
        os.close(directory)
    checks.case("standard input is a directory", problems)

    with open("/dev/full", "wb") as full:
        try:
            run = subprocess.run(command, input=b"3\n1\n0\n0\n", stdout=full,
                                 stderr=subprocess.PIPE, timeout=RUN_TIMEOUT)
            problems = [] if run.returncode == 1 else [f"status {run.returncode}, expected 1"]
            problems += compare("stderr", normalise(run.stderr.decode(), windows), OUTPUT_FAILED)
        except subprocess.TimeoutExpired:
            problems = [f"no end within {RUN_TIMEOUT} s"]
    checks.case("full disk", problems)

    game = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    game.stdout.readline()
    game.stdout.close()
    try:
        # The reader is gone before the first question: all the replies in the world
        # must not keep the game asking.
        _, err = game.communicate(b"32767\n" + b"0\n" * 4000, timeout=RUN_TIMEOUT)
        problems = [] if game.returncode == 1 else [f"status {game.returncode}, expected 1"]
        problems += compare("stderr", normalise(err.decode(), windows), OUTPUT_FAILED)
    except subprocess.TimeoutExpired:
        game.kill()
        problems = [f"no end within {RUN_TIMEOUT} s"]
    checks.case("reader went away", problems)

    # A script that drives the game and keeps its end of the pipe open: nobody can press a
    # key there, so the pause shows its prompt and the game ends.
    game = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    game.stdin.write(b"3\n1\n0\n0\n")
    game.stdin.flush()
    hung = threading.Timer(RUN_TIMEOUT, game.kill)
    hung.start()
    out, err = game.stdout.read(), game.stderr.read()
    game.wait()
    hung.cancel()
    game.stdin.close()
    problems = compare("stdout", normalise(out.decode(), windows), PAUSE_TRANSCRIPT)
    problems += compare("stderr", normalise(err.decode(), windows), "")
    if game.returncode != 0:
        problems.append(f"status {game.returncode}, expected 0")
    checks.case("input held open after the replies", problems)


# ---- on a terminal ----

PAUSE_TIMEOUT = 10  # seconds for the pause to begin, or to end once it is given a key


def start_on_terminal(command, cc=None, stdout=None, before_exec=None, nonblocking=False,
                      typed_ahead=b"", env=None):
    """Starts command on a new pseudo-terminal, with some of its control characters changed
    first where cc names them (as stty min 0 or stty time 5 would change them);
    stdout=subprocess.PIPE sends the game's output to a pipe; nonblocking leaves the terminal
    in O_NONBLOCK, as a careless earlier program might; typed_ahead is typed before the game
    starts."""
    master, slave = os.openpty()
    if cc:
        settings = termios.tcgetattr(slave)
        for name, value in cc.items():
            settings[6][getattr(termios, name)] = value
        termios.tcsetattr(slave, termios.TCSANOW, settings)
    if nonblocking:
        os.set_blocking(slave, False)
    os.write(master, typed_ahead)

    def take_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        # A signal's default death may dump core; the tests want the death, not the file.
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if before_exec:
            before_exec()

    game = subprocess.Popen(command, stdin=slave, stdout=slave if stdout is None else stdout,
                            stderr=slave, start_new_session=True, preexec_fn=take_terminal, env=env)
    return game, master, slave


def as_shown(text):
    """Text as a terminal shows it, line ends made carriage return and line feed."""
    return text.replace("\n", "\r\n").encode()


def read_until(fd, wanted, deadline):
    """What fd shows until wanted appears, it closes, or the deadline passes; with wanted
    None, everything until then."""
    seen = b""
    while wanted is None or wanted not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            break
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
    return seen


# The number of the read system call, which /proc/PID/syscall shows a process sleeping in.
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


def pausing_problems(game, slave):
    """What is wrong, if anything, with the game as a pause waiting for one key: it must still
    run, sleep reading the terminal, and have canonical mode, echo and signal characters off."""
    if game.poll() is not None:
        return [f"ended with status {game.returncode} without a key press"]
    lflag = termios.tcgetattr(slave)[3]
    if lflag & (termios.ICANON | termios.ECHO | termios.ISIG):
        return ["waits with canonical mode, echo or signal characters on"]
    if not blocked_reading_terminal(game.pid):
        return ["does not sleep reading the terminal"]
    return []


def wait_for_pause(game, output, slave, deadline):
    """Reads the game's output up to the pause prompt, then waits until the game is a pause
    waiting for a key. Returns the output and what went wrong, if anything."""
    prompt = PAUSE.rstrip("\n").encode()
    seen = read_until(output, prompt, deadline)
    if prompt not in seen:
        return seen, [f"no pause prompt; the game showed:\n{seen.decode(errors='replace')}"]
    deadline = min(deadline, time.monotonic() + PAUSE_TIMEOUT)
    while True:
        problems = pausing_problems(game, slave)
        if not problems or game.poll() is not None or time.monotonic() > deadline:
            return seen, problems
        time.sleep(0.01)


def end_of(game, master, timeout=RUN_TIMEOUT):
    """Waits for the game to end, draining the terminal; returns its status and the rest."""
    rest = b""
    deadline = time.monotonic() + timeout
    while game.poll() is None and time.monotonic() < deadline:
        rest += read_until(master, None, min(deadline, time.monotonic() + 0.05))
    if game.poll() is None:
        game.kill()
        game.wait()
        return None, rest
    return game.returncode, rest + read_until(master, None, time.monotonic() + 0.2)


def unread_count(slave):
    return struct.unpack("i", fcntl.ioctl(slave, termios.FIONREAD, b"\0" * 4))[0]


def unread_on(slave):
    """What waits to be read on the terminal; in canonical mode, up to its last line end."""
    count = unread_count(slave)
    unread = b""
    while len(unread) < count:
        # A read in canonical mode takes one line.
        unread += os.read(slave, count - len(unread))
    return unread


def close_terminal(game, master, slave, found, left=b""):
    """Ends the game if it still runs and closes its terminal; says whether the terminal's
    settings were left other than found, or other input than left was left unread for the
    next program."""
    if game.poll() is None:
        game.kill()
        game.wait()
    problems = []
    if termios.tcgetattr(slave) != found:
        problems.append("the terminal settings were not put back")
    unread = unread_on(slave)
    if unread != left:
        problems.append(f"{unread!r} was left unread on the terminal, expected {left!r}")
    os.close(master)
    os.close(slave)
    return problems


def ignore_sigint():
    signal.signal(signal.SIGINT, signal.SIG_IGN)


# The game's input: the last reply is followed by replies and an Enter typed ahead of the
# pause, which must not end it. The transcript it shows.
PAUSE_GAME = b"3\n1\n0\n0\n1 0\n\n"
PAUSE_TRANSCRIPT = BOUND + questions([2, 3], [4]) + report(2) + PAUSE

# What ends the pause: bytes typed, seconds waited, a signal sent by another process, or
# STILL_PAUSING, a check that the game still waits for a key.
STILL_PAUSING = "still pausing"
HELD_ARROW = b"\x1b[A" * 10
PASTE = b"a pasted line\n" * 20

# How the game is started, and how the pause is ended; every start is tried with every ending,
# and the terminal's settings are checked after each.
PAUSE_STARTS = [
    ("output on the terminal", {}),
    ("output to a pipe", {"stdout": subprocess.PIPE}),
]
# name, what ends the pause, expected status
PAUSE_ENDINGS = [
    ("a letter ends the pause", [b"x"], 0),
    ("an arrow key is one key press", [b"\x1b[A"], 0),
    ("a letter of two bytes is one key press", [b"\xd0\xb4"], 0),
    ("an interrupt sent from outside ends the program", [signal.SIGINT], -signal.SIGINT),
    ("a quit signal ends the program", [signal.SIGQUIT], -signal.SIGQUIT),
    ("terminate signal ends the program", [signal.SIGTERM], -signal.SIGTERM),
    ("hang-up signal ends the program", [signal.SIGHUP], -signal.SIGHUP),
]

# name, how the game is started, how the pause is ended, expected status, what is left unread
PAUSE_CASES = [
    (f"{ending}, {start}", start_options, steps, status, b"")
    for ending, steps, status in PAUSE_ENDINGS for start, start_options in PAUSE_STARTS
] + [
    ("with no key the pause still waits after a second", {}, [1.0, STILL_PAUSING, b"x"], 0, b""),
    ("an arrow key split over two writes is one key press", {}, [b"\x1b", 0.04, b"[A"], 0, b""),
    ("a held key's repeats are left for the next program", {}, [b"xxxx"], 0, b"xxx"),
    ("a held arrow key leaves all but the first", {}, [HELD_ARROW], 0, HELD_ARROW[3:]),
    ("a long paste leaves all but its first key", {}, [PASTE], 0, PASTE[1:]),
    ("ctrl-c is a key press", {}, [b"\x03"], 0, b""),
    ("ctrl-backslash is a key press", {}, [b"\x1c"], 0, b""),
    ("ctrl-z is a key press, not a stop", {}, [b"\x1a"], 0, b""),
    ("ctrl-d is a key press", {}, [b"\x04"], 0, b""),
    ("ctrl-s is a key press, not a stop of the output", {}, [b"\x13"], 0, b""),
    ("stty min 0 still waits for a key", {"cc": {"VMIN": 0}}, [b"x"], 0, b""),
    ("stty min 0 time 5 still waits for a key", {"cc": {"VMIN": 0, "VTIME": 5}}, [b"x"], 0,
     b""),
    ("an interrupt ignored from the start stays ignored", {"before_exec": ignore_sigint},
     [signal.SIGINT, 0.1, STILL_PAUSING, b"x"], 0, b""),
    # The game leads its own session here, as under xterm -e: no shell could take the terminal
    # back, and the kernel drops the stop.
    ("a stop where no shell can take the terminal back leaves the pause waiting", {},
     [signal.SIGTSTP, 0.1, STILL_PAUSING, b"x"], 0, b""),
]


def run_pause_case(command, start, ending, status, left):
    game, master, slave = start_on_terminal(command, **start)
    found = termios.tcgetattr(slave)
    output = master if game.stdout is None else game.stdout.fileno()
    os.write(master, PAUSE_GAME)
    shown, problems = wait_for_pause(game, output, slave, time.monotonic() + RUN_TIMEOUT)
    if not problems and game.stdout is not None:
        # The replies' echo, shown on the terminal before the pause turned echo off.
        read_until(master, None, time.monotonic() + 0.1)
    for step in ending if not problems else []:
        if isinstance(step, bytes):
            os.write(master, step)
        elif isinstance(step, float):
            time.sleep(step)
        elif step == STILL_PAUSING:
            problems += pausing_problems(game, slave)
        else:
            game.send_signal(step)
    if not problems:
        returncode, rest = end_of(game, master, PAUSE_TIMEOUT)
        if returncode != status:
            problems.append(f"status {returncode}, expected {status}")
        if game.stdout is not None:
            shown += game.stdout.read()
            game.stdout.close()
            # A signal ends the program before the prompt's line end.
            expected = PAUSE_TRANSCRIPT if status == 0 else PAUSE_TRANSCRIPT.rstrip("\n")
            problems += compare("the piped output", shown.decode(errors="replace"), expected)
            if status == 0 and rest:
                problems.append(f"after the key the terminal showed {rest!r}, expected nothing")
        elif status == 0 and rest != b"\r\n":
            problems.append(f"after the key the terminal showed {rest!r}, expected a line end")
    problems += close_terminal(game, master, slave, found, left)
    return problems


# A key that never completes: ESC [ and then a digit every ENDLESS_KEY_GAP seconds, just
# inside the pause's wait for the next byte of a key, for three seconds. The pause gives the key
# up within half a second of its first byte, so it takes ESC [ and at most the digits that
# come in that half second.
ENDLESS_KEY_GAP = 0.09
ENDLESS_KEY_MOST_TAKEN = 2 + int(0.5 / ENDLESS_KEY_GAP)


def endless_key_problems(command):
    """A key that never completes: the pause gives it up in time, and leaves all but the few
    bytes it took."""
    game, master, slave = start_on_terminal(command)
    found = termios.tcgetattr(slave)
    os.write(master, PAUSE_GAME)
    _, problems = wait_for_pause(game, master, slave, time.monotonic() + RUN_TIMEOUT)
    sent = b""
    if not problems:
        sent = b"\x1b["
        os.write(master, sent)
        stop = time.monotonic() + 3
        while time.monotonic() < stop:
            time.sleep(ENDLESS_KEY_GAP)
            os.write(master, b"1")
            sent += b"1"
        if game.poll() is None:
            problems.append("the pause still waited for the rest of the key after 3 s")
        returncode, _ = end_of(game, master, PAUSE_TIMEOUT)
        if returncode != 0:
            problems.append(f"status {returncode}, expected 0")
        # Once the game has ended the terminal is in canonical mode again: a line end makes
        # what was typed since readable. The terminal takes typed bytes in on its own time.
        os.write(master, b"\n")
        sent += b"\n"
        deadline = time.monotonic() + PAUSE_TIMEOUT
        while unread_count(slave) == 0 and time.monotonic() < deadline:
            time.sleep(0.01)
    unread = unread_on(slave)
    taken = len(sent) - len(unread)
    if problems or not 2 <= taken <= ENDLESS_KEY_MOST_TAKEN or not sent.endswith(unread):
        problems.append(f"the pause took {taken} of {len(sent)} bytes, leaving {unread!r}; "
                        f"expected 2 to {ENDLESS_KEY_MOST_TAKEN}")
    problems += close_terminal(game, master, slave, found)
    return problems


def reads_done(pid):
    """How many read system calls the process has made so far."""
    with open(f"/proc/{pid}/io") as f:
        return int(next(line for line in f if line.startswith("syscr:")).split()[1])


# The first bytes of a key that could go on, then a letter typed once the gap allowed within
# one key (a tenth of a second) has passed: the pause takes those bytes alone as the key, and
# the letter is left for the next program.
CUT_SHORT_KEYS = [
    ("escape alone ends the pause", b"\x1b"),
    ("alt-[ alone ends the pause", b"\x1b["),
    ("a control sequence cut short ends the pause", b"\x1b[1"),
]
GAP_PASSED = 0.15


def cut_short_key_problems(command, first_bytes):
    game, master, slave = start_on_terminal(command)
    found = termios.tcgetattr(slave)
    os.write(master, PAUSE_GAME)
    _, problems = wait_for_pause(game, master, slave, time.monotonic() + RUN_TIMEOUT)
    if not problems:
        reads_before = reads_done(game.pid)
        os.write(master, first_bytes)
        # The gap counts from the pause's read of the next byte: once it has read each byte sent
        # and sleeps in that read.
        deadline = time.monotonic() + PAUSE_TIMEOUT
        while game.poll() is None and time.monotonic() < deadline and not (
                reads_done(game.pid) >= reads_before + len(first_bytes) and
                blocked_reading_terminal(game.pid)):
            time.sleep(0.001)
        time.sleep(GAP_PASSED)
        os.write(master, b"y")
        returncode, _ = end_of(game, master, PAUSE_TIMEOUT)
        if returncode != 0:
            problems.append(f"status {returncode}, expected 0")
        # Back in canonical mode, the letter is readable once a line end follows it.
        os.write(master, b"\n")
        while unread_count(slave) == 0 and time.monotonic() < deadline:
            time.sleep(0.01)
    return problems + close_terminal(game, master, slave, found, left=b"y\n")


# Job-control shells on the terminal. dash leaves the terminal's settings as a stopped job
# left them, so it shows what the game put back; bash puts back its own when a job stops, and
# its own again at fg.
SHELLS = [
    ["dash", "-i"],
    ["bash", "--norc", "--noprofile", "--noediting", "-i"],
]
SHELL_PROMPT = b"shell> "


def process_state(pid):
    """The state letter that /proc/PID/stat gives: T for a stopped process."""
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rpartition(")")[2].split()[0]


# A step: the game has stopped and the shell has the terminal again, as the game found it.
SHELL_IS_BACK = "shell is back"

# Under a job-control shell: name, what is done once the game waits at its pause (a signal
# sent to the game, SHELL_IS_BACK, a line typed to the shell or a key to the game, or
# STILL_PAUSING), and the status the shell gives the game.
SHELL_CASES = [
    ("stopped at the pause, fg takes the pause up again and one key ends it",
     [signal.SIGTSTP, SHELL_IS_BACK, b"fg\n", STILL_PAUSING, b"x"], 0),
    ("stopped at the pause, bg ends the pause with the game's status",
     [signal.SIGTSTP, SHELL_IS_BACK, b'bg; wait %1; echo "status $?"\n'], 0),
    ("a quit signal at the pause ends the program", [signal.SIGQUIT], 128 + signal.SIGQUIT),
    # SIGSTOP cannot be caught: nothing can be put back before it, but fg still takes the
    # pause up again.
    ("stopped by SIGSTOP at the pause, fg takes the pause up again",
     [signal.SIGSTOP, SHELL_IS_BACK, b"fg\n", STILL_PAUSING, b"x"], 0),
]


def shell_case_problems(shell_command, command, steps, status):
    environment = dict(os.environ, PS1=SHELL_PROMPT.decode(), HISTFILE="/dev/null")
    shell, master, slave = start_on_terminal(shell_command, env=environment)
    deadline = time.monotonic() + RUN_TIMEOUT
    unread = b""

    def expect(*texts):
        """Reads the terminal past each of texts in turn; false if one never comes."""
        nonlocal unread
        for text in texts:
            unread += read_until(master, text, deadline) if text not in unread else b""
            if text not in unread:
                return False
            unread = unread.partition(text)[2]
        return True

    def paused(game):
        """The game waits for a key in front: a game stopped in its read only looks so."""
        lflag = termios.tcgetattr(slave)[3]
        return (not lflag & (termios.ICANON | termios.ECHO) and os.tcgetpgrp(master) == game
                and process_state(game) != "T" and blocked_reading_terminal(game))

    def wait_until_paused(game):
        pause_deadline = min(deadline, time.monotonic() + PAUSE_TIMEOUT)
        while not paused(game):
            if time.monotonic() > pause_deadline:
                return False
            time.sleep(0.01)
        return True

    expect(SHELL_PROMPT)
    found = termios.tcgetattr(slave)
    os.write(master, shlex.join(command).encode() + b"\n")
    expect(BOUND.rstrip("\n").encode())
    os.write(master, b"1\n")
    problems = []
    game = os.tcgetpgrp(master)
    if not expect(PAUSE.rstrip("\n").encode()) or game == shell.pid or not wait_until_paused(game):
        problems.append("no pause waiting for a key")
    for step in steps if not problems else []:
        if isinstance(step, int):
            os.kill(game, step)
        elif step == STILL_PAUSING:
            if not wait_until_paused(game):
                problems.append("continued, the game does not wait for one key without echo")
                break
        elif step == SHELL_IS_BACK:
            if not expect(b"Stopped", SHELL_PROMPT):
                problems.append("the shell did not take the terminal back")
                break
            if termios.tcgetattr(slave) != found and signal.SIGSTOP not in steps:
                problems.append("stopped, the game left the terminal's settings changed")
        else:
            os.write(master, step)
    if not problems:
        if not isinstance(steps[-1], bytes) or not steps[-1].endswith(b"\n"):
            # Typed once the game is over and the shell reads again.
            expect(SHELL_PROMPT)
            os.write(master, b'echo "status $?"\n')
        if not expect(f"status {status}\r\n".encode(), SHELL_PROMPT):
            problems.append(f"the shell did not give status {status}: {unread!r}")
        if termios.tcgetattr(slave) != found:
            problems.append("the terminal settings were not put back")
    os.write(master, b"exit\n")
    end_of(shell, master, PAUSE_TIMEOUT)
    os.close(master)
    os.close(slave)
    return problems


def ended_without_a_key(game, master):
    """A game whose pause cannot wait: it ends with status 0 at the pause prompt's line end."""
    returncode, rest = end_of(game, master, PAUSE_TIMEOUT)
    problems = [] if returncode == 0 else [f"status {returncode}, expected 0"]
    if not rest.endswith(as_shown(PAUSE)):
        problems.append(f"the game ended showing {rest!r}, not the pause prompt")
    return problems


def nonblocking_problems(command):
    """A terminal left in O_NONBLOCK, with the whole game typed ahead: the pause cannot wait,
    and must end at once with the game's status rather than spin."""
    game, master, slave = start_on_terminal(command, nonblocking=True, typed_ahead=PAUSE_GAME)
    found = termios.tcgetattr(slave)
    return ended_without_a_key(game, master) + close_terminal(game, master, slave, found)


def ignore_job_control():
    signal.signal(signal.SIGTTIN, signal.SIG_IGN)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)


def background_problems(command):
    """A game moved to the background while it waits for its last reply, with SIGTTIN and
    SIGTTOU ignored, as a shell's bg leaves a job that ignores them: once given the reply it
    ends at once with its status, without touching the terminal that the job in front now
    uses, nor the replies typed ahead for it."""
    control_read, control_write = os.pipe()

    def hold_the_foreground_on_word():
        ignore_job_control()
        if os.fork() == 0:
            # The job in front, in a group of its own: it takes the terminal when told to, and
            # ends when the test closes the pipe.
            os.closerange(3, control_read)
            os.closerange(control_read + 1, os.sysconf("SC_OPEN_MAX"))
            os.setpgid(0, 0)
            os.read(control_read, 1)
            os.tcsetpgrp(0, os.getpgrp())
            os.read(control_read, 1)
            os._exit(0)

    game, master, slave = start_on_terminal(command, before_exec=hold_the_foreground_on_word)
    os.close(control_read)
    found = termios.tcgetattr(slave)
    deadline = time.monotonic() + RUN_TIMEOUT
    os.write(master, b"3\n1\n0\n")
    shown = read_until(master, as_shown(power_question(4)), deadline)
    while not blocked_reading_terminal(game.pid) and time.monotonic() < deadline:
        time.sleep(0.01)
    os.write(control_write, b"x")
    while os.tcgetpgrp(master) == game.pid and time.monotonic() < deadline:
        time.sleep(0.01)
    problems = []
    if os.tcgetpgrp(master) == game.pid:
        problems.append(f"the game never went to the background; it showed {shown!r}")
    else:
        os.write(master, b"0\n1 0\n\n")
        problems += ended_without_a_key(game, master)
    problems += close_terminal(game, master, slave, found, left=b"1 0\n\n")
    os.close(control_write)
    return problems


def mid_game_problems(command, typed, status, message):
    """Ctrl-C or the end of input typed while the game waits for a reply: no pause follows."""
    game, master, slave = start_on_terminal(command)
    found = termios.tcgetattr(slave)
    os.write(master, b"12\n1\n")
    read_until(master, as_shown(prime_question(3)), time.monotonic() + RUN_TIMEOUT)
    os.write(master, typed(found))
    returncode, rest = end_of(game, master)
    problems = [] if returncode == status else [f"status {returncode}, expected {status}"]
    if as_shown(message) not in rest or b"Press" in rest:
        problems.append(f"expected {message!r} and no pause, got {rest!r}")
    return problems + close_terminal(game, master, slave, found)


def run_terminal_cases(command, checks):
    for name, start, ending, status, left in PAUSE_CASES:
        checks.case(name, run_pause_case(command, start, ending, status, left))
    for name, first_bytes in CUT_SHORT_KEYS:
        checks.case(name, cut_short_key_problems(command, first_bytes))
    for shell in SHELLS:
        for name, steps, status in SHELL_CASES:
            checks.case(f"{shell[0]}: {name}", shell_case_problems(shell, command, steps, status))
    checks.case("a key that never completes is given up", endless_key_problems(command))
    checks.case("a non-blocking terminal ends the pause at once", nonblocking_problems(command))
    checks.case("in the background the pause ends at once and leaves the terminal alone",
                background_problems(command))
    checks.case("end of input typed on the terminal",
                mid_game_problems(command, lambda found: found[6][termios.VEOF], 1, INPUT_ENDED))
    checks.case("ctrl-c mid-game ends the program by SIGINT",
                mid_game_problems(command, lambda found: b"\x03", -signal.SIGINT, ""))


def type_on_wine_console(master, slave, text, deadline):
    """Types text once Wine's console takes keys: when it has put the terminal in raw mode, to
    read the bound. Enter is then a carriage return. Returns what the terminal showed."""
    shown = read_until(master, b"Enter the number N", deadline)
    while termios.tcgetattr(slave)[3] & termios.ICANON and time.monotonic() < deadline:
        shown += read_until(master, None, time.monotonic() + 0.01)
    os.write(master, text)
    return shown


def run_windows_terminal_case(command, checks):
    """On Windows the pause is the command interpreter's own, on Wine's console: a game played
    on a terminal ends in a pause that one key ends, and the terminal is left as found."""
    game, master, slave = start_on_terminal(command)
    found = termios.tcgetattr(slave)
    shown = type_on_wine_console(master, slave, b"3\r1\r0\r0\r", time.monotonic() + RUN_TIMEOUT)
    shown += read_until(master, b"Press any key", time.monotonic() + RUN_TIMEOUT)
    shown = TERMINAL_ESCAPE.sub("", shown.decode(errors="replace"))
    problems = []
    if "Zadumannoe chislo: 2" not in shown or "Press any key" not in shown:
        problems.append(f"no report and pause; the terminal showed:\n{shown}")
    elif game.poll() is not None:
        problems.append(f"ended with status {game.returncode} without a key press")
    else:
        os.write(master, b"x")
        returncode, _ = end_of(game, master)
        if returncode != 0:
            problems.append(f"status {returncode}, expected 0")
    problems += close_terminal(game, master, slave, found)
    checks.case("the pause on a terminal ends on one key", problems)


# ---- the console's code pages, on Windows ----

# name, the game's arguments, its replies, what ends the game, and its expected status.
# Replies given as a string come through a pipe, on one line; given as bytes, they are typed
# on the console. The game is ended by the end of the pipe (None), by Ctrl-C once it has taken
# every reply through a pipe held open ("ctrl-c"), or by a key typed at the interpreter's
# pause on the console (bytes).
CODE_PAGE_GAMES = [
    ("code pages put back after a report", "", "3 1 0 0", None, 0),
    ("code pages put back after no number fits", "", "29" + " 1" * 10, None, 1),
    ("code pages put back after input ended", "", "2 1 1", None, 1),
    ("ctrl-c mid-game puts the code pages back and ends with STATUS_CONTROL_C_EXIT", "", "12 1",
     "ctrl-c", 0xC000013A),
    ("a key at the pause puts the code pages back", "", b"3\r1\r0\r0\r", b"x", 0),
    ("ctrl-c at the pause is a key: the code pages go back and the status stands", "",
     b"3\r1\r0\r0\r", b"\x03", 0),
    ("ctrl-c at the pause after no number fits keeps its status", "",
     b"29" + b"\r1" * 10 + b"\r", b"\x03", 1),
    ("help leaves the code pages alone", " /?", "3 1 0 0", None, 0),
    ("a refused argument leaves the code pages alone", " stray", "3 1 0 0", None, 2),
]

TERMINAL_ESCAPE = re.compile(r"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[@-_]")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def shown_text(shown):
    """What Wine's console showed, without its escape sequences and blanks: it moves the
    cursor over blanks instead of writing them."""
    return re.sub(r"\s", "", TERMINAL_ESCAPE.sub("", shown.decode(errors="replace")))


def shown_until(master, game, shown, wanted, deadline):
    """Reads the terminal until the probe is gone or wanted is among what Wine's console
    showed."""
    while wanted not in shown_text(shown) and game.poll() is None and \
            time.monotonic() < deadline:
        shown += read_until(master, None, min(deadline, time.monotonic() + 0.05))
    return shown


def run_code_page_cases(launcher, probe, program, checks):
    """Under Wine a console exists only on a terminal, so the probe runs on one."""
    for name, arguments, replies, ending, status in CODE_PAGE_GAMES:
        game_command = f'"{windows_path(program)}"{arguments}'
        piped = [replies] if isinstance(replies, str) else []
        hold = ["hold"] if ending == "ctrl-c" else []
        game, master, slave = start_on_terminal(launcher + [probe, game_command] + piped + hold)
        deadline = time.monotonic() + RUN_TIMEOUT
        shown = b""
        if ending == "ctrl-c":
            shown = shown_until(master, game, shown, "thegamehastakenthereplies", deadline)
            # The game has read every reply and waits for more: Ctrl-C comes mid-game.
            os.write(master, b"\x03")
        elif ending is not None:
            shown = type_on_wine_console(master, slave, replies, deadline)
            # The game's report and then the interpreter's prompt: the game is over.
            shown = shown_until(master, game, shown, "Pressanykey", deadline)
            os.write(master, ending)
        returncode, rest = end_of(game, master)
        os.close(master)
        os.close(slave)
        text = shown_text(shown + rest)
        found = re.search(r"codepagesafterthegame:input(\d+),output(\d+);gamestatus(\d+)", text)
        if returncode != 0 or not found:
            checks.case(name, [f"the probe ended with status {returncode} and showed:\n{text}"])
            continue
        problems = []
        if found.group(1, 2) != ("866", "866"):
            problems.append(f"code pages input {found[1]}, output {found[2]}; expected 866, 866")
        if int(found[3]) != status:
            problems.append(f"game status {int(found[3]):#x}, expected {status:#x}")
        checks.case(name, problems)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", default="")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--probe")
    parser.add_argument("--version", default="", help="the version --version must show")
    parser.add_argument("--repeat", type=int, default=1, help="run the suite this many times")
    parser.add_argument("--busy", action="store_true",
                        help="keep every processor busy meanwhile, as on a loaded machine")
    parser.add_argument("program")
    parser.add_argument("suite", choices=["pipes", "terminal", "code_pages"])
    args = parser.parse_args()
    launcher = shlex.split(args.launcher)
    command = launcher + [args.program]

    checks = Checks()
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
            for _ in range(os.cpu_count() if args.busy else 0)]
    try:
        for _ in range(args.repeat):
            if args.suite == "pipes":
                run_pipe_cases(command, args.windows, checks)
                run_argument_cases(command, args.windows, args.version, checks)
                run_stream_failures(command, args.windows, checks)
            elif args.suite == "terminal" and args.windows:
                run_windows_terminal_case(command, checks)
            elif args.suite == "terminal":
                run_terminal_cases(command, checks)
            else:
                run_code_page_cases(launcher, args.probe, args.program, checks)
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()
    for name, failures in checks.failures.items():
        print(f"failed {failures} of {args.repeat} runs: {name}")
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or not checks.passed else 0


if __name__ == "__main__":
    sys.exit(main())
