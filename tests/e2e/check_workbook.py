#!/usr/bin/env python3
"""Reads the saved frequency list's workbook back: one sheet, the header
«слово», «количество», every word as text (never a truth value or a number),
every count as a number, Cyrillic intact. Exit status 0 if it does."""
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def main(path):
    with zipfile.ZipFile(path) as book:
        names = book.namelist()
        strings = [
            "".join(t.text or "" for t in si.iter(f"{{{NS['m']}}}t"))
            for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS)
        ] if "xl/sharedStrings.xml" in names else []
        sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
        sheets = [n for n in names if n.startswith("xl/worksheets/sheet")]
    rows = []
    for row in sheet.iter(f"{{{NS['m']}}}row"):
        cells = []
        for cell in row.findall("m:c", NS):
            kind = cell.get("t", "n")
            if kind == "inlineStr":
                cells.append("".join(t.text or "" for t in cell.iter(f"{{{NS['m']}}}t")))
                continue
            value = cell.find("m:v", NS).text
            cells.append(strings[int(value)] if kind == "s" else int(float(value)))
        rows.append(cells)
    expected = [["слово", "количество"], ["раму", 2], ["true", 2], ["мама", 1],
                ["мыла", 1], ["вторая", 1], ["строка", 1]]
    if sheets != ["xl/worksheets/sheet1.xml"] or rows != expected:
        print(f"check_workbook: sheets {sheets}, rows {rows}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
