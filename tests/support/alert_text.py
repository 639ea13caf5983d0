"""Prints the text of the running program's message box, once it shows one,
as a screen reader reads it. Usage: alert_text.py PROGRAM_NAME

On a loaded machine the box is on the accessibility bus before its labels
have their text, and the tree changes while it is read: it is read again
until the box's text holds still, for as long as a slow start may take."""
import sys
import time

from gi.repository import GLib

from atspi_tree import application, nodes


def alert_text(app):
    for node in nodes(app):
        if node.getRoleName() == "alert":
            return "\n".join(child.name for child in nodes(node) if child.getRoleName() == "label")
    return ""


app = application(sys.argv[1])
end = time.monotonic() + 20
last = ""
while time.monotonic() < end:
    try:
        text = alert_text(app)
    except GLib.Error:
        text = ""
    # The same text twice: each label has had its turn.
    if text and text == last:
        print(text)
        sys.exit(0)
    last = text
    time.sleep(0.1)
sys.exit(f"FAIL: {sys.argv[1]} shows no message box with a text")
