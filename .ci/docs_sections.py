#!/usr/bin/python3
"""The docs step's reading of its pages (.ci/docs): each page parsed by a
CommonMark parser, as the pages' renderers parse it, into its sections
(the text under one heading, named PAGE#ANCHOR by GitHub's anchor of
the heading), their ```sh blocks and their docs-check comments; then
the runs those sections make, each with the sections whose commands it
runs, first to last.

Usage: docs_sections.py OUT [--skip ID]... [--only REGEX] PAGE...
  writes OUT/PAGE-NNN for each section with commands: its id, its
  title, its commands (command-NNN, one a file) and its chain (the
  folders whose commands its run runs, one a line, its own last); and
  OUT/runs, one run a line, "FOLDER FROM".  It says which sections it
  leaves out and why; a page it cannot read fails with the lines at
  fault.
"""

import argparse
import os
import re
import sys
import unicodedata
from typing import NoReturn, Optional

from markdown_it import MarkdownIt
from markdown_it.token import Token

# Where a section's run may start: a clone of the commit, the source
# tarball alone; the first is where a section starts unless it says.
STARTS = ("clone", "tarball")


def failed(what: str) -> NoReturn:
    print(f"FAILED: {what}", flush=True)
    sys.exit(1)


class Section:
    def __init__(self, page: str, number: int, anchor: str, heading: str) -> None:
        self.page = page
        self.number = number
        self.id = f"{page}#{anchor}"
        self.title = f"{page}: {heading}"
        self.folder = f"{page}-{number:03d}"
        self.starts = [STARTS[0]]
        self.after: Optional[str] = None
        self.by_hand = False
        self.commands: list[str] = []
        # The section's first mark, while nothing but marks came after it.
        self.mark: Optional[Token] = None


def text_of(inline: Token) -> str:
    """The text of a heading as it is shown, its markup left out."""
    shown = ("text", "text_special", "code_inline")
    return "".join(child.content for child in inline.children or [] if child.type in shown)


def anchor_of(heading: str, taken: dict[str, int]) -> str:
    """GitHub's anchor for a heading: lower case, letters, digits, "_" and
    "-" kept, each blank a "-", and "-1", "-2"... after one taken on the
    page already."""
    kept = "".join(c for c in heading.lower()
                   if c in " -" or unicodedata.category(c)[0] in "LMN"
                   or unicodedata.category(c) == "Pc")
    anchor = first = kept.replace(" ", "-")
    while anchor in taken:
        taken[first] += 1
        anchor = f"{first}-{taken[first]}"
    taken[anchor] = 0
    return anchor


def commands_of(block: str) -> Optional[list[str]]:
    """The commands of a shell block: a line each, but that a line ending
    in "\\" and the lines it continues make one; blank lines and comments
    between commands left out.  None for a block whose last command goes
    on past its end."""
    commands, pending = [], ""
    for line in block.splitlines():
        if not pending and (not line.strip() or line.lstrip().startswith("#")):
            continue
        if line.endswith("\\"):
            pending += line + "\n"
            continue
        commands.append(pending + line)
        pending = ""
    return None if pending else commands


def lines_of(token: Token) -> tuple[int, int]:
    """The page's lines a block token stands on, from 0, the last one
    past its end; the parser gives every block token its lines."""
    assert token.map is not None, f"the parser gave a {token.type} token no lines"
    return token.map[0], token.map[1]


def is_mark(token: Token) -> bool:
    return token.type == "html_block" and "docs-check" in token.content


class PageReader:
    """One page's tokens, read one after another into the page's
    sections.  A fault is told by its line as it is met, and counted."""

    def __init__(self, page: str) -> None:
        self.page = page
        self.sections: list[Section] = []
        self.taken: dict[str, int] = {}
        self.faults = 0

    def read(self, tokens: list[Token]) -> list[Section]:
        for index, token in enumerate(tokens):
            self.close_mark(token)
            if token.type == "heading_open":
                self.heading(tokens[index + 1])
            elif token.type == "code_block":
                self.fault(token, "an indented block: fence it, with its language")
            elif token.type == "fence":
                self.fence(token)
            elif is_mark(token):
                self.mark(token)
            elif token.type == "inline":
                self.inline(token)
        return self.sections

    def fault(self, token: Token, what: str) -> None:
        print(f"{self.page}:{lines_of(token)[0] + 1}: {what}", file=sys.stderr)
        self.faults += 1

    def section(self) -> Optional[Section]:
        """The section the token read now stands in, if any."""
        return self.sections[-1] if self.sections else None

    def close_mark(self, token: Token) -> None:
        """The marks close their section, so that its reader meets its
        text first, also in a terminal, where a comment shows as it is."""
        section = self.section()
        if section is not None and section.mark is not None and token.map is not None \
                and token.type != "heading_open" and not is_mark(token):
            self.fault(section.mark, "a docs-check comment before its section's text: it goes last")
            section.mark = None

    def heading(self, inline: Token) -> None:
        heading = text_of(inline)
        self.sections.append(Section(self.page, len(self.sections) + 1,
                                     anchor_of(heading, self.taken), heading))

    def fence(self, token: Token) -> None:
        section = self.section()
        language = token.info.split()[0] if token.info.strip() else ""
        # The fence's lines, the two marks included, or else it is
        # never closed and runs to the end of what holds it.
        first, end = lines_of(token)
        if token.content.count("\n") != end - first - 2:
            self.fault(token, "a block that is never closed")
        if not language:
            self.fault(token, "a fence without a language:"
                       " sh to run it, text or console to show it")
        elif language == "sh":
            if section is None:
                self.fault(token, "a command block before the first heading")
                return
            commands = commands_of(token.content)
            if commands is None:
                self.fault(token, "a command ends in \\ at the end of its block")
            else:
                section.commands += commands

    def mark(self, token: Token) -> None:
        section = self.section()
        if section is not None and section.mark is None:
            section.mark = token
        mark = re.fullmatch(r"<!-- docs-check: (.*) -->", token.content.strip())
        words = mark.group(1).split() if mark else []
        if section is None:
            self.fault(token, "a docs-check comment before the first heading")
        elif len(words) == 2 and words[0] == "after":
            section.after = self.page + words[1] if words[1].startswith("#") else words[1]
        elif len(words) > 1 and words[0] == "from" and all(word in STARTS for word in words[1:]) \
                and len(set(words)) == len(words):
            section.starts = words[1:]
        elif words == ["by", "hand"]:
            section.by_hand = True
        else:
            self.fault(token, f"a docs-check comment it does not know: {token.content.strip()}")

    def inline(self, token: Token) -> None:
        if any(child.type == "html_inline" and "docs-check" in child.content
               for child in token.children or []):
            self.fault(token, "a docs-check comment within a paragraph:"
                       " it goes on a line of its own")


def read_page(page: str) -> list[Section]:
    """The sections of a page, those without a command too.  A fault is
    told by its line, and the page failed after them all."""
    if not os.path.isfile(page):
        failed(f"{page}: no such page")
    with open(page, encoding="utf-8") as file:
        tokens = MarkdownIt("commonmark").parse(file.read())
    reader = PageReader(page)
    sections = reader.read(tokens)
    if reader.faults:
        failed(f"{page}: the blocks and their marks cannot be read (above)")
    return sections


def with_commands(sections: list[Section]) -> dict[str, Section]:
    """The sections with commands, by id; a section marked but without a
    command, or after one that is none of them, fails."""
    for section in sections:
        if not section.commands and (section.after or section.by_hand):
            failed(f"{section.title}: marked, but it has no command to run")
    by_id = {section.id: section for section in sections if section.commands}
    for section in by_id.values():
        if section.after and section.after not in by_id:
            failed(f"{section.title}: it comes after {section.after},"
                   " which is no section with commands")
    return by_id


def chain_of(section: Section, by_id: dict[str, Section]) -> list[Section]:
    """The sections whose commands a section's run runs, first to last."""
    chain: list[Section] = []
    link: Optional[Section] = section
    while link is not None:
        if link in chain:
            failed(f"{link.title}: its sections come after one another in a ring")
        chain.insert(0, link)
        link = by_id.get(link.after) if link.after else None
    return chain


def skipped(skip: list[str], by_id: dict[str, Section]) -> list[str]:
    """The ids that --skip names, each that of a section with commands."""
    ids = " ".join(skip).split()
    for name in ids:
        if name not in by_id:
            failed(f"--skip {name}: no section with commands has that name")
    return ids


def pattern(only: str) -> re.Pattern[str]:
    try:
        return re.compile(only)
    except re.error as error:
        failed(f"{only}: no regular expression: {error}")


def runs_of(chains: dict[Section, list[Section]], skip: list[str], only: re.Pattern[str],
            out: str) -> list[str]:
    """The runs of the sections chosen, "FOLDER FROM" a line; it says
    which it leaves out and why."""
    def chosen(section: Section) -> bool:
        return only.search(section.id) is not None

    # A section that another one run here (or by a step of its own) comes
    # after is not run alone as well from a clone: its commands run first
    # in that one's, as they would alone.
    firsts: set[Section] = set()
    for section, chain in chains.items():
        if section.after and (chosen(section) or section.id in skip) and not section.by_hand:
            firsts.update(chain[:-1])
    # Those with others' commands before them first, as the longest; then
    # by page and in the page's order.
    runs = []
    for section in sorted(chains, key=lambda s: (s.after is None, s.page, s.number)):
        if not chosen(section):
            continue
        if section.id in skip:
            print(f"run by a step of its own: {section.title}")
            continue
        if section.by_hand:
            print(f"by hand: {section.title}")
            continue
        for start in section.starts:
            if start == "clone" and section in firsts:
                print(f"first in others' runs: {section.title}")
                continue
            runs.append(f"{os.path.join(out, section.folder)} {start}\n")
    return runs


def write_sections(out: str, chains: dict[Section, list[Section]]) -> None:
    """Each section with commands in a folder of its own, a file a fact."""
    for section, chain in chains.items():
        folder = os.path.join(out, section.folder)
        os.makedirs(folder, exist_ok=True)
        facts = {"id": section.id, "title": section.title,
                 "chain": "\n".join(os.path.join(out, s.folder) for s in chain)}
        for number, command in enumerate(section.commands, 1):
            facts[f"command-{number:03d}"] = command
        for name, value in facts.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                file.write(value + "\n")


def arguments() -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        description="Read the docs' pages into their sections and runs.")
    parser.add_argument("out")
    parser.add_argument("--skip", action="append", default=[],
                        help="sections (PAGE#ANCHOR, several in one word too)"
                             " that a step of its own runs")
    parser.add_argument("--only", default="",
                        help="run only the sections whose PAGE#ANCHOR matches")
    parser.add_argument("pages", nargs="+")
    return parser.parse_args()


def main() -> None:
    args = arguments()
    sections = []
    for page in args.pages:
        sections += read_page(page)
    by_id = with_commands(sections)
    chains = {section: chain_of(section, by_id) for section in by_id.values()}
    skip = skipped(args.skip, by_id)
    only = pattern(args.only)
    runs = runs_of(chains, skip, only, args.out)
    if not runs:
        failed("no section to run" + (f" matches {args.only}" if args.only else ""))
    write_sections(args.out, chains)
    with open(os.path.join(args.out, "runs"), "w", encoding="utf-8") as file:
        file.writelines(runs)


if __name__ == "__main__":
    main()
