"""What the source checks' planted tests read from a check's output."""
import re
import sys


def reported_lines(stdout, shown):
    """The line numbers reported for the file shown; any other output fails the test."""
    found = set()
    for line in stdout.splitlines():
        m = re.match(re.escape(shown) + r":(\d+): ", line)
        if not m:
            sys.exit("not in file:line form: " + line)
        found.add(int(m.group(1)))
    return found
