"""Measures the Windows program's main job under Wine on an X server of its
own against the toolkit floor cross-built with the same Qt, and prints
medians of interleaved runs and their ratio.

Usage: measure_windows.py HARNESS WINDOWS_BIN_DIR ROUNDS (bench/windows runs it)"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))
from xvfb import start_xvfb  # noqa: E402

HARNESS, BIN, ROUNDS = sys.argv[1], sys.argv[2], int(sys.argv[3])
JOB = {"utility": "action-dvr-setup.exe", "bare Qt": "floor_qt.exe"}
WINE = shutil.which("wine") or "wine"


def run(program):
    """One job in a fresh folder, the program started by Wine."""
    folder = tempfile.mkdtemp()
    try:
        result = subprocess.run([HARNESS, folder, WINE, os.path.join(BIN, program)],
                                capture_output=True, text=True, timeout=300)
        if result.returncode != 0:
            sys.exit(f"{program}: {result.stderr.strip()}")
        measured = json.loads(result.stdout)
        if measured["status"] != 0:
            sys.exit(f"{program} ended with status {measured['status']}")
        return measured
    finally:
        shutil.rmtree(folder)


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def main():
    server = start_xvfb()
    prefix = tempfile.mkdtemp()
    # One Wine server for every run, as a Windows session has its services
    # running before a program starts.
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    try:
        subprocess.run(["wineserver", "--persistent"], check=True)
        subprocess.run(["wineboot", "--init"], check=True, capture_output=True)
        for program in JOB.values():  # warm the caches once
            run(program)
        runs = {name: [] for name in JOB}
        for _ in range(ROUNDS):
            for name, program in JOB.items():
                runs[name].append(run(program))
    finally:
        subprocess.run(["wineserver", "--kill"])
        server.terminate()
        shutil.rmtree(prefix, ignore_errors=True)

    qt = runs["bare Qt"]
    print(f"Medians over {ROUNDS} interleaved runs each under Wine (milliseconds from start):\n")
    print(f"| {'':10} | first pixels of content | files written | ended (job) | job / bare Qt |")
    print("|---|---|---|---|---|")
    for name in JOB:
        job = median(runs[name], "ended")
        print(f"| {name:10} | {median(runs[name], 'painted'):.1f} | "
              f"{median(runs[name], 'written'):.1f} | {job:.1f} | {job / median(qt, 'ended'):.2f} |")


main()
