#!/usr/bin/python3
"""The QML lint fails on a view that misspells the name of a catalogue text, a
property or a method of Texts, and reports each misspelt name on its line; the
same view spelt right passes. Each view is linted by tools/qmllint/lint_qml.py
as a module of its own, against the build's QML modules.

    qmllint_fixture_test.py QMLLINT IMPORT_PATH...
"""
import os
import re
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
script = os.path.join(root, "tools", "qmllint", "lint_qml.py")
fixture = os.path.join(here, "qmllint_fixture")
qmllint, imports = sys.argv[1], sys.argv[2:]
# (view, the misspelt names the lint must report, with their lines)
CASES = [("Spelt.qml", {}), ("Misspelt.qml", {"clsoe": 6, "appTitel": 7, "timeHourAgo": 8})]


def lint(view):
    """Runs the lint over a source tree whose one module holds `view`; answers (status, output)."""
    with tempfile.TemporaryDirectory() as tmp:
        module = os.path.join(tmp, "app", "planted")
        os.makedirs(module)
        source = os.path.join(module, view)
        with open(os.path.join(fixture, view), encoding="utf-8") as f, open(source, "w", encoding="utf-8") as out:
            out.write(f.read())
        rcc = os.path.join(tmp, "build", "app", "planted", ".rcc")
        os.makedirs(rcc)
        with open(os.path.join(rcc, "qmake_planted.qrc"), "w", encoding="utf-8") as f:
            f.write('<RCC><qresource prefix="/qt/qml/Planted"><file alias="%s">%s</file></qresource></RCC>\n'
                    % (view, source))
        command = [sys.executable, script, "--qmllint", qmllint, "--source", tmp, "--build", os.path.join(tmp, "build")]
        for path in imports:
            command += ["-I", path]
        run = subprocess.run(command, capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


failures = []
for view, misspelt in CASES:
    status, output = lint(view)
    if status != (1 if misspelt else 0):
        failures.append("%s: exit status %d" % (view, status))
    for name, line in misspelt.items():
        if not re.search(r"%s:%d:\d+: .*\b%s\b" % (re.escape(view), line, name), output):
            failures.append("%s: %s on line %d not reported" % (view, name, line))
    if failures:
        failures.append(output)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
