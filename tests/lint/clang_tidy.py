"""clang-tidy over the project's own translation units. A unit is checked again
only when what it compiles (its preprocessed text, every header included),
its command or the checks changed since it last passed: the digests of those
that passed are kept in BUILD_DIR/clang-tidy-passed.

Usage: clang_tidy.py SOURCE_DIR BUILD_DIR"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

source_dir, build_dir = (os.path.realpath(path) for path in sys.argv[1:3])
passed_dir = os.path.join(build_dir, "clang-tidy-passed")
os.makedirs(passed_dir, exist_ok=True)
own = re.compile("^" + re.escape(source_dir) + "/(src|generators|tests|fuzz|bench)/")
# The checks and the tool that runs them.
with open(os.path.join(source_dir, ".clang-tidy"), "rb") as file:
    checks = file.read() + subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
with open(os.path.join(build_dir, "compile_commands.json")) as file:
    units = [unit for unit in json.load(file) if own.match(unit["file"])]


def digest(unit):
    """What clang-tidy sees of the unit: its command and its preprocessed text."""
    arguments = shlex.split(unit["command"])
    output = arguments.index("-o")
    del arguments[output:output + 2]
    arguments[arguments.index("-c")] = "-E"
    text = subprocess.run(arguments, cwd=unit["directory"], capture_output=True, check=True).stdout
    return hashlib.sha256(checks + unit["command"].encode() + b"\0" + text).hexdigest()


def check(unit):
    """Runs clang-tidy on the unit unless it passed as it is; returns its failure, or None."""
    key = os.path.join(passed_dir, digest(unit))
    if os.path.exists(key):
        return None
    result = subprocess.run(["clang-tidy", "--quiet", "-p", build_dir, unit["file"]],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return result.stdout + result.stderr
    open(key, "w").close()
    return None


failures = 0
with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
    for done, (unit, failure) in enumerate(zip(units, pool.map(check, units)), 1):
        name = os.path.relpath(unit["file"], source_dir)
        print(f"[{done}/{len(units)}] {name}: {'FAILED' if failure else 'clean'}", flush=True)
        if failure:
            failures += 1
            print(failure, flush=True)
print(f"clang-tidy: {len(units) - failures} of {len(units)} units clean")
sys.exit(1 if failures else 0)
