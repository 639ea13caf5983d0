"""Presses a push button of a running program through its AT-SPI action, as
a screen reader does. Usage: press_button.py PROGRAM_NAME BUTTON_NAME"""
import sys

from atspi_tree import application, nodes

program, button_name = sys.argv[1:]
for node in nodes(application(program)):
    if node.getRoleName() == "push button" and node.name == button_name:
        node.queryAction().doAction(0)
        sys.exit(0)
sys.exit(f"FAIL: {program} shows no push button {button_name!r}")
