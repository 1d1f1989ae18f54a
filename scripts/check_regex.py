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
from source_checks import report, strip  # noqa: E402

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
    # Every name from <regex> holds "regex" or "match".
    return report(argv, DEFAULT_DIRS, ("regex", "match"), check_text, "; scan the text instead",
                  "%d place(s) use std::regex, which overflows the stack on long input")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
