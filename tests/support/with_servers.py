#!/usr/bin/env python3
"""Runs a test program beside the servers of tests/servers:
    with_servers.py COMMAND...

For a program that cannot start them itself, such as one built for Windows and run under Wine: it finds
their line of JSON in the variable ORVANE_TEST_SERVERS. A program asked only for the list of its tests
runs without them. Ends with the program's exit code.
"""

import json
import os
import subprocess
import sys
from pathlib import Path

SERVERS = Path(__file__).resolve().parent.parent / "servers/main.js"


def main():
    command = sys.argv[1:]
    if not command:
        sys.exit(__doc__)
    if "--gtest_list_tests" in command:
        sys.exit(subprocess.run(command).returncode)
    with subprocess.Popen(["node", SERVERS], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as servers:
        line = servers.stdout.readline().decode()
        json.loads(line)  # Fails loudly when they did not start.
        environment = dict(os.environ, ORVANE_TEST_SERVERS=line.strip())
        code = subprocess.run(command, env=environment).returncode
        servers.stdin.close()
    sys.exit(code)


if __name__ == "__main__":
    main()
