#!/usr/bin/env python3
"""Compiles each given source with clang -fsyntax-only; fails on the first it refuses.

    clang_syntax.py CLANGXX --flags FLAG... --sources FILE...
"""
import subprocess
import sys


def main(argv):
    clang = argv[1]
    rest = argv[2:]
    if "--flags" not in rest or "--sources" not in rest:
        sys.exit(__doc__)
    # The system's own include folder stays where the compiler puts it: named
    # again as a system folder it comes before the C++ library's wrappers.
    flags = [f for f in rest[rest.index("--flags") + 1:rest.index("--sources")] if f != "-isystem/usr/include"]
    sources = rest[rest.index("--sources") + 1:]
    if not sources:
        sys.exit("no sources given")
    failed = []
    for source in sources:
        done = subprocess.run([clang, *flags, "-fsyntax-only", source], capture_output=True, text=True)
        if done.returncode != 0:
            failed.append(source)
            sys.stderr.write(done.stderr)
    print(f"clang: {len(sources) - len(failed)} of {len(sources)} sources compile")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
