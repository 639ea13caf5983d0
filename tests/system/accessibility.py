"""What a screen reader finds in the running program: every control named,
checked states and focus reported, and the controls usable through it."""
import subprocess
import sys
import time

import pyatspi

from atspi_tree import application, nodes

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def find(app, role, name):
    for node in nodes(app):
        if node.getRoleName() == role and node.name == name:
            return node
    failures.append(f"no {role} named {name!r}")
    return None


def has(node, state):
    return node is not None and node.getState().contains(state)


def wait_until(check, timeout=5):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if check():
            return True
        time.sleep(0.05)
    return check()


program, folder = sys.argv[1:]
app = application(program)
window = find(app, "frame", "MTX-472L Action DVR Setup Ver1.0")

for name in ("Create configuration file", "Exit", "Default setting", "Change folder\u2026"):
    find(app, "push button", name)

# The line below the buttons: the folder, inside the home folder, by its
# path, and whole in its description.
shown = "Saves to: " + folder
line = find(app, "label", shown)
if line is not None:
    expect(line.description == folder,
           f"the folder's line is described as {line.description!r}, not {folder!r}")

clock = find(app, "text", "Date&Time Sync.")
picture = find(app, "image", "Two gear wheels")
expect(picture is not None and picture.description, "the picture has no description")

groups = {
    "Motion Detection": (["Enable", "Disable"], "Enable"),
    "Video Frame Size": (["2160P", "1440P", "1080P"], "2160P"),
    "Opitical Source Freq.": (["50Hz", "60Hz"], "50Hz"),
}
for heading, (captions, checked) in groups.items():
    group = find(app, "panel", heading)
    if group is None:
        continue
    buttons = [child.name for child in group if child.getRoleName() == "radio button"]
    expect(buttons == captions, f"{heading} holds {buttons}, not {captions}")
    for child in group:
        expect(has(child, pyatspi.STATE_CHECKED) == (child.name == checked),
               f"{heading}: {child.name} is reported {'un' if child.name == checked else ''}checked")

expect(wait_until(lambda: has(find(app, "push button", "Create configuration file"),
                              pyatspi.STATE_FOCUSED)),
       "the focus is not reported on 'Create configuration file'")

# Used through the reader: its click checks "Disable" and unchecks "Enable".
disable = find(app, "radio button", "Disable")
if disable is not None:
    actions = disable.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    expect(names, "'Disable' offers no action")
    if names:
        actions.doAction(0)
        expect(wait_until(lambda: has(disable, pyatspi.STATE_CHECKED)),
               "'Disable' is not reported checked after its action")
        expect(not has(find(app, "radio button", "Enable"), pyatspi.STATE_CHECKED),
               "'Enable' is still reported checked")

# Real keys: the focus that Tab moves is reported where it lands.
subprocess.run(["xdotool", "key", "Tab"], check=True)
expect(wait_until(lambda: has(find(app, "push button", "Exit"), pyatspi.STATE_FOCUSED)),
       "the focus is not reported on 'Exit' after Tab")

# The error box over the folder named like markup reads its text as it is.
create = find(app, "push button", "Create configuration file")
if create is not None:
    create.queryAction().doAction(0)
    expect(wait_until(lambda: any(node.getRoleName() == "label" and "<h1>All saved<!--" in node.name
                                  and "Is a directory" in node.name for node in nodes(app))),
           "no error box names the folder '<h1>All saved<!--' and the reason as plain text")

if failures:
    print("FAIL:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("PASS: every control named, checked states and focus reported, usable through AT-SPI")
