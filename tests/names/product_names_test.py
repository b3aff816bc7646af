#!/usr/bin/env python3
"""Fails on a name of test code in the product (src/): a hook named for the tests (`ResetForTests`, `ForTest`,
`ForTesting`) or a test double's class (`RecordingClipboard`, `FakeX`, `StubX`, `MockX`). Test doubles live in
tests/support (the `rvd_testing` target); the product offers seams they fill. Strings and comments are not read."""

import os
import re
import sys

from names_test import identifiers, place, report

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
TEST_NAME = re.compile(r"\w*[Ff]or_?Test(s|ing)?(?![a-z])\w*|(Recording|Fake|Stub|Mock)(?=[A-Z_]|$)\w*|Testing")


def main():
    bad = [place(path, text, m) for path, text, m in identifiers(ROOT, ("src",)) if TEST_NAME.fullmatch(m.group("id"))]
    return report(bad, "names of test code in src/; move the double to tests/support and give the product a seam")


if __name__ == "__main__":
    sys.exit(main())
