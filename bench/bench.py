#!/usr/bin/env python3
"""Time the built programs: several runs of each with standard output to
/dev/null and standard input from /dev/null (so none waits for a key), and
print per program the median wall time, its spread and the peak resident
memory, in MiB as the tables of HACKING.md give it.

The programs are those the build's configure step lists in project.sh,
beside the first folder's bin/ (build/project.sh for build/bin), unless
--programs names them.

The peak memory comes from GNU time (/usr/bin/time, Debian package time):
the kernel carries a process's peak across exec, so a run forked from this
script would report the interpreter's own peak instead of the program's.
The wall time includes GNU time's own start, about a millisecond.

Given several folders (--dir build/bin --dir build-deb/bin), it times the
programs of each in turn, a run of one after a run of the other, so that a
drift of the machine's speed falls on both alike."""

import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time
from typing import Dict, List, Optional, Tuple

GNU_TIME = "/usr/bin/time"

# One run's wall seconds and peak resident KiB.
Run = Tuple[float, int]


def listed_programs(folder: str) -> Optional[List[str]]:
    """The programs that project.sh, beside folder, lists; None without one."""
    facts = os.path.join(folder, os.pardir, "project.sh")
    try:
        with open(facts) as lines:
            for line in lines:
                if line.startswith("programs="):
                    return shlex.split(line[len("programs="):])[0].split()
    except FileNotFoundError:
        return None
    sys.exit(f"bench.py: {facts} has no line programs=...")


def parse_arguments() -> argparse.Namespace:
    """The command line, its programs filled in from the build if not named."""
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dir", action="append", default=[],
                        help="folder of the built programs (default build/bin); "
                             "may be given more than once")
    parser.add_argument("--runs", type=int, default=7, help="runs per program")
    parser.add_argument("--programs", nargs="+",
                        help="the programs to time (default: those the build lists)")
    args = parser.parse_args()
    args.dir = args.dir or ["build/bin"]
    if not args.programs:
        args.programs = listed_programs(args.dir[0])
        if args.programs is None:
            sys.exit(f"bench.py: {args.dir[0]} has no project.sh beside it, as a build's bin/ "
                     "has: name the programs with --programs")
    return args


def check_tools(folders: List[str], programs: List[str]) -> None:
    """Exit with one line if GNU time or a program to time is missing."""
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit(f"bench.py: {GNU_TIME} is missing: it needs GNU time (Debian package time)")
    for folder in folders:
        missing = [name for name in programs if not os.access(os.path.join(folder, name), os.X_OK)]
        if missing:
            sys.exit(f"bench.py: {folder} has no program {', '.join(missing)}: build it first")


def run_once(path: str) -> Run:
    """Run path once; return (wall seconds, peak resident KiB)."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        subprocess.run([GNU_TIME, "-f", "%M", "-o", report.name, path],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
        wall = time.perf_counter() - start
        return wall, int(report.read().split()[-1])


def runs_in_turn(paths: List[str], count: int) -> Dict[str, List[Run]]:
    """count runs of each path, a run of one after a run of the other."""
    runs: Dict[str, List[Run]] = {path: [] for path in paths}
    for _ in range(count):
        for path in paths:
            runs[path].append(run_once(path))
    return runs


def main() -> None:
    args = parse_arguments()
    check_tools(args.dir, args.programs)
    print(f"{'program':<28} {'median s':>9} {'min s':>8} {'max s':>8} {'peak RSS MiB':>13}"
          f"   ({args.runs} runs)")
    for name in args.programs:
        paths = [os.path.join(folder, name) for folder in args.dir]
        runs = runs_in_turn(paths, args.runs)
        for path in paths:
            walls = [wall for wall, _ in runs[path]]
            peak = max(rss for _, rss in runs[path])
            label = name if len(args.dir) == 1 else path
            print(f"{label:<28} {statistics.median(walls):9.4f} {min(walls):8.4f} "
                  f"{max(walls):8.4f} {peak / 1024:13.1f}")


if __name__ == "__main__":
    main()
