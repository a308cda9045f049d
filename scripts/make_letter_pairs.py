#!/usr/bin/env python3
"""Writes the tables that judge short Russian texts, from every form that
the affix rules of Debian's hunspell-ru make (`unmunch` of hunspell-tools):
textfile/src/russian_letter_pairs.inc, how common each pair of letters is,
the edge of a word counted as a letter of its own, and
textfile/src/russian_short_words.inc, every form of up to four letters.

    scripts/make_letter_pairs.py
"""
import math
import os
import subprocess
import sys

DIC = "/usr/share/hunspell/ru_RU.dic"
AFF = "/usr/share/hunspell/ru_RU.aff"
# Index 0 is the edge of a word, 1..32 а..я, 33 ё.
LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюяё"


def index_of(c):
    return LETTERS.index(c) + 1


def main():
    forms = subprocess.run(["unmunch", DIC, AFF], capture_output=True, check=True).stdout
    size = len(LETTERS) + 1
    counts = [[0] * size for _ in range(size)]
    words = set()
    for line in forms.decode("utf-8").splitlines():
        word = line.strip().lower()
        if not word or any(c not in LETTERS for c in word):
            continue
        words.add(word)
    for word in words:
        indices = [0] + [index_of(c) for c in word] + [0]
        for a, b in zip(indices, indices[1:]):
            counts[a][b] += 1
    total = sum(map(sum, counts))
    # Tenths of the natural logarithm of how much more common the pair is
    # than in a uniform alphabet; one count added to every pair so that
    # none is impossible.
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "textfile", "src")
    with open(os.path.join(src, "russian_short_words.inc"), "w", encoding="utf-8") as out:
        out.write("// Made by scripts/make_letter_pairs.py from Debian's hunspell-ru; do not edit.\n")
        out.write("// Every Russian word form of up to four letters, in small letters, between spaces.\n")
        short = sorted(w for w in words if len(w) <= 4)
        for start in range(0, len(short), 12):
            out.write('u"' + " ".join(short[start:start + 12]) + ' "\n')
    out = open(os.path.join(src, "russian_letter_pairs.inc"), "w", encoding="utf-8")  # closed at exit
    print("// Made by scripts/make_letter_pairs.py from Debian's hunspell-ru; do not edit.", file=out)
    print("// Row: the first letter, column: the second; 0 the edge of a word,", file=out)
    print("// 1..32 а..я, 33 ё. Tenths of ln(share of the pair * 34 * 34).", file=out)
    for row in counts:
        cells = (round(10 * math.log((c + 1) / (total + size * size) * size * size)) for c in row)
        print("{" + ",".join(f"{v:4d}" for v in cells) + "},", file=out)


if __name__ == "__main__":
    sys.exit(main())
