#!/usr/bin/python3
"""The mirroring check fails on the planted tree and names each popup that does not mirror."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, "..", "..", "tools", "mirroring", "check_mirroring.py")
run = subprocess.run([sys.executable, script, "--root", os.path.join(here, "mirroring_fixture")],
                     capture_output=True, text=True)
lines = run.stderr.splitlines()
expected = [
    "app/BadPopup.qml: a Popup that does not set LayoutMirroring",
    "app/BadSheet.qml: replaces the Sheet's contentItem with a Rectangle that does not set LayoutMirroring",
    "check_mirroring: 2 popup(s) not mirrored for right-to-left",
]
failures = []
if run.returncode != 1:
    failures.append("exit status %d, not 1" % run.returncode)
if sorted(lines) != sorted(expected):
    failures.append("output:\n" + run.stdout + run.stderr)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
