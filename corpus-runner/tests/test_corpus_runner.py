"""The runner against glossomat-cli --total: a local cluster of four worker
processes counts generated texts in shards, merges their tables in a tree,
and must print what --total prints, byte for byte.

GLOSSOMAT_CLI names the program; GLOSSOMAT_TEST_TMP a folder to write in."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import corpus_runner  # noqa: E402  (the path is set just above)

CLI = os.environ.get("GLOSSOMAT_CLI", "glossomat-cli")
RUNNER = os.path.join(os.path.dirname(HERE), "corpus_runner.py")
STEMS = ["кош", "собак", "дом", "лес", "рек", "run", "walk", "book", "tree", "stone"]
ENDINGS = ["", "а", "и", "у", "ой", "ами", "s", "ing"]
FUNCTION_WORDS = ["и", "в", "не", "на", "the", "of"]


def generated_text(seed, words):
    """Sentences of words drawn by a skewed law from a small vocabulary with a
    long tail of rare ones, so that texts share most words, not their order."""
    draw = random.Random(seed)
    out = []
    for i in range(words):
        if draw.random() < 0.25:
            word = draw.choice(FUNCTION_WORDS)
        else:
            word = draw.choice(STEMS) + draw.choice(ENDINGS)
            if draw.random() < 0.1:
                word += "ч" + str(draw.randrange(5000))
        if i % 9 == 0:
            word = word.capitalize()
        out.append(word + (".\n" if i % 13 == 12 else ", " if i % 5 == 4 else " "))
    return "".join(out) + "\n"


def cli(*arguments):
    return subprocess.run([CLI, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False)


class ShardsTest(unittest.TestCase):
    def test_shards_are_consecutive_and_cover_every_file_once(self):
        with tempfile.TemporaryDirectory(dir=os.environ.get("GLOSSOMAT_TEST_TMP")) as folder:
            sizes = [5, 0, 300, 1, 1, 1, 7000, 2, 2]
            files = []
            for i, size in enumerate(sizes):
                path = os.path.join(folder, f"{i}.txt")
                with open(path, "w", encoding="utf-8") as out:
                    out.write("a" * size)
                files.append(path)
            for count in (1, 2, 3, 4, 9, 20):
                with self.subTest(count=count):
                    shards = corpus_runner.shards_of(files, count)
                    self.assertEqual([path for shard in shards for path in shard], files)
                    self.assertEqual(len(shards), min(count, len(files)))
                    self.assertTrue(all(shards))


class RunnerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from distributed import Client, LocalCluster

        cls.folder = tempfile.TemporaryDirectory(dir=os.environ.get("GLOSSOMAT_TEST_TMP"))
        cls.files = []
        for i, words in enumerate([3000, 40, 1, 0, 60000, 9000, 500, 12000, 7, 2500, 800]):
            path = os.path.join(cls.folder.name, f"t{i:02d}.txt")
            with open(path, "w", encoding="utf-8") as out:
                out.write(generated_text(i + 1, words))
            cls.files.append(path)
        cls.stop_words = os.path.join(cls.folder.name, "stop.txt")
        with open(cls.stop_words, "w", encoding="utf-8") as out:
            out.write("лес\nthe\n")
        cls.cluster = LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                   host="127.0.0.1", dashboard_address="127.0.0.1:0")
        cls.client = Client(cls.cluster)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()
        cls.folder.cleanup()

    def test_the_runner_prints_what_total_prints(self):
        tables = os.path.join(self.folder.name, "tables")
        cases = [
            # counting options, printing options, shards, fan-in, the tables'
            # folder (None: through Dask)
            ([], [], 11, 2, None),
            ([], [], 11, 2, tables),
            ([], ["--format", "json"], 4, 2, tables),
            (["--stem"], ["--format", "tsv", "--top", "9"], 5, 3, None),
            (["--stop-words", self.stop_words], [], 3, 8, tables),
            (["--no-stop-words", "--metrics"], ["--metrics", "--format", "json"], 7, 2, None),
            ([], ["--top", "0"], 1, 2, tables),
        ]
        for counting, printing, shards, fan_in, folder in cases:
            with self.subTest(counting=counting, printing=printing, shards=shards,
                              folder=folder):
                if folder:
                    os.makedirs(folder)
                total = cli("--total", *counting, *printing, *self.files)
                self.assertEqual(total.returncode, 0, total.stderr)
                printing = [option for option in printing if option != "--metrics"]
                if "--metrics" in counting:
                    printing.append("--metrics")
                output, status = corpus_runner.run(self.client, CLI, self.files, counting,
                                                   printing, shards, fan_in, folder)
                self.assertEqual(status, 0)
                self.assertEqual(output, total.stdout)
                if folder:
                    shutil.rmtree(folder)

    def test_an_unreadable_file_is_reported_and_the_rest_counted(self):
        missing = os.path.join(self.folder.name, "missing.txt")
        files = self.files[:3] + [missing] + self.files[3:]
        total = cli("--total", *files)
        self.assertEqual(total.returncode, 1)
        output, status = corpus_runner.run(self.client, CLI, files, [], [], 4, 2)
        self.assertEqual(status, 1)
        self.assertEqual(output, total.stdout)


class CommandLineTest(unittest.TestCase):
    def test_the_command_on_its_own_local_cluster(self):
        with tempfile.TemporaryDirectory(dir=os.environ.get("GLOSSOMAT_TEST_TMP")) as folder:
            files = []
            for i in range(6):
                path = os.path.join(folder, f"{i}.txt")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(generated_text(100 + i, 700 * i))
                files.append(path)
            total = cli("--total", "--format", "tsv", *files)
            run = subprocess.run(
                [sys.executable, RUNNER,
                 "--workers", "4", "--cli", CLI, "--format", "tsv",
                 os.path.join(folder, "*.txt")],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
            self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace"))
            self.assertEqual(run.stdout, total.stdout)
            # Against a scheduler of its own: the tables through Dask, or in a
            # folder the workers share.
            from distributed import LocalCluster

            with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                              host="127.0.0.1", dashboard_address="127.0.0.1:0") as cluster:
                for tables in ([], ["--tables", folder]):
                    with self.subTest(tables=tables):
                        run = subprocess.run(
                            [sys.executable, RUNNER, "--scheduler", cluster.scheduler_address,
                             "--cli", CLI, *tables, "--format", "tsv",
                             os.path.join(folder, "*.txt")],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
                        self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace"))
                        self.assertEqual(run.stdout, total.stdout)
                        self.assertEqual(sorted(os.listdir(folder)),
                                         [f"{i}.txt" for i in range(6)])  # its tables removed
            refused = subprocess.run(
                [sys.executable, RUNNER,
                 "--workers", "4", "--cli", CLI, "--stop-words", "/nonexistent", *files],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
            self.assertEqual(refused.returncode, 2)
            self.assertEqual(refused.stdout, b"")
            self.assertIn(b"/nonexistent", refused.stderr)


if __name__ == "__main__":
    unittest.main()
