"""Starts an installed folder action on a folder as its file manager does, and
returns at once. Usage: start_folder_action.py ACTION_FILE FOLDER

- a file manager action (PCManFM, PCManFM-Qt, Caja): %f in the profile's Exec
  becomes the folder's path quoted for the shell, and GLib splits the line;
- a Nemo action: the same with %F;
- a KDE service menu (Dolphin): its action's Exec follows the desktop entry
  rules, which GLib applies as KIO does.
"""

import sys

from gi.repository import Gio, GLib

action_file, folder = sys.argv[1:]
action = GLib.KeyFile()
action.load_from_file(action_file, GLib.KeyFileFlags.NONE)

if action.has_group("Nemo Action"):
    command = action.get_string("Nemo Action", "Exec")
    GLib.spawn_command_line_async(command.replace("%F", GLib.shell_quote(folder)))
elif action.get_string("Desktop Entry", "Type") == "Action":
    profile = "X-Action-Profile " + action.get_string_list("Desktop Entry", "Profiles")[0]
    command = action.get_string(profile, "Exec")
    GLib.spawn_command_line_async(command.replace("%f", GLib.shell_quote(folder)))
else:
    name = action.get_string_list("Desktop Entry", "Actions")[0]
    entry = GLib.KeyFile()
    entry.set_string("Desktop Entry", "Type", "Application")
    entry.set_string("Desktop Entry", "Name", name)
    entry.set_string("Desktop Entry", "Exec", action.get_string("Desktop Action " + name, "Exec"))
    Gio.DesktopAppInfo.new_from_keyfile(entry).launch([Gio.File.new_for_path(folder)], None)
