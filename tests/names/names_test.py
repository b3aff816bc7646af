#!/usr/bin/env python3
"""Fails on any name in the project's code that the naming rule of docs/architecture.md forbids: a member
marked with `_` or `m_` (in front or behind), or any reserved name (a leading `_` and a capital, or `__`).
Strings and comments are not read. scripts/rename-members renames what this finds."""

import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
FOLDERS = ("src", "tests", "bench", "scripts")
# Not the project's: names the compiler, the C library and Qt give.
FOREIGN = re.compile(r"__\w+__|__builtin_\w+|_qs|_s|_L1|_ba|_ms|_min|_h")
# Enumerators whose plain word is a C macro, or the nearest legal spelling of a reserved name a design gave.
KEPT = {"EOF_", "INFINITY_", "NONE_", "UNDETERMINED_"}

TOKEN = re.compile(r"""
    R"(?P<d>[^(\s]{0,16})\((?:.|\n)*?\)(?P=d)"
  | (?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"
  | (?:u8|u|U|L)?'(?:\\.|[^'\\\n])+'
  | //[^\n]*
  | /\*(?:.|\n)*?\*/
  | \.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.'])*
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | .
""", re.X | re.S)


def is_member(text, start, end):
    """A use through `.` or `->`, or a declaration inside a class or function (an indented `name_;`, `name_ =`,
    `name_{` or `name_[`)."""
    before = text[max(0, start - 2):start]
    if before.endswith(".") or before == "->":
        return True
    after = text[end:end + 3].lstrip()
    line_start = text.rfind("\n", 0, start) + 1
    indented = text[line_start:line_start + 1] in (" ", "\t")
    return indented and (after[:1] in (";", "{", "[") or (after[:1] == "=" and after[:2] != "=="))


def identifiers(root, folders):
    """(path, text, match) of every name outside strings and comments in the C++ files under root's folders."""
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("build"))
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for m in TOKEN.finditer(text):
                    if m.group("id") is not None:
                        yield path, text, m


def report(bad, message):
    """Prints each place and the message; the exit status."""
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} {message}")
        return 1
    return 0


def place(path, text, m):
    return f"{os.path.relpath(path, ROOT)}:{text.count(chr(10), 0, m.start()) + 1}: {m.group('id')}"


def main():
    bad = []
    for path, text, m in identifiers(ROOT, FOLDERS):
        word = m.group("id")
        if word in KEPT or FOREIGN.fullmatch(word):
            continue
        if word == "_":
            continue  # a placeholder in a structured binding
        if word.endswith("_") and not word.startswith("_") and not is_member(text, m.start(), m.end()):
            continue  # a parameter or a file's own variable: the rule is about members
        if word.startswith("_") or word.endswith("_") or "__" in word or re.match(r"m_[a-z]", word):
            bad.append(place(path, text, m))
    return report(bad, "names break the naming rule of docs/architecture.md; scripts/rename-members renames them")


if __name__ == "__main__":
    sys.exit(main())
