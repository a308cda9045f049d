#!/usr/bin/env python3
"""Writes about ten million characters of lines of eight words drawn at random
from WORDS made-up Russian and English words (3 to 12 letters), so that the
command line's peak memory can be measured on a large vocabulary.
Usage: bench/write_vocabulary_text.py WORDS FILE"""
import random
import sys

words, path = int(sys.argv[1]), sys.argv[2]
random.seed(1)
russian = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
english = "abcdefghijklmnopqrstuvwxyz"
vocabulary = [
    "".join(random.choice(russian if i % 2 else english) for _ in range(random.randint(3, 12)))
    for i in range(words)
]
lines, length = [], 0
while length < 10_000_000:
    line = " ".join(random.choice(vocabulary) for _ in range(8)) + "\n"
    lines.append(line)
    length += len(line) + 1  # the line break counts as CR LF
with open(path, "w", encoding="utf-8") as out:
    out.write("".join(lines))
