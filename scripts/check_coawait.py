#!/usr/bin/python3
"""Finds co_await expressions that build a temporary g++ 12 may destroy twice.

g++ 12 runs the destructor of some temporaries of a co_await's full-expression
twice: closures with captures, aggregates built from a braced list, awaiters
built in place. The safe form binds such a value to a named local first and
moves it in (`co_await f(std::move(cb))`) or awaits a named task.

What is flagged, between `co_await` and the end of its operand (the end of the
statement, or the bracket that closes around the co_await; nested brackets are
balanced, so an operand may span lines):
  - a lambda with a non-empty capture list (`[]` has nothing to destroy);
  - any braced list outside a lambda body (`f({a, b})`, `Type{...}`, `{}`);
  - an explicit construction of a type that owns something: std::string,
    std::function, std::vector and the other standard containers and owners,
    QString, QStringLiteral, QByteArray, QPointer and other Qt value types,
    base::Json / Json and its object()/array()/parse() factories.
Not seen (a text scan cannot know the types): implicit conversions to a
parameter type (a string literal or `c_str()` passed for std::string),
temporaries returned by function calls, and temporaries of the same
full-expression that stand before the co_await. g++ 12 handles those it builds
by a constructor correctly; the aggregate-built ones above are the dangerous kind.

A coroutine (or any function returning a Task) declared with a braced default
argument (`Options o = {}`) is flagged at the declaration: every call that
leaves the argument out builds it inside the caller's co_await. A value-initialised
default (`Options o = Options()`) is built by a constructor and is safe.

A reviewed exception carries `coawait-ok: <why>` in a comment on a line of the
co_await expression (or of the declaration's default argument).

Usage: check_coawait.py [PATH...]   (default: the source folders of the tree)
Prints file:line for each finding and exits 1 when there is one.
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_checks import report, strip  # noqa: E402

DEFAULT_DIRS = ["app", "base", "bench", "devbackend", "extension", "host", "platform", "tests", "tools"]
MARKER = re.compile(r"coawait-ok:\s*\S")

OWNING_TYPES = re.compile(
    r"(?<![\w:])(?:"
    r"std::(?:string|wstring|u8string|function|vector|deque|list|map|multimap|set|multiset|unordered_map|"
    r"unordered_set|optional|variant|any|shared_ptr|unique_ptr|weak_ptr|pair|tuple|array)"
    r"|QString|QStringList|QByteArray|QPointer|QSharedPointer|QUrl|QVariant|QVariantMap|QVariantList|QList|QVector|"
    r"QMap|QHash|QSet|QJsonObject|QJsonArray|QJsonValue|QJsonDocument|QDateTime|QRegularExpression|QFile|QDir"
    r"|(?:base::)?Json|nlohmann::(?:json|ordered_json)"
    r")\s*(?:<[^;(){}]*>)?\s*[({]"
)
FACTORIES = re.compile(
    r"(?<![\w:])(?:QStringLiteral|QByteArrayLiteral)\s*\("
    r"|(?<![\w:])(?:(?:base::)?Json|nlohmann::(?:json|ordered_json))\s*::\s*(?:object|array|parse)\s*\("
)
OPENERS = {"(": ")", "[": "]", "{": "}"}
CLOSERS = set(OPENERS.values())


def matching(code, i):
    """Index of the bracket closing the one at i (balanced over all kinds), or len(code)."""
    depth = 0
    for j in range(i, len(code)):
        ch = code[j]
        if ch in OPENERS:
            depth += 1
        elif ch in CLOSERS:
            depth -= 1
            if depth == 0:
                return j
    return len(code)


def operand_end(code, start):
    """End of the co_await operand that begins at start."""
    depth = 0
    for j in range(start, len(code)):
        ch = code[j]
        if ch in OPENERS:
            depth += 1
        elif ch in CLOSERS:
            depth -= 1
            if depth < 0:
                return j
        elif depth == 0 and ch in ";,":
            return j
    return len(code)


def lambda_at(code, i, end):
    """For a '[' at i that opens a lambda: (capture text, body start, body end); else None."""
    k = i - 1
    while k >= 0 and code[k].isspace():
        k -= 1
    word = re.search(r"\w+$", code[max(0, k - 40):k + 1]) if k >= 0 else None
    if word and word.group(0) in ("co_await", "co_return", "co_yield", "return", "throw", "else", "do", "case"):
        pass
    elif k >= 0 and (code[k].isalnum() or code[k] in "_)]>"):
        return None  # a subscript
    close = matching(code, i)
    if close >= end or code.startswith("[[", i):
        return None
    after = code[close + 1:end].lstrip()
    if not re.match(r"[({<]|mutable\b|constexpr\b|consteval\b|noexcept\b|->", after):
        return None
    # The body is the first '{' outside the parameter list, specifiers and return type.
    j, depth = close + 1, 0
    while j < end:
        ch = code[j]
        if ch in "([<":
            depth += 1
        elif ch in ")]>":
            depth -= 1
        elif ch == "{" and depth <= 0:
            return code[i + 1:close].strip(), j, matching(code, j)
        elif ch == ";" and depth <= 0:
            break
        j += 1
    return None


def operand_findings(code, start, end):
    """(offset, what) of the temporaries the operand code[start:end] builds."""
    found = []
    masked = list(code[start:end])
    i = start
    while i < end:
        ch = code[i]
        if ch == "[":
            lam = lambda_at(code, i, end)
            if lam:
                captures, body, body_end = lam
                if captures:
                    found.append((i, "a lambda with captures"))
                for k in range(body - start, min(body_end + 1, end) - start):
                    if masked[k] != "\n":
                        masked[k] = " "
                i = body_end + 1
                continue
        elif ch == "{":
            found.append((i, "a braced list"))
            i = matching(code, i) + 1
            continue
        i += 1
    rest = "".join(masked)
    for pattern in (OWNING_TYPES, FACTORIES):
        for m in pattern.finditer(rest):
            found.append((start + m.start(), re.sub(r"\s+", "", m.group(0)).rstrip("({") + " in place"))
    return sorted(found)


def check_text(text):
    """(line, message) for each co_await that builds such a temporary."""
    code, comments = strip(text)
    line_starts = [0]
    for m in re.finditer("\n", code):
        line_starts.append(m.end())

    def line_of(offset):
        lo, hi = 0, len(line_starts)
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if line_starts[mid] <= offset:
                lo = mid
            else:
                hi = mid
        return lo + 1

    results = []
    seen = set()
    for m in re.finditer(r"\bco_await\b", code):
        if re.search(r"\boperator\s*$", code[max(0, m.start() - 40):m.start()]):
            continue  # the declaration of an awaitable's operator co_await
        end = operand_end(code, m.end())
        findings = [f for f in operand_findings(code, m.end(), end) if f[0] not in seen]
        if not findings:
            continue
        seen.update(f[0] for f in findings)
        first, last = line_of(m.start()), line_of(max(end - 1, m.start()))
        if any(MARKER.search(c) for ln in range(first, last + 1) for c in comments.get(ln, [])):
            continue
        offset, what = findings[0]
        where = line_of(offset)
        what += "" if where == first else " (line %d)" % where
        results.append((first, "co_await builds %s; bind it to a named local first" % what))
    for m in re.finditer(r"\bTask\s*<", code):
        # A braced default argument is built in every caller's co_await that leaves it out.
        j = matching_angle(code, m.end() - 1)
        decl = re.match(r"\s*(?:[\w:~]+)\s*\(", code[j + 1:])
        if not decl:
            continue
        open_paren = j + decl.end()
        close = matching(code, open_paren)
        params = code[open_paren + 1:close]
        depth = 0
        for k, ch in enumerate(params):
            if ch in "([{<":
                depth += 1
            elif ch in ")]}>":
                depth -= 1
            elif ch == "=" and depth == 0 and re.match(r"=\s*(?:[\w:]+(?:\s*<[^;(){}]*>)?\s*)?\{", params[k:]):
                where = line_of(open_paren + 1 + k)
                if not any(MARKER.search(c) for c in comments.get(where, [])):
                    results.append((where, "a Task with a braced default argument; default it as Type() instead"))
    return sorted(results)


def matching_angle(code, i):
    """Index of the '>' closing the '<' at i (other brackets balanced inside)."""
    depth = 0
    for j in range(i, len(code)):
        ch = code[j]
        if ch in "<([{":
            depth += 1
        elif ch in ">)]}":
            depth -= 1
            if depth == 0:
                return j
    return len(code) - 1


def main(argv):
    return report(argv, DEFAULT_DIRS, ("co_await",), check_text, "",
                  "%d place(s) build a temporary in a co_await that g++ 12 may destroy twice")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
