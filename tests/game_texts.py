"""The game's texts and the key's limits as the Python tests expect them, read from
tests/game_texts.json, the tests' own statement apart from the program's; and the lines and
games the tests make of them. Each text here ends with its line end."""

import json
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_texts.json")) as f:
    _STATED = json.load(f)
_TEXTS = _STATED["texts"]
_KEY_LIMITS = _STATED["key_limits"]

BOUND = _TEXTS["bound_prompt"] + "\n"
BOUND_REJECTED = _TEXTS["bound_rejected"] + "\n"
REPLY_REJECTED = _TEXTS["reply_rejected"] + "\n"
NO_FIT = _TEXTS["no_number_fits"] + "\n"
INPUT_ENDED = _TEXTS["input_ended"] + "\n"
TERMINAL_HELD_ELSEWHERE = _TEXTS["terminal_held_elsewhere"] + "\n"
PARENT_IS_PROCESS_1 = _TEXTS["parent_is_process_1"] + "\n"
OUTPUT_FAILED = _TEXTS["output_failed"] + "\n"
PAUSE = _TEXTS["pause_prompt"] + "\n"
# The start of the command interpreter's own pause prompt, on Windows and under Wine.
INTERPRETER_PAUSE_START = _TEXTS["interpreter_pause_start"]
UNKNOWN_ARGUMENT = _TEXTS["unknown_argument"]
UNEXPECTED_ARGUMENT = _TEXTS["unexpected_argument"]
TRY_HELP = _TEXTS["try_help"] + "\n"
# The first line of each platform's help.
USAGE = _TEXTS["posix_help"].splitlines(keepends=True)[0]
WINDOWS_USAGE = _TEXTS["windows_help"].splitlines(keepends=True)[0]

# The limits on one key at the closing pause, in seconds: the gap allowed between two bytes of
# one key, and the time allowed for the rest of a key after its first byte.
GAP_WITHIN_A_KEY = _KEY_LIMITS["gap_within_a_key_ms"] / 1000
REST_OF_KEY_LIMIT = _KEY_LIMITS["rest_of_key_limit_ms"] / 1000


def prime_question(q):
    return f"{_TEXTS['question_lead']}{q}{_TEXTS['prime_tail']}\n"


def power_question(p):
    return f"{_TEXTS['question_lead']}{_TEXTS['power_mark']}{p}{_TEXTS['power_tail']}\n"


def questions(primes=(), powers=()):
    return "".join(map(prime_question, primes)) + "".join(map(power_question, powers))


def report(x):
    return f"{_TEXTS['report_lead']}{x}\n"


def refusal(complaint, argument):
    """What a refused argument writes to standard error."""
    return f"{complaint} '{argument}'\n{TRY_HELP}"


# A game that ends in the pause: its last reply is followed by replies and an Enter typed
# ahead of the pause, which must not end it. The transcript it shows.
PAUSE_GAME = b"3\n1\n0\n0\n1 0\n\n"
PAUSE_TRANSCRIPT = BOUND + questions([2, 3], [4]) + report(2) + PAUSE
