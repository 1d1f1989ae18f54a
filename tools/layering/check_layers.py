#!/usr/bin/python3
"""The layering check: every #include, QML import and target_link_libraries edge
of app/, host/, extension/ and platform/ must point down the layers or stay in
its own layer (and, among the screens, in its own area).

    base -> platform -> app/l10n -> app/foundation -> app/api -> app/vpn
         -> app/screens/<area> -> app/entry

host/ and extension/ stand on base/ and platform/ only; platform/ on base/ only.
Each edge that breaks this is printed as "<file>:<line>: <from> -> <to>: <what>".
The exit status is 1 when there is one.
"""
import argparse
import os
import re
import sys

CHECKED = ("app", "host", "extension", "platform")
# Folders whose targets may be linked from the checked ones.
DEFINING = ("base", "platform", "app", "host", "extension", "devbackend")
APP_LAYERS = {"l10n": 2, "foundation": 3, "api": 4, "vpn": 5, "screens": 6, "entry": 7}
CPP_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
QML_IMPORT_RE = re.compile(r"^\s*import\s+(Kestrune(?:\.\w+)*)")
QML_URL_RE = re.compile(r"qrc:/qt/qml/(Kestrune(?:/\w+)*)/\w+\.qml")


class Layer:
    def __init__(self, name, rank, area=None):
        self.name, self.rank, self.area = name, rank, area

    def __str__(self):
        return self.name if self.area is None else "%s/%s" % (self.name, self.area)


def layer_of(path):
    """The layer of a path relative to the root; None outside every layer."""
    parts = path.replace(os.sep, "/").split("/")
    top = parts[0]
    if top == "base":
        return Layer("base", 0)
    if top == "platform":
        return Layer("platform", 1)
    if top in ("host", "extension", "devbackend"):
        return Layer(top, 100)
    if top == "app" and len(parts) > 2 and parts[1] in APP_LAYERS:
        if parts[1] == "screens":
            if len(parts) < 4:
                return None
            return Layer("screens", APP_LAYERS["screens"], parts[2])
        return Layer("app/" + parts[1], APP_LAYERS[parts[1]])
    return None


def allowed(src, dst):
    if src.name in ("host", "extension", "devbackend"):
        return dst.name in ("base", "platform") or dst.name == src.name
    if src.name == "platform":
        return dst.name in ("base", "platform")
    if src.name == "base":
        return dst.name == "base"
    # App: only what lies below, or the same layer; screens only within their area.
    if dst.rank >= 100:
        return False
    if dst.rank < src.rank:
        return True
    if dst.rank == src.rank:
        return src.area == dst.area
    return False


def walk(root, tops, suffixes):
    for top in tops:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(suffixes) or (suffixes == ("cmake",) and is_cmake(name)):
                    full = os.path.join(folder, name)
                    yield full, os.path.relpath(full, root).replace(os.sep, "/")


def is_cmake(name):
    return name == "CMakeLists.txt" or name.endswith(".cmake")


def cmake_commands(text):
    """(command, arguments, line) of each command, comments removed, across lines."""
    out = []
    clean = "\n".join(re.sub(r"#.*$", "", line) for line in text.split("\n"))
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", clean):
        depth, i = 1, m.end()
        while i < len(clean) and depth:
            depth += {"(": 1, ")": -1}.get(clean[i], 0)
            i += 1
        args = clean[m.end():i - 1]
        line = clean.count("\n", 0, m.start()) + 1
        out.append((m.group(1).lower(), args, line))
    return out


def split_args(args):
    return re.findall(r'"[^"]*"|\$<[^>]*>|[^\s]+', args)


DEFINERS = ("add_library", "add_executable", "kestrune_library", "kestrune_app_part", "qt_add_library",
            "qt_add_executable")


def read_cmake(root):
    """Target -> folder, QML module URI -> folder, and the link edges of the checked folders."""
    targets, modules, edges = {}, {}, []
    files = list(walk(root, DEFINING, ("cmake",)))
    parsed = []
    for full, rel in files:
        with open(full, encoding="utf-8") as f:
            commands = cmake_commands(f.read())
        folder = os.path.dirname(rel)
        parsed.append((rel, folder, commands))
        for name, args, _ in commands:
            words = split_args(args)
            if not words:
                continue
            if name in DEFINERS:
                targets[words[0]] = folder
            elif name == "qt_add_qml_module":
                targets.setdefault(words[0], folder)
                targets[words[0] + "plugin"] = folder
                if "URI" in words:
                    modules[words[words.index("URI") + 1]] = folder
    for rel, folder, commands in parsed:
        if not rel.startswith(CHECKED):
            continue
        for name, args, line in commands:
            words = split_args(args)
            if name == "target_link_libraries" and words:
                for dep in words[1:]:
                    if dep in ("PUBLIC", "PRIVATE", "INTERFACE"):
                        continue
                    if dep in targets:
                        edges.append((rel, line, folder, targets[dep], "%s links %s" % (words[0], dep)))
            for dep in re.findall(r"\$<TARGET_PROPERTY:([A-Za-z0-9_]+),", args):
                if dep in targets and words:
                    edges.append((rel, line, folder, targets[dep], "%s reads %s" % (words[0], dep)))
    return targets, modules, edges


def module_folder(uri, modules):
    return modules.get(uri)


def check(root):
    violations, unplaced = [], []
    _, modules, link_edges = read_cmake(root)

    def judge(rel, line, src_path, dst_path, what):
        src = layer_of(src_path)
        dst = layer_of(dst_path)
        if src is None:
            unplaced.append("%s:%d: %s is in no layer" % (rel, line, src_path))
            return
        if dst is None:
            return
        if not allowed(src, dst):
            violations.append("%s:%d: %s -> %s: %s" % (rel, line, src, dst, what))

    for full, rel in walk(root, CHECKED, CPP_SUFFIXES):
        with open(full, encoding="utf-8", errors="replace") as f:
            for n, text in enumerate(f, 1):
                m = INCLUDE_RE.match(text)
                if m and m.group(1).split("/")[0] in DEFINING:
                    judge(rel, n, rel, m.group(1), '#include "%s"' % m.group(1))
    for full, rel in walk(root, CHECKED, (".qml", ".js")):
        with open(full, encoding="utf-8", errors="replace") as f:
            for n, text in enumerate(f, 1):
                m = QML_IMPORT_RE.match(text)
                if m and module_folder(m.group(1), modules):
                    judge(rel, n, rel, module_folder(m.group(1), modules) + "/x", "import %s" % m.group(1))
                for url in QML_URL_RE.findall(text):
                    uri = url.replace("/", ".")
                    if module_folder(uri, modules):
                        judge(rel, n, rel, module_folder(uri, modules) + "/x", "loads qrc:/qt/qml/%s" % url)
    for rel, line, src_folder, dst_folder, what in link_edges:
        judge(rel, line, src_folder + "/x", dst_folder + "/x", what)
    return violations, unplaced


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."),
                        help="the source tree (default: this repository)")
    options = parser.parse_args()
    violations, unplaced = check(os.path.abspath(options.root))
    for line in unplaced + violations:
        print(line)
    count = len(violations) + len(unplaced)
    print("%d layering violation%s" % (count, "" if count == 1 else "s"))
    return 0 if count == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
