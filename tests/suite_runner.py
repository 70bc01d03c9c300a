"""What the end-to-end suites share: the options every suite takes, and a runner that can
repeat a suite on a busy machine.

Each suite is a file that runs as
    SUITE.py [--launcher CMD] [--windows] [--repeat K] [--busy] [suite options] PROGRAM
--launcher runs the programs through another command (Wine or qemu for a cross build);
--windows compares Windows output, with carriage returns before line ends dropped; --repeat
runs the suite K times and --busy keeps every processor busy meanwhile, to show that the rows
which wait on a terminal give the same result on a loaded machine.
"""

import argparse
import collections
import os
import shlex
import subprocess
import sys
import unittest

GAME_TIME_LIMIT = 20  # seconds for one game, from its start to its end; past it, it has hung

# What the suites were started with: the game's command (its launcher first), and the rest of
# the options.
options = argparse.Namespace()


def normalise(text):
    """Output as the tests compare it: a Windows build's line ends made plain."""
    return text.replace("\r\n", "\n") if options.windows else text


class RowCounts(unittest.TextTestResult):
    """Counts each row, a test or one case of a table, passed and failed over the repeats."""

    counts = collections.defaultdict(lambda: [0, 0])
    tables = set()

    def addSuccess(self, test):
        super().addSuccess(test)
        # A table's rows are counted one by one.
        if test.id() not in self.tables:
            self.counts[test.id()][0] += 1

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.counts[test.id()][1] += 1

    def addError(self, test, err):
        super().addError(test, err)
        self.counts[test.id()][1] += 1

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        self.tables.add(test.id())
        self.counts[str(subtest)][0 if err is None else 1] += 1


def main(description, suite_options=()):
    """Parses the options, then runs the calling module's tests as many times as asked."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--launcher", default="",
                        help="the command that runs the program (wine, qemu)")
    parser.add_argument("--windows", action="store_true", help="the program is a Windows one")
    parser.add_argument("--repeat", type=int, default=1, help="run the suite this many times")
    parser.add_argument("--busy", action="store_true",
                        help="keep every processor busy meanwhile, as on a loaded machine")
    parser.add_argument("--only", help="run only the tests whose names hold this text")
    for name, settings in suite_options:
        parser.add_argument(name, **settings)
    parser.add_argument("program")
    parser.parse_args(namespace=options)
    options.command = shlex.split(options.launcher) + [options.program]

    loader = unittest.TestLoader()
    if options.only:
        loader.testNamePatterns = [f"*{options.only}*"]
    tests = unittest.TestSuite()
    for _ in range(options.repeat):
        tests.addTests(loader.loadTestsFromModule(sys.modules["__main__"]))
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
            for _ in range(os.cpu_count() if options.busy else 0)]
    try:
        result = unittest.TextTestRunner(resultclass=RowCounts, verbosity=2).run(tests)
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()
    failed = {row: counts for row, counts in RowCounts.counts.items() if counts[1]}
    for row, (_, failures) in failed.items():
        print(f"failed {failures} of {options.repeat} runs: {row}")
    passes = sum(p for p, _ in RowCounts.counts.values())
    print(f"{passes} passed, {sum(f for _, f in RowCounts.counts.values())} failed")
    return 0 if result.wasSuccessful() and result.testsRun else 1
