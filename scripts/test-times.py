#!/usr/bin/env python3
"""Where the last test run's time went, from the results each test shard left
in <build>/test-results: per test binary, per product a test ran against, per
test suite, and the slowest tests. Times are the tests' own (set-up and
tear-down included), not the processes' start.

    python3 scripts/test-times.py [build] [count]
    python3 scripts/test-times.py --slowest [build] [count]

--slowest prints only the slowest tests (the test script's closing lines).
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

args = sys.argv[1:]
slowest_only = "--slowest" in args
args = [a for a in args if a != "--slowest"]
build = args[0] if len(args) > 0 else "build"
count = int(args[1]) if len(args) > 1 else 15
files = sorted(glob.glob(os.path.join(build, "test-results", "*.xml")))
if not files:
    sys.exit(f"test-times: no results in {build}/test-results (run the tests first)")

PRODUCTS = ("SQLite", "PostgreSQL", "MariaDB")
tests = []  # (seconds, binary, suite, name)
for f in files:
    binary = os.path.basename(f).rsplit("-", 1)[0]
    try:
        root = ET.parse(f).getroot()
    except ET.ParseError:
        print(f"test-times: {f} is incomplete (a shard that did not finish)", file=sys.stderr)
        continue
    for case in root.iter("testcase"):
        if case.get("result", "completed") != "completed":
            continue
        tests.append((float(case.get("time", 0)), binary, case.get("classname", ""), case.get("name", "")))


def product(name):
    last = name.rsplit("/", 1)[-1]
    return last if last in PRODUCTS else "no server"


def table(title, key):
    sums = {}
    for t in tests:
        k = key(t)
        n, s = sums.get(k, (0, 0.0))
        sums[k] = (n + 1, s + t[0])
    print(f"\n{title}")
    width = max(len(k) for k in sums)
    for k, (n, s) in sorted(sums.items(), key=lambda kv: -kv[1][1])[:count]:
        print(f"  {k:<{width}}  {n:5d} tests  {s:8.1f} s")


total = sum(t[0] for t in tests)
print(f"{len(tests)} tests, {total:.1f} s of test time, from {len(files)} shards")
if slowest_only:
    print(f"slowest {count} tests")
    for s, binary, suite, name in sorted(tests, reverse=True)[:count]:
        print(f"  {s:7.2f} s  {binary} {suite}.{name}")
    sys.exit(0)
table("by test binary", lambda t: t[1])
table("by product", lambda t: product(t[3]))
table("by test suite", lambda t: f"{t[1]} {t[2]}")
print(f"\nslowest {count} tests")
for s, binary, suite, name in sorted(tests, reverse=True)[:count]:
    print(f"  {s:7.2f} s  {binary} {suite}.{name}")
