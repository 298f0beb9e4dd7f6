"""Writes a C program that prints what a C# host must declare alike: from orvane.h and the headers that it
includes, the layout of every struct, the value of every enum constant and integer #define, and the signature
of every export, of every function pointer in a struct and of every function pointer type. One per line:

    struct OvRect 16
    field OvRect.width 8
    const OvCommandType.PUSHGROUP 1
    const BUTTONPRIMARY 1
    export OvOnKeyEvent u8(ptr,u32,u8,u8)
    callback OvHostCallbacks.log_message void(i32,i32,ptr)
    callback OvVectorFlush void(ptr)

A constant of a named enum is named by its enum and what follows the prefix that all its constants share; a
constant of an anonymous enum or a #define by what follows "OV_". Both lose their underscores, so that they
compare with a C# member or field: OV_TEXTURE_ASTC_4X4 is OvTextureFormat.ASTC4X4, OvTextureFormat.Astc4x4 in
C#, and OV_BUTTON_PRIMARY is OvConstants.ButtonPrimary. A signature gives the result and then each parameter as
its kind, i (signed), u (unsigned, bool too) or f (floating), with its size in bits from the compiler; "ptr"
for any pointer or array; s and the size in bytes for a struct passed by value.

The other headers are for native extension libraries and video modules, not for a host, and are left out.

Usage: c_layout.py INCLUDE_DIR OUTPUT_FILE"""

import re
import sys
from pathlib import Path

COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.DOTALL)
STRUCT = re.compile(r"\b(?:typedef\s+)?struct\s+(\w+)\s*\{(.*?)\}", re.DOTALL)
ENUM = re.compile(r"\benum\s*(\w*)\s*\{(.*?)\}", re.DOTALL)
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)[ \t]+([^\n]+)$", re.MULTILINE)
INTEGER_EXPRESSION = re.compile(r"[\s()+\-~*/%<>|&^]*(?:(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*[\s()+\-~*/%<>|&^]*)+")
EXPORT = re.compile(r"\bOV_API\s+([^;(]*?)\b(\w+)\s*\(([^;]*)\)\s*;")
FUNCTION_TYPE = re.compile(r"\btypedef\s+([^;(){}]*?)\(\s*\*\s*(\w+)\s*\)\s*\(([^;]*)\)\s*;")
FUNCTION_POINTER = re.compile(r"^(.*?)\(\s*\*\s*(\w+)\s*\)\s*\((.*)\)$")
NAMED_TYPE = re.compile(r"\btypedef\s+(struct|enum)\s+\w*\s*(?:\{[^{}]*\}\s*)?(\w+)\s*;")
INCLUDE = re.compile(r'^#include\s+"(\w+\.h)"', re.MULTILINE)

QUALIFIERS = {"const", "volatile", "struct", "enum"}
TYPE_WORDS = {"void", "bool", "_Bool", "char", "short", "int", "long", "signed", "unsigned", "float", "double"}


def split_top_level(text):
    """Splits a parameter list at the commas outside parentheses."""
    parts, depth, start = [], 0, 0
    for index, character in enumerate(text):
        depth += {"(": 1, ")": -1}.get(character, 0)
        if character == "," and depth == 0:
            parts.append(text[start:index])
            start = index + 1
    parts.append(text[start:])
    return [" ".join(part.split()) for part in parts]


def field_names(body):
    """The names that the declarations of a struct's body declare, in order."""
    names = []
    for declaration in body.split(";"):
        declaration = " ".join(declaration.split())
        if not declaration:
            continue
        pointer = FUNCTION_POINTER.match(declaration)
        if pointer:
            names.append(pointer.group(2))
            continue
        declaration = re.sub(r"\[[^\]]*\]", "", declaration)
        first, *others = declaration.split(",")
        names.append(re.findall(r"\w+", first)[-1])
        names += [re.findall(r"\w+", other)[-1] for other in others]
    return names


def enum_constants(body):
    """The names of an enum's constants."""
    return [item.split("=")[0].strip() for item in body.split(",") if item.strip()]


def constant_suffix(name, prefix_words):
    return "".join(name.split("_")[prefix_words:])


def shared_prefix_words(names):
    """How many leading words all the names share, leaving each at least one of its own."""
    words = [name.split("_") for name in names]
    count = 0
    while count < min(map(len, words)) - 1 and len({word[count] for word in words}) == 1:
        count += 1
    return count


class Types:
    """Turns a C type into the text of one parameter in a signature."""

    def __init__(self, texts):
        self.structs, self.enums, self.functions = set(), set(), set()
        for text in texts:
            for kind, name in NAMED_TYPE.findall(text):
                (self.structs if kind == "struct" else self.enums).add(name)
            self.structs.update(name for name, _ in STRUCT.findall(text))
            self.functions.update(name for _, name, _ in FUNCTION_TYPE.findall(text))

    def describe(self, type_text):
        """A C format and its arguments: "ptr", or a kind and a size for printf to fill in."""
        if "*" in type_text:
            return "ptr", []
        words = [word for word in re.findall(r"\w+", type_text) if word not in QUALIFIERS]
        base = " ".join(words)
        if base == "void":
            return "void", []
        if base in self.functions:
            return "ptr", []
        if base in self.structs:
            return "s%zu", [f"sizeof({type_text})"]
        if base in ("float", "double"):
            kind = "f"
        elif base in ("bool", "_Bool", "size_t", "uintptr_t") or re.fullmatch(r"uint\d+_t", base) or \
                "unsigned" in words:
            kind = "u"
        elif re.fullmatch(r"int\d+_t|intptr_t|ptrdiff_t", base) or (words and set(words) <= TYPE_WORDS) or \
                base in self.enums:
            kind = "i"
        else:
            sys.exit(f"c_layout.py: no kind for the C type '{type_text}'")
        return kind + "%zu", [f"sizeof({type_text}) * 8"]

    def parameter(self, declaration):
        """The same for one parameter's declaration, whose name may be left out."""
        if FUNCTION_POINTER.match(declaration) or "[" in declaration:
            return "ptr", []
        words = re.findall(r"\w+", declaration)
        if len(words) > 1 and words[-1] not in TYPE_WORDS | QUALIFIERS and words[-2] not in ("struct", "enum"):
            declaration = declaration[:declaration.rfind(words[-1])].strip()
        return self.describe(declaration)

    def signature(self, result, parameters):
        formats, arguments = [], []
        parameters = split_top_level(parameters)
        if parameters in ([""], ["void"]):
            parameters = []
        for index, text in enumerate([result] + parameters):
            form, values = self.describe(" ".join(text.split())) if index == 0 else self.parameter(text)
            formats.append(form)
            arguments += values
        return formats[0] + "(" + ",".join(formats[1:]) + ")", arguments


def main(include_dir, output):
    root = Path(include_dir) / "orvane"
    umbrella = COMMENT.sub("", (root / "orvane.h").read_text())
    included = [COMMENT.sub("", (root / header).read_text()) for header in INCLUDE.findall(umbrella)]
    texts = included + [umbrella]
    types = Types(texts)
    lines = ["#include <stddef.h>", "#include <stdio.h>", "", '#include "orvane/orvane.h"', "",
             "int main(void) {"]

    def emit(text, arguments=()):
        lines.append(f'    printf("{text}\\n"{"".join(", " + argument for argument in arguments)});')

    for text in texts:
        for name, body in STRUCT.findall(text):
            emit(f"struct {name} %zu", [f"sizeof({name})"])
            for field in field_names(body):
                emit(f"field {name}.{field} %zu", [f"offsetof({name}, {field})"])
            for declaration in body.split(";"):
                pointer = FUNCTION_POINTER.match(" ".join(declaration.split()))
                if pointer:
                    signature, arguments = types.signature(pointer.group(1), pointer.group(3))
                    emit(f"callback {name}.{pointer.group(2)} {signature}", arguments)
    for text in texts:
        for enum_name, body in ENUM.findall(text):
            constants = enum_constants(body)
            if not constants:
                continue
            prefix = shared_prefix_words(constants) if enum_name else 1
            for constant in constants:
                key = (enum_name + "." if enum_name else "") + constant_suffix(constant, prefix)
                emit(f"const {key} %lld", [f"(long long)({constant})"])
        for name, value in DEFINE.findall(text):
            if INTEGER_EXPRESSION.fullmatch(value.strip()):
                emit(f"const {constant_suffix(name, 1)} %lld", [f"(long long)({name})"])
        for result, name, parameters in FUNCTION_TYPE.findall(text):
            signature, arguments = types.signature(result, parameters)
            emit(f"callback {name} {signature}", arguments)
    for result, name, parameters in EXPORT.findall(umbrella):
        signature, arguments = types.signature(result, parameters)
        emit(f"export {name} {signature}", arguments)
    lines += ["    return 0;", "}", ""]
    Path(output).write_text("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
