#!/usr/bin/env python3
"""Fails on a popup of App's QML that does not mirror for right-to-left.

A popup is shown in the window's overlay, outside the page's item tree, so it
does not inherit the page's LayoutMirroring: every file whose root is a Popup,
Dialog, Drawer or Menu sets it itself (enabled and childrenInherit). A kit sheet
(a file whose root is a Popup and that other files use as their root) mirrors what
is put into it, so a file whose root is such a sheet needs nothing, unless it
replaces the sheet's contentItem, which then has to mirror on its own.

    check_mirroring.py --root <tree>   # checks <tree>/app
"""
import argparse
import pathlib
import re
import sys

POPUP_TYPES = {"Popup", "Dialog", "Drawer", "Menu"}
ROOT = re.compile(r"^([A-Z][A-Za-z0-9_]*(?:\.[A-Z][A-Za-z0-9_]*)*)\s*\{", re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def root_type(text):
    m = ROOT.search(COMMENT.sub("", text))
    return m.group(1).split(".")[-1] if m else None


def mirrors(text):
    code = COMMENT.sub("", text)
    return ("LayoutMirroring.enabled:" in code and
            re.search(r"LayoutMirroring\.childrenInherit:\s*true", code) is not None)


def top_level(code):
    """The text of the root object's own lines (brace depth 1), strings blanked."""
    code = re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', code)
    out, depth = [], 0
    for ch in code:
        if ch == "}":
            depth -= 1
        if depth == 1 or ch == "\n":
            out.append(ch)
        if ch == "{":
            depth += 1
    return "".join(out)


def replaced_content_item(code):
    """The type that a root-level `contentItem: Type {` names, else None."""
    lines = COMMENT.sub("", code)
    lines = re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', lines)
    depth = 0
    for line in lines.splitlines():
        m = re.match(r"\s*contentItem\s*:\s*([A-Za-z0-9_.]+)?", line)
        if m and depth == 1:
            return (m.group(1) or "").split(".")[-1] or "?"
        depth += line.count("{") - line.count("}")
    return None


def check(root):
    files = sorted((root / "app").rglob("*.qml"))
    texts = {f: f.read_text(encoding="utf-8") for f in files}
    roots = {f: root_type(t) for f, t in texts.items()}
    # Sheets: files whose root is a popup, used as the root of others. One that does
    # not mirror is a fault of its own below.
    sheets = {f.stem for f, r in roots.items() if r in POPUP_TYPES}
    # Components that mirror themselves at their root (the kit's dialog card).
    self_mirroring = {f.stem for f, t in texts.items() if mirrors(top_level(COMMENT.sub("", t)))}
    faults = []
    for f in files:
        r, text = roots[f], texts[f]
        if r in POPUP_TYPES and not mirrors(text):
            faults.append(f"{f.relative_to(root)}: a {r} that does not set LayoutMirroring")
        elif r in sheets:
            item = replaced_content_item(text)
            if item is not None and item not in self_mirroring and not mirrors(text):
                faults.append(f"{f.relative_to(root)}: replaces the {r}'s contentItem with a "
                              f"{item} that does not set LayoutMirroring")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True, type=pathlib.Path)
    args = ap.parse_args()
    faults = check(args.root)
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print(f"check_mirroring: {len(faults)} popup(s) not mirrored for right-to-left", file=sys.stderr)
        return 1
    print("check_mirroring: every popup mirrors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
