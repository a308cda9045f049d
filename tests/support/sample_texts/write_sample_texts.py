#!/usr/bin/env python3
"""Writes the sample texts that tests and benchmarks read, into one folder:
Russian and English texts shaped like manuals, answers to questions and
notes, made of the word forms of Debian's hunspell dictionaries (expanded by
`unmunch`, from hunspell-tools) drawn by Zipf's law, mixed with the
hand-written paragraphs of ru.txt and en.txt beside this script, which hold
what the drawn prose lacks: abbreviations, decimals, ellipses, quotes within
quotes, no-break spaces, soft hyphens, dashes, tables, code, odd letters.

The seed is fixed: the same dictionaries give the same texts, byte for byte.
Every text is UTF-8 and ends with a line break; ru_manual.txt has CR LF line
breaks (with a few paragraphs in LF), the others LF.

In the fixtures, \\uXXXX, \\UXXXXXXXX and \\t stand for the characters they
name, so that no-break spaces, soft hyphens and controls can be seen.

Usage: write_sample_texts.py [--dictionaries /usr/share/hunspell] FOLDER"""
import argparse
import itertools
import pathlib
import random
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent

# The commonest words first, as real texts have them; the dictionary's forms
# follow in a shuffled order.
FUNCTION_WORDS = {
    "ru": ("и в не на что с по это как а к для из он то же от о мы у но за их они "
           "все так при вы или если она быть был только бы уже до его нет есть ещё "
           "может можно также этот всё когда где будет чтобы там её")
          .split(),
    "en": ("the of and to a in is it that for you was on with as are be this by "
           "not or have from at which but they can an all if will one there their "
           "what so more when we do may any use each other")
          .split(),
}


def read_forms(dictionary):
    """The dictionary's word forms, each once, in the order unmunch gives them.
    The .aff file's SET line names the encoding of both files."""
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
        word = line.strip()
        if word and word.replace("'", "").isalpha() and word not in seen:
            seen.add(word)
            forms.append(word)
    return forms


def read_fixtures(name):
    """The hand-written paragraphs, separated by empty lines, escapes expanded."""
    text = (HERE / name).read_text(encoding="utf-8")
    text = re.sub(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})|\\t",
                  lambda m: chr(int(m.group(1) or m.group(2), 16)) if m.group(0) != "\\t"
                  else "\t", text)
    return [p for p in text.split("\n\n") if p.strip()]


class Language:
    """Zipf's law over a vocabulary: the function words, then `size` forms."""

    def __init__(self, rng, forms, function_words, size):
        others = [w for w in forms if w.islower() and w not in function_words]
        names = [w for w in forms if w[:1].isupper() and w[1:].islower()]
        rng.shuffle(others)
        rng.shuffle(names)
        self.vocabulary = list(function_words) + others[:size]
        self.names = names[:size // 20]
        self.weights = list(itertools.accumulate(
            1.0 / (rank + 2.7) for rank in range(len(self.vocabulary))))
        self.rng = rng

    def word(self):
        if self.rng.random() < 0.015:
            return self.rng.choice(self.names)
        return self.rng.choices(self.vocabulary, cum_weights=self.weights)[0]


class Writer:
    def __init__(self, rng, languages, fixtures):
        self.rng = rng
        self.languages = languages
        self.fixtures = fixtures
        self.next_fixture = {lang: 0 for lang in fixtures}

    def number(self):
        r, rng = self.rng.random(), self.rng
        if r < 0.4:
            return str(rng.randint(1, 99))
        if r < 0.6:
            return str(rng.randint(1900, 2030))
        if r < 0.8:
            return f"{rng.randint(0, 99)}{rng.choice(',.')}{rng.randint(0, 99)}"
        return f"{rng.randint(1, 999)}\u00a0{rng.randint(100, 999)}"

    def sentence(self, lang, foreign=0.0):
        """One sentence: a capital, words, commas, now and then a number, a
        dash, a quotation or a foreign term, and a terminator."""
        rng = self.rng
        words = []
        for _ in range(max(2, int(rng.lognormvariate(2.3, 0.5)))):
            source = lang if rng.random() >= foreign else ("en" if lang == "ru" else "ru")
            word = self.languages[source].word()
            r = rng.random()
            if r < 0.08:
                word += ","
            elif r < 0.095:
                word = self.number()
            elif r < 0.105:
                word += "\u00a0—" if lang == "ru" and rng.random() < 0.5 else " —"
            elif r < 0.112:
                word = ("«" + word + "»") if lang == "ru" else ('"' + word + '"')
            elif r < 0.118:
                word = "(" + word + ")"
            elif r < 0.121:
                word = word.upper()
            words.append(word)
        words[0] = words[0][:1].upper() + words[0][1:]
        end = rng.choices([".", "?", "!", "...", ":", ";", "…"],
                          [80, 6, 3, 2, 2, 2, 1 if lang == "ru" else 0])[0]
        text = " ".join(words).rstrip(",") + end
        return text.replace(", —", " —")

    def paragraph(self, lang, width, foreign):
        """Sentences filling a few lines of at most `width` characters, or
        one line when width is 0."""
        sentences = [self.sentence(lang, foreign) for _ in range(self.rng.randint(1, 7))]
        text = " ".join(sentences)
        if width == 0:
            return text
        lines, line = [], ""
        for word in text.split(" "):
            if line and len(line) + 1 + len(word) > width:
                lines.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
        lines.append(line)
        return "\n".join(lines)

    def heading(self, lang, numbers):
        numbers[-1] += 1
        words = [self.languages[lang].word() for _ in range(self.rng.randint(1, 6))]
        title = " ".join(words)
        return ".".join(map(str, numbers)) + ". " + title[:1].upper() + title[1:]

    def underlined(self, lang):
        words = [self.languages[lang].word() for _ in range(self.rng.randint(1, 5))]
        title = " ".join(words).capitalize()
        return title + "\n" + self.rng.choice("=~-*") * len(title)

    def items(self, lang):
        mark = self.rng.choice(["  *", "  -", "  o"])
        return "\n".join(f"{mark} {self.sentence(lang)}" for _ in range(self.rng.randint(2, 6)))

    def table(self, lang):
        rows = []
        for _ in range(self.rng.randint(2, 6)):
            word = self.languages[lang].word()
            rows.append(f"| {word:<18} | {self.rng.randint(0, 9999):>6} | {self.number():>8} |")
        rule = "+" + "-" * 20 + "+" + "-" * 8 + "+" + "-" * 10 + "+"
        return "\n".join([rule] + rows + [rule])

    def code(self):
        en = self.languages["en"]
        lines = []
        for _ in range(self.rng.randint(1, 4)):
            command = "-".join(en.word().lower() for _ in range(self.rng.randint(1, 2)))
            option = en.word().lower()
            path = "/".join(en.word().lower() for _ in range(self.rng.randint(1, 3)))
            lines.append(self.rng.choice([
                f"    $ {command} --{option} /usr/share/{path}",
                f"    {option}_{command.replace('-', '_')} = \"{path}\"",
                f"    # {command} {option}=~{self.rng.randint(0, 99)}",
            ]))
        return "\n".join(lines)

    def fixture(self, lang):
        paragraphs = self.fixtures[lang]
        k = self.next_fixture[lang]
        self.next_fixture[lang] = k + 1
        return paragraphs[k % len(paragraphs)]

    def text(self, lang, units, kinds, width, foreign, fixture_every, ascii_only=False):
        """Blocks of the given kinds (weights) until `units` characters; with
        ascii_only, the dashes, no-break spaces and ellipses of the drawn prose
        are spelt in ASCII, and only the fixtures in ASCII are used."""
        numbers, blocks, length = [0], [], 0
        if ascii_only:
            fixtures = self.fixtures[lang]
            self.fixtures[lang] = [p for p in fixtures if p.isascii()]
        names = list(kinds)
        while length < units:
            if len(blocks) % fixture_every == fixture_every - 1:
                block = self.fixture(lang)
            else:
                kind = self.rng.choices(names, [kinds[k] for k in names])[0]
                if kind == "heading":
                    if len(numbers) < 3 and self.rng.random() < 0.5:
                        numbers.append(0)
                    elif len(numbers) > 1 and self.rng.random() < 0.3:
                        numbers.pop()
                    block = self.heading(lang, numbers)
                elif kind == "long":
                    block = self.paragraph(lang, 0, foreign)
                elif kind == "underlined":
                    block = self.underlined(lang)
                elif kind == "items":
                    block = self.items(lang)
                elif kind == "table":
                    block = self.table(lang)
                elif kind == "code":
                    block = self.code()
                else:
                    block = self.paragraph(lang, width, foreign)
            if ascii_only:
                block = block.replace("\u00a0", " ").replace("—", "--").replace("…", "...")
                assert block.isascii(), block
            blocks.append(block)
            length += len(block) + 2
        if ascii_only:
            self.fixtures[lang] = fixtures
        return blocks


def write(path, blocks, crlf=False):
    """The blocks, an empty line between them; with crlf, every seventh
    block keeps LF line breaks, as in a file edited on two systems."""
    out = []
    for i, block in enumerate(blocks):
        end = "\r\n" if crlf and i % 7 != 3 else "\n"
        out.append(block.replace("\n", end) + end + end)
    path.write_bytes("".join(out).encode("utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--dictionaries", default="/usr/share/hunspell")
    args = parser.parse_args()

    rng = random.Random(20261219)
    languages = {
        "ru": Language(rng, read_forms(f"{args.dictionaries}/ru_RU"), FUNCTION_WORDS["ru"], 9000),
        "en": Language(rng, [w for w in read_forms(f"{args.dictionaries}/en_US") if w.isascii()],
                       FUNCTION_WORDS["en"], 3000),
    }
    writer = Writer(rng, languages, {"ru": read_fixtures("ru.txt"), "en": read_fixtures("en.txt")})
    args.folder.mkdir(parents=True, exist_ok=True)
    for old in args.folder.glob("*.txt"):
        old.unlink()
    # Answers to questions: short wrapped paragraphs, lists, a few English terms.
    write(args.folder / "ru_answers.txt",
          writer.text("ru", 180_000, {"prose": 10, "heading": 2, "items": 2, "code": 1},
                      width=72, foreign=0.02, fixture_every=6))
    # A manual: longer lines, tables, code, underlined headings, more English.
    write(args.folder / "ru_manual.txt",
          writer.text("ru", 320_000, {"prose": 8, "long": 2, "heading": 2, "underlined": 1,
                                      "items": 2, "table": 1, "code": 2},
                      width=110, foreign=0.05, fixture_every=8),
          crlf=True)
    write(args.folder / "en_notes.txt",
          writer.text("en", 40_000, {"prose": 10, "long": 1, "heading": 2, "items": 2,
                                     "code": 1},
                      width=78, foreign=0.0, fixture_every=5))
    # Plain ASCII, as licences and READMEs often are: the decoders' ASCII paths
    # run to the end of the file.
    write(args.folder / "en_plain.txt",
          writer.text("en", 30_000, {"prose": 10, "heading": 1, "items": 1},
                      width=72, foreign=0.0, fixture_every=7, ascii_only=True))
    for path in sorted(args.folder.glob("*.txt")):
        text = path.read_text(encoding="utf-8")
        words = re.findall(r"[^\W\d_]+", text)
        print(f"{path}: {len(text)} characters, {len(words)} words, "
              f"{len({w.lower() for w in words})} distinct", file=sys.stderr)


if __name__ == "__main__":
    main()
