"""Prints the text of the running program's message box, once it shows one,
as a screen reader reads it. Usage: alert_text.py PROGRAM_NAME"""
import sys
import time

from atspi_tree import application, nodes

app = application(sys.argv[1])
end = time.monotonic() + 20
while time.monotonic() < end:
    for node in nodes(app):
        if node.getRoleName() == "alert":
            print("\n".join(child.name for child in nodes(node) if child.getRoleName() == "label"))
            sys.exit(0)
    time.sleep(0.1)
sys.exit(f"FAIL: {sys.argv[1]} shows no message box")
