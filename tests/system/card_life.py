"""A card's life beside the open window, as a camera owner meets it, read
through AT-SPI as a screen reader reads it and driven from the keyboard. Each
case starts the program anew and leaves /media/tester as it found it.

Usage: card_life.py PROGRAM WORK_FOLDER (run by card_life.sh, as root, in a
mount namespace of its own, on an X server and a session bus of its own)."""
import os
import signal
import subprocess
import sys
import time

import pyatspi

from atspi_tree import nodes

PROGRAM, WORK = map(os.path.abspath, sys.argv[1:])
CARDS = b"/media/tester"
START = os.path.join(WORK, "start")
HOME = os.path.join(WORK, "home")
CREATE = "Create configuration file"
CHANGE_FOLDER = "Change folder\u2026"
NOT_IN = " \u2014 not in the computer"
OLD_SAVED = b"MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"
OTHER_SAVED = b"MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1"
DEFAULT_SAVED = b"MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"
# A card that does not answer is given up after a second and a half; the box
# then says so.
NO_ANSWER_LIMIT = 3.0


class Failure(Exception):
    pass


def wait_for(what, check, timeout=10.0):
    """check()'s first true answer within timeout seconds, or a Failure."""
    end = time.monotonic() + timeout
    while True:
        answer = check()
        if answer:
            return answer
        if time.monotonic() > end:
            raise Failure(f"{what}, not within {timeout:g} s")
        time.sleep(0.05)


def card(name):
    return os.path.join(CARDS, os.fsencode(name))


def mount_tmpfs(point, files=None):
    os.makedirs(point, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", point], check=True)
    for name, data in (files or {}).items():
        with open(os.path.join(point, name), "wb") as file:
            file.write(data)


def unmount(point):
    subprocess.run(["umount", point], check=True)


def held_files(point):
    return sorted(os.fsdecode(name) for name in os.listdir(point))


class FuseCard:
    """A FAT card through fusefat, whose driver runs in the foreground of a
    process of the test's own, so that it can be stopped and resumed."""

    def __init__(self, name):
        self.point = card(name)
        self.image = os.path.join(WORK, name + ".img")
        os.makedirs(self.point, exist_ok=True)
        subprocess.run(["truncate", "-s", "40M", self.image], check=True)
        subprocess.run(["mkfs.vfat", "-F", "32", "-n", name, self.image], check=True,
                       stdout=subprocess.DEVNULL)
        self.driver = subprocess.Popen(["fusefat", "-f", "-o", "rw+", self.image, self.point],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the FUSE card mounted", lambda: os.path.ismount(self.point))

    def stop(self):
        os.kill(self.driver.pid, signal.SIGSTOP)

    def resume(self):
        os.kill(self.driver.pid, signal.SIGCONT)

    def remove(self):
        self.resume()
        subprocess.run(["fusermount", "-uz", self.point])
        self.driver.wait(timeout=20)


class Window:
    """The program, started in a folder, and its window as AT-SPI and the X
    server see it."""

    def __init__(self, cwd, *arguments):
        env = dict(os.environ, HOME=HOME, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([PROGRAM, *arguments], cwd=cwd, env=env)
        try:
            self.app = wait_for("the program is on the accessibility bus", self._application, 30)
            self.x_window = wait_for("the window is on the X server", self._x_window, 30)
            wait_for("the window names its folder", self.line, 30)
            # As a desktop gives a new window the focus.
            self.take_focus()
        except BaseException:
            self.stop()
            raise

    def _application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                pass
        return None

    def _x_window(self):
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(self.process.pid), "--name", r"Action DVR Setup Ver1\.0$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def tree(self):
        """Every node as it is now: what AT-SPI cached may be out of date."""
        try:
            self.app.clear_cache()
            return list(nodes(self.app))
        except Exception:
            return []

    def matching(self, test):
        """The nodes that pass test, of those that are still there."""
        found = []
        for node in self.tree():
            try:
                if test(node):
                    found.append(node)
            except Exception:
                pass
        return found

    def find(self, role, name=None):
        found = self.matching(lambda node: node.getRoleName() == role
                              and (name is None or node.name == name))
        return found[0] if found else None

    def press(self, name):
        """Presses a push button through its action, as a screen reader does."""
        self.find("push button", name).queryAction().doAction(0)

    def line(self):
        """The folder's line as a screen reader reads it."""
        found = self.matching(lambda node: node.getRoleName() == "label"
                              and node.name.startswith("Saves to: "))
        return found[0].name if found else None

    def offers(self):
        """The names of the cards offered, as a screen reader reads them."""
        return sorted(node.name for node in self.matching(
            lambda node: node.getRoleName() == "push button" and node.name.startswith("Use ")
            and node.getState().contains(pyatspi.STATE_SHOWING)))

    def focused(self):
        found = self.matching(lambda node: node.getState().contains(pyatspi.STATE_FOCUSED))
        return found[0].name if found else None

    def checked(self):
        return sorted(node.name for node in self.matching(
            lambda node: node.getRoleName() == "radio button"
            and node.getState().contains(pyatspi.STATE_CHECKED)))

    def alert(self):
        """The error box's text, once it shows, else None."""
        try:
            self.app.clear_cache()
            for top in self.app:
                if top is not None and top.getRoleName() == "alert":
                    return "\n".join(node.name for node in nodes(top)
                                     if node.getRoleName() == "label" and node.name)
        except Exception:
            pass
        return None

    def close_alert(self):
        box = next(top for top in self.app if top.getRoleName() == "alert")
        ok = next(node for node in nodes(box)
                  if node.getRoleName() == "push button" and node.name == "OK")
        ok.queryAction().doAction(0)
        wait_for("the error box closes", lambda: self.alert() is None)
        # As a desktop gives the focus back to the window under the box.
        self.take_focus()

    def take_focus(self):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.x_window], check=True,
                       timeout=20)

    def keys(self, *keys):
        self.take_focus()
        subprocess.run(["xdotool", "key", *keys], check=True, timeout=20)

    def focus_on(self, name):
        wait_for(f"the focus is on {name!r} (it is on {self.focused()!r})",
                 lambda: self.focused() == name)

    def use_from_keyboard(self, offer):
        """From "Create configuration file": shift+Tab reaches "Change
        folder…", once more the last offer, and space presses it."""
        self.focus_on(CREATE)
        self.keys("shift+Tab")
        self.focus_on(CHANGE_FOLDER)
        self.keys("shift+Tab")
        self.focus_on(offer)
        self.keys("space")

    def is_open(self):
        return self.process.poll() is None and self.find("frame") is not None

    def ended(self, what):
        try:
            status = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what}: the window did not close")
        if status != 0:
            raise Failure(f"{what}: the program ended with status {status}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def expect_line(window, line, what, timeout=2.0):
    wait_for(f"{what}: the line reads {line!r} (it reads {window.line()!r})",
             lambda: window.line() == line, timeout)


def expect_box(window, sentences, what, timeout):
    text = wait_for(f"{what}: no error box", window.alert, timeout)
    if text.split("\n") != sentences:
        raise Failure(f"{what}: the box says {text!r}, not {sentences}")


def expect_saved(point, saved, what):
    with open(os.path.join(point, b"Save Config.txt"), "rb") as file:
        on_card = file.read()
    with open(os.path.join(point, b"setting.txt"), "rb") as file:
        setting = file.read()
    if on_card.rstrip(b"\r\n") != saved:
        raise Failure(f"{what}: Save Config.txt holds {on_card!r}, not {saved!r}")
    if not setting.startswith(saved + b"\r\nDateTime="):
        raise Failure(f"{what}: setting.txt holds {setting!r}")


def saves_to(name):
    return f"Saves to: the card {name} ({os.fsdecode(card(name))})"


def card_in_at_start(run):
    """Cards in before the start are offered from the start, each by its
    name, and the focus stays on "Create configuration file"."""
    mount_tmpfs(run.mount(card("CARD4")))
    mount_tmpfs(run.mount(card("CARD7")))
    window = run.start(START)
    offered = window.offers()
    if offered != ["Use the card CARD4", "Use the card CARD7"]:
        raise Failure(f"the window shows with the offers {offered}, not those of CARD4 and CARD7")
    window.focus_on(CREATE)
    run.unmount(card("CARD7"))
    wait_for(f"CARD4 alone offered once CARD7 is out (offered: {window.offers()})",
             lambda: window.offers() == ["Use the card CARD4"])
    window.press("Exit")
    window.ended("Exit")


def card_used(run):
    """Used from the keyboard, the card is where the files go: the line names
    it, it is offered no more, and Return creates the files there."""
    point = run.mount(card("CARD4"))
    mount_tmpfs(point)
    window = run.start(START)
    wait_for(f"CARD4 offered (offered: {window.offers()})",
             lambda: window.offers() == ["Use the card CARD4"])
    window.use_from_keyboard("Use the card CARD4")
    expect_line(window, saves_to("CARD4"), "CARD4 used")
    wait_for(f"CARD4 used is offered no more (offered: {window.offers()})",
             lambda: window.offers() == [])
    window.focus_on(CREATE)
    if held_files(point):
        raise Failure(f"using the card wrote onto it: {held_files(point)}")
    window.keys("Return")
    window.ended("Return after the card was used")
    expect_saved(point, DEFAULT_SAVED, "Return after the card was used")
    if held_files(START):
        raise Failure(f"files were written where the program started: {held_files(START)}")


def card_taken_out(run):
    """Taken out, the card is said to be out, and a press writes nothing into
    the folder its mount left behind; put back, the press writes onto it."""
    point = run.mount(card("CARD4"))
    mount_tmpfs(point)
    window = run.start(START, point)
    expect_line(window, saves_to("CARD4"), "started on the card", 10)
    run.unmount(point)
    expect_line(window, "Saves to: the card CARD4" + NOT_IN, "the card taken out")
    window.keys("Return")
    expect_box(window, ["Nothing was written: the card CARD4 is not in the computer.",
                        "Put the card back in and press again."], "Create with the card out", 10)
    window.close_alert()
    if held_files(point):
        raise Failure(f"Create with the card out wrote into the folder left: {held_files(point)}")
    if not window.is_open():
        raise Failure("the window closed after Create with the card out")
    mount_tmpfs(run.mount(point))
    expect_line(window, saves_to("CARD4"), "the card put back", 10)
    window.focus_on(CREATE)
    window.keys("Return")
    window.ended("Return with the card put back")
    expect_saved(point, DEFAULT_SAVED, "Return with the card put back")


def started_on_card(run):
    """Started in the card's folder, the program keeps nothing open on it,
    so that the card can be ejected while the window is open."""
    point = run.mount(card("CARD4"))
    mount_tmpfs(point)
    window = run.start(point)
    expect_line(window, saves_to("CARD4"), "started in the card's folder", 10)
    ejected = subprocess.run(["umount", point], capture_output=True, text=True)
    if ejected.returncode != 0:
        raise Failure(f"the card could not be unmounted with the window open: {ejected.stderr}")
    expect_line(window, "Saves to: the card CARD4" + NOT_IN, "the card ejected")
    window.press("Exit")
    window.ended("Exit")


def card_does_not_answer(run):
    """A card whose driver stops: taking it, or saving onto it, says within
    seconds that it does not answer, while the window lives on."""
    window = run.start(START)
    fuse = run.fuse_card("CARD9")
    wait_for(f"CARD9 offered (offered: {window.offers()})",
             lambda: window.offers() == ["Use the card CARD9"])
    clock = window.find("text", "Date&Time Sync.").queryText()
    sentences = ["Nothing was done: the card CARD9 does not answer.",
                 "Take the card out, put it back in and press again."]

    fuse.stop()
    window.use_from_keyboard("Use the card CARD9")
    pressed = time.monotonic()
    readings = set()
    while window.alert() is None and time.monotonic() - pressed < NO_ANSWER_LIMIT:
        readings.add(clock.getText(0, -1))
        time.sleep(0.1)
    if window.alert() is None:
        raise Failure(f"no error box within {NO_ANSWER_LIMIT:g} s of Use CARD9, stopped")
    expect_box(window, sentences, "Use CARD9 with its driver stopped", 0)
    if len(readings) < 2:
        raise Failure(f"the clock stood still while the stopped card was asked: {readings}")
    window.close_alert()
    fuse.resume()
    if window.line() == saves_to("CARD9"):
        raise Failure("the card that did not answer was taken")

    window.press("Use the card CARD9")
    expect_line(window, saves_to("CARD9"), "CARD9 used while it answers", 10)
    window.focus_on(CREATE)
    fuse.stop()
    window.keys("Return")
    expect_box(window, sentences, "Create on CARD9 with its driver stopped", NO_ANSWER_LIMIT)
    window.close_alert()
    if not window.is_open():
        raise Failure("the window closed after Create on the stopped card")
    # The threads left asking the card end before the program does.
    fuse.resume()
    window.keys("Return")
    window.ended("Return with CARD9 answering again")
    expect_saved(fuse.point, DEFAULT_SAVED, "Return with CARD9 answering again")


def name_not_utf8(run):
    """A card whose mount point is named in bytes that are no UTF-8 is
    offered and written like any other."""
    window = run.start(START)
    point = run.mount(os.path.join(CARDS, b"CAM\xc9RA"))
    mount_tmpfs(point)
    offer = wait_for(f"the card offered (offered: {window.offers()})",
                     lambda: [name for name in window.offers()
                              if name.startswith("Use the card CAM") and name.endswith("RA")])
    window.use_from_keyboard(offer[0])
    wait_for(f"the line names the card (it reads {window.line()!r})",
             lambda: window.line().startswith("Saves to: the card CAM"))
    window.keys("Return")
    window.ended("Return on the card named in bytes")
    expect_saved(point, DEFAULT_SAVED, "Return on the card named in bytes")


def card_swapped(run):
    """Another card at the same place gets what the window shows, never the
    selection saved on it."""
    point = run.mount(card("CARD4"))
    mount_tmpfs(point, {b"Save Config.txt": OLD_SAVED})
    window = run.start(START, point)
    wait_for(f"the first card's selection shown (checked: {window.checked()})",
             lambda: window.checked() == ["1080P", "60Hz", "Disable"], 10)
    run.unmount(point)
    mount_tmpfs(run.mount(point), {b"Save Config.txt": OTHER_SAVED})
    window.keys("Return")
    window.ended("Return on the card swapped in")
    expect_saved(point, OLD_SAVED, "Return on the card swapped in")


class Run:
    """What a case started and mounted, undone whatever happens."""

    def __init__(self):
        self.windows = []
        self.mounts = []
        self.fuse_cards = []

    def start(self, cwd, *arguments):
        window = Window(cwd, *arguments)
        self.windows.append(window)
        return window

    def mount(self, point):
        self.mounts.append(point)
        return point

    def unmount(self, point):
        unmount(point)
        self.mounts.remove(point)

    def fuse_card(self, name):
        fuse = FuseCard(name)
        self.fuse_cards.append(fuse)
        return fuse

    def undo(self):
        for fuse in self.fuse_cards:
            fuse.resume()
        for window in self.windows:
            window.stop()
        for fuse in self.fuse_cards:
            fuse.remove()
        for point in reversed(self.mounts):
            while os.path.ismount(point):
                subprocess.run(["umount", point], check=True)
        subprocess.run(["rm", "-rf", "--one-file-system", "--", CARDS], check=True)


CASES = [
    ("a card in before the start is offered by its name, and so is a second one", card_in_at_start),
    ("a card used from the keyboard is where the files go", card_used),
    ("a card taken out gets nothing written in its place; put back, it gets the files",
     card_taken_out),
    ("started in the card's folder, the card can be unmounted with the window open",
     started_on_card),
    ("a card that does not answer is said not to, and the window lives on", card_does_not_answer),
    ("a card whose name is not UTF-8 is offered and written", name_not_utf8),
    ("a card swapped for another gets the selection the window shows", card_swapped),
]

os.makedirs(START)
os.makedirs(HOME)
failed = []
for title, case in CASES:
    run = Run()
    try:
        case(run)
        print(f"PASS: {title}", flush=True)
    except Exception as failure:
        print(f"FAIL: {title}: {failure}", flush=True)
        failed.append(title)
    finally:
        run.undo()
sys.exit(1 if failed else 0)
