#!/usr/bin/python3
"""The docs' reader (docs_sections.py), run on made-up pages: the runs it
makes of sections that come after others, of sections done by hand, and
of those that --only leaves out or --skip gives a step of their own.  A
section whose commands run first in another's run is not run alone from
a clone as well; every other run of it stays.  .ci/self-test runs it.
"""

import os
import subprocess
import tempfile
import unittest
from typing import NamedTuple

READER = os.path.join(os.path.dirname(os.path.realpath(__file__)), "docs_sections.py")

# Build, from a clone and from the tarball; Test after it; and an
# install after it too, done by hand.
AFTER_AND_BY_HAND = """# A made-up page

## Build

```sh
echo build
```

<!-- docs-check: from clone tarball -->

## Test

```sh
echo test
```

<!-- docs-check: after #build -->

## Install

```sh
echo install
```

<!-- docs-check: after #build -->

<!-- docs-check: by hand -->
"""

# Build, and only a section done by hand after it.
ONLY_BY_HAND_AFTER = """# A made-up page

## Build

```sh
echo build
```

## Install

```sh
echo install
```

<!-- docs-check: after #build -->

<!-- docs-check: by hand -->
"""


class Case(NamedTuple):
    name: str
    page: str
    args: tuple[str, ...]
    runs: list[str]


# The runs each makes, "FOLDER FROM", the folder named by the section's
# page and number (README.md-002 is the page's second section, Build).
CASES = [
    Case("a section first in another's run keeps its run from the tarball",
         AFTER_AND_BY_HAND, (), ["README.md-003 clone", "README.md-002 tarball"]),
    Case("a section after which only one by hand comes keeps its run",
         ONLY_BY_HAND_AFTER, (), ["README.md-002 clone"]),
    Case("a section after which only one left out by --only comes keeps its runs",
         AFTER_AND_BY_HAND, ("--only", "#build$"),
         ["README.md-002 clone", "README.md-002 tarball"]),
    Case("a section first in a run that --skip gives a step runs from the tarball alone",
         AFTER_AND_BY_HAND, ("--skip", "README.md#test"), ["README.md-002 tarball"]),
    Case("so it does where --only leaves the skipped section out",
         AFTER_AND_BY_HAND, ("--skip", "README.md#test", "--only", "#build$"),
         ["README.md-002 tarball"]),
]


def runs_of(page: str, args: tuple[str, ...]) -> list[str]:
    """The runs the reader makes of README.md, the page given, its folders
    named from the reader's output folder."""
    with tempfile.TemporaryDirectory() as top:
        with open(os.path.join(top, "README.md"), "w", encoding="utf-8") as file:
            file.write(page)
        out = os.path.join(top, "sections")
        done = subprocess.run([READER, out, *args, "--", "README.md"], cwd=top,
                              capture_output=True, text=True, check=False)
        if done.returncode != 0:
            raise AssertionError(f"the reader failed:\n{done.stdout}{done.stderr}")
        with open(os.path.join(out, "runs"), encoding="utf-8") as file:
            return [os.path.relpath(line.rstrip("\n"), out) for line in file]


class Runs(unittest.TestCase):
    def test_runs(self) -> None:
        for case in CASES:
            with self.subTest(case.name):
                self.assertEqual(runs_of(case.page, case.args), case.runs)


if __name__ == "__main__":
    unittest.main()
