#!/usr/bin/python3
"""The catalogue check fails on a copy of the tree with one planted change, and names what differs.

Each case copies the generator's inputs and outputs into a temporary root, changes one file and
runs tools/catalogue/generate.py --check --root on it.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "tools" / "catalogue" / "generate.py"
COPIED = ["tools/catalogue", "tests/app/l10n/data", "app/l10n", "app/foundation/kit/Texts.qml"]


def edit(rel, old, new):
    def apply(root):
        path = root / rel
        text = path.read_text(encoding="utf-8")
        if old not in text:
            raise SystemExit(f"fixture: {old!r} not found in {rel}")
        path.write_text(text.replace(old, new, 1), encoding="utf-8")
    return apply


SHOP = "tools/catalogue/texts/shop.txt"
GENERAL = "tools/catalogue/texts/general.txt"
DIFFERS = ": differs from what tools/catalogue/generate.py generates"
# (what is planted, the change, the files reported as differing, a problem the output must name)
CASES = [
    ("nothing", lambda root: None, [], None),
    ("a changed text", edit(SHOP, "purchaseNow = Acheter maintenant", "purchaseNow = Acheter"),
     ["app/l10n/messages_shop.cpp"], None),
    ("an edit of a generated table", edit("app/l10n/messages_shop.cpp", '"Acheter maintenant"', '"Acheter"'),
     ["app/l10n/messages_shop.cpp"], None),
    ("an edit of a message's English", edit("tools/catalogue/messages.json", '"Purchase Now"', '"Buy Now"'),
     ["app/l10n/messages_shop.cpp"], None),
    ("an edit of QML's generated texts", edit("app/foundation/kit/Texts.qml", "string close:", "string clsoe:"),
     ["app/foundation/kit/Texts.qml"], None),
    ("a changed source", edit(SHOP, "purchaseNow = Acheter", "purchaseNow|cldr = Acheter"),
     ["tools/catalogue/provenance/shop_wallet_withdrawal.md"], None),
    ("a line without ' = '", edit(SHOP, "purchaseNow = Acheter", "purchaseNow Acheter"),
     [], rf"{SHOP}:\d+: not a 'key = text' line"),
    ("a message of another area", edit(SHOP, "@vi\n", "@vi\nsave = Lưu\n"),
     [], rf"{SHOP}:\d+: save is not a message of shop"),
    ("a dropped placeholder", edit(SHOP, "({percent} % de", "(percent % de"),
     [], "shop/fr/appliedCodePercentOff: placeholders differ from English"),
    ("a quoted text the record fixes otherwise", edit(GENERAL, "save|quoted = Économiser", "save|quoted = Sauver"),
     [], "general/fr/save: the record fixes 'Économiser', tagged quoted"),
    ("a text where the record says English", edit(GENERAL, "@vi\n", "@vi\nemail = Thư điện tử\n"),
     [], "general/vi/email: the record says vi shows English; drop the text"),
]


def run_case(plant):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for rel in COPIED:
            if (ROOT / rel).is_dir():
                shutil.copytree(ROOT / rel, root / rel)
            else:
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(ROOT / rel, root / rel)
        plant(root)
        return subprocess.run([sys.executable, str(SCRIPT), "--check", "--root", str(root)],
                              capture_output=True, text=True)


failures = []
for name, plant, differing, problem in CASES:
    run = run_case(plant)
    output = run.stdout + run.stderr
    reported = sorted(line[: -len(DIFFERS)] for line in output.splitlines() if line.endswith(DIFFERS))
    wanted_status = 1 if differing or problem else 0
    if run.returncode != wanted_status or reported != sorted(differing) or (problem and not re.search(problem, output)):
        failures.append(f"{name}: exit status {run.returncode}, files {reported}; output:\n{output}")
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
