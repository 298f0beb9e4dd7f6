"""Every function that include/orvane/ marks OV_API is exported by the plug-in, and so are the profiler and
the allocator. ORVANE_LIBRARY names it: a shared object, read with nm, or a DLL, whose export table is read with
the objdump that ORVANE_OBJDUMP names."""

import os
import re
import subprocess
import unittest
from pathlib import Path

INCLUDE = Path(__file__).resolve().parents[2] / "include" / "orvane"
DECLARATION = re.compile(r"^OV_API\b[^(;]*?\b(\w+)\s*\(", re.MULTILINE)
EXPORT_ROW = re.compile(r"^\s*\[\s*\d+\]\s+(\S+)$")


def run(command, stdin=None):
    return subprocess.run(command, input=stdin, capture_output=True, text=True, check=True).stdout


def exported_functions(demangled):
    """The names of the functions that the library exports, demangled if asked."""
    library = os.environ["ORVANE_LIBRARY"]
    if library.lower().endswith(".dll"):
        table = run([os.environ["ORVANE_OBJDUMP"], "-p", library]).split("[Ordinal/Name Pointer] Table", 1)[1]
        names = [match.group(1) for match in map(EXPORT_ROW.match, table.splitlines()) if match]
        if demangled:
            names = run(["c++filt"], "\n".join(names)).splitlines()
        return {name.split("(")[0] for name in names}
    listing = run(["nm", "-DC" if demangled else "-D", "--defined-only", library])
    if demangled:
        return {line.split(" ", 2)[2].split("(")[0] for line in listing.splitlines() if " T " in line}
    return {line.split()[-1] for line in listing.splitlines() if line.split()[1:2] == ["T"]}


class ExportsTest(unittest.TestCase):
    def test_every_declared_function_is_defined_and_exported(self):
        declared = {name for header in INCLUDE.glob("*.h") for name in DECLARATION.findall(header.read_text())}
        self.assertIn("OvInitPlugin", declared)
        self.assertEqual(sorted(declared - exported_functions(demangled=False)), [])

    def test_the_profiler_and_the_allocator_are_exported(self):
        exported = exported_functions(demangled=True)
        members = ["begin", "end", "frameMark", "frameMarkStart", "frameMarkEnd", "enterScript", "leaveScript",
                   "allocTag", "freeTag", "logOutput", "Watcher::Watcher", "Watcher::~Watcher"]
        wanted = ["orvane::Profiler::" + member for member in members]
        wanted += ["orvane::profileJSHook", "ovMalloc", "ovFree", "ovRealloc"]
        self.assertEqual([name for name in wanted if name not in exported], [])

    @unittest.skipUnless(os.environ["ORVANE_LIBRARY"].lower().endswith(".dll"), "a DLL's imports")
    def test_the_dll_imports_only_what_windows_ships(self):
        listing = run([os.environ["ORVANE_OBJDUMP"], "-p", os.environ["ORVANE_LIBRARY"]])
        imported = {line.split(":", 1)[1].strip().lower() for line in listing.splitlines() if "DLL Name:" in line}
        shipped = {"advapi32.dll", "bcrypt.dll", "crypt32.dll", "kernel32.dll", "msvcrt.dll", "wldap32.dll",
                   "ws2_32.dll"}
        self.assertIn("kernel32.dll", imported)
        self.assertEqual(sorted(imported - shipped), [])


if __name__ == "__main__":
    unittest.main()
