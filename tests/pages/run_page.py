#!/usr/bin/env python3
"""Runs one test page through orvane-host:
    run_page.py [--emulator=WORD]... [--skip=TEST]... HOST PAGE.html [more host options]

The words of --emulator, in order, come before HOST in its command line; they run a host built for
another system. The tests named by --skip are left out: the page is loaded with "#skip=" and their names.

The page passes when harness.js reports that all of its tests passed, every text given to expectLog
was logged, no other warning or error was, and the host ended cleanly.

Beside the page may lie:
  <name>.args   more host options; "--system-fonts" there turns the fixed-advance font off, and
                "--servers" starts those of tests/servers and loads the page from them, over HTTP
  <name>.input  an input script for the host's --input
The host runs in the page's folder.
"""

import contextlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path
from urllib.parse import quote

TIME_LIMIT_SECONDS = 60
PAGES = Path(__file__).resolve().parent
HARNESS = "harness: "
EXPECT = HARNESS + "expect "
FAILED = HARNESS + "FAILED "
DONE = HARNESS + "done"
# Keeps a sanitizer's report apart from the host's own exit codes.
SANITIZER_EXIT = "exitcode=70"


def serve(page, cleanup):
    """Starts the servers, which end with their standard input, and returns the page's URL."""
    command = ["node", PAGES.parent / "servers/main.js"]
    servers = cleanup.enter_context(subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE))
    return f"{json.loads(servers.stdout.readline())['http']}/pages/{page.relative_to(PAGES).as_posix()}"


def host_command(host, page, extra, cleanup, skipped=()):
    args_file, input_file = page.with_suffix(".args"), page.with_suffix(".input")
    options = (shlex.split(args_file.read_text(), comments=True) if args_file.exists() else []) + extra
    if "--system-fonts" in options:
        options.remove("--system-fonts")
    else:
        options.append("--fixed-font")
    if "--frames" not in options:
        options = ["--seconds", str(TIME_LIMIT_SECONDS)] + options
    if input_file.exists():
        options += ["--input", str(input_file)]
    if "--servers" in options:
        options.remove("--servers")
        page = serve(page, cleanup)
    if skipped:
        page = (page if isinstance(page, str) else page.as_uri()) + "#skip=" + quote(json.dumps(skipped))
    return [str(host), str(page), "--until", DONE] + options


def run_host(command, folder):
    """Returns the exit code and the log as (label, text) entries, which may span lines."""
    environment = dict(os.environ)
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        environment[name] = environment.get(name, "") + ":" + SANITIZER_EXIT
    entries = []
    with subprocess.Popen(command, cwd=folder, env=environment, stdout=subprocess.PIPE) as host:
        for line in host.stdout:
            sys.stdout.buffer.write(line)
            sys.stdout.flush()
            text = line.decode(errors="replace").rstrip("\n")
            if start := re.match(r"\[(info|debug|warning|error|host)\] (.*)", text):
                entries.append(list(start.groups()))
            elif entries:
                entries[-1][1] += "\n" + text
    return host.returncode, entries


def find_problems(exit_code, entries, skipped=()):
    reports = [text for _, text in entries if text.startswith(HARNESS)]
    log = [(label, text) for label, text in entries if not text.startswith(HARNESS)]
    expected = [text.removeprefix(EXPECT) for text in reports if text.startswith(EXPECT)]

    yield from (text.removeprefix(HARNESS) for text in reports if text.startswith(FAILED))
    if not any(text.startswith(DONE) for text in reports):
        yield "the tests did not finish"
    for name in skipped:
        if f"{HARNESS}skipped {name}" not in reports:
            yield f"no test to skip: {name}"
    for wanted in expected:
        if not any(wanted in text for _, text in log):
            yield f"never logged: {wanted}"
    for label, text in log:
        if label in ("warning", "error") and not any(wanted in text for wanted in expected):
            yield f"unannounced {label}: {text}"
    # An announced script error or failed load still makes the host exit with 1.
    if exit_code != 0 and not (exit_code == 1 and any(label == "error" for label, _ in log)):
        yield f"the host exited with {exit_code}"


def main():
    arguments = sys.argv[1:]
    emulator, skipped = [], []
    while arguments and arguments[0].startswith(("--emulator=", "--skip=")):
        option, _, value = arguments.pop(0).partition("=")
        (emulator if option == "--emulator" else skipped).append(value)
    if len(arguments) < 2:
        sys.exit(__doc__)
    host, page = Path(arguments[0]).resolve(), Path(arguments[1]).resolve()
    with contextlib.ExitStack() as cleanup:
        command = emulator + host_command(host, page, arguments[2:], cleanup, skipped)
        problems = list(find_problems(*run_host(command, page.parent), skipped))
    for problem in problems:
        print(f"{page.name}: {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
