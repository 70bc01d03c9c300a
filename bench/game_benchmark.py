#!/usr/bin/env python3
"""Times the built game as a whole process, against a bare C program that makes the same
console reads and writes: a game with no question (bound 1), which is the cost of starting,
and two scripted full games at N = 32767.

usage: game_benchmark.py GAME FLOOR [--runs K]

For each program and game it prints the median wall time over K runs, the instructions
executed (perf stat where the machine counts them, else valgrind's callgrind, whose totals
repeat exactly), and the peak resident memory; then the game's ratio to the floor. Last, the
cost of starting and of one question, each against the floor's: a question costs what a full
game costs beyond starting, divided by its questions. It fails when a question costs more than
QUESTION_LIMIT times the floor's instructions, and before any of it when the floor does not
print what the game prints.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BOUND = 32767


def primes_up_to(n):
    flags = bytearray([1]) * (n + 1)
    for q in range(2, int(n ** 0.5) + 1):
        if flags[q]:
            flags[q * q::q] = bytearray(len(flags[q * q::q]))
    return [k for k in range(2, n + 1) if flags[k]]


def truthful_replies(number):
    """The replies of a player who thinks of number, in the order the game asks."""
    replies = [str(BOUND)]
    primes = primes_up_to(BOUND)
    replies += ["1" if number % p == 0 else "0" for p in primes]
    for p in primes:
        if number % p:
            continue
        power = p * p
        while power < 2 ** 31:
            replies.append("1" if number % power == 0 else "0")
            if number % power:
                break
            power *= p
    return "\n".join(replies) + "\n"


START = "bound 1: no question, only starting"
EVERY_ANSWER_0 = "every answer 0"
# Each question is to cost at most this many times the floor's instructions. Instruction
# counts repeat from run to run, so the limit sits close to today's 1.05x: a change that makes
# a question a tenth dearer fails.
QUESTION_LIMIT = 1.10

GAMES = {
    START: "1\n",
    EVERY_ANSWER_0: truthful_replies(1),
    "223092870 = 2*3*5*7*11*13*17*19*23": truthful_replies(223092870),
}


def wall_time(command, stdin_path):
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        run = subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    if run.returncode != 0:
        sys.exit(f"{command[0]} ended with status {run.returncode}")
    return wall


def peak_memory(command, stdin_path):
    """Peak resident KiB. Measured by GNU time, a small process of its own: a child forked
    from this interpreter would count the interpreter's pages as its own."""
    with open(stdin_path, "rb") as stdin:
        run = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=stdin,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(run.stderr.split()[-1])


def instructions(command, stdin_path):
    with open(stdin_path, "rb") as stdin:
        perf = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "--"] + command,
                              stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True) if shutil.which("perf") else None
    if perf and perf.returncode == 0:
        for line in perf.stderr.splitlines():
            field = line.split(",")[0]
            if "instructions" in line and field.isdigit():
                return int(field), "perf"
    with open(stdin_path, "rb") as stdin:
        grind = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                               + command, stdin=stdin, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected : (\d+)", grind.stderr)
    if not found:
        sys.exit(f"callgrind counted nothing for {command[0]}:\n{grind.stderr}")
    return int(found[1]), "callgrind"


def same_output(game, floor, stdin_path, name):
    """Stops the benchmark where the floor no longer prints what the game prints, line for
    line: a floor that says less would make the game look dearer than it is."""
    outputs = []
    for command in (game, floor):
        with open(stdin_path, "rb") as stdin:
            outputs.append(subprocess.run(command, stdin=stdin, capture_output=True,
                                          text=True).stdout.splitlines())
    for number, (from_game, from_floor) in enumerate(zip(*outputs), 1):
        if from_game != from_floor:
            sys.exit(f"{name}: line {number} is {from_game!r} from the game but {from_floor!r} "
                     "from the floor: bench/bare_console.c must print what the game prints")
    if len(outputs[0]) != len(outputs[1]):
        sys.exit(f"{name}: the game prints {len(outputs[0])} lines, the floor "
                 f"{len(outputs[1])}: bench/bare_console.c must print what the game prints")


def measure(commands, stdin_path, runs):
    """The figures for each command. Their runs alternate, so that whatever else the machine
    does weighs on both alike."""
    walls = {label: [] for label in commands}
    for _ in range(runs):
        for label, command in commands.items():
            walls[label].append(wall_time(command, stdin_path))
    figures = {}
    for label, command in commands.items():
        count, counter = instructions(command, stdin_path)
        figures[label] = {
            "wall": statistics.median(walls[label]),
            "peak": peak_memory(command, stdin_path),
            "instructions": count,
            "counter": counter,
        }
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("floor")
    parser.add_argument("--runs", type=int, default=101)
    args = parser.parse_args()

    results = {}
    with tempfile.TemporaryDirectory() as scratch:
        for name, replies in GAMES.items():
            stdin_path = os.path.join(scratch, "replies")
            with open(stdin_path, "w") as f:
                f.write(replies)
            same_output([args.game], [args.floor], stdin_path, name)
            figures = measure({"game": [args.game], "floor": [args.floor]}, stdin_path, args.runs)
            game, floor = figures["game"], figures["floor"]
            print(f"{name} ({replies.count(chr(10)) - 1} replies, {args.runs} runs)")
            print(f"  {'':8} {'median wall':>12} {'instructions':>14} {'peak memory':>12}")
            for label, m in (("game", game), ("floor", floor)):
                print(f"  {label:8} {m['wall'] * 1000:9.2f} ms {m['instructions']:14,d} "
                      f"{m['peak']:9,d} KiB")
            print(f"  {'ratio':8} {game['wall'] / floor['wall']:11.2f}x "
                  f"{game['instructions'] / floor['instructions']:13.2f}x "
                  f"{game['peak'] - floor['peak']:+9,d} KiB   (instructions by {game['counter']})")
            results[name] = figures

    questions = GAMES[EVERY_ANSWER_0].count("\n") - 1
    start, full = results[START], results[EVERY_ANSWER_0]
    print(f"starting, and one question of the {questions} in '{EVERY_ANSWER_0}'")
    print(f"  {'':22} {'game':>14} {'floor':>14} {'ratio':>8}")
    for label, figure, scale, unit in (("wall", "wall", 1e6, "us"),
                                       ("instructions", "instructions", 1, "")):
        start_game, start_floor = start["game"][figure], start["floor"][figure]
        one_game = (full["game"][figure] - start_game) / questions
        one_floor = (full["floor"][figure] - start_floor) / questions
        for what, g, f in (("start", start_game, start_floor), ("question", one_game, one_floor)):
            print(f"  {what + ', ' + label:22} {g * scale:11,.1f} {unit:2} {f * scale:11,.1f} "
                  f"{unit:2} {g / f:7.2f}x")
    one_question = ((full["game"]["instructions"] - start["game"]["instructions"]) /
                    (full["floor"]["instructions"] - start["floor"]["instructions"]))
    within = one_question <= QUESTION_LIMIT
    print(f"  a question costs {one_question:.3f}x the floor's in instructions: "
          f"{'within' if within else 'over'} the limit of {QUESTION_LIMIT}x")
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
