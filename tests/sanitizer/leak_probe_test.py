#!/usr/bin/python3
"""The leak suppressions against the toolkit's real leaks: leak_probe fills the image
and texture caches and grabs its window. Alone it must leave no leak report under
lsan.supp; with the leaks it plants from our own code under the toolkit's callers
(an image provider under QQuickPixmap::load, a texture factory under
QSGRenderContext::textureForFactory), each of them must be reported.

    leak_probe_test.py <leak_probe> <lsan.supp>
"""
import os
import subprocess
import sys
import tempfile

probe, suppressions = sys.argv[1], sys.argv[2]


def run(mode):
    env = dict(os.environ)
    # Reports to stderr here, never to the run's report folder: the planted leaks are expected.
    env["ASAN_OPTIONS"] = "detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=0"
    env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % suppressions
    env["QT_QPA_PLATFORM"] = "offscreen"
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run([probe, mode, folder], env=env, capture_output=True, text=True, timeout=600)
    return done.returncode, done.stderr


failures = []
code, report = run("toolkit")
if code != 0 or "leak of" in report:
    failures.append("the toolkit's own leaks are not all suppressed (exit %d):\n%s" % (code, report))
code, report = run("ours")
for size, caller in (("1111", "image provider"), ("2222", "texture factory")):
    if "Direct leak of %s byte(s)" % size not in report:
        failures.append("the planted leak of the %s (%s bytes) is hidden:\n%s" % (caller, size, report))
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
