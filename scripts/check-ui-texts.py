#!/usr/bin/env python3
"""Lists the texts of the string package that nothing reads, and fails when
there is one.

A text is read when a product skin names its number (textid= or tipid=), or
when the product's code names it by its name in common/texts/UiTextIds.h. A
run of texts that the code reads as the first one plus an offset is declared
there by a static_assert(kLast == kFirst + n): naming kFirst reads the run.
The tests and the benchmarks are not readers: a text that only a test reads
is not shown to anyone.

    check-ui-texts.py [repository root]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
PACKAGE = os.path.join("platform", "vep", "skins", "AUIuVelmoraRes.aui")
NAMES = os.path.join("common", "texts", "UiTextIds.h")
NOT_PRODUCT = {"build", "tests", "bench", ".git"}


def read(path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def product_files(endings):
    for folder, subfolders, files in os.walk(root):
        if folder == root:
            subfolders[:] = [s for s in subfolders if s not in NOT_PRODUCT]
        for name in files:
            if name.endswith(endings):
                yield os.path.relpath(os.path.join(folder, name), root)


package = {}
for number, line in ((int(m.group(1)), read(PACKAGE).count("\n", 0, m.start()) + 1)
                     for m in re.finditer(r"^\s*str\s+id=(\d+)", read(PACKAGE), re.M)):
    package.setdefault(number, line)

read_numbers = set()
for skin in product_files((".aui",)):
    if os.path.normpath(skin) != os.path.normpath(PACKAGE):
        read_numbers.update(int(n) for n in re.findall(r"\b(?:textid|tipid)=(\d+)", read(skin)))

names_text = read(NAMES)
numbers_of = {name: int(n) for name, n in re.findall(r"X\((k\w+),\s*(\d+)\)", names_text)}
list_end = names_text.find("enum UiTextId")
runs = {first: numbers_of[last] for last, first in re.findall(r"static_assert\((k\w+)\s*==\s*(k\w+)\s*\+", names_text)}
code = [names_text[list_end:]] + [read(f) for f in product_files((".cpp", ".h", ".rc"))
                                  if os.path.normpath(f) != os.path.normpath(NAMES)]
code = "\n".join(code)
for name, number in numbers_of.items():
    if re.search(r"\b%s\b" % name, code):
        read_numbers.add(number)
        if name in runs:
            read_numbers.update(range(number, runs[name] + 1))

unread = sorted(set(package) - read_numbers)
for number in unread:
    print("%s:%d: text %d is read by no skin and no code" % (PACKAGE, package[number], number))
sys.exit(1 if unread else 0)
