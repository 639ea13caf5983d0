"""Measures the utility's main job and its clock against floors, on an X
server of its own, and prints medians and ratios: time from interleaved runs,
instructions counted by callgrind.

Usage: measure.py BIN_DIR ROUNDS (under a session bus: bench/run starts one)
       measure.py BIN_DIR ROUNDS --windows WINDOWS_BIN_DIR: the Windows program
       and floor from WINDOWS_BIN_DIR under Wine, with BIN_DIR's harness
       (bench/windows)"""
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from xvfb import start_xvfb  # noqa: E402

BIN, ROUNDS = sys.argv[1], int(sys.argv[2])
UTILITY = "action-dvr-setup"
JOB = {"utility": UTILITY, "bare Qt": "floor_qt", "raw Xlib": "floor_xlib"}
CLOCK = {"utility": UTILITY, "bare Qt clock": "floor_clock"}
GOOD_LINES = b"MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
# No more of a saved file is ever read (readLimit, src/config/SavedLines.h):
# a file one block past it stands for every larger one.
READ_LIMIT = 64 * 1024
# Both clocks tick through a QTimer; callgrind cuts its count there into one
# stretch per tick.
CALLGRIND = [shutil.which("valgrind") or "valgrind", "--tool=callgrind",
             "--dump-before=QTimer::timeout*"]


def run(program, saved=None, idle=None, wrapper=()):
    """One job in a fresh folder; saved names a file to link in as the saved
    selection, by a hard link: a symbolic one counts as no file."""
    folder = tempfile.mkdtemp()
    try:
        if saved is not None:
            os.link(saved, os.path.join(folder, "Save Config.txt"))
        idle_arguments = ["--idle", str(idle)] if idle else []
        result = subprocess.run([os.path.join(BIN, "harness"), folder, *idle_arguments,
                                 *wrapper, os.path.join(BIN, program)],
                                capture_output=True, text=True, timeout=300)
        measured = json.loads(result.stdout)
        if measured["status"] != 0:
            sys.exit(f"{program} ended with status {measured['status']}")
        return measured
    finally:
        shutil.rmtree(folder)


def counted(program, idle=None):
    """The instructions of one run under callgrind, one count per stretch between
    the starts of two clock ticks, in order."""
    folder = tempfile.mkdtemp()
    try:
        out = os.path.join(folder, "callgrind.out")
        run(program, idle=idle, wrapper=[*CALLGRIND, "--callgrind-out-file=" + out])
        dumps = sorted(glob.glob(out + ".*"), key=lambda path: int(path.rsplit(".", 1)[1]))
        counts = []
        for path in [*dumps, out]:
            with open(path) as dump:
                counts += [int(line.split()[1]) for line in dump if line.startswith("totals:")]
        return counts
    finally:
        shutil.rmtree(folder)


def tick_stretches(program):
    """The instructions of each stretch of a run left idle that starts with a
    clock tick, in order: the tick itself and the repaint it causes."""
    return counted(program, idle=20)[1:-1]


def steady_tick(stretches):
    """The median tick once each last digit of the stamp has been drawn: until
    then, a tick also renders the glyphs it draws for the first time."""
    return statistics.median(stretches[10:]) if len(stretches) > 10 else 0


def job_instructions(program, tick):
    """The job's instructions, from start to exit after Return, as a median of
    runs, and the number of clock ticks taken out of them. Slowed down by
    callgrind, the clock can tick before Return, which it never does at full
    speed: runs free of ticks are taken when there are any among five, else
    each tick is taken out at its steady cost, which is near, not exactly,
    what it cost the job."""
    runs = []
    while len(runs) < 5 and sum(ticks == 0 for _, ticks in runs) < 3:
        counts = counted(program)
        ticks = len(counts) - 1
        runs.append((sum(counts) - ticks * tick, ticks))
    taken = [run for run in runs if run[1] == 0] or runs
    return statistics.median(count for count, _ in taken), sum(ticks for _, ticks in taken)


def saved_files(folder):
    """A 45-byte saved selection, and the same three lines followed by as many
    bytes as end the file 4 KiB past the read limit."""
    small, large = os.path.join(folder, "small"), os.path.join(folder, "large")
    for path, size in ((small, len(GOOD_LINES)), (large, READ_LIMIT + 4096)):
        with open(path, "wb") as file:
            file.write(GOOD_LINES.ljust(size, b"x"))
    return small, large


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def windows_main(windows_bin):
    """The job of the Windows program and floor under Wine, times only."""
    job = {name: os.path.join(windows_bin, program)
           for name, program in {"utility": "action-dvr-setup.exe", "bare Qt": "floor_qt.exe"}.items()}
    wine = [shutil.which("wine") or "wine"]
    server = start_xvfb()
    prefix = tempfile.mkdtemp()
    # One Wine server for every run, as a Windows session has its services
    # running before a program starts.
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    try:
        subprocess.run(["wineserver", "--persistent"], check=True)
        # Its services keep an output they inherit open, so it gets none.
        subprocess.run(["wineboot", "--init"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        for program in job.values():  # warm the caches once
            run(program, wrapper=wine)
        runs = {name: [] for name in job}
        for _ in range(ROUNDS):
            for name, program in job.items():
                runs[name].append(run(program, wrapper=wine))
    finally:
        subprocess.run(["wineserver", "--kill"])
        server.terminate()
        shutil.rmtree(prefix, ignore_errors=True)

    qt = runs["bare Qt"]
    print(f"Medians over {ROUNDS} interleaved runs each under Wine (milliseconds from start):\n")
    print(f"| {'':10} | first pixels of content | files written | ended (job) | job / bare Qt |")
    print("|---|---|---|---|---|")
    for name in job:
        ended = median(runs[name], "ended")
        print(f"| {name:10} | {median(runs[name], 'painted'):.1f} | "
              f"{median(runs[name], 'written'):.1f} | {ended:.1f} | {ended / median(qt, 'ended'):.2f} |")


def main():
    if len(sys.argv) == 5 and sys.argv[3] == "--windows":
        windows_main(sys.argv[4])
        return
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("measure.py: no session bus; run bench/run")
    server = start_xvfb()
    try:
        for program in {*JOB.values(), *CLOCK.values()}:  # warm the caches once
            run(program)
        runs = {name: [] for name in JOB}
        for _ in range(ROUNDS):
            for name, program in JOB.items():
                runs[name].append(run(program))
        idle = {name: [] for name in CLOCK}
        for _ in range(3):
            for name, program in CLOCK.items():
                idle[name].append(run(program, idle=10))
        files = tempfile.mkdtemp()
        small_file, large_file = saved_files(files)
        small, large = [], []
        for _ in range(ROUNDS):
            small.append(run(UTILITY, saved=small_file))
            large.append(run(UTILITY, saved=large_file))
        shutil.rmtree(files)
        stretches = {name: tick_stretches(program) for name, program in CLOCK.items()}
        ticks = {name: steady_tick(stretch) for name, stretch in stretches.items()}
        jobs = {name: job_instructions(program, ticks.get(name, 0))
                for name, program in JOB.items()}
    finally:
        server.terminate()

    qt = runs["bare Qt"]
    print(f"Medians over {ROUNDS} interleaved runs each (milliseconds from start), "
          "with a session bus:\n")
    print(f"| {'':10} | first pixels of content | files written | ended (job) | peak memory "
          "| job / bare Qt | memory / bare Qt |")
    print("|---|---|---|---|---|---|---|")
    for name in JOB:
        job = median(runs[name], "ended")
        peak = median(runs[name], "peak_kib")
        print(f"| {name:10} | {median(runs[name], 'painted'):.1f} | "
              f"{median(runs[name], 'written'):.1f} | {job:.1f} | {peak / 1024:.1f} MiB | "
              f"{job / median(qt, 'ended'):.2f} | {peak / median(qt, 'peak_kib'):.2f} |")

    instructions = {name: count for name, (count, _) in jobs.items()}
    print("\nInstructions, main process, start to exit after Return (callgrind, median of"
          " three runs free of clock ticks where there are):\n")
    print(f"| {'':10} | instructions | / bare Qt | clock ticks taken out |")
    print("|---|---|---|---|")
    for name, count in instructions.items():
        print(f"| {name:10} | {count / 1e6:.1f} M | {count / instructions['bare Qt']:.2f} | "
              f"{jobs[name][1]} |")

    print("\nThe clock, against a bare Qt line edit set every second:\n")
    print(f"| {'':13} | instructions per tick | idle CPU over 10 s (median of 3) |")
    print("|---|---|---|")
    for name in CLOCK:
        print(f"| {name:13} | {ticks[name] / 1e3:.0f} k | "
              f"{median(idle[name], 'idle_cpu_percent'):.3f} % |")

    print(f"\nFirst pixels of content with a 45-byte saved file: {median(small, 'painted'):.1f} ms; "
          f"with one 4 KiB past the read limit: {median(large, 'painted'):.1f} ms "
          f"({median(large, 'painted') / median(small, 'painted'):.2f} x)")


main()
