#!/usr/bin/python3
"""Runs qmllint over every QML file of every QML module of App and fails on any
warning, printing them.

The modules are found in the build folder: each qt_add_qml_module leaves its
resource files under <build>/<source folder>/.rcc, and those name the module's
QML files. Every QML file under the source's app/ must belong to one of them, so
a new module is linted without being listed here. Each module is linted as Qt's
own lint target does it: from its source folder, against the build's QML import
path (which holds every module's qmldir and qmltypes) and Qt's, with the
module's resource files so that its own files and types resolve. The tree has
no .qmllint.ini: every warning category stands at qmllint's default.
"""
import argparse
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def modules(build):
    """{module folder in the build: [its resource files]}, one entry per QML module."""
    found = {}
    for top, dirs, files in os.walk(build):
        if os.path.basename(top) != ".rcc":
            dirs[:] = [d for d in dirs if d != "CMakeFiles"]
            continue
        dirs[:] = []
        if any(f.startswith("qmake_") and f.endswith(".qrc") for f in files):
            found[os.path.dirname(top)] = sorted(os.path.join(top, f) for f in files if f.endswith(".qrc"))
    return found


def qml_files(resources):
    """The QML files (absolute source paths) that a module's resource files name."""
    out = []
    for qrc in resources:
        for entry in ElementTree.parse(qrc).getroot().iter("file"):
            path = (entry.text or "").strip()
            if path.endswith(".qml"):
                out.append(os.path.realpath(path))
    return sorted(set(out))


def source_qml(root):
    out = []
    for top, _, files in os.walk(os.path.join(root, "app")):
        out.extend(os.path.realpath(os.path.join(top, f)) for f in files if f.endswith(".qml"))
    return sorted(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qmllint", required=True)
    parser.add_argument("--source", required=True, help="the source tree's root")
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("-I", "--import-path", action="append", default=[], help="a QML import path (repeatable)")
    args = parser.parse_args()

    source = os.path.realpath(args.source)
    app = os.path.join(source, "app") + os.sep
    failures = []
    linted = set()
    for folder, resources in sorted(modules(os.path.realpath(args.build)).items()):
        files = [f for f in qml_files(resources) if f.startswith(app)]
        if not files:
            continue
        linted.update(files)
        command = [args.qmllint, "--bare"]
        for path in args.import_path:
            command += ["-I", os.path.realpath(path)]
        for qrc in resources:
            command += ["--resource", qrc]
        command += files
        run = subprocess.run(command, cwd=os.path.dirname(files[0]), capture_output=True, text=True)
        output = (run.stdout + run.stderr).strip()
        warned = run.returncode != 0 or any(line.startswith("Warning") for line in output.splitlines())
        name = os.path.relpath(os.path.dirname(files[0]), source)
        print("%s: %d files, %s" % (name, len(files), "warnings" if warned else "clean"))
        if warned:
            failures.append((name, output or "qmllint exited with %d" % run.returncode))

    outside = [f for f in source_qml(source) if f not in linted]
    for name, output in failures:
        print("\n== %s\n%s" % (name, output))
    for path in outside:
        print("%s: in no QML module of the build" % os.path.relpath(path, source))
    if not linted:
        print("no QML module found under %s" % args.build)
        return 1
    return 1 if failures or outside else 0


if __name__ == "__main__":
    sys.exit(main())
