#!/usr/bin/env python3
"""Writes a corpus of TEXTS texts shaped like Russian prose, each drawn as
write_vocabulary_text.py draws one, text i with seed i, so that each ranks the
vocabulary in its own order: the texts share their commonest words but few of
their rare ones, and the corpus holds millions of distinct words together.

The vocabulary is the hunspell dictionary's word forms and, so that it
outgrows the dictionary's 1.2 M forms, each form again behind each of a few
productive prefixes (пере-, недо-): about 3.6 M forms. Fifty texts of
10,700,000 code units and about 250 k distinct words each make about 1 GB of
UTF-8 with some 3.5 M distinct words together. The texts are written by
JOBS processes at once; the same arguments give the same files.

Usage: bench/write_corpus.py [--texts 50] [--units 10700000] [--distinct 250000]
           [--prefixes пере,недо] [--jobs 4] FOLDER"""
import argparse
import multiprocessing
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import write_vocabulary_text as vocabulary_text  # noqa: E402  (the path is set above)

# Set before the processes start, so that each inherits them unchanged.
SHARED = {}


def write_one(seed):
    rng = random.Random(seed)
    vocabulary = vocabulary_text.ranked_vocabulary(SHARED["function_words"], SHARED["others"], rng)
    path = os.path.join(SHARED["folder"], f"text-{seed:02d}.txt")
    vocabulary_text.write_text(vocabulary, *SHARED["plan"], SHARED["units"], 1.0, rng, path)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--texts", type=int, default=50)
    parser.add_argument("--units", type=int, default=10_700_000)
    parser.add_argument("--distinct", type=int, default=250_000)
    parser.add_argument("--prefixes", default="пере,недо")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--dictionary", default="/usr/share/hunspell/ru_RU")
    args = parser.parse_args()

    forms = vocabulary_text.read_forms(args.dictionary)
    prefixes = [p for p in args.prefixes.split(",") if p]
    # Short forms behind a prefix are mostly not words; long ones read as words.
    derived = [prefix + form for prefix in prefixes for form in forms if len(form) >= 4]
    function_words, others = vocabulary_text.split_forms(forms + derived)
    os.makedirs(args.folder, exist_ok=True)
    # One plan for all: the texts differ in their order, not in their sizes.
    first = vocabulary_text.ranked_vocabulary(function_words, others, random.Random(1))
    plan = vocabulary_text.sized_plan(first, args.distinct, args.units, 1.0)
    SHARED.update(function_words=function_words, others=others, folder=args.folder,
                  plan=plan, units=args.units)
    print(f"{len(function_words) + len(others)} forms in the vocabulary", file=sys.stderr)
    with multiprocessing.get_context("fork").Pool(args.jobs) as pool:
        for _ in pool.imap_unordered(write_one, range(1, args.texts + 1)):
            pass


if __name__ == "__main__":
    main()
