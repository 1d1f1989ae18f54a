#!/usr/bin/python3
"""The layering check fails on the planted tree and names each bad edge by file and line.
The planted tree is checked with the arguments structure_layering is registered with, so
that test fails when the real tree breaks the layers."""
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, "..", "..", "tools", "layering", "check_layers.py")
with open(os.path.join(here, "CMakeLists.txt"), encoding="utf-8") as f:
    registered = re.search(r"add_test\(NAME structure_layering\s+COMMAND\s+\S+\s+\S+check_layers\.py([^)]*)\)",
                           f.read())
if not registered:
    print("structure_layering is not registered in tests/structure/CMakeLists.txt")
    sys.exit(1)
arguments = registered.group(1).split()
root = arguments.index("--root")
arguments[root + 1] = os.path.join(here, "layering_fixture")
run = subprocess.run([sys.executable, script] + arguments, capture_output=True, text=True)
lines = run.stdout.splitlines()
expected = [
    'app/foundation/planted.h:4: app/foundation -> app/api: #include "app/api/endpoint.h"',
    "app/foundation/planted.cmake:2: app/foundation -> app/api: app_foundation_planted links app_api_endpoint",
    'app/screens/shop/plans.h:3: screens/shop -> screens/dashboard: #include "app/screens/dashboard/orb.h"',
    "3 layering violations",
]
failures = []
if run.returncode != 1:
    failures.append("exit status %d, not 1" % run.returncode)
if sorted(lines) != sorted(expected):
    failures.append("output:\n" + run.stdout + run.stderr)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
