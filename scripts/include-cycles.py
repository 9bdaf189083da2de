#!/usr/bin/env python3
"""Finds include cycles between the project's folders and between its headers.

Every `#include "..."` of a project file is an edge from the including file's
folder to the included header's folder (tests/ folders are folders of their
own). A cycle between folders means two layers know each other; a cycle
between deliverables (top folders; their test code apart, above every
library) means one's code reaches into a deliverable that builds on it, and
test code that includes another deliverable's test code is reported too
(shared fixtures live in testsupport/); a cycle between headers
means neither can be read without the other. The script prints every
strongly connected group with the file-level includes that tie it, so each
remaining exception can be checked against its stated reason.

    scripts/include-cycles.py [--root DIR] [--strict] [FOLDER ...]

FOLDER limits the report to groups inside those folders (e.g. qvcom tlymcom).
With --strict the exit status is 1 when any group is found that
scripts/include-cycles.allow does not list. Each line there names one
accepted group exactly as this script prints it ("folder cycle: a b c",
"deliverable cycle: a, b"), then " | " and the reason; a group that gains or
loses a member is no longer the listed one and fails again.

Within a listed deliverable cycle one direction is the back one: the lower
deliverable reaches the upper only through the headers listed there as
"back include: lower -> header | reason" (small interfaces, each with why).
Once a deliverable lists one, its library code including any other header
of the cycle's deliverables is reported, and so is a listed header it no
longer includes.

Within a listed folder cycle the headers may still keep an order: a line
"header order: lower -> upper | reason" reports every header of folder
`lower` that includes a file of folder `upper` (their sources may).
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = ('.h', '.inl', '.cpp')
SKIP_DIRS = {'.git', 'build', '.ci'}
TEST_DIRS = {'tests', 'bench', 'guitests', 'fuzz'}


def project_files(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith('build'))
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.relpath(os.path.join(top, name), root)


def resolve(root, includer, target):
    """The included file relative to root, or None when it is not ours."""
    for base in (root, os.path.join(root, os.path.dirname(includer))):
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(path):
            return os.path.relpath(path, root)
    return None


def include_edges(root):
    edges = []
    for path in project_files(root):
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            found = resolve(root, path, target)
            if found and found != path:
                edges.append((path, found))
    return edges


def strongly_connected(nodes, succ):
    """Tarjan's algorithm, iterative; returns the groups of more than one node."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(succ[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(succ[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return sorted(groups)


def allowed_groups(path):
    """The accepted groups, each mapped to its stated reason."""
    allowed = {}
    if not os.path.isfile(path):
        return allowed
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            group, sep, reason = line.partition(' | ')
            if not sep or not reason.strip():
                sys.exit(f'{path}:{number}: a listed group needs " | " and its reason')
            allowed[group.strip()] = reason.strip()
    return allowed


def within(path, folders):
    return not folders or any(path == f or path.startswith(f + '/') for f in folders)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--strict', action='store_true', help='exit 1 when a cycle is found')
    parser.add_argument('folders', nargs='*')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    folders = [f.rstrip('/') for f in args.folders]

    edges = include_edges(root)
    allowed = allowed_groups(os.path.join(root, 'scripts', 'include-cycles.allow'))
    found = 0

    def report(title):
        """Prints a group's title; True when it counts against --strict."""
        if title in allowed:
            print(f'{title} (listed: {allowed[title]})')
            return False
        print(title)
        return True

    # Folder level: which includes tie each group of folders together.
    folder_succ = defaultdict(set)
    why = defaultdict(list)
    for src, dst in edges:
        a, b = os.path.dirname(src), os.path.dirname(dst)
        if a != b:
            folder_succ[a].add(b)
            folder_succ[b]
            why[(a, b)].append((src, dst))
    for group in strongly_connected(list(folder_succ), folder_succ):
        if not all(within(g, folders) for g in group):
            continue
        found += report(f'folder cycle: {" ".join(group)}')
        members = set(group)
        for a in group:
            for b in sorted(folder_succ[a] & members):
                for src, dst in why[(a, b)]:
                    print(f'    {a} -> {b}: {src} includes {dst}')

    # Deliverable level: each deliverable's library code, and apart from it
    # its test code (tests, benchmarks, window tests, fuzz targets), which
    # sits above every library and the shared test support.
    def unit(path):
        parts = path.split('/')
        if len(parts) > 2 and parts[1] in TEST_DIRS:
            return parts[0] + '/' + parts[1].rstrip('s') + ' code'
        return parts[0]
    unit_succ = defaultdict(set)
    unit_why = defaultdict(list)
    for src, dst in edges:
        if '/' not in src or '/' not in dst:
            continue
        a, b = unit(src), unit(dst)
        if a.split('/')[0] != b.split('/')[0] and ' code' in b:
            found += 1
            print(f'test code reaches another deliverable\'s: {src} includes {dst}')
        if a != b:
            unit_succ[a].add(b)
            unit_succ[b]
            unit_why[(a, b)].append((src, dst))
    back = defaultdict(dict)
    for title, reason in allowed.items():
        if title.startswith('back include: '):
            lower, _, header = title[len('back include: '):].partition(' -> ')
            back[lower.strip()][header.strip()] = reason
    for group in strongly_connected(list(unit_succ), unit_succ):
        if folders and not any(within(g.split('/')[0], folders) for g in group):
            continue
        title = f'deliverable cycle: {", ".join(group)}'
        found += report(title)
        members = set(group)
        for a in group:
            if a in back and title in allowed:
                continue
            for b in sorted(unit_succ[a] & members):
                for src, dst in unit_why[(a, b)]:
                    print(f'    {a} -> {b}: {src} includes {dst}')
        if title not in allowed:
            continue
        for a in group:
            if a not in back:
                continue
            used = set()
            for b in sorted(unit_succ[a] & members):
                for src, dst in unit_why[(a, b)]:
                    if dst in back[a]:
                        used.add(dst)
                        print(f'    {a} -> {b}: {src} includes {dst} (listed back include)')
                    else:
                        found += 1
                        print(f'    back include not listed: {src} includes {dst}')
            for header in sorted(set(back[a]) - used):
                found += 1
                print(f'    listed back include no longer included: {a} -> {header}')

    # Header order inside a listed folder cycle: the lower folder's headers
    # never include the upper folder's files.
    for title in allowed:
        if not title.startswith('header order: '):
            continue
        lower, _, upper = title[len('header order: '):].partition(' -> ')
        lower, upper = lower.strip(), upper.strip()
        if folders and not (within(lower, folders) and within(upper, folders)):
            continue
        for src, dst in edges:
            if not src.endswith('.cpp') and os.path.dirname(src) == lower and os.path.dirname(dst) == upper:
                found += 1
                print(f'header order broken ({lower} below {upper}): {src} includes {dst}')

    # Header level: headers that include each other, directly or not.
    header_succ = defaultdict(set)
    for src, dst in edges:
        if not src.endswith('.cpp'):
            header_succ[src].add(dst)
            header_succ[dst]
    for group in strongly_connected(list(header_succ), header_succ):
        if not all(within(g, folders) for g in group):
            continue
        found += report(f'header cycle: {" ".join(group)}')

    if not found:
        print('no include cycles beyond the listed ones' + (f' in {" ".join(folders)}' if folders else ''))
    return 1 if found and args.strict else 0


if __name__ == '__main__':
    sys.exit(main())
