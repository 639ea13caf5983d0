"""The installed program under real faults and bad input, on a real X server:
a full disk, a folder the user may not write, a file size limit, links planted
by another user, a lock on the folder that another program keeps, kills in the
middle of a save, the syncs before exit, every kind of saved file and one
swapped under the starting program. Each case ends with what the user sees and
the bytes on disk.

A case is a function of its work folder alone, and runs alone, on an X server
and in folders of its own, so that the cases can run side by side; CMake makes
each one a test of its own.

Usage: faults.py PROGRAM FAULTY_IO_LIBRARY CASE"""
import ctypes
import inspect
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from xvfb import start_xvfb

PROGRAM, FAULTY_IO, CASE = sys.argv[1:4]
MAIN_CAPTION = "MTX-472L Action DVR Setup Ver1.0"
RESTORED_CAPTION = "Action DVR Setup Ver1.0"
ERROR_TITLE = "action-dvr-setup"

OLD_SETTING = (b"MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\n"
               b"DateTime=2020-01-01@00:00:00\r\nTimeStampLogoTXT=@")
OLD_SAVED = b"MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"
DEFAULT_SAVED = b"MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"
DEFAULT_SETTING = re.compile(
    rb"MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
    rb"DateTime=\d{4}-\d\d-\d\d@\d\d:\d\d:\d\d\Z")

# What the program reads of a saved file at most, whatever its size.
READ_LIMIT = 64 << 10

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("  FAIL:", what)
    return condition


def read(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError as error:
        return f"<{error.strerror}>".encode()


def xdotool(*arguments, timeout=20):
    result = subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                            timeout=timeout)
    return result.stdout.split()


def wait_for_window(name, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = xdotool("search", "--onlyvisible", "--name", f"^{re.escape(name)}$")
        if found:
            return found[0]
        time.sleep(0.02)
    return None


def gone(name, timeout=5):
    """Whether no window of that name is shown within the timeout: a busy
    machine may take a moment to take one down."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if not xdotool("search", "--onlyvisible", "--name", f"^{re.escape(name)}$"):
            return True
        time.sleep(0.02)
    return False


def wait_for_any_window(pid, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = xdotool("search", "--onlyvisible", "--pid", str(pid))
        if found:
            return found[0]
        time.sleep(0.01)
    return None


def press(window, *keys):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", *keys)


def start(folder, environment=None, prefix=(), preexec_fn=None):
    return subprocess.Popen([*prefix, PROGRAM], cwd=folder, env={**os.environ, **(environment or {})},
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=preexec_fn)


AS_NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
AS_A_USER = ["setpriv", "--reuid=1000", "--regid=1000", "--clear-groups"]


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


def prepared_folder(parent, setting=OLD_SETTING, saved=OLD_SAVED):
    folder = tempfile.mkdtemp(dir=parent)
    for name, data in (("setting.txt", setting), ("Save Config.txt", saved)):
        if data is not None:
            with open(os.path.join(folder, name), "wb") as file:
                file.write(data)
    return folder


def error_box_keeps_window(process, key_path, what):
    """Presses the keys, expects the error box over a window that stays.
    Returns the seconds from the keys to the box."""
    caption = RESTORED_CAPTION
    main = wait_for_window(caption)
    if not main:
        caption = MAIN_CAPTION
        main = wait_for_window(caption)
    if not check(main, f"{what}: the window did not appear"):
        return None
    press(main, *key_path)
    pressed = time.monotonic()
    box = wait_for_window(ERROR_TITLE)
    took = time.monotonic() - pressed
    check(box, f"{what}: no error box")
    check(process.poll() is None, f"{what}: the program ended")
    check(wait_for_window(caption, timeout=1), f"{what}: the window did not stay")
    if box:
        press(box, "Return")
        check(gone(ERROR_TITLE), f"{what}: the error box stayed")
    return took


def old_files_kept(folder, what, others=()):
    check(read(os.path.join(folder, "setting.txt")) == OLD_SETTING, f"{what}: setting.txt changed")
    check(read(os.path.join(folder, "Save Config.txt")) == OLD_SAVED, f"{what}: Save Config.txt changed")
    check(sorted(os.listdir(folder)) == sorted(["Save Config.txt", "setting.txt", *others]),
          f"{what}: the folder holds {os.listdir(folder)}")


def lacks_root(why):
    if os.geteuid() != 0:
        print(f"  SKIP: needs root, {why}")
    return os.geteuid() != 0


def full_disk(work):
    print("full disk")
    mount_point = tempfile.mkdtemp(dir=work)
    # Named after its case, so that it tells whose it is among other mounts.
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "faults-full-disk", mount_point],
                      stderr=subprocess.DEVNULL).returncode != 0:
        print("  SKIP: mounting a small tmpfs was refused here, so a full disk cannot be made")
        return
    try:
        folder = prepared_folder(mount_point)
        with open(os.path.join(folder, "filler"), "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(b"f" * 4096)
            except OSError:
                pass
            try:
                while True:
                    filler.write(b"f")
            except OSError:
                pass
        process = start(folder)
        error_box_keeps_window(process, ["Return"], "full disk, Create configuration file")
        error_box_keeps_window(process, ["Tab", "Tab", "Return"], "full disk, Default setting")
        stop(process)
        old_files_kept(folder, "full disk", others=["filler"])
    finally:
        subprocess.run(["umount", mount_point])


def unwritable_folder(work):
    print("a folder the user may not write")
    if lacks_root("to start the program as another user"):
        return
    folder = tempfile.mkdtemp(dir=work)
    os.chmod(folder, 0o755)
    process = start(folder, {"HOME": "/nonexistent"}, prefix=AS_NOBODY)
    error_box_keeps_window(process, ["Return"], "unwritable folder")
    stop(process)
    check(os.listdir(folder) == [], f"unwritable folder: files appeared: {os.listdir(folder)}")


def file_size_limit(work):
    print("a file size limit of 0")
    folder = prepared_folder(work)
    process = start(folder, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0)))
    error_box_keeps_window(process, ["Return"], "ulimit -f 0")
    stop(process)
    check(process.returncode == -signal.SIGKILL, f"ulimit -f 0: the program ended by itself ({process.returncode})")
    old_files_kept(folder, "ulimit -f 0")


def planted_links(work):
    print("links planted by another user in a shared folder")
    if lacks_root("to act as two other users"):
        return
    # The user's own files, which another user must not be able to aim the save at.
    home = tempfile.mkdtemp(dir=work)
    private = os.path.join(home, "private")
    os.mkdir(private)
    mine = os.path.join(home, "mine")
    with open(mine, "wb") as file:
        file.write(b"the user's own file")
    for path in (home, private, mine):
        os.chown(path, 1000, 1000)
    shared = tempfile.mkdtemp(dir=work)
    os.chmod(shared, 0o1777)
    planted = {"setting.txt": mine, "Save Config.txt": os.path.join(private, "new-file")}
    for name, target in planted.items():
        subprocess.run([*AS_NOBODY, "ln", "-s", target, os.path.join(shared, name)], check=True)

    process = start(shared, {"HOME": home}, prefix=AS_A_USER)
    main = wait_for_window(MAIN_CAPTION)
    if check(main, "planted links: the window did not appear"):
        press(main, "Return")
        # The sticky folder refuses to let the user replace another's link,
        # and that is said; following it is what must never happen.
        check(wait_for_window(ERROR_TITLE), "planted links: no error box")
        check(process.poll() is None, "planted links: the program ended")
    stop(process)
    check(read(mine) == b"the user's own file", f"planted links: the user's file now holds {read(mine)!r}")
    check(os.listdir(private) == [], f"planted links: files appeared in a private folder: {os.listdir(private)}")
    for name, target in planted.items():
        path = os.path.join(shared, name)
        check(os.path.islink(path) and os.readlink(path) == target, f"planted links: {name} was changed")
    check(sorted(os.listdir(shared)) == ["Save Config.txt", "setting.txt"],
          f"planted links: the shared folder holds {os.listdir(shared)}")


# Another user lies in wait in a shared folder: as soon as NAME is moved in
# there, they put their own file at TARGET. Usage: python3 -c LIE_IN_WAIT FOLDER NAME TARGET
LIE_IN_WAIT = """
import ctypes, os, struct, sys
folder, name, target = sys.argv[1:4]
libc = ctypes.CDLL(None, use_errno=True)
watch = libc.inotify_init1(0)
libc.inotify_add_watch(watch, folder.encode(), 0x80)  # IN_MOVED_TO
print("watching", flush=True)
while True:
    events = os.read(watch, 65536)
    while events:
        length = struct.unpack_from("iIII", events)[3]
        moved_in = events[16:16 + length].rstrip(b"\\0").decode()
        events = events[16 + length:]
        if moved_in == name:
            with open(os.path.join(folder, target), "xb") as theirs:
                theirs.write(b"theirs")
            sys.exit(0)
"""


def another_users_file_in_the_way(work):
    print("another user's file put in the way while saving in a shared folder")
    if lacks_root("to save as one user while another lies in wait"):
        return
    home = tempfile.mkdtemp(dir=work)
    os.chown(home, 1000, 1000)
    shared = prepared_folder(work, saved=None)
    os.chmod(shared, 0o1777)
    os.chown(os.path.join(shared, "setting.txt"), 1000, 1000)
    before = os.stat(os.path.join(shared, "setting.txt")).st_ino
    other = subprocess.Popen([*AS_NOBODY, "/usr/bin/python3", "-c", LIE_IN_WAIT, shared, "setting.txt",
                              "Save Config.txt"], stdout=subprocess.PIPE, text=True)
    other.stdout.readline()
    # Each rename of the save waits a second, so that the other user is
    # always in time, however busy the machine.
    process = start(shared, {"HOME": home, "ASAN_OPTIONS": "detect_leaks=0"},
                    prefix=["strace", "-qq", "-o", "/dev/null", "-e", "trace=renameat,renameat2", "-e",
                            "inject=renameat,renameat2:delay_enter=1000000", *AS_A_USER])
    error_box_keeps_window(process, ["Return"], "in the way")
    stop(process)
    try:
        check(other.wait(timeout=10) == 0, "in the way: the other user's file was not put there")
    except subprocess.TimeoutExpired:
        stop(other)
        check(False, "in the way: the other user never saw setting.txt take its name")
    setting = os.path.join(shared, "setting.txt")
    check(read(setting) == OLD_SETTING and os.stat(setting).st_ino == before,
          f"in the way: setting.txt was not put back as it was, it holds {read(setting)!r}")
    theirs = os.path.join(shared, "Save Config.txt")
    check(read(theirs) == b"theirs" and os.stat(theirs).st_uid == 65534,
          "in the way: the other user's file was changed")
    check(sorted(os.listdir(shared)) == ["Save Config.txt", "setting.txt"],
          f"in the way: the shared folder holds {os.listdir(shared)}")


def secret_behind_a_link(work):
    print("a link to a secret planted in a shared folder that root starts in")
    if lacks_root("to plant the link as another user"):
        return
    # Group-writable with no sticky bit, so the kernel's protected_symlinks
    # does not apply; the secret is a line that only root may read.
    secret = os.path.join(work, "token")
    with open(secret, "wb") as file:
        file.write(b"MotionSensitivity=0\r\nSECRET-TOKEN-4711")
    os.chmod(secret, 0o600)
    shared = tempfile.mkdtemp(dir=work)
    os.chmod(shared, 0o2777)
    subprocess.run([*AS_NOBODY, "ln", "-s", secret, os.path.join(shared, "Save Config.txt")], check=True)
    process = start(shared)
    check(wait_for_window(MAIN_CAPTION), "secret behind a link: the window with the design caption did not appear")
    windows = xdotool("search", "--onlyvisible", "--pid", str(process.pid))
    names = [name for window in windows for name in xdotool("getwindowname", window)]
    check(not any("SECRET" in name for name in names), f"secret behind a link: shown in {names}")
    check(ERROR_TITLE not in names, "secret behind a link: an error box came")
    stop(process)


def lock_held_elsewhere(work):
    print("a lock on the folder held by another program")
    holders = []
    if not lacks_root("to hold a lock as another user"):
        # Anyone who may read a shared drop folder can lock it.
        shared = prepared_folder(work)
        os.chmod(shared, 0o1777)
        holders.append(("another user's lock on a shared folder", shared, [*AS_NOBODY, "flock", "--exclusive"]))
    own = prepared_folder(work)
    holders.append(("another program's shared lock on the user's folder", own, ["flock", "--shared"]))
    for what, folder, lock in holders:
        holder = subprocess.Popen([*lock, folder, "-c", "echo held; exec sleep 60"], stdout=subprocess.PIPE,
                                  text=True, start_new_session=True)
        holder.stdout.readline()
        process = start(folder)
        # From the press, so that a start slowed down by a busy machine does not count.
        took = error_box_keeps_window(process, ["Return"], what)
        if took is not None:
            print(f"  {what}: said {took:.1f} s after the press")
            check(took < 6, f"{what}: the error box took {took:.1f} s")
        stop(process)
        os.killpg(holder.pid, signal.SIGKILL)
        holder.wait()
        old_files_kept(folder, what)


def killed_while_saving(work):
    print("killed while saving")
    outcomes = {}
    for step in range(30):
        folder = prepared_folder(work)
        process = start(folder, {"LD_PRELOAD": FAULTY_IO, "FAULTY_IO_DELAY_MS": "15"})
        main = wait_for_window(RESTORED_CAPTION)
        if not check(main, "kill: the window did not appear"):
            stop(process)
            continue
        # "Default setting" writes texts that differ from the old ones.
        press(main, "Tab", "Tab", "Return")
        time.sleep(step * 0.009)
        process.send_signal(signal.SIGKILL)
        process.wait()

        setting = read(os.path.join(folder, "setting.txt"))
        saved = read(os.path.join(folder, "Save Config.txt"))
        setting_state = "old" if setting == OLD_SETTING else "new" if DEFAULT_SETTING.match(setting) else "damaged"
        saved_state = "old" if saved == OLD_SAVED else "new" if saved == DEFAULT_SAVED else "damaged"
        leftovers = [name for name in os.listdir(folder) if name not in ("setting.txt", "Save Config.txt")]
        check(setting_state != "damaged", f"kill {step}: setting.txt is {setting!r}")
        check(saved_state != "damaged", f"kill {step}: Save Config.txt is {saved!r}")
        check(not (setting_state == "old" and saved_state == "new"),
              f"kill {step}: Save Config.txt was saved before setting.txt")
        check(all(re.fullmatch(r"(setting\.txt|Save Config\.txt)\.saving-[0-9a-z]+", name) for name in leftovers),
              f"kill {step}: unexpected files {leftovers}")
        key = f"setting {setting_state}, saved {saved_state}" + (", a temporary file left" if leftovers else "")
        outcomes[key] = outcomes.get(key, 0) + 1

        if leftovers:
            # What a kill leaves behind is never taken for the saved selection,
            # and the next save clears it away.
            with open(os.path.join(folder, leftovers[0]), "wb") as file:
                file.write(b"MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0")
            process = start(folder)
            main = wait_for_window(RESTORED_CAPTION)
            if check(main, "kill: no window after a leftover"):
                press(main, "Return")
                process.wait(timeout=20)
            check(sorted(os.listdir(folder)) == ["Save Config.txt", "setting.txt"],
                  f"kill {step}: the next save left {os.listdir(folder)}")
        shutil.rmtree(folder)
    print("  outcomes:", outcomes)
    check(len(outcomes) >= 2, "kill: every kill landed at the same step; no save was interrupted")


def killed_at_each_step(work):
    print("killed at each step of a save")
    # Both files are written and synced before either name is replaced, so
    # only a kill between the two renames may leave them disagreeing: at one
    # step at most of all those a save takes.
    outcomes, parted = [], []
    for step in range(1, 40):
        folder = prepared_folder(work)
        process = start(folder, {"LD_PRELOAD": FAULTY_IO, "FAULTY_IO_KILL_AT": str(step)})
        main = wait_for_window(RESTORED_CAPTION)
        if not check(main, f"kill at step {step}: the window did not appear"):
            stop(process)
            continue
        press(main, "Tab", "Tab", "Return")
        try:
            killed = process.wait(timeout=20) == -signal.SIGKILL
        except subprocess.TimeoutExpired:
            killed = False
            stop(process)
        setting = read(os.path.join(folder, "setting.txt"))
        saved = read(os.path.join(folder, "Save Config.txt"))
        setting_state = "old" if setting == OLD_SETTING else "new" if DEFAULT_SETTING.match(setting) else "damaged"
        saved_state = "old" if saved == OLD_SAVED else "new" if saved == DEFAULT_SAVED else "damaged"
        outcomes.append(f"{setting_state}/{saved_state}")
        if setting_state != saved_state:
            parted.append(step)
        check("damaged" not in outcomes[-1], f"kill at step {step}: setting.txt {setting!r}, Save Config.txt {saved!r}")
        check(outcomes[-1] != "old/new", f"kill at step {step}: Save Config.txt was saved before setting.txt")
        shutil.rmtree(folder)
        if not killed:
            break
    print(f"  outcomes at steps 1 to {len(outcomes)}: {' '.join(outcomes)}")
    check(outcomes and outcomes[0] == "old/old" and outcomes[-1] == "new/new",
          "kill at each step: the save was never interrupted, or never finished")
    check(len(parted) <= 1, f"kill at each step: the files disagree after kills at steps {parted}")


def saved_under_strace(folder, log, calls, what, as_user=()):
    """Starts the program in folder with the calls traced into log, presses
    Return and waits for it to end. The folder is opened again in a thread of
    its own, where it may not answer, so every thread is traced, and the log
    is left as one thread's would be; setpriv, for another user, becomes the
    program."""
    # LeakSanitizer, where it is built in, cannot work under a tracer.
    process = start(folder, {"ASAN_OPTIONS": "detect_leaks=0"},
                    prefix=["strace", "-f", "-o", log, "-e", "trace=" + calls, *as_user])
    main = wait_for_window(MAIN_CAPTION)
    if check(main, f"{what}: the window did not appear"):
        press(main, "Return")
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        stop(process)
    # Each line begins with the thread's number.
    with open(log) as traced:
        calls = [re.sub(r"^\d+ +", "", call) for call in traced]
    with open(log, "w") as untangled:
        untangled.writelines(calls)


def ended_well(calls):
    """Whether a traced log shows the program ending with status 0; another
    thread's end may come between the call and its return, which strace then
    writes "exit_group(0 <unfinished ...>"."""
    return any(re.match(r"exit_group\(0[ )]", call) for call in calls)


def synced_before_exit(work):
    print("synced before exit")
    folder = prepared_folder(work, setting=b"old", saved=None)
    os.chmod(os.path.join(folder, "setting.txt"), 0o600)
    log = os.path.join(work, "strace.log")
    saved_under_strace(folder, log, "openat,openat2,fsync,fdatasync,linkat,rename,renameat,renameat2,exit_group", "sync")

    # Each temporary file: whether its data was synced, by descriptor and
    # then by the name it was linked in under.
    unnamed, named, folders, made_with = {}, {}, set(), []
    appeared, waiting_for_folder, folder_synced = [], [], []
    for call in open(log):
        if opened := re.match(r"openat2?\(.*\)\s+= (\d+)", call):
            descriptor = opened.group(1)
            folders.discard(descriptor)
            unnamed.pop(descriptor, None)
            if "O_TMPFILE" in call:
                unnamed[descriptor] = False
                made_with.append(re.search(r", (0\d+)\)\s+=", call).group(1))
            if "O_DIRECTORY" in call:
                folders.add(descriptor)
        elif synced := re.match(r"f(?:data)?sync\((\d+)\)\s+= 0", call):
            if synced.group(1) in unnamed:
                unnamed[synced.group(1)] = True
            elif synced.group(1) in folders:
                folder_synced += waiting_for_folder
                waiting_for_folder = []
        elif linked := re.match(r'linkat\((?:(\d+), ""|AT_FDCWD, "/proc/self/fd/(\d+)"), \d+, "([^"]+)"', call):
            named[linked.group(3)] = unnamed.get(linked.group(1) or linked.group(2), False)
        elif made := re.search(r'renameat2?\(\d+, "([^"]+)", \d+, "(setting\.txt|Save Config\.txt)"(?:, \w+)?\)\s+= 0', call):
            check(named.get(made.group(1)), f"sync: {made.group(2)} appeared before its data was synced")
            if not appeared:
                # Both files are whole before either name is replaced.
                check(len(named) == 2 and all(named.values()),
                      f"sync: {made.group(2)} appeared while only {list(named)} were synced")
            appeared.append(made.group(2))
            waiting_for_folder.append(made.group(2))
    print(f"  appeared in order {appeared}, with the folder synced after {folder_synced}")
    check(appeared == ["setting.txt", "Save Config.txt"], f"sync: files appeared as {appeared}")
    check(folder_synced == appeared, f"sync: the folder was synced only after {folder_synced}")
    check(ended_well(open(log)), "sync: the program did not end with status 0")
    # Never open to more users than the old file was, not even for a moment.
    print(f"  made with the modes {made_with}")
    check(made_with == ["0600", "0666"], f"sync: the temporary files were made with the modes {made_with}")
    umask = os.umask(0)
    os.umask(umask)
    modes = [os.stat(os.path.join(folder, name)).st_mode & 0o7777 for name in ("setting.txt", "Save Config.txt")]
    check(modes == [0o600, 0o666 & ~umask], f"sync: the files have the modes {[oct(mode) for mode in modes]}")


def drop_folder_synced(work):
    print("a drop folder, which may be written but not read")
    if lacks_root("to save as another user"):
        return
    folder = prepared_folder(work, setting=None, saved=None)
    os.chmod(folder, 0o733)
    log = os.path.join(work, "drop-strace.log")
    saved_under_strace(folder, log, "renameat,renameat2,syncfs,fsync,exit_group", "drop folder", as_user=AS_NOBODY)
    calls = list(open(log))
    renames = [i for i, call in enumerate(calls)
               if re.match(r'renameat2?\(.*"(setting\.txt|Save Config\.txt)"(?:, \w+)?\)\s+= 0', call)]
    synced = [i for i, call in enumerate(calls) if re.match(r"syncfs\(\d+\)\s+= 0", call)]
    print(f"  {len(renames)} names put in place, the file system synced {len(synced)} times after")
    check(len(renames) == 2 and any(i > renames[-1] for i in synced),
          "drop folder: the names were not synced after they were put in place")
    check(ended_well(calls), "drop folder: the program did not end with status 0")
    check(read(os.path.join(folder, "Save Config.txt")) == DEFAULT_SAVED, "drop folder: Save Config.txt was not saved")


def any_saved_file(work):
    print("any saved file")
    good = b"MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\n"
    # The first two are the measures: a small file that restores, and one that
    # lacks a line, whose error box costs what the machine's fonts cost.
    cases = {
        "43 bytes": lambda path: open(path, "wb").write(OLD_SAVED),
        "two lines": lambda path: open(path, "wb").write(b"MotionSensitivity=0\r\nVideoSize=2"),
        "named pipe": lambda path: os.mkfifo(path),
        "folder": lambda path: os.mkdir(path),
        "link to /dev/zero": lambda path: os.symlink("/dev/zero", path),
        "link to /dev/urandom": lambda path: os.symlink("/dev/urandom", path),
        "link to a terminal": lambda path: os.symlink("/dev/tty", path),
        "dangling link": lambda path: os.symlink("/nowhere/at/all", path),
        "past the read limit, no line break":
            lambda path: open(path, "wb").write(b"x" * (READ_LIMIT + (32 << 10))),
        "4 GiB after three good lines": lambda path: (open(path, "wb").write(good), os.truncate(path, 4 << 30)),
        "random bytes": lambda path: open(path, "wb").write(os.urandom(1 << 20)),
        "NULs": lambda path: open(path, "wb").write(bytes(1 << 20)),
        "byte-order marks": lambda path: open(path, "wb").write(b"\xef\xbb\xbf" * 100000 + good),
    }
    # Each file is measured against the small one that shows the same, the
    # window alone or the error box first, on the same machine and build: what
    # a bad file may add is its own cost, not the box's.
    def started(folder):
        began = time.monotonic()
        process = start(folder)
        window = wait_for_any_window(process.pid)
        seconds = time.monotonic() - began
        status = open(f"/proc/{process.pid}/status").read()
        peak_kib = int(re.search(r"VmHWM:\s+(\d+)", status).group(1))
        read_bytes = int(re.search(r"rchar: (\d+)", open(f"/proc/{process.pid}/io").read()).group(1))
        error_box = bool(window) and xdotool("getwindowname", window) == [ERROR_TITLE]
        stop(process)
        return window, error_box, seconds, peak_kib, read_bytes

    baselines = {}
    for name, make in cases.items():
        folder = tempfile.mkdtemp(dir=work)
        make(os.path.join(folder, "Save Config.txt"))
        window, error_box, seconds, peak_kib, read_bytes = started(folder)
        baseline = baselines.setdefault(error_box, (seconds, peak_kib, read_bytes, folder))
        print(f"  {name}: {'error box' if error_box else 'window'} after {seconds * 1000:.0f} ms,"
              f" peak {peak_kib} KiB, read {read_bytes} bytes")
        check(window, f"{name}: no window appeared")
        if name in ("43 bytes", "two lines"):
            check(error_box == (name == "two lines"), f"{name}: the error box came or did not come")
        # Against the machine as it is now: other jobs on its cores may have
        # slowed every start since the small file was measured, so a start
        # that took long is measured again right after the small file's.
        limit = 3 * baseline[0] + 0.5
        if window and seconds >= limit:
            limit = 3 * max(baseline[0], started(baseline[3])[2]) + 0.5
            seconds = started(folder)[2]
            print(f"  {name}: again after {seconds * 1000:.0f} ms, against {limit * 1000:.0f} ms")
        check(seconds < limit, f"{name}: the window took {seconds:.2f} s")
        check(peak_kib < baseline[1] + 8 * 1024, f"{name}: peak memory {peak_kib} KiB")
        check(read_bytes < baseline[2] + READ_LIMIT + (16 << 10), f"{name}: read {read_bytes} bytes")
        if folder not in (kept[3] for kept in baselines.values()):
            shutil.rmtree(folder)


def swapped_saved_file(work):
    print("a pipe and the saved file swapped while the program starts")
    folder = prepared_folder(work)
    os.mkfifo(os.path.join(folder, "pipe"))
    libc = ctypes.CDLL(None, use_errno=True)
    at_current_folder, rename_exchange = -100, 2
    names = [os.path.join(folder, name).encode() for name in ("Save Config.txt", "pipe")]
    swapping = threading.Event()
    swapping.set()

    def keep_swapping():
        while swapping.is_set():
            libc.renameat2(at_current_folder, names[0], at_current_folder, names[1], rename_exchange)

    swapper = threading.Thread(target=keep_swapping)
    swapper.start()
    try:
        missing = 0
        for _ in range(30):
            process = start(folder)
            missing += wait_for_any_window(process.pid, timeout=5) is None
            stop(process)
    finally:
        swapping.clear()
        swapper.join()
    check(missing == 0, f"swapped saved file: {missing} of 30 starts showed no window")


def main():
    case = globals().get(CASE)
    if not (callable(case) and list(inspect.signature(case).parameters) == ["work"]):
        sys.exit(f"faults.py: no case named {CASE}")
    work = tempfile.mkdtemp(prefix=f"faults-{CASE}-")
    os.chmod(work, 0o755)
    server = start_xvfb()
    try:
        case(work)
    finally:
        server.terminate()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failures")
        sys.exit(1)
    print(f"PASS: {CASE}")


main()
