"""Every function that include/orvane/ marks OV_API is exported by the plug-in. ORVANE_LIBRARY names it."""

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


if __name__ == "__main__":
    unittest.main()
