#!/usr/bin/python3
"""Runs scripts/check_coawait.py on the planted example: it must fail and report
exactly the lines that end in "// flagged", as file:line."""
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from planted_output import reported_lines  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
planted = os.path.join(here, "coawait_planted.cpp.txt")
shown = os.path.relpath(planted, root)

with open(planted, encoding="utf-8") as f:
    expected = {n for n, text in enumerate(f, 1) if re.search(r"//\s*flagged\s*$", text)}

run = subprocess.run([sys.executable, os.path.join(root, "scripts", "check_coawait.py"), planted],
                     capture_output=True, text=True)
print(run.stdout, end="")
reported = reported_lines(run.stdout, shown)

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
