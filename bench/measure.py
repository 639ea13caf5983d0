"""Measures the utility's main job against two floors, interleaved, on an X
server of its own, and prints medians and ratios.

Usage: measure.py BIN_DIR ROUNDS"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))
from xvfb import start_xvfb  # noqa: E402

BIN, ROUNDS = sys.argv[1], int(sys.argv[2])
PROGRAMS = {"utility": "action-dvr-setup", "bare Qt": "floor_qt", "raw Xlib": "floor_xlib"}
GOOD_LINES = b"MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"


def run(program, saved=None, idle=None):
    """One job in a fresh folder; saved names a file to link in as the saved selection."""
    folder = tempfile.mkdtemp()
    try:
        if saved is not None:
            os.symlink(saved, os.path.join(folder, "Save Config.txt"))
        idle_arguments = ["--idle", str(idle)] if idle else []
        result = subprocess.run([os.path.join(BIN, "harness"), folder, *idle_arguments,
                                 os.path.join(BIN, program)],
                                capture_output=True, text=True, timeout=120)
        measured = json.loads(result.stdout)
        if measured["status"] != 0:
            sys.exit(f"{program} ended with status {measured['status']}")
        return measured
    finally:
        shutil.rmtree(folder)


def saved_files(folder):
    """A 45-byte saved selection, and the same three lines followed by 300 MB."""
    small, large = os.path.join(folder, "small"), os.path.join(folder, "large")
    for path, rest in ((small, 0), (large, 300)):
        with open(path, "wb") as file:
            file.write(GOOD_LINES)
            for _ in range(rest):
                file.write(b"x" * (1 << 20))
    return small, large


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def main():
    server = start_xvfb()
    try:
        for program in PROGRAMS.values():  # warm the caches once
            run(program)
        runs = {name: [] for name in PROGRAMS}
        for _ in range(ROUNDS):
            for name, program in PROGRAMS.items():
                runs[name].append(run(program))
        idle = [run(PROGRAMS["utility"], idle=10) for _ in range(3)]
        files = tempfile.mkdtemp()
        small_file, large_file = saved_files(files)
        small, large = [], []
        for _ in range(ROUNDS):
            small.append(run(PROGRAMS["utility"], saved=small_file))
            large.append(run(PROGRAMS["utility"], saved=large_file))
        shutil.rmtree(files)
    finally:
        server.terminate()

    qt, xlib = runs["bare Qt"], runs["raw Xlib"]
    print(f"Medians over {ROUNDS} interleaved runs each (milliseconds from start):\n")
    print(f"| {'':10} | first pixels | files written | ended (job) | peak memory | job / bare Qt | job / raw Xlib | memory / bare Qt |")
    print("|---|---|---|---|---|---|---|---|")
    for name in PROGRAMS:
        job = median(runs[name], "ended")
        peak = median(runs[name], "peak_kib")
        print(f"| {name:10} | {median(runs[name], 'painted'):.1f} | {median(runs[name], 'written'):.1f} | "
              f"{job:.1f} | {peak / 1024:.1f} MiB | {job / median(qt, 'ended'):.2f} | "
              f"{job / median(xlib, 'ended'):.2f} | {peak / median(qt, 'peak_kib'):.2f} |")
    print(f"\nIdle CPU with the window open for 10 s (median of 3): {median(idle, 'idle_cpu_percent'):.3f} %")
    print(f"First pixels with a 45-byte saved file: {median(small, 'painted'):.1f} ms; "
          f"with a 300 MB one: {median(large, 'painted'):.1f} ms "
          f"({median(large, 'painted') / median(small, 'painted'):.2f} x)")


main()
