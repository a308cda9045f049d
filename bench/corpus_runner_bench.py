#!/usr/bin/python3
"""The corpus runner (corpus-runner/) on a local cluster against
`glossomat-cli --total` over the 1 GB corpus (bench/make_corpora.sh), and on
the same corpus's files repeated REPEAT times (10 GB at 10): the runner's
overhead, its throughput and each glossomat-cli run's peak memory on the
workers (shard counts, tree merges and the last merge apart).

The cluster is started once, its start timed apart; then the runner and
`--total` run in turn, RUNS times each, pair by pair (both with the
processors this program may use: pin it, `taskset -c 0-7`, to compare with
--total on eight cores). The peaks come from a wrapper given to the runner
as its glossomat-cli: /usr/bin/time -f %M around each run on the workers.

Usage: taskset -c 0-7 /usr/bin/python3 bench/corpus_runner_bench.py
           [--workers 8] [--runs 3] [--repeat 10] [--shards N] [--fan-in K] [BUILD]"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "corpus-runner"))
import corpus_runner  # noqa: E402  (the path is set just above)

# Each run's peak in KB, seconds and kind, one line a run, into $2's log.
WRAPPER = """#!/bin/sh
case "$1 $2" in
  "--partial "*) kind=count ;;
  "--merge --partial") kind=reduce ;;
  *) kind=final ;;
esac
exec /usr/bin/time -a -o {log} -f "%M %e $kind" {cli} "$@"
"""


def timed(action):
    start = time.monotonic()
    result = action()
    return time.monotonic() - start, result


def total(cli, files):
    with open(os.devnull, "wb") as null:
        subprocess.run([cli, "--total", *files], stdout=null, check=True)


def peaks(log):
    """Per kind of run: how many, median and largest peak (MiB), longest run."""
    kinds = {}
    with open(log, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and fields[0].isdigit():
                kinds.setdefault(fields[2], []).append((int(fields[0]) / 1024, float(fields[1])))
    return {kind: (len(runs), statistics.median(p for p, _ in runs), max(p for p, _ in runs),
                   max(s for _, s in runs)) for kind, runs in kinds.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repeat", type=int, default=10)
    parser.add_argument("--shards", type=int, default=0, help="default: the runner's")
    parser.add_argument("--fan-in", type=int, default=8)
    args = parser.parse_args()
    from distributed import Client, LocalCluster

    cli = os.path.abspath(os.path.join(args.build, "cli", "glossomat-cli"))
    files = sorted(glob.glob(os.path.join(args.build, "bench", "corpus-1g", "text-*.txt")))
    if not files:
        sys.exit("corpus_runner_bench.py: no corpus; run bench/make_corpora.sh first")
    size = sum(os.path.getsize(path) for path in files)
    shards = args.shards or args.workers  # the runner's default
    print(f"{len(files)} files, {size / 1e9:.2f} GB; {args.workers} workers on "
          f"{len(os.sched_getaffinity(0))} processors; {shards} shards, fan-in {args.fan_in}")

    with tempfile.TemporaryDirectory(prefix="runner-bench-") as scratch:
        log = os.path.join(scratch, "peaks.log")
        wrapper = os.path.join(scratch, "glossomat-cli")
        with open(wrapper, "w", encoding="utf-8") as out:
            out.write(WRAPPER.format(log=log, cli=cli))
        os.chmod(wrapper, 0o755)
        start, cluster = timed(lambda: LocalCluster(
            n_workers=args.workers, threads_per_worker=1, processes=True, host="127.0.0.1",
            dashboard_address="127.0.0.1:0"))
        client = Client(cluster)
        print(f"cluster start: {start:.2f} s")

        def runner(corpus):
            folder = tempfile.mkdtemp(prefix="tables-", dir=scratch)
            output, _ = corpus_runner.run(client, wrapper, corpus, [], [], shards,
                                          args.fan_in, folder)
            subprocess.run(["rm", "-rf", folder], check=True)
            return output

        expected = subprocess.run([cli, "--total", *files], stdout=subprocess.PIPE,
                                  check=True).stdout
        if runner(files) != expected:
            sys.exit("corpus_runner_bench.py: the runner's output differs from --total's")
        pairs = []
        for _ in range(args.runs):
            pairs.append((timed(lambda: runner(files))[0], timed(lambda: total(cli, files))[0]))
        ratios = sorted(a / b for a, b in pairs)
        print(f"1 GB: runner {statistics.median(a for a, _ in pairs):.2f} s, --total "
              f"{statistics.median(b for _, b in pairs):.2f} s; runner/--total pair by pair "
              f"{statistics.median(ratios):.2f}x ({ratios[0]:.2f}-{ratios[-1]:.2f})")
        for kind, (count, median, largest, longest) in sorted(peaks(log).items()):
            print(f"  {kind}: {count} runs, peak median {median:.1f} MiB, largest "
                  f"{largest:.1f} MiB, longest {longest:.2f} s")

        if args.repeat > 1:
            os.remove(log)
            corpus = files * args.repeat
            wall, output = timed(lambda: runner(corpus))
            distinct = next(int(line.split()[-1]) for line in output.decode().splitlines()
                            if line.startswith("всего разных слов"))
            print(f"{args.repeat} x 1 GB ({size * args.repeat / 1e9:.1f} GB): {wall:.1f} s, "
                  f"{size * args.repeat / wall / 1e6:.0f} MB/s; {distinct} distinct words, "
                  f"bound 8 MB + 64 B a word {(8 * 2**20 + 64 * distinct) / 2**20:.1f} MiB")
            for kind, (count, median, largest, longest) in sorted(peaks(log).items()):
                print(f"  {kind}: {count} runs, peak median {median:.1f} MiB, largest "
                      f"{largest:.1f} MiB, longest {longest:.2f} s")
        client.close()
        cluster.close()


if __name__ == "__main__":
    main()
