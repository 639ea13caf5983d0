"""Finding a running program and its controls on the accessibility bus."""
import sys
import time

import pyatspi


def application(name, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"FAIL: no application {name!r} on the accessibility bus")


def nodes(node):
    yield node
    for child in node:
        yield from nodes(child)
