#!/usr/bin/env python3
"""Runs keyed_rows.html and prints, for each step and size, the median time and the median instruction count.

Times come from a run at full speed. Instructions come from a second run under callgrind, which writes a
profile each time the page reads its clock; the profile that ends a step holds that step alone. Without
valgrind, or with --no-instructions, only times are shown.
"""

import argparse
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keyed_rows.html")
STEPS = ["by-hand", "create", "update", "swap", "clear"]
# The steps of one pass over the list; "by-hand" is the yardstick for "create".
PASS = STEPS[1:]
SIZE_LIMIT = 12.0
SAMPLE = re.compile(r"rows: sample (\d+) (\S+) ([\d.]+)")
# The page's clock, and nothing that wraps it.
CLOCK_FUNCTION = "*::cpGetHPCounter(*"


def run_page(command, rounds):
    url = f"file://{PAGE}?rounds={rounds}"
    completed = subprocess.run(
        command + [url, "--fixed-font", "--until", "rows: done", "--seconds", "3600"],
        capture_output=True, text=True)
    samples = [(int(size), step, float(ms)) for size, step, ms in SAMPLE.findall(completed.stdout)]
    if completed.returncode != 0 or not samples or "rows: done" not in completed.stdout:
        sys.exit(f"the page failed ({completed.returncode}):\n{completed.stdout[-2000:]}{completed.stderr[-2000:]}")
    return samples


def median_by_step(samples):
    values = {}
    for size, step, value in samples:
        values.setdefault((size, step), []).append(value)
    return {key: statistics.median(found) for key, found in values.items()}


def profile_total(path):
    with open(path, encoding="utf-8", errors="replace") as profile:
        for line in profile:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    sys.exit(f"{path} has no total")


def count_instructions(host, rounds):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "profile")
        command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                   f"--dump-before={CLOCK_FUNCTION}", "--dump-instr=no", host]
        samples = run_page(command, rounds)

        def part(path):
            suffix = path.rsplit(".", 1)[-1]
            return int(suffix) if suffix.isdigit() else 0

        totals = {part(path): profile_total(path) for path in glob.glob(out + ".*")}
    # Part n holds what ran from the clock's call n-1 to its call n; the n-th step starts at call 2n-1.
    counted = []
    for index, (size, step, _) in enumerate(samples):
        end = 2 * index + 2
        if end not in totals:
            sys.exit(f"callgrind wrote no profile {end}: did the clock function get another name?")
        counted.append((size, step, totals[end]))
    return median_by_step(counted)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", required=True, help="the orvane-host program")
    parser.add_argument("--rounds", type=int, default=7, help="rounds at full speed (7)")
    parser.add_argument("--profile-rounds", type=int, default=3, help="rounds under callgrind (3)")
    parser.add_argument("--no-instructions", action="store_true", help="skip the run under callgrind")
    options = parser.parse_args()

    times = median_by_step(run_page([options.host], options.rounds))
    counts = {}
    if not options.no_instructions:
        if shutil.which("valgrind"):
            counts = count_instructions(options.host, options.profile_rounds)
        else:
            print("valgrind is not installed: times only")

    sizes = sorted({size for size, _ in times})
    small, large = sizes[0], sizes[-1]
    for key in sizes:
        times[(key, "total")] = sum(times[(key, step)] for step in PASS)
        if counts:
            counts[(key, "total")] = sum(counts[(key, step)] for step in PASS)

    def cells(table, step, form):
        if not table:
            return [""] * 3
        a, b = table[(small, step)], table[(large, step)]
        return [form(a), form(b), f"{b / a:.2f}"]

    head = ["ms", "ms", "ratio", "instructions", "instructions", "ratio"]
    print(f"keyed rows, medians of {options.rounds} rounds"
          + (f" (instructions: {options.profile_rounds} rounds under callgrind)" if counts else ""))
    print(f"{'':10}" + "".join(f"{text:>14}" for text in [f"{small} rows", f"{large} rows", "",
                                                         f"{small} rows", f"{large} rows", ""]))
    print(f"{'':10}" + "".join(f"{text:>14}" for text in head))
    for step in STEPS + ["total"]:
        row = cells(times, step, lambda value: f"{value:.2f}") + cells(counts, step, lambda value: f"{value:,}")
        print(f"{step:10}" + "".join(f"{text:>14}" for text in row))

    # The limits hold for the work done, which instructions count. The clock also shows the caches: a tree ten
    # times larger no longer fits them, and the DOM made by hand slows down alike.
    print()
    for name, table in [("time", times), ("instructions", counts)]:
        if not table:
            continue
        growth = table[(large, "total")] / table[(small, "total")]
        by_hand = table[(large, "by-hand")] / table[(small, "by-hand")]
        limit = f"at most {SIZE_LIMIT:g}" if table is counts else f"the same DOM by hand: {by_hand:.2f}"
        print(f"{name}: {large} rows cost {growth:.2f} times {small} ({limit})")
        for size in sizes:
            ratio = table[(size, "create")] / table[(size, "by-hand")]
            limit = " (at most 1)" if table is counts else ""
            print(f"{name}: create at {size} rows costs {ratio:.2f} times the same DOM by hand{limit}")


if __name__ == "__main__":
    main()
