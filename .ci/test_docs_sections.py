#!/usr/bin/python3
"""The docs' reader (docs_sections.py), run on made-up pages as .ci/docs
runs it: what it reads of pages written as their renderer reads them;
the runs it makes of sections that come after others, of sections done
by hand, and of those that --only leaves out or --skip gives a step of
their own; and each faulty page, and each argument that names nothing,
failing with its own message.  .ci/self-test runs it.
"""

import os
import re
import subprocess
import tempfile
import unittest
from typing import NamedTuple

READER = os.path.join(os.path.dirname(os.path.realpath(__file__)), "docs_sections.py")

# ---- the pages

# A page as its renderer reads it: a heading's markup is no part of its
# anchor, a second heading of one anchor takes "-1", a fence of four
# marks holds a fence of three as text, a fence in a list is a fence;
# and another page, whose section comes after one of the first.
GOOD = {"README.md": """# A made-up page

Text before any section's commands.

## First `steps`, here!

```sh
# a comment, left out
echo one

echo two \\
  continued
```

````text
```sh
echo shown, not run
```
````

<!-- docs-check: from clone tarball -->

## First steps here

1. Say three:

   ```sh
   echo three
   ```

## Later

~~~sh
echo later
~~~

<!-- docs-check: after #first-steps-here-1 -->

## By hand

```sh
echo not here
```

<!-- docs-check: by hand -->
""", "OTHER.md": """# Elsewhere

```sh
echo elsewhere
```

<!-- docs-check: after README.md#later -->
"""}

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

# The faulty pages, each at fault as FAULTY_PAGES below says.  All but
# the last start with TOP, a heading and a blank line, so that what
# follows starts on line 3.
TOP = "# A made-up page\n\n"

NO_LANGUAGE = TOP + """```
echo hi
```
"""

UNCLOSED = TOP + """```sh
echo hi
"""

CONTINUED = TOP + """```sh
echo hi \\
```
"""

INDENTED = TOP + """    echo hi
"""

AFTER_NOWHERE = TOP + """```sh
echo hi
```

<!-- docs-check: after #nowhere -->
"""

AFTER_ITSELF = TOP + """```sh
echo hi
```

<!-- docs-check: after #a-made-up-page -->
"""

RING = TOP + """```sh
echo one
```

<!-- docs-check: after #two -->

## Two

```sh
echo two
```

<!-- docs-check: after #a-made-up-page -->
"""

MARKED_EMPTY = TOP + """<!-- docs-check: by hand -->
"""

UNKNOWN_MARK = TOP + """<!-- docs-check: from a clone -->
"""

TWICE_FROM = TOP + """<!-- docs-check: from clone clone -->
"""

INLINE_MARK = TOP + """Run it <!-- docs-check: by hand --> here.
"""

MARK_FIRST = TOP + """<!-- docs-check: by hand -->

Text after the mark.

```sh
echo hi
```
"""

# A mark, and a block of commands, before the page's first heading.
BEFORE_HEADING = """<!-- docs-check: by hand -->

```sh
echo hi
```

# A made-up page
"""

# ---- what the reader makes of them; a folder is named by the section's
# page and number (README.md-002 is the page's second section).


class Read(NamedTuple):
    folder: str
    id: str
    title: str
    commands: tuple[str, ...]
    chain: tuple[str, ...]


# GOOD's sections with commands, read with --only "".
READ_RIGHT = [
    Read("OTHER.md-001", "OTHER.md#elsewhere", "OTHER.md: Elsewhere",
         ("echo elsewhere",), ("README.md-003", "README.md-004", "OTHER.md-001")),
    Read("README.md-002", "README.md#first-steps-here", "README.md: First steps, here!",
         ("echo one", "echo two \\\n  continued"), ("README.md-002",)),
    Read("README.md-003", "README.md#first-steps-here-1", "README.md: First steps here",
         ("echo three",), ("README.md-003",)),
    Read("README.md-004", "README.md#later", "README.md: Later",
         ("echo later",), ("README.md-003", "README.md-004")),
    Read("README.md-005", "README.md#by-hand", "README.md: By hand",
         ("echo not here",), ("README.md-005",)),
]
# What it says of the sections it does not run alone from a clone, and
# the runs it makes, "FOLDER FROM".
SAID_RIGHT = [
    "first in others' runs: README.md: Later",
    "first in others' runs: README.md: First steps here",
    "by hand: README.md: By hand",
]
RUNS_RIGHT = ["OTHER.md-001 clone", "README.md-002 clone", "README.md-002 tarball"]


class Runs(NamedTuple):
    name: str
    page: str
    args: tuple[str, ...]
    runs: list[str]


RUNS = [
    Runs("a section first in another's run keeps its run from the tarball",
         AFTER_AND_BY_HAND, (), ["README.md-003 clone", "README.md-002 tarball"]),
    Runs("a section after which only one by hand comes keeps its run",
         ONLY_BY_HAND_AFTER, (), ["README.md-002 clone"]),
    Runs("a section after which only one left out by --only comes keeps its runs",
         AFTER_AND_BY_HAND, ("--only", "#build$"),
         ["README.md-002 clone", "README.md-002 tarball"]),
    Runs("a section first in a run that --skip gives a step runs from the tarball alone",
         AFTER_AND_BY_HAND, ("--skip", "README.md#test"), ["README.md-002 tarball"]),
    Runs("so it does where --only leaves the skipped section out",
         AFTER_AND_BY_HAND, ("--skip", "README.md#test", "--only", "#build$"),
         ["README.md-002 tarball"]),
]


class Faulty(NamedTuple):
    name: str
    page: str
    says: str


# Pages, each README.md alone, that the reader fails, saying where.
FAULTY_PAGES = [
    Faulty("a fence without a language", NO_LANGUAGE, "README.md:3: a fence without a language"),
    Faulty("a fence never closed", UNCLOSED, "README.md:3: a block that is never closed"),
    Faulty("a command that goes on past its block", CONTINUED,
           "README.md:3: a command ends in \\ at the end of its block"),
    Faulty("an indented block", INDENTED, "README.md:3: an indented block"),
    Faulty("a section after one that does not exist", AFTER_NOWHERE,
           "README.md: A made-up page: it comes after README.md#nowhere,"
           " which is no section with commands"),
    Faulty("a section after itself", AFTER_ITSELF,
           "README.md: A made-up page: its sections come after one another in a ring"),
    Faulty("sections after one another in a ring", RING,
           "its sections come after one another in a ring"),
    Faulty("a marked section with no command", MARKED_EMPTY,
           "README.md: A made-up page: marked, but it has no command to run"),
    Faulty("a mark it does not know", UNKNOWN_MARK,
           "README.md:3: a docs-check comment it does not know"),
    Faulty("a start named twice", TWICE_FROM, "README.md:3: a docs-check comment it does not know"),
    Faulty("a mark within a paragraph", INLINE_MARK,
           "README.md:3: a docs-check comment within a paragraph"),
    Faulty("a mark before its section's text", MARK_FIRST,
           "README.md:3: a docs-check comment before its section's text"),
    Faulty("a mark before the first heading", BEFORE_HEADING,
           "README.md:1: a docs-check comment before the first heading"),
    Faulty("commands before the first heading", BEFORE_HEADING,
           "README.md:3: a command block before the first heading"),
]


class Refused(NamedTuple):
    name: str
    args: tuple[str, ...]
    says: str


# Arguments that name no section, or no page, that the reader fails on
# GOOD.
REFUSED = [
    Refused("a --skip that is no section", ("--skip", "README.md#later README.md#nowhere"),
            "--skip README.md#nowhere: no section with commands has that name"),
    Refused("a REGEX that matches no section", ("--only", "nowhere"),
            "no section to run matches nowhere"),
    Refused("a REGEX that matches only a section by hand", ("--only", "by-hand"),
            "no section to run matches by-hand"),
    Refused("a REGEX that is none", ("--only", "["), "[: no regular expression"),
    Refused("a page that is not there", ("NOWHERE.md",), "NOWHERE.md: no such page"),
]

# ---- the reader's runs


class Reading(NamedTuple):
    status: int
    said: str
    told: str
    # What it wrote, by each file's path in its output folder, with that
    # folder's name left out of the files too.
    files: dict[str, str]


def read(pages: dict[str, str], args: tuple[str, ...]) -> Reading:
    """The reader run on the pages given, in a folder of their own, as
    .ci/docs runs it: ARG... -- PAGE..."""
    with tempfile.TemporaryDirectory() as top:
        for name, text in pages.items():
            with open(os.path.join(top, name), "w", encoding="utf-8") as file:
                file.write(text)
        out = os.path.join(top, "sections")
        done = subprocess.run([READER, out, *args, "--", *sorted(pages)], cwd=top,
                              capture_output=True, text=True, check=False)
        files = {}
        for folder, _, names in os.walk(out):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as file:
                    files[os.path.relpath(path, out)] = file.read().replace(out + os.sep, "")
    return Reading(done.returncode, done.stdout, done.stderr, files)


def files_of(sections: list[Read], runs: list[str]) -> dict[str, str]:
    """The files the reader writes for the sections and runs given."""
    files = {"runs": "".join(f"{run}\n" for run in runs)}
    for section in sections:
        facts = {"id": section.id, "title": section.title, "chain": "\n".join(section.chain)}
        for number, command in enumerate(section.commands, 1):
            facts[f"command-{number:03d}"] = command
        for name, value in facts.items():
            files[os.path.join(section.folder, name)] = value + "\n"
    return files


class Reader(unittest.TestCase):
    # A failure says what the reader said, once, and not the whole of it
    # again in assertIn's own words.
    longMessage = False

    def assert_read(self, reading: Reading) -> None:
        self.assertEqual(reading.status, 0, f"the reader failed:\n{reading.said}{reading.told}")

    def assert_fails_saying(self, reading: Reading, says: str) -> None:
        """It fails by its own judgement (saying FAILED), and says why."""
        told = reading.said + reading.told
        self.assertNotEqual(reading.status, 0, f"the reader let it pass:\n{told}")
        self.assertRegex(told, re.compile("^FAILED: ", re.MULTILINE),
                         f"the reader broke on it:\n{told}")
        self.assertIn(says, told, f"the reader failed, but did not say it:\n{told}")

    def test_read_right(self) -> None:
        reading = read(GOOD, ("--only", ""))
        self.assert_read(reading)
        self.assertEqual(reading.said.splitlines(), SAID_RIGHT)
        right = files_of(READ_RIGHT, RUNS_RIGHT)
        extra, missing = sorted(reading.files.keys() - right), sorted(right.keys() - reading.files)
        self.assertFalse(extra or missing, f"files written that should not be: {extra};"
                                           f" files not written: {missing}")
        for name, text in right.items():
            with self.subTest(name):
                self.assertEqual(reading.files[name], text)

    def test_runs(self) -> None:
        for case in RUNS:
            with self.subTest(case.name):
                reading = read({"README.md": case.page}, case.args)
                self.assert_read(reading)
                self.assertEqual(reading.files["runs"].splitlines(), case.runs)

    def test_faulty_pages(self) -> None:
        for case in FAULTY_PAGES:
            with self.subTest(case.name):
                self.assert_fails_saying(read({"README.md": case.page}, ()), case.says)

    def test_refused(self) -> None:
        for case in REFUSED:
            with self.subTest(case.name):
                self.assert_fails_saying(read(GOOD, case.args), case.says)


if __name__ == "__main__":
    unittest.main()
