"""Every function that include/orvane/ marks OV_API is exported by the plug-in, and the interfaces of the
libraries it passes on are found through it. ORVANE_LIBRARY names it."""

import ctypes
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

    def test_the_passed_on_interfaces_are_found_through_the_plugin(self):
        # A host looks these up in the plug-in's handle, which also searches the libraries it loaded.
        names = ["lottie_image_load", "lottie_image_load_from_data", "lottie_image_free",
                 "_ZN7rlottie23configureModelCacheSizeEm", "_ZN7rlottie9AnimationD1Ev", "_ZN7rlottie7SurfaceC1EPjmmm",
                 "ktxTexture2_Create", "ktxTexture_CreateFromMemory", "ktxHashList_Create",
                 "ovMalloc", "ovFree", "ovRealloc", "orvane_register_static_lib", "Ov_GetQJSFunctionTable_V04"]
        plugin = ctypes.CDLL(os.environ["ORVANE_LIBRARY"])
        self.assertEqual([name for name in names if not hasattr(plugin, name)], [])

    def test_the_profiler_is_exported(self):
        listing = subprocess.run(["nm", "-DC", "--defined-only", os.environ["ORVANE_LIBRARY"]],
                                 capture_output=True, text=True, check=True).stdout
        exported = {line.split(" ", 2)[2].split("(")[0] for line in listing.splitlines() if " T " in line}
        members = ["begin", "end", "frameMark", "frameMarkStart", "frameMarkEnd", "enterScript", "leaveScript",
                   "allocTag", "freeTag", "logOutput", "Watcher::Watcher", "Watcher::~Watcher"]
        wanted = ["orvane::Profiler::" + member for member in members] + ["orvane::profileJSHook"]
        self.assertEqual([name for name in wanted if name not in exported], [])

if __name__ == "__main__":
    unittest.main()
