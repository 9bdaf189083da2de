#!/usr/bin/env python3
"""Fails when a test of the last run skipped itself for a reason other than a
product: one that does not apply to the product it ran against, or a product
whose server this run does not have (testsupport/skip.h gives both their
prefixes). Any other skip (a missing locale, tool or display) hid a test that
should have run. Reads the results each shard left in <build>/test-results.

    python3 scripts/test-skips.py [build]
    python3 scripts/test-skips.py --self-test
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ALLOWED = ("not for this product: ", "product not available: ")
SKIP_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testsupport", "skip.h")


def allowed_prefixes():
    # The prefixes as the tests write them; a change there that is not made
    # here would fail every allowed skip, which the check itself reports.
    try:
        text = open(SKIP_H, encoding="utf-8").read()
    except OSError:
        return ALLOWED
    found = tuple(re.findall(r'inline constexpr char kSkip\w+\[\] = "([^"]*)";', text))
    return found or ALLOWED


def reason(message):
    # GoogleTest writes "<file>:<line>\n<reason>".
    return message.split("\n", 1)[1] if "\n" in message else message


def self_test():
    import tempfile
    from xml.sax.saxutils import quoteattr
    cases = [  # (reason, allowed)
        ("not for this product: SQLite has no procedures", True),
        ("product not available: PostgreSQL is not available: TLY_PG_CONN is not set", True),
        ("locale de_DE.UTF-8 missing (scripts/install-deps.sh makes it)", False),
        ("no Node.js", False),
        ("", False),
        ("SQLite has no procedures", False),  # a product's reason without its prefix
        ("the test says not for this product: later", False),
    ]
    failed = 0
    for why, ok in cases:
        with tempfile.TemporaryDirectory() as build:
            os.mkdir(os.path.join(build, "test-results"))
            with open(os.path.join(build, "test-results", "t-1.xml"), "w", encoding="utf-8") as f:
                f.write('<testsuites><testsuite name="S"><testcase name="Ran" classname="S" result="completed"/>'
                        '<testcase name="T" classname="S" result="skipped"><skipped message=%s/></testcase>'
                        "</testsuite></testsuites>" % quoteattr("x_test.cpp:12\n" + why))
            sys.argv = ["test-skips", build]
            got = main() == 0
            if got != ok:
                print(f"test-skips self-test: {why!r} taken as {'allowed' if got else 'refused'}", file=sys.stderr)
                failed += 1
    if allowed_prefixes() != ALLOWED:
        print(f"test-skips self-test: testsupport/skip.h gives {allowed_prefixes()}, expected {ALLOWED}", file=sys.stderr)
        failed += 1
    return 1 if failed else 0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    files = sorted(glob.glob(os.path.join(build, "test-results", "*.xml")))
    if not files:
        sys.exit(f"test-skips: no results in {build}/test-results (run the tests first)")
    prefixes = allowed_prefixes()
    bad = []
    for f in files:
        try:
            root = ET.parse(f).getroot()
        except ET.ParseError:
            continue  # a shard that did not finish has failed already
        for case in root.iter("testcase"):
            skipped = case.find("skipped")
            if skipped is None:
                continue
            why = reason(skipped.get("message") or skipped.text or "")
            if not why.startswith(prefixes):
                bad.append(f"{case.get('classname')}.{case.get('name')}: {why.strip() or '(no reason given)'}")
    for line in bad:
        print(f"test-skips: skipped for a reason other than a product: {line}", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(self_test() if sys.argv[1:] == ["--self-test"] else main())
