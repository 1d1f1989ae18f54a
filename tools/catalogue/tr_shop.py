#!/usr/bin/env python3
"""Writes the 26 translated language blocks of the shop, wallet and withdrawal
fields tables from the text files in tools/catalogue/tr_shop/, and the provenance
notes in app/l10n/provenance/shop_wallet_withdrawal.md.

Run by hand from the repository root after editing a text file:

    python3 tools/catalogue/tr_shop.py

Text files: one per area (shop.txt, wallet.txt, withdrawal_fields.txt). A line
"@code" starts a language ("@zh_SG"); then one line per message:

    key = text            a text drafted for this catalogue
    key|cldr = text       a text taken from the CLDR data of ICU 72
    key|quoted = text     a text fixed by the message record (tests/app/l10n/data)

"\\n" in a text stands for a line break. A message a language leaves out answers
its fallback's text (zh_SG: zh, then English; others: English). The English block
and its order are read from the table itself and are never rewritten.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "tools" / "catalogue" / "tr_shop"
AREAS = ["shop", "wallet", "withdrawal_fields"]
CODES = ["fil", "fr", "de", "id", "it", "jv", "ms", "pt", "es", "tr", "vi", "zh", "zh_SG",
         "bn", "my", "km", "hi", "ja", "ko", "ru", "ta", "te", "th", "ar", "fa", "ur"]
SOURCES = {"drafted", "cldr", "quoted"}


def enum_name(code):
    return "zhSg" if code == "zh_SG" else code


def cstr(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def placeholders(text):
    return sorted(re.findall(r"\{(\w+)\}", text))


def english_keys(source):
    block = source.split("{Language::en, {", 1)[1].split("\n    }},", 1)[0]
    return re.findall(r"text\((\w+), ", block)


def parse(area):
    langs, current, errors = {}, None, []
    path = DATA / f"{area}.txt"
    lines = path.read_text(encoding="utf-8").splitlines() if path.exists() else []
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("@"):
            current = line[1:].strip()
            if current not in CODES:
                errors.append(f"{area}.txt:{number}: unknown language {current}")
            langs.setdefault(current, {})
            continue
        key, sep, text = line.partition(" = ")
        if not sep or current is None:
            errors.append(f"{area}.txt:{number}: not a 'key = text' line")
            continue
        key, _, source = key.strip().partition("|")
        source = source or "drafted"
        if source not in SOURCES:
            errors.append(f"{area}.txt:{number}: unknown source {source}")
        if key in langs[current]:
            errors.append(f"{area}.txt:{number}: {key} twice in {current}")
        langs[current][key] = (text.replace("\\n", "\n"), source)
    return langs, errors


def main():
    catalogue = {m["key"]: m for m in json.loads((ROOT / "tools/catalogue/messages.json").read_text())["messages"]}
    errors, provenance, outputs = [], {code: {} for code in CODES}, {}
    for area in AREAS:
        path = ROOT / "app" / "l10n" / f"messages_{area}.cpp"
        source = path.read_text(encoding="utf-8")
        keys = english_keys(source)
        langs, errs = parse(area)
        errors += errs
        record = json.loads((ROOT / "tests/app/l10n/data" / f"{area}.json").read_text())["messages"]
        blocks = []
        for code in CODES:
            texts = langs.get(code, {})
            for key in texts:
                if key not in keys:
                    errors.append(f"{area}/{code}: {key} is not a message of {area}")
            lines = []
            for key in keys:
                if key not in texts:
                    continue
                text, src = texts[key]
                if placeholders(text) != placeholders(catalogue[key]["text"]):
                    errors.append(f"{area}/{code}/{key}: placeholders differ from English")
                fixed = record.get(key, {}).get("texts", {}).get(code)
                if fixed is not None and (fixed != text or src != "quoted"):
                    errors.append(f"{area}/{code}/{key}: the record fixes {fixed!r}")
                lines.append(f"        text({key}, {cstr(text)}),")
                provenance[code].setdefault(src, []).append(key)
            if lines:
                blocks.append(f"    {{Language::{enum_name(code)}, {{\n" + "\n".join(lines) + "\n    }},")
            else:
                blocks.append(f"    {{Language::{enum_name(code)}, {{}}}},")
        head, rest = source.split("    {Language::fil,", 1)
        tail = rest[rest.index("\n};\n"):]
        outputs[path] = head + "\n".join(blocks) + tail
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    for path, text in outputs.items():
        path.write_text(text, encoding="utf-8")
    write_provenance(provenance)
    return 0


def write_provenance(provenance):
    path = ROOT / "app" / "l10n" / "provenance" / "shop_wallet_withdrawal.md"
    text = path.read_text(encoding="utf-8")
    marker = "<!-- sources: written by tools/catalogue/tr_shop.py -->"
    head = text.split(marker, 1)[0]
    out = [marker, ""]
    for code in CODES:
        by = provenance[code]
        out.append(f"### {code}")
        out.append("")
        out.append("| source | messages |")
        out.append("|---|---|")
        for src, label in (("quoted", "quoted (fixed by the message record)"), ("cldr", "CLDR (ICU 72)")):
            if by.get(src):
                out.append(f"| {label} | {', '.join(f'`{k}`' for k in by[src])} |")
        which = "the other" if by.get("quoted") or by.get("cldr") else "all"
        out.append(f"| drafted, not reviewed by a native speaker | {which} {len(by.get('drafted', []))} texts |")
        out.append("")
    path.write_text(head + "\n".join(out), encoding="utf-8")


if __name__ == "__main__":
    sys.exit(main())
