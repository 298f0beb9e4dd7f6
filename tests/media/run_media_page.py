#!/usr/bin/env python3
"""Runs a media test page: run_media_page.py HOST PAGE.html

The page, with what lies beside it, and the harness are copied into a temporary folder with the media of
clips.py, and run there as run_page.py runs the other pages. When the page's .args has "--without-module", the
host runs from a folder that holds the plug-in but no video module.
"""

import contextlib
import shlex
import shutil
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "pages"))

import run_page  # noqa: E402
from clips import copy_host_without_module, make_media  # noqa: E402

WITHOUT_MODULE = "--without-module"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    host, page = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as name, contextlib.ExitStack() as cleanup:
        folder = Path(name)
        make_media(folder)
        shutil.copy2(HERE.parent / "pages/harness.js", folder)
        shutil.copy2(HERE / "pages/media.js", folder)
        for file in page.parent.glob(page.stem + ".*"):
            shutil.copy2(file, folder)
        copied = folder / page.name
        args = copied.with_suffix(".args")
        if args.exists():
            options = shlex.split(args.read_text(), comments=True)
            if WITHOUT_MODULE in options:
                options.remove(WITHOUT_MODULE)
                host = copy_host_without_module(host, folder)
            args.write_text(shlex.join(options))
        command = run_page.host_command(host, copied, [], cleanup)
        problems = list(run_page.find_problems(*run_page.run_host(command, folder)))
    for problem in problems:
        print(f"{page.name}: {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
