"""Every function that include/orvane/ marks OV_API is exported by the plug-in, and so are the profiler and
the allocator. ORVANE_LIBRARY names it."""

import os
import re
import subprocess
import unittest
from pathlib import Path

INCLUDE = Path(__file__).resolve().parents[2] / "include" / "orvane"
DECLARATION = re.compile(r"^OV_API\b[^(;]*?\b(\w+)\s*\(", re.MULTILINE)


class ExportsTest(unittest.TestCase):
    def test_every_declared_function_is_defined_and_exported(self):
        declared = {name for header in INCLUDE.glob("*.h") for name in DECLARATION.findall(header.read_text())}
        self.assertIn("OvInitPlugin", declared)
        listing = subprocess.run(["nm", "-D", "--defined-only", os.environ["ORVANE_LIBRARY"]],
                                 capture_output=True, text=True, check=True).stdout
        exported = {line.split()[-1] for line in listing.splitlines() if line.split()[1:2] == ["T"]}
        self.assertEqual(sorted(declared - exported), [])

    def test_the_profiler_and_the_allocator_are_exported(self):
        listing = subprocess.run(["nm", "-DC", "--defined-only", os.environ["ORVANE_LIBRARY"]],
                                 capture_output=True, text=True, check=True).stdout
        exported = {line.split(" ", 2)[2].split("(")[0] for line in listing.splitlines() if " T " in line}
        members = ["begin", "end", "frameMark", "frameMarkStart", "frameMarkEnd", "enterScript", "leaveScript",
                   "allocTag", "freeTag", "logOutput", "Watcher::Watcher", "Watcher::~Watcher"]
        wanted = ["orvane::Profiler::" + member for member in members]
        wanted += ["orvane::profileJSHook", "ovMalloc", "ovFree", "ovRealloc"]
        self.assertEqual([name for name in wanted if name not in exported], [])


if __name__ == "__main__":
    unittest.main()
