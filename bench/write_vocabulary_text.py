#!/usr/bin/env python3
"""Writes a text shaped like Russian prose with a real, large vocabulary: word
forms of a hunspell dictionary (expanded by `unmunch`, from hunspell-tools)
drawn by Zipf's law, in sentences that start with a capital and hold commas,
a few sentences to a line. The text is cut to exactly UNITS UTF-16 code units
as the analysis counts them (each line break as CR LF).

The first ranks are the common function words, then the dictionary's forms in
an order shuffled by the seed, so texts with different seeds share their
commonest words but not their vocabulary. A Zipf draw of about a million words
cannot yield much more than 700 k distinct forms of a dictionary of 1.2 M,
so for larger vocabularies a share of the words are forms not used before,
taken in rank order past the drawn ranks (as in Simon's model of word
frequencies). The draw is sized to give about DISTINCT distinct folded
words; the figures reached go to standard error.

Usage: bench/write_vocabulary_text.py [--units N] [--seed S]
           [--dictionary /usr/share/hunspell/ru_RU] DISTINCT FILE"""
import argparse
import bisect
import itertools
import math
import random
import subprocess
import sys

FUNCTION_WORDS = ("и в не на я что он с а как это по к но она они мы из у же за то "
                  "от так все его для до о бы да или при вот ни ну во ж эта них эй").split()
CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ"
FOLD = str.maketrans(CAPITALS, CAPITALS.lower())
SENTENCE_ENDS = [". "] * 12 + ["? ", "! ", "... "]


def read_forms(dictionary):
    """The dictionary's word forms, folded as the analysis folds them (only
    A-Z, А-Я and Ё), each once, in the order unmunch gives them."""
    encoding = "utf-8"
    with open(dictionary + ".aff", "rb") as aff:
        for line in aff:
            if line.startswith(b"SET "):
                encoding = line.split()[1].decode("ascii")
                break
    raw = subprocess.run(["unmunch", dictionary + ".dic", dictionary + ".aff"],
                         check=True, capture_output=True).stdout
    seen, forms = set(), []
    for line in raw.decode(encoding, errors="replace").splitlines():
        word = line.strip().translate(FOLD)
        if word and word.isalpha() and word not in seen:
            seen.add(word)
            forms.append(word)
    return forms


def expected_distinct(ranks, draws, exponent):
    """Distinct ranks expected among `draws` Zipf draws from `ranks` ranks."""
    weights = [r ** -exponent for r in range(1, ranks + 1)]
    total = sum(weights)
    return sum(1 - math.exp(-draws * w / total) for w in weights)


def plan(distinct, words, forms, exponent):
    """The ranks drawn and the share of never-used forms that give about
    `distinct` distinct words among `words`."""
    most = expected_distinct(forms, words, exponent)
    if distinct <= most:
        low, high = 1, forms
        while high - low > max(1, low // 200):
            middle = (low + high) // 2
            if expected_distinct(middle, words, exponent) < distinct:
                low = middle
            else:
                high = middle
        return high, 0.0
    ranks = 200_000  # the drawn part; the rest are used once each
    drawn = lambda share: expected_distinct(ranks, int(words * (1 - share)), exponent)
    low, high = 0.0, 1.0
    for _ in range(30):
        share = (low + high) / 2
        if share * words + drawn(share) < distinct:
            low = share
        else:
            high = share
    return ranks, high


def split_forms(forms):
    """The function words found among `forms`, and the other forms sorted."""
    known = set(forms)
    function_words = [w for w in FUNCTION_WORDS if w in known] or FUNCTION_WORDS
    return function_words, sorted(known - set(function_words))


def ranked_vocabulary(function_words, others, rng):
    """The function words, then the other forms in an order shuffled by `rng`."""
    others = list(others)
    rng.shuffle(others)
    return function_words + others


def sized_plan(vocabulary, distinct, units, exponent):
    """The ranks drawn and the share of fresh words (see `plan`) for a text of
    `units` code units drawn from `vocabulary` in rank order."""
    # How many words fit: each is followed by a space or a sign, a line break
    # counts two. The drawn words are shorter than the fresh ones, so the
    # mix decides; a few rounds settle it.
    weights = [r ** -exponent for r in range(1, 200_001)]
    drawn_length = sum(w * len(v) for w, v in zip(weights, vocabulary)) / sum(weights)
    fresh_length = sum(len(w) for w in vocabulary[200_000:220_000]) / 20_000
    fresh_share = 0.0
    for _ in range(4):
        mean_length = drawn_length * (1 - fresh_share) + fresh_length * fresh_share
        words = int(units / (mean_length + 1.15))
        ranks, fresh_share = plan(distinct, words, len(vocabulary), exponent)
    return ranks, fresh_share


def write_text(vocabulary, ranks, fresh_share, units, exponent, rng, path):
    """Writes a text of `units` code units drawn from `vocabulary` (in rank
    order) by the plan `ranks`, `fresh_share` to `path`; its figures go to
    standard error."""
    cumulative = list(itertools.accumulate(r ** -exponent for r in range(1, ranks + 1)))
    total = cumulative[-1]
    next_fresh = ranks

    def next_word():
        nonlocal next_fresh
        if fresh_share and rng.random() < fresh_share and next_fresh < len(vocabulary):
            next_fresh += 1
            return vocabulary[next_fresh - 1]
        return vocabulary[bisect.bisect(cumulative, rng.random() * total)]

    pieces, written, line_sentences = [], 0, rng.randint(3, 8)
    while written < units:
        sentence = [next_word() for _ in range(rng.randint(4, 18))]
        sentence[0] = sentence[0][:1].upper() + sentence[0][1:]
        text = sentence[0]
        for word in sentence[1:]:
            text += (", " if rng.random() < 0.12 else " ") + word
        text += rng.choice(SENTENCE_ENDS)
        line_sentences -= 1
        if line_sentences == 0:
            text = text.rstrip(" ") + "\n"
            line_sentences = rng.randint(3, 8)
        pieces.append(text)
        written += len(text) + text.count("\n")
    text = "".join(pieces)
    # Cut to the length in code units; a cut through a line break's CR LF
    # leaves a space in its place.
    excess, end = written - units, len(text)
    while excess > 0:
        end -= 1
        excess -= 2 if text[end] == "\n" else 1
    text = text[:end] + (" " if excess < 0 else "")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    tokens = [w.translate(FOLD) for w in text.replace(",", " ").replace(".", " ").replace(
        "?", " ").replace("!", " ").split()]
    print(f"{path}: {len(text) + text.count(chr(10))} code units, {len(tokens)} words, "
          f"{len(set(tokens))} distinct (function words included); "
          f"{ranks} ranks drawn, {fresh_share:.3f} of the words used once", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("distinct", type=int)
    parser.add_argument("file")
    parser.add_argument("--units", type=int, default=9_999_999)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--exponent", type=float, default=1.0)
    parser.add_argument("--dictionary", default="/usr/share/hunspell/ru_RU")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    vocabulary = ranked_vocabulary(*split_forms(read_forms(args.dictionary)), rng)
    ranks, fresh_share = sized_plan(vocabulary, args.distinct, args.units, args.exponent)
    write_text(vocabulary, ranks, fresh_share, args.units, args.exponent, rng, args.file)

if __name__ == "__main__":
    main()
