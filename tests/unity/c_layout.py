"""Writes a C program that prints the layout of every struct in the headers that orvane.h includes, and the name
of every function that orvane.h exports, one per line:

    struct OvRect 16
    field OvRect.width 8
    export OvInitPlugin

Usage: c_layout.py INCLUDE_DIR OUTPUT_FILE"""

import re
import sys
from pathlib import Path

COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.DOTALL)
STRUCT = re.compile(r"\b(?:typedef\s+)?struct\s+(\w+)\s*\{(.*?)\}", re.DOTALL)
EXPORT = re.compile(r"\bOV_API\b[^(;]*?\b(\w+)\s*\(")
INCLUDE = re.compile(r'^#include\s+"(\w+\.h)"', re.MULTILINE)
FUNCTION_POINTER = re.compile(r"\(\s*\*\s*(\w+)\s*\)")


def field_names(body):
    """The names that the declarations of a struct's body declare, in order."""
    names = []
    for declaration in body.split(";"):
        declaration = " ".join(declaration.split())
        if not declaration:
            continue
        pointer = FUNCTION_POINTER.search(declaration)
        if pointer:
            names.append(pointer.group(1))
            continue
        declaration = re.sub(r"\[[^\]]*\]", "", declaration)
        first, *others = declaration.split(",")
        names.append(re.findall(r"\w+", first)[-1])
        names += [re.findall(r"\w+", other)[-1] for other in others]
    return names


def main(include_dir, output):
    root = Path(include_dir) / "orvane"
    umbrella = COMMENT.sub("", (root / "orvane.h").read_text())
    headers = INCLUDE.findall(umbrella)
    lines = ["#include <stddef.h>", "#include <stdio.h>", "", '#include "orvane/orvane.h"', "",
             "int main(void) {"]
    for header in headers:
        for name, body in STRUCT.findall(COMMENT.sub("", (root / header).read_text())):
            lines.append(f'    printf("struct {name} %zu\\n", sizeof({name}));')
            for field in field_names(body):
                lines.append(f'    printf("field {name}.{field} %zu\\n", offsetof({name}, {field}));')
    for export in EXPORT.findall(umbrella):
        lines.append(f'    puts("export {export}");')
    lines += ["    return 0;", "}", ""]
    Path(output).write_text("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
