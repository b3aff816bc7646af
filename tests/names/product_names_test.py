#!/usr/bin/env python3
"""Fails on a name of test code in the product (src/): a hook named for the tests (`ResetForTests`, `ForTest`,
`ForTesting`) or a test double's class (`RecordingClipboard`, `FakeX`, `StubX`, `MockX`). Test doubles live in
tests/support (the `rvd_testing` target); the product offers seams they fill. Strings and comments are not read."""

import os
import re
import sys

from names_test import TOKEN

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
TEST_NAME = re.compile(r"\w*[Ff]or_?Test(s|ing)?(?![a-z])\w*|(Recording|Fake|Stub|Mock)(?=[A-Z_]|$)\w*|Testing")


def main():
    bad = []
    for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, "src")):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in TOKEN.finditer(text):
                word = m.group("id")
                if word is not None and TEST_NAME.fullmatch(word):
                    line = text.count("\n", 0, m.start()) + 1
                    bad.append(f"{os.path.relpath(path, ROOT)}:{line}: {word}")
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} names of test code in src/; move the double to tests/support and give the product a seam")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
