#!/usr/bin/python3
"""CI's judges of a suite's run, read from ctest's own records.

ctest lists the cases a test preset runs as JSON (--show-only=json-v1),
and writes what became of each case it ran as JUnit (--output-junit):
its name, its status ("run" for a case that passed, "fail", "notrun"
for one skipped or not run), its time and its output.  The judges read
those, never ctest's console lines, so that no wording of ctest's and
no name of a case can make a failing case look passed.

Usage:
  ctest_records.py cases JSON
      the names of the cases the listing JSON holds, one a line, sorted
  ctest_records.py judge RECORD --where WHERE --cases FILE --skipped FILE [--second-runs]
      the run RECORD ran exactly the cases of FILE, and every one passed
      but those of the --skipped FILE (both one name a line); a case
      whose program the harness started a second time (SECOND_START)
      passes only with --second-runs, and is named
  ctest_records.py skipped-for REASON RECORD
      the cases RECORD shows skipped by GoogleTest with a message that
      begins with REASON, one a line, sorted
  ctest_records.py within SECONDS RECORD --where WHERE
      no case of RECORD took longer than SECONDS

A judge that finds what it should not says so in one line "FAILED: ..."
and the lines that differ, and exits 1.  JSON or RECORD may be "-" for
standard input.
"""
import argparse
import json
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass
from typing import Dict, Iterable, List, NoReturn, Sequence, TextIO

# The line the test harness writes when a program it started under a
# launcher ended with not a byte written, and it starts the program a
# second time (tests/harness/run.cpp).
SECOND_START = "started again: it ended under its launcher without writing a byte"

# Lines of a difference shown at most, so that a failure stays short.
SHOWN_LINES = 20


class Failed(Exception):
    """A judgement that fails: the line that says what, and the lines that show it."""

    def __init__(self, what: str, lines: Sequence[str] = ()) -> None:
        super().__init__(what)
        self.what = what
        self.lines = list(lines)


@dataclass(frozen=True)
class Case:
    """One case as ctest's JUnit record holds it."""

    name: str
    status: str
    seconds: float
    output: str
    skipped: bool

    @property
    def passed(self) -> bool:
        return self.status == "run"

    @property
    def started_again(self) -> bool:
        return any(line.endswith(SECOND_START) for line in self.output.splitlines())

    def skipped_for(self, reason: str) -> bool:
        """Skipped by GoogleTest, whose message follows its "FILE:LINE: Skipped" line."""
        if self.passed or not self.skipped:
            return False
        lines = self.output.splitlines()
        return any(line.endswith(": Skipped") and following.startswith(reason)
                   for line, following in zip(lines, lines[1:]))


def read_text(path: str) -> str:
    if path == "-":
        return sys.stdin.read()
    try:
        with open(path, encoding="utf-8") as file:
            return file.read()
    except OSError as error:
        raise Failed(f"no record of the suite's run in {path}: {error.strerror}")


def listed_cases(text: str) -> List[str]:
    """The names of the cases in ctest's JSON listing, sorted."""
    try:
        listing = json.loads(text)
    except json.JSONDecodeError as error:
        raise Failed(f"ctest's listing is no JSON: {error}")
    if not isinstance(listing, dict) or listing.get("kind") != "ctestInfo":
        raise Failed("ctest's listing is not its ctestInfo")
    names = sorted(str(test["name"]) for test in listing.get("tests", []))
    if not names:
        # A listing of no case would let a judge pass a record of none.
        raise Failed("ctest's listing holds no case")
    return names


def recorded_cases(text: str) -> Dict[str, Case]:
    """The cases of a JUnit record by their names, each named once."""
    try:
        suite = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise Failed(f"the record of the suite's run is no XML: {error}")
    if suite.tag != "testsuite":
        raise Failed(f"the record of the suite's run is a <{suite.tag}>, not a <testsuite>")
    cases: Dict[str, Case] = {}
    for element in suite.iter("testcase"):
        name = element.get("name", "")
        if name in cases:
            raise Failed(f"the record of the suite's run holds {name} twice")
        cases[name] = Case(name=name, status=element.get("status", ""),
                           seconds=float(element.get("time", "0")),
                           output=element.findtext("system-out") or "",
                           skipped=element.find("skipped") is not None)
    return cases


def difference(wanted: Iterable[str], seen: Iterable[str]) -> List[str]:
    """The names in only one of the two, "< name" for wanted, "> name" for seen."""
    wanted_set, seen_set = set(wanted), set(seen)
    lines = [f"< {name}" for name in sorted(wanted_set - seen_set)]
    lines += [f"> {name}" for name in sorted(seen_set - wanted_set)]
    return lines[:SHOWN_LINES]


def judge(cases: Dict[str, Case], where: str, expected: List[str], allowed_skips: List[str],
          second_runs: bool) -> List[str]:
    """Judge a run's cases; the lines to show of a run that passes."""
    if sorted(cases) != sorted(expected):
        raise Failed(f"the suite {where} ran other cases than expected (< expected, > ran):",
                     difference(expected, cases))
    not_passed = [name for name, case in cases.items() if not case.passed]
    if sorted(not_passed) != sorted(allowed_skips):
        raise Failed(f"the suite {where} failed, skipped or did not run (< allowed, > seen):",
                     difference(allowed_skips, not_passed))
    again = sorted(name for name, case in cases.items() if case.started_again)
    if not again:
        return []
    if not second_runs:
        raise Failed(f"the suite {where} started a program a second time,"
                     " where no second start is allowed:", again[:SHOWN_LINES])
    return [f"started a second time, after the launcher ended it at once, the suite {where}:"
            f" {' '.join(again)}"]


def slower_than(cases: Dict[str, Case], seconds: float) -> List[str]:
    """The cases that took longer than seconds, "SECONDS NAME", slowest first."""
    slow = sorted((case for case in cases.values() if case.seconds > seconds),
                  key=lambda case: -case.seconds)
    return [f"{case.seconds:.2f} {case.name}" for case in slow]


def names_in(path: str) -> List[str]:
    return [line for line in read_text(path).splitlines() if line]


def run(arguments: Sequence[str], out: TextIO) -> None:
    parser = argparse.ArgumentParser(
        description="CI's judges of a suite's run, from ctest's records")
    commands = parser.add_subparsers(dest="command", required=True)
    cases_command = commands.add_parser("cases")
    cases_command.add_argument("json")
    judge_command = commands.add_parser("judge")
    judge_command.add_argument("record")
    judge_command.add_argument("--where", required=True)
    judge_command.add_argument("--cases", required=True)
    judge_command.add_argument("--skipped", required=True)
    judge_command.add_argument("--second-runs", action="store_true")
    skipped_command = commands.add_parser("skipped-for")
    skipped_command.add_argument("reason")
    skipped_command.add_argument("record")
    within_command = commands.add_parser("within")
    within_command.add_argument("seconds", type=float)
    within_command.add_argument("record")
    within_command.add_argument("--where", required=True)
    options = parser.parse_args(arguments)

    lines: List[str] = []
    if options.command == "cases":
        lines = listed_cases(read_text(options.json))
    elif options.command == "judge":
        lines = judge(recorded_cases(read_text(options.record)), options.where,
                      names_in(options.cases), names_in(options.skipped), options.second_runs)
    elif options.command == "skipped-for":
        cases = recorded_cases(read_text(options.record))
        lines = sorted(name for name, case in cases.items() if case.skipped_for(options.reason))
    elif options.command == "within":
        slow = slower_than(recorded_cases(read_text(options.record)), options.seconds)
        if slow:
            raise Failed(f"cases of the suite {options.where} took longer than"
                         f" {options.seconds:g} s (seconds, case):", slow)
        lines = [f"every case of the suite {options.where} took {options.seconds:g} s at most"]
    for line in lines:
        print(line, file=out)


def main() -> NoReturn:
    """Judge, and exit 1 after one line "FAILED: ..." on standard error
    where the judgement fails or the judge itself breaks, so that the
    line is heard where a step reads the judge's answer into a variable."""
    try:
        run(sys.argv[1:], sys.stdout)
    except Failed as failure:
        print(f"FAILED: {failure.what}", *failure.lines, sep="\n", file=sys.stderr, flush=True)
        sys.exit(1)
    except Exception as broken:
        print(f"FAILED: ctest_records.py broke: {broken!r}", file=sys.stderr, flush=True)
        sys.exit(1)
    sys.exit(0)


if __name__ == "__main__":
    main()
