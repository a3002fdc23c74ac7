#!/usr/bin/python3
"""The judges of ctest_records.py on made-up records, good and bad.

Each record is made here as ctest writes one: a JUnit <testsuite> of
<testcase> elements, and a JSON listing.  A judge must fail each bad one
by its own judgement (Failed), and pass the good ones.

Usage: test_ctest_records.py [unittest's options]
"""
import io
import json
import os
import sys
import unittest
from typing import List, Sequence, Tuple
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ctest_records  # noqa: E402
from ctest_records import Case, Failed, SECOND_START  # noqa: E402

CASES = ["Suite.First", "Suite.Second/partition16", "Suite.Third"]
GOOD_OUTPUT = "[ RUN      ] {0}\n[       OK ] {0} (1 ms)\n"
SKIP_OUTPUT = "tests/second.cpp:9: Skipped\n{reason}; so\n\n[  SKIPPED ] {name} (0 ms)\n"


def testcase(name: str, status: str = "run", seconds: float = 0.01, output: str = "") -> str:
    """One <testcase> as ctest writes it; a status other than run or fail is a skip."""
    inner = ""
    if status == "fail":
        inner = '<failure message=""/>'
    elif status != "run":
        inner = '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>'
    output = output or GOOD_OUTPUT.format(name)
    return (f"<testcase name={quoteattr(name)} classname={quoteattr(name)} time=\"{seconds}\" "
            f"status=\"{status}\">{inner}<system-out>{escape(output)}</system-out></testcase>")


def record(*cases: str) -> str:
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="'
            + str(len(cases)) + '">' + "".join(cases) + "</testsuite>")


def passing(*changed: Tuple[int, str]) -> str:
    """A record of the three cases passed, but the cases changed: (index, their <testcase>)."""
    cases = [testcase(name) for name in CASES]
    for index, case in changed:
        cases[index] = case
    return record(*cases)


def skipped(name: str, reason: str) -> str:
    return testcase(name, "notrun", output=SKIP_OUTPUT.format(name=name, reason=reason))


def started_again(name: str, status: str = "run") -> str:
    said = f"partition16: {SECOND_START}\n"
    return testcase(name, status, output=said + GOOD_OUTPUT.format(name))


def judged(text: str, skips: Sequence[str] = (), second_runs: bool = False) -> List[str]:
    cases = ctest_records.recorded_cases(text)
    return ctest_records.judge(cases, "here", CASES, list(skips), second_runs)


class TheSuitesJudge(unittest.TestCase):
    def test_passes_a_good_run(self) -> None:
        self.assertEqual(judged(passing()), [])

    def test_fails_a_failing_case(self) -> None:
        with self.assertRaisesRegex(Failed, "failed, skipped or did not run") as failure:
            judged(passing((1, testcase(CASES[1], "fail"))))
        self.assertEqual(failure.exception.lines, ["> Suite.Second/partition16"])

    def test_fails_a_skip(self) -> None:
        with self.assertRaisesRegex(Failed, "failed, skipped or did not run"):
            judged(passing((1, skipped(CASES[1], "the console is slow"))))

    def test_fails_a_case_not_run(self) -> None:
        with self.assertRaisesRegex(Failed, "failed, skipped or did not run"):
            judged(passing((2, testcase(CASES[2], "notrun", output="Unable to find executable"))))

    def test_passes_the_one_skip_allowed(self) -> None:
        self.assertEqual(judged(passing((1, skipped(CASES[1], "slow"))), skips=[CASES[1]]), [])

    def test_fails_a_run_without_the_skip_it_must_make(self) -> None:
        with self.assertRaisesRegex(Failed, "failed, skipped or did not run") as failure:
            judged(passing(), skips=[CASES[1]])
        self.assertEqual(failure.exception.lines, ["< Suite.Second/partition16"])

    def test_fails_a_run_with_a_case_missing(self) -> None:
        with self.assertRaisesRegex(Failed, "ran other cases than expected") as failure:
            judged(record(testcase(CASES[0]), testcase(CASES[2])))
        self.assertEqual(failure.exception.lines, ["< Suite.Second/partition16"])

    def test_fails_a_run_with_a_case_of_another_name(self) -> None:
        with self.assertRaisesRegex(Failed, "ran other cases than expected") as failure:
            judged(passing((2, testcase("Suite.Fourth"))))
        self.assertEqual(failure.exception.lines, ["< Suite.Third", "> Suite.Fourth"])

    def test_fails_a_record_that_names_a_case_twice(self) -> None:
        with self.assertRaisesRegex(Failed, "holds Suite.Third twice"):
            judged(record(*(testcase(name) for name in CASES), testcase(CASES[2], "fail")))

    def test_fails_a_record_that_is_not_one(self) -> None:
        for text in ["", "Test project /made/up\n", "<testsuites/>"]:
            with self.subTest(text=text), self.assertRaises(Failed):
                judged(text)

    def test_fails_a_second_start_where_none_is_allowed(self) -> None:
        with self.assertRaisesRegex(Failed, "no second start is allowed") as failure:
            judged(passing((1, started_again(CASES[1]))))
        self.assertEqual(failure.exception.lines, [CASES[1]])

    def test_names_a_second_start_where_one_is_allowed(self) -> None:
        named = "started a second time, after the launcher ended it at once, the suite here: "
        self.assertEqual(judged(passing((1, started_again(CASES[1]))), second_runs=True),
                         [named + CASES[1]])

    def test_fails_a_second_start_that_failed(self) -> None:
        with self.assertRaisesRegex(Failed, "failed, skipped or did not run"):
            judged(passing((1, started_again(CASES[1], "fail"))), second_runs=True)

    def test_fails_another_failing_case_beside_a_second_start(self) -> None:
        with self.assertRaisesRegex(Failed, "failed, skipped or did not run") as failure:
            judged(passing((1, started_again(CASES[1])), (2, testcase(CASES[2], "fail"))),
                   second_runs=True)
        self.assertEqual(failure.exception.lines, ["> Suite.Third"])

    def test_takes_no_other_line_for_a_second_start(self) -> None:
        said = f"partition16: {SECOND_START[:-1]}\n"
        self.assertEqual(judged(passing((1, testcase(CASES[1], output=said)))), [])


class TheJudgeOfSkips(unittest.TestCase):
    def test_picks_out_the_cases_skipped_for_its_reason(self) -> None:
        cases = ctest_records.recorded_cases(record(
            testcase(CASES[0], output="tests/first.cpp:3: Skipped\nthe console is slow\n"),
            skipped(CASES[1], "the console is slow"),
            skipped(CASES[2], "no such device")))
        picked = [name for name, case in cases.items() if case.skipped_for("the console is slow")]
        self.assertEqual(picked, [CASES[1]])

    def test_takes_the_reason_from_the_skip_line_alone(self) -> None:
        output = "[ RUN ] x\nthe console is slow\ntests/second.cpp:9: Skipped\nno such device\n"
        case = Case(CASES[1], "notrun", 0, output, True)
        self.assertFalse(case.skipped_for("the console is slow"))


class TheJudgeOfTimes(unittest.TestCase):
    def test_passes_quick_cases(self) -> None:
        self.assertEqual(ctest_records.slower_than(ctest_records.recorded_cases(passing()), 20), [])

    def test_names_a_slow_case(self) -> None:
        cases = ctest_records.recorded_cases(passing((1, testcase(CASES[1], seconds=25.02))))
        self.assertEqual(ctest_records.slower_than(cases, 20), ["25.02 Suite.Second/partition16"])


class TheListing(unittest.TestCase):
    def test_lists_the_cases_sorted(self) -> None:
        listing = {"kind": "ctestInfo", "version": {"major": 1, "minor": 0},
                   "tests": [{"name": name} for name in reversed(CASES)]}
        self.assertEqual(ctest_records.listed_cases(json.dumps(listing)), CASES)

    def test_fails_what_is_no_listing(self) -> None:
        empty = {"kind": "ctestInfo", "version": {"major": 1, "minor": 0}, "tests": []}
        for text in ["Test project /made/up\n  Test #1: Suite.First\n", json.dumps({"tests": []}),
                     json.dumps(empty)]:
            with self.subTest(text=text), self.assertRaises(Failed):
                ctest_records.listed_cases(text)


class TheCommandLine(unittest.TestCase):
    def run_judge(self, *arguments: str) -> str:
        out = io.StringIO()
        ctest_records.run(list(arguments), out)
        return out.getvalue()

    def test_fails_a_record_that_is_not_there(self) -> None:
        with self.assertRaisesRegex(Failed, "no record of the suite's run in /nowhere/record.xml"):
            self.run_judge("skipped-for", "slow", "/nowhere/record.xml")


if __name__ == "__main__":
    unittest.main()
