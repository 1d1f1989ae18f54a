#!/usr/bin/python3
"""Finds std::regex in the product's sources.

libstdc++'s std::regex recurses once per character matched, so a `.*` over some
tens of thousands of characters overflows the stack, and its search is
quadratic. Backend answers, user text, configurations and log lines can all be
that long, so the product does without it: a short scan over the text does the
same job in linear time.

What is flagged: an `#include <regex>`, and any name from it spelled with std::
(std::regex, std::regex_search, std::regex_constants, std::smatch, ...) outside
comments and literals.

Usage: check_regex.py [PATH...]   (default: app, base, extension, host, platform)
Prints file:line for each finding and exits 1 when there is one.
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_coawait import ROOT, source_files, strip  # noqa: E402

DEFAULT_DIRS = ["app", "base", "extension", "host", "platform"]
INCLUDE = re.compile(r"^[ \t]*#[ \t]*include[ \t]*[<\"]regex[>\"]", re.M)
NAME = re.compile(
    r"(?<![\w:])std\s*::\s*("
    r"\w*regex\w*|[cw]?s?match|[cw]?s?sub_match|match_results|sub_match|[cw]?s?regex_iterator"
    r")\b"
)


def check_text(text):
    """(line, message) for each include of <regex> and each name from it."""
    results = [(text.count("\n", 0, m.start()) + 1, "includes <regex>") for m in INCLUDE.finditer(text)]
    code, _ = strip(text)
    seen = set()
    for m in NAME.finditer(code):
        line = code.count("\n", 0, m.start()) + 1
        if line not in seen:
            seen.add(line)
            results.append((line, "uses std::%s" % m.group(1)))
    return sorted(results)


def main(argv):
    paths = argv[1:] or [os.path.join(ROOT, d) for d in DEFAULT_DIRS if os.path.isdir(os.path.join(ROOT, d))]
    count = 0
    for path in source_files(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "regex" not in text and "match" not in text:
            continue
        shown = os.path.relpath(path, ROOT) if os.path.abspath(path).startswith(ROOT + os.sep) else path
        for line, what in check_text(text):
            print("%s:%d: %s; scan the text instead" % (shown, line, what))
            count += 1
    if count:
        print("%d place(s) use std::regex, which overflows the stack on long input" % count, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
