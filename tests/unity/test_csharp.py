"""The C# declaration in samples/unity, compiled with mono's compiler, against orvane.h and the headers that it
includes: its structs have the C sizes and field offsets, its enums and constants the C values, and its imports
and delegates the C signatures, parameter by parameter as the marshaller passes them. Its sample host loads a
page through the library that ORVANE_LIBRARY names, clicks it and hears back. Exits with 77, which CTest
counts as skipped, without mono.

The headers for extension libraries and video modules are not for a host, and nothing of theirs is compared."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SAMPLE = ROOT / "samples" / "unity"
LIBRARY = Path(os.environ["ORVANE_LIBRARY"])


def compile_program(output, *sources):
    subprocess.run(["mcs", "-nologo", "-warnaserror", "-out:" + str(output), *map(str, sources)], check=True)
    return output


def layout(lines):
    """{"struct OvRect": "16", "field OvRect.x": "0", "export OvFrameStart": "void()"}; the values of a key that
    comes more than once, as an export that two overloads import, are joined unless they agree."""
    found = {}
    for line in lines.splitlines():
        key, value = " ".join(line.split()[:2]), " ".join(line.split()[2:])
        found.setdefault(key, [])
        if value not in found[key]:
            found[key].append(value)
    return {key: " or ".join(values) for key, values in found.items()}


class CSharpTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = Path(tempfile.mkdtemp(prefix="orvane-csharp-"))
        cls.layout = compile_program(cls.directory / "Layout.exe", SAMPLE / "Orvane.cs",
                                     Path(__file__).parent / "Layout.cs")
        cls.sample = compile_program(cls.directory / "Program.exe", *sorted(SAMPLE.glob("*.cs")))
        shutil.copy(SAMPLE / "menu.html", cls.directory)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.directory)

    def test_every_struct_constant_export_and_callback_matches_the_headers(self):
        c_side = layout(subprocess.run([os.environ["ORVANE_C_LAYOUT"]], capture_output=True, text=True,
                                       check=True).stdout)
        csharp = layout(subprocess.run(["mono", str(self.layout)], capture_output=True, text=True, check=True).stdout)
        # Read off the headers by hand: the C side has each kind of line, in the form that is compared.
        samples = {
            "field OvHostCallbacks.request_load_sync": "384",  # the last of 49 pointers
            "const OvTextureFormat.ASTC4X4": "7",
            "const OvTextInputResult.NOPAGE": "-988",
            "const MODIFIERMETA": "192",
            "export OvOnKeyEvent": "u8(ptr,u32,u8,u8)",
            "export OvLoadFile": "i32(ptr,ptr)",
            "callback OvHostCallbacks.create_font": "i32(u32,ptr,u32,u32,u32,u32,ptr)",
            "callback OvVectorTextGeometry": "i32(ptr,u64,ptr,ptr)",
        }
        self.assertEqual({key: c_side.get(key) for key in samples}, samples)
        self.assertNotIn("export orvane_register_static_lib", c_side)
        problems = [f"{key}: not in Orvane.cs" for key in sorted(set(c_side) - set(csharp))]
        problems += [f"{key}: not in the headers" for key in sorted(set(csharp) - set(c_side))]
        problems += [f"{key}: C {c_side[key]}, C# {csharp[key]}" for key in sorted(set(c_side) & set(csharp))
                     if c_side[key] != csharp[key]]
        self.assertEqual(problems, [])

    @unittest.skipIf(os.environ.get("ORVANE_SANITIZE"),
                     "a library built with sanitizers loads only into a program built with them, and mono is not")
    def test_the_sample_host_loads_the_page_clicks_and_hears_back(self):
        environment = dict(os.environ, LD_LIBRARY_PATH=str(LIBRARY.parent))
        run = subprocess.run(["mono", str(self.sample)], capture_output=True, text=True, env=environment, timeout=120,
                             cwd=self.directory)
        print(run.stdout, run.stderr, sep="\n")
        lines = run.stdout.splitlines()
        # The global that the host set in script_created reaches the page and comes back, in UTF-8 both ways.
        for line in ["page: ready Mären", "clicking at 400, 300", "page: clicked play", "page: echo hello",
                     "blocks not returned: 0, fonts not deleted: 0", "ok"]:
            self.assertIn(line, lines)
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.stderr.strip(), "")


if __name__ == "__main__":
    missing = [tool for tool in ("mcs", "mono") if not shutil.which(tool)]
    if missing:
        print("Skipped: " + " and ".join(missing) + " not found; Debian's mono-mcs package provides both.")
        sys.exit(77)
    if not (LIBRARY.parent / "ofbs").exists():
        sys.exit(f"ofbs is not beside {LIBRARY}")
    unittest.main()
