"""What the source checks share: a C++ text with its comments and literals
blanked, the sources under some paths, and the report loop.

Imported by scripts/check_coawait.py and scripts/check_regex.py.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".h", ".hpp")


def strip(text):
    """The text with comments, literals and preprocessor lines blanked (newlines kept),
    and the comment text of each line (for the exception marker)."""
    out = list(text)
    comments = {}
    i, n, line = 0, len(text), 1
    at_line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if at_line_start and c == "#":
            # A directive, with its continuation lines.
            j = i
            while j < n and not (text[j] == "\n" and text[j - 1] != "\\"):
                j += 1
            line += text.count("\n", i, j)
            blank(i, j)
            i = j
            continue
        if not c.isspace():
            at_line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comments.setdefault(line, []).append(text[i:j])
            blank(i, j)
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            start_line = line
            for k, part in enumerate(text[i:j].split("\n")):
                comments.setdefault(start_line + k, []).append(part)
            line += text.count("\n", i, j)
            blank(i, j)
            i = j
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i + raw.end())
            j = n if end < 0 else end + len(raw.group(1)) + 2
            line += text.count("\n", i, j)
            blank(i + raw.end() - 1, j - 1)
            i = j
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            blank(i + 1, j - 1)
            i = j
            continue
        i += 1
    return "".join(out), comments


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "node_modules")
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def report(argv, default_dirs, keywords, check, suffix, summary):
    """Runs check(text) over the sources under argv's paths (default_dirs without any)
    that hold one of keywords; prints "file:line: finding<suffix>" and summary's count."""
    paths = argv[1:] or [os.path.join(ROOT, d) for d in default_dirs if os.path.isdir(os.path.join(ROOT, d))]
    count = 0
    for path in source_files(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if not any(k in text for k in keywords):
            continue
        shown = os.path.relpath(path, ROOT) if os.path.abspath(path).startswith(ROOT + os.sep) else path
        for line, what in check(text):
            print("%s:%d: %s%s" % (shown, line, what, suffix))
            count += 1
    if count:
        print(summary % count, file=sys.stderr)
        return 1
    return 0
