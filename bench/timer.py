#!/usr/bin/env python3
"""Runs commands a number of times each; prints each one's median wall time and median
peak resident memory, one line per command.

  timer.py [-n RUNS] [--tsv] LABEL=COMMAND ...      (COMMAND is split like a shell line)

The runs are interleaved (one run of every command per round), so a machine that gets
busier or quieter meanwhile shifts every command alike. Wall time is taken around a
direct spawn of the command. Peak memory comes from a separate run of each round under GNU
time (/usr/bin/time -f %M): a child forked from this Python process would count the
interpreter's pages it starts with. Without GNU time memory is not shown.
Output is never asserted: it is a measurement for a person or docs/performance.md.
A command that cannot start, or ends with a non-zero status, is reported and skipped.
"""
import argparse
import os
import shlex
import shutil
import statistics
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_once(argv):
    """Exit status, wall milliseconds. posix_spawn (vfork and exec) rather than fork: a
    fork copies the interpreter's page tables, which on some virtual machines costs more
    than the command being timed."""
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    path = shutil.which(argv[0]) or argv[0]
    start = time.perf_counter()
    try:
        pid = os.posix_spawn(path, argv, os.environ, file_actions=actions)
    except OSError:
        return 127, 0.0
    _, status = os.waitpid(pid, 0)
    wall = time.perf_counter() - start
    return os.waitstatus_to_exitcode(status), wall * 1000.0


def peak_kb(argv):
    """The command's peak resident memory in KB under GNU time, or None."""
    if not GNU_TIME:
        return None
    with tempfile.NamedTemporaryFile("r") as out:
        status, _ = run_once([GNU_TIME, "-f", "%M", "-o", out.name] + argv)
        text = out.read().strip().splitlines()
        if status != 0 or not text:
            return None
        return float(text[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-n", "--runs", type=int, default=11)
    parser.add_argument("--tsv", action="store_true", help="label, median ms, median KB")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    jobs = []
    for item in args.commands:
        label, _, command = item.partition("=")
        jobs.append({"label": label, "command": command, "argv": shlex.split(command),
                     "walls": [], "peaks": [], "status": 0})
    for _ in range(max(1, args.runs)):
        for job in jobs:
            if job["status"] != 0:
                continue
            status, wall = run_once(job["argv"])
            if status != 0:
                job["status"] = status
                continue
            job["walls"].append(wall)
            peak = peak_kb(job["argv"])
            if peak is not None:
                job["peaks"].append(peak)
    failed = 0
    for job in jobs:
        label = job["label"]
        if job["status"] != 0:
            print(f"{label}: exit status {job['status']}: {job['command']}", file=sys.stderr)
            failed += 1
            continue
        ms = statistics.median(job["walls"])
        kb = statistics.median(job["peaks"]) if job["peaks"] else float("nan")
        if args.tsv:
            print(f"{label}\t{ms:.2f}\t{kb:.0f}")
        else:
            print(f"{label:<40} {ms:10.2f} ms {kb / 1024:8.1f} MB")
        sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
