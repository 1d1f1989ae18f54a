#!/usr/bin/python3
"""Runs scripts/check_regex.py on the planted example: it must fail and report
exactly the lines that end in "// flagged", as file:line; walked as part of a
folder it must report the same, and with the flagged lines gone it must pass."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_output import reported_lines  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
planted = os.path.join(here, "regex_planted.cpp.txt")
checker = os.path.join(root, "scripts", "check_regex.py")

with open(planted, encoding="utf-8") as f:
    lines = f.readlines()
flagged = re.compile(r"//\s*flagged\s*$")
expected = {n for n, text in enumerate(lines, 1) if flagged.search(text)}


def run(*paths):
    done = subprocess.run([sys.executable, checker, *paths], capture_output=True, text=True)
    print(done.stdout, end="")
    return done


problems = []
with tempfile.TemporaryDirectory() as tmp:
    folder = os.path.join(tmp, "app", "part")
    os.makedirs(folder)
    source = os.path.join(folder, "planted.cpp")
    shutil.copy(planted, source)
    # Only sources are read: the same text in another kind of file is no finding.
    shutil.copy(planted, os.path.join(folder, "notes.txt"))
    clean = os.path.join(folder, "clean.h")
    with open(clean, "w", encoding="utf-8") as f:
        f.writelines(text for text in lines if not flagged.search(text))

    # In the folder, the clean header and the text file must add nothing.
    for what, done, shown in (("the planted file", run(planted), os.path.relpath(planted, root)),
                              ("the folder", run(tmp), source)):
        reported = reported_lines(done.stdout, shown)
        if done.returncode != 1:
            problems.append("%s: exit code %d, expected 1" % (what, done.returncode))
        if reported - expected:
            problems.append("%s: reported but not planted: %s" % (what, sorted(reported - expected)))
        if expected - reported:
            problems.append("%s: planted but not reported: %s" % (what, sorted(expected - reported)))

    done = run(clean)
    if done.returncode != 0 or done.stdout:
        problems.append("the clean file: exit code %d, expected 0 and no output" % done.returncode)

if problems:
    sys.exit("\n".join(problems))
print("all %d planted lines reported, nothing else; the clean file passes" % len(expected))
