#!/usr/bin/env python3
"""Times two commands side by side: A and B run in turn (A B A B ...) RUNS
times each after one unmeasured round, their output to /dev/null, and the
ratio A/B is taken pair by pair, so that a machine whose speed drifts during
the call still gives a fair ratio. Each run's wall time is a monotonic clock
around the child; its CPU time comes from the kernel's accounting of the
reaped child, its peak memory (the largest resident set) from /usr/bin/time's
%M around the command: Python starts a child by vfork, so the child's own
accounting would begin at Python's resident set, and any peak below that
(about 15 MiB) would read as Python's.

Prints one line per command (median, min and max of wall, CPU and peak) and
the pair-by-pair ratios of A to B (median, min, max); with --json, one JSON
object instead.

Usage: bench/pairs.py [-n RUNS] [--json] 'COMMAND A' 'COMMAND B'
(each command one string, split as a shell splits words, run without a shell;
a word @FILE stands for the lines of FILE, one argument each, for lists of
files longer than one argument may be)"""
import argparse
import json
import os
import shlex
import statistics
import subprocess
import tempfile
import time


def words_of(command):
    words = []
    for word in shlex.split(command):
        if word.startswith("@"):
            with open(word[1:], encoding="utf-8") as lines:
                words.extend(line.rstrip("\n") for line in lines)
        else:
            words.append(word)
    return words


def run_once(command):
    """Wall seconds, CPU seconds and peak resident kilobytes of one run."""
    with open(os.devnull, "wb") as null, tempfile.NamedTemporaryFile("r") as peak:
        timed = ["/usr/bin/time", "-f", "%M", "-o", peak.name, "--"] + command
        start = time.monotonic()
        child = subprocess.Popen(timed, stdout=null, stderr=null, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        # The last line: before it, time says when the command failed.
        peak_kb = int(peak.read().split()[-1])
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode not in (0, 1):
        raise SystemExit(f"pairs.py: {shlex.join(command)} exited with {child.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, peak_kb


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-n", "--runs", type=int, default=5)
    parser.add_argument("--json", action="store_true")
    parser.add_argument("a")
    parser.add_argument("b")
    args = parser.parse_args()
    commands = [words_of(args.a), words_of(args.b)]
    for command in commands:  # the unmeasured round: caches, page tables
        run_once(command)
    runs = [[], []]
    for _ in range(args.runs):
        for i, command in enumerate(commands):
            runs[i].append(run_once(command))
    report = {}
    for name, command, measured in zip("AB", commands, runs):
        report[name] = {"command": args.a if name == "A" else args.b,
                        "wall": spread([r[0] for r in measured]),
                        "cpu": spread([r[1] for r in measured]),
                        "peak_kb": spread([r[2] for r in measured])}
    report["wall_ratio"] = spread([a[0] / b[0] for a, b in zip(*runs)])
    report["cpu_ratio"] = spread([a[1] / b[1] for a, b in zip(*runs)])
    if args.json:
        print(json.dumps(report))
        return
    for name in "AB":
        r = report[name]
        print(f"{name}: wall {r['wall']['median']:.3f} s ({r['wall']['min']:.3f}-"
              f"{r['wall']['max']:.3f}), cpu {r['cpu']['median']:.3f} s, peak "
              f"{r['peak_kb']['median'] / 1024:.1f} MiB  {r['command'][:150]}")
    w, c = report["wall_ratio"], report["cpu_ratio"]
    print(f"A/B pair by pair: wall {w['median']:.3f}x ({w['min']:.3f}-{w['max']:.3f}), "
          f"cpu {c['median']:.3f}x; B/A wall {1 / w['median']:.2f}x")


if __name__ == "__main__":
    main()
