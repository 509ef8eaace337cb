#!/usr/bin/env python3
"""Runs commands a number of times each; prints each one's median wall time and median
peak resident memory (the child's own maximum RSS from wait4), one line per command.

  timer.py [-n RUNS] [--tsv] LABEL=COMMAND ...      (COMMAND is split like a shell line)

Output is never asserted: it is a measurement for a person or docs/performance.md.
A command that cannot start, or ends with a non-zero status, is reported and skipped.
"""
import argparse
import os
import shlex
import statistics
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            devnull = os.open(os.devnull, os.O_RDWR)
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    return os.waitstatus_to_exitcode(status), wall * 1000.0, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-n", "--runs", type=int, default=11)
    parser.add_argument("--tsv", action="store_true", help="label, median ms, median KB")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    failed = 0
    for item in args.commands:
        label, _, command = item.partition("=")
        argv = shlex.split(command)
        walls, peaks = [], []
        status = 0
        for _ in range(max(1, args.runs)):
            status, wall, peak = run_once(argv)
            if status != 0:
                break
            walls.append(wall)
            peaks.append(peak)
        if status != 0:
            print(f"{label}: exit status {status}: {command}", file=sys.stderr)
            failed += 1
            continue
        ms, kb = statistics.median(walls), statistics.median(peaks)
        if args.tsv:
            print(f"{label}\t{ms:.2f}\t{kb:.0f}")
        else:
            print(f"{label:<40} {ms:10.2f} ms {kb / 1024:8.1f} MB")
        sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
