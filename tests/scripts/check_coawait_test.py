#!/usr/bin/python3
"""Runs scripts/check_coawait.py on the planted example: it must fail and report
exactly the lines that end in "// flagged", as file:line."""
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
planted = os.path.join(here, "coawait_planted.cpp.txt")
shown = os.path.relpath(planted, root)

with open(planted, encoding="utf-8") as f:
    expected = {n for n, text in enumerate(f, 1) if re.search(r"//\s*flagged\s*$", text)}

run = subprocess.run([sys.executable, os.path.join(root, "scripts", "check_coawait.py"), planted],
                     capture_output=True, text=True)
print(run.stdout, end="")
reported = set()
for line in run.stdout.splitlines():
    m = re.match(re.escape(shown) + r":(\d+): ", line)
    if not m:
        sys.exit("not in file:line form: " + line)
    reported.add(int(m.group(1)))

problems = []
if run.returncode != 1:
    problems.append("exit code %d, expected 1" % run.returncode)
if reported - expected:
    problems.append("reported but not planted: %s" % sorted(reported - expected))
if expected - reported:
    problems.append("planted but not reported: %s" % sorted(expected - reported))
if problems:
    sys.exit("\n".join(problems))
print("all %d planted lines reported, nothing else" % len(expected))
