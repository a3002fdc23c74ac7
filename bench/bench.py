#!/usr/bin/env python3
"""Time the built programs: several runs of each with standard output to
/dev/null and standard input from /dev/null (so none waits for a key), and
print per program the median wall time, its spread and the peak resident
memory.

The peak memory comes from GNU time (/usr/bin/time, Debian package time):
the kernel carries a process's peak across exec, so a run forked from this
script would report the interpreter's own peak instead of the program's.
The wall time includes GNU time's own start, about a millisecond."""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

PROGRAMS = ["partition16", "partition25", "subsets36", "purchase100"]


def run_once(path):
    """Run path once; return (wall seconds, peak resident KiB)."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, path],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
        wall = time.perf_counter() - start
        return wall, int(report.read().split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build/bin", help="folder of the built programs")
    parser.add_argument("--runs", type=int, default=7, help="runs per program")
    args = parser.parse_args()

    print(f"{'program':<12} {'median s':>9} {'min s':>8} {'max s':>8} {'peak RSS KiB':>13}   ({args.runs} runs)")
    for name in PROGRAMS:
        path = os.path.join(args.dir, name)
        if not os.access(path, os.X_OK):
            continue
        runs = [run_once(path) for _ in range(args.runs)]
        walls = [wall for wall, _ in runs]
        peak = max(rss for _, rss in runs)
        print(f"{name:<12} {statistics.median(walls):9.4f} {min(walls):8.4f} {max(walls):8.4f} {peak:13d}")


if __name__ == "__main__":
    main()
