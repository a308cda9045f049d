#!/usr/bin/python3
"""Counts a corpus with glossomat-cli on a Dask cluster: the files are split
into consecutive shards, each shard counted into a partial table
(`glossomat-cli --partial`) on a worker, the tables merged in a tree
(`--merge --partial` on the workers, FAN_IN tables at a time, in order), and
the last merge printed (`--merge`), so that the output is what `--total`
over all the files in the order given prints.

Usage: corpus_runner.py [--scheduler tcp://HOST:8786] [--workers N]
           [--cli PATH] [--shards N] [--fan-in K] [--tables DIR]
           [--stem] [--stop-words FILE | --no-stop-words] [--encoding NAME]
           [--format text|json|tsv] [--top N] [--metrics]
           FILE|GLOB... | --files-from LIST

Without --scheduler, a local cluster of N worker processes (one per core by
default) listening on the loopback only. Every worker must reach the files
and glossomat-cli by the same paths, and the folder of --tables when given:
the tables are then files there (on a local cluster, in a temporary folder),
else they travel through Dask. Exit status as glossomat-cli's: 0, 1
when an input could not be read (the others are counted) or a task failed,
2 for a usage error."""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

# The options that shape the counting go to --partial; those that shape the
# printing to the final --merge.
COUNT_FLAGS = ("--stem", "--no-stop-words")
COUNT_VALUES = ("--stop-words", "--encoding")
PRINT_FLAGS = ("--metrics",)
PRINT_VALUES = ("--format", "--top")


class TaskFailure(Exception):
    """A glossomat-cli run that failed: its exit status and messages."""

    def __init__(self, status, messages):
        super().__init__(status, messages)  # both, so that it pickles back whole
        self.status = status
        self.messages = messages


def count_shard(cli, options, files, path=None):
    """Runs on a worker: the partial table of `files`, written to `path` when
    given (a folder every worker reaches), else as bytes; with the run's exit
    status and messages (status 1 still gives a table: the files that could
    be read)."""
    command = [cli, "--partial", *options, "--", *files]
    if path:
        with open(path, "wb") as out:
            run = subprocess.run(command, stdout=out, stderr=subprocess.PIPE, check=False)
    else:
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             check=False)
    if run.returncode not in (0, 1):
        raise TaskFailure(run.returncode, run.stderr.decode(errors="replace"))
    return path or run.stdout, run.returncode, run.stderr.decode(errors="replace")


def merge_tables(cli, options, tables, path=None):
    """Runs on a worker: glossomat-cli --merge of the tables in order, each
    the result of a task before (a table's path, or its bytes, which go to a
    temporary folder of the worker's own). The output goes to `path` when
    given, else it is returned as bytes."""
    with tempfile.TemporaryDirectory(prefix="glossomat-merge-") as folder:
        paths = []
        for i, (table, _, _) in enumerate(tables):
            if isinstance(table, str):
                paths.append(table)
                continue
            paths.append(os.path.join(folder, f"{i:06d}.partial"))
            with open(paths[-1], "wb") as out:
                out.write(table)
        command = [cli, "--merge", *options, "--", *paths]
        if path:
            with open(path, "wb") as out:
                run = subprocess.run(command, stdout=out, stderr=subprocess.PIPE, check=False)
        else:
            run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 check=False)
    if run.returncode != 0:
        raise TaskFailure(run.returncode, run.stderr.decode(errors="replace"))
    return path or run.stdout, 0, ""


def status_of(result):
    """Runs on a worker: a task's exit status and messages without its table."""
    return result[1], result[2]


def corpus_files(patterns, files_from):
    """The corpus's files in order: each argument a path, or a glob whose
    matches come sorted by name; then the lines of the list file."""
    files = []
    for pattern in patterns:
        if glob.has_magic(pattern):
            matches = sorted(glob.glob(pattern, recursive=True))
            files.extend(path for path in matches if os.path.isfile(path))
        else:
            files.append(pattern)
    if files_from:
        with open(files_from, encoding="utf-8") as listing:
            files.extend(line.rstrip("\n") for line in listing if line.strip())
    return files


def shards_of(files, count):
    """Consecutive shards of about equal bytes, at most `count` of them."""
    sizes = []
    for path in files:
        try:
            sizes.append(os.path.getsize(path))
        except OSError:
            sizes.append(0)  # glossomat-cli reports it in its shard
    total = sum(sizes)
    count = max(1, min(count, len(files)))
    shards, current, done = [], [], 0
    for path, size in zip(files, sizes):
        current.append(path)
        done += size
        # Close the shard once its share of the bytes is reached, keeping
        # at least one file for each shard still to come.
        left_files = len(files) - (sum(map(len, shards)) + len(current))
        left_shards = count - len(shards) - 1
        if left_shards > 0 and (done * count >= total * (len(shards) + 1)
                                or left_files == left_shards):
            shards.append(current)
            current = []
    if current:
        shards.append(current)
    return shards


def run(client, cli, files, count_options, print_options, shards, fan_in, folder=None):
    """The printed total of the corpus and the exit status; messages of the
    shards' runs go to standard error. With `folder` (one every worker
    reaches by that path) the tables are files there, else they travel
    through Dask; either way they stay on the workers until merged."""
    def table_path(name):
        return os.path.join(folder, name + ".partial") if folder else None

    level = [client.submit(count_shard, cli, count_options, shard, table_path(f"shard-{i:06d}"),
                           pure=False)
             for i, shard in enumerate(shards_of(files, shards))]
    reports = client.map(status_of, level, pure=False)
    depth = 0
    while len(level) > fan_in:
        depth += 1
        level = [client.submit(merge_tables, cli, ["--partial"], level[i:i + fan_in],
                               table_path(f"merge-{depth}-{i // fan_in:06d}"), pure=False)
                 for i in range(0, len(level), fan_in)]
    final = client.submit(merge_tables, cli, print_options, level, pure=False)
    status = 0
    for shard_status, messages in client.gather(reports):
        sys.stderr.write(messages)
        status = max(status, shard_status)
    return final.result()[0], status


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="corpus_runner.py",
        description="Counts a corpus with glossomat-cli --partial and --merge on a Dask cluster.")
    parser.add_argument("--scheduler", help="tcp://HOST:8786; default: a local cluster")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="worker processes of the local cluster")
    parser.add_argument("--cli", default="glossomat-cli", help="glossomat-cli on the workers")
    parser.add_argument("--shards", type=int, default=0,
                        help="shards to count (default: one per worker)")
    parser.add_argument("--fan-in", type=int, default=8, help="tables merged at a time")
    parser.add_argument("--files-from", help="a file listing the corpus, one path a line")
    parser.add_argument("--tables", metavar="DIR",
                        help="a folder every worker reaches by this path (a shared file "
                             "system) to hold the tables; default: a temporary folder on a "
                             "local cluster, none (the tables travel through Dask) with "
                             "--scheduler")
    for flag in COUNT_FLAGS + PRINT_FLAGS:
        parser.add_argument(flag, action="store_true")
    for option in COUNT_VALUES + PRINT_VALUES:
        parser.add_argument(option)
    parser.add_argument("patterns", nargs="*", metavar="FILE|GLOB")
    arguments = parser.parse_args(argv)
    if arguments.workers < 1 or arguments.shards < 0 or arguments.fan_in < 2:
        parser.error("--workers from 1, --shards from 0, --fan-in from 2")
    if not arguments.patterns and not arguments.files_from:
        parser.error("no corpus: give files, globs or --files-from")
    return arguments


def options_of(arguments, flags, values):
    options = []
    for flag in flags:
        if getattr(arguments, flag[2:].replace("-", "_")):
            options.append(flag)
    for option in values:
        value = getattr(arguments, option[2:].replace("-", "_"))
        if value is not None:
            options.extend([option, value])
    return options


def main(argv):
    arguments = parse_arguments(argv)
    # Imported here, so that --help works without Dask.
    from distributed import Client, LocalCluster

    files = corpus_files(arguments.patterns, arguments.files_from)
    count_options = options_of(arguments, COUNT_FLAGS, COUNT_VALUES)
    print_options = options_of(arguments, PRINT_FLAGS, PRINT_VALUES)
    if arguments.metrics:
        count_options.append("--metrics")  # the tables keep the sentence counts
    if not files:
        sys.stderr.write("corpus_runner.py: no file matches the corpus given\n")
        return 2
    if arguments.scheduler:
        client = Client(arguments.scheduler)
        workers = max(1, len(client.scheduler_info().get("workers", {})))
        cluster = None
    else:
        # The loopback only, the scheduler's HTTP endpoints too.
        cluster = LocalCluster(n_workers=arguments.workers, threads_per_worker=1,
                               processes=True, host="127.0.0.1",
                               dashboard_address="127.0.0.1:0")
        client = Client(cluster)
        workers = arguments.workers
    # The run's own folder of tables, removed with all its tables at the end.
    folder = None
    if arguments.tables or cluster is not None:
        folder = tempfile.mkdtemp(prefix="glossomat-tables-", dir=arguments.tables)
    try:
        output, status = run(client, arguments.cli, files, count_options, print_options,
                             arguments.shards or workers, arguments.fan_in, folder)
    except TaskFailure as failure:
        sys.stderr.write(failure.messages)
        return failure.status
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
    sys.stdout.buffer.write(output)
    sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
