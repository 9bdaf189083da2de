#!/usr/bin/env python3
"""Plans the precompiled headers of the check that every library header
compiles alone (tly_headers_alone with TLY_HEADERS_ALONE_PCH).

    tly_header_plan.py --root <dir> --headers <list file> --out <file.cmake>
                       [--cxx <compiler> [--flag <flag>]...] [--min-units <n>]

Each unit of the check is one header, included twice. Most of a unit's time
goes into outside headers (the standard library, ODBC, wxWidgets) and into a
few large project headers that most units include before anything else. A
unit may start from a precompiled header P only when P changes nothing its
header's own code sees:

- The "early" region of a unit is what it reads before the first line of its
  header's own code: the header's leading #include lines, and recursively the
  leading #include lines of the project headers they name. A project header
  named there is read whole at that point ("complete early"). The scan stops
  at the first line that is not an #include or `#pragma once` (a guard, a
  macro, a conditional, code) and at an #include it cannot resolve.
- P holds a set S of outside headers and at most one project header G. G must
  be complete early in the unit, and every header of S must come before G
  there (before the first project header when P has no G). The header's own
  code then sees exactly the declarations it sees alone, and G and the
  headers it includes see no more than they see in the unit: a project header
  that leans on what came before it still fails its own unit.

Which P are made is a matter of cost only. Candidates are each project header
that is complete early in --min-units units or more (with the outside headers
that come before it in all of them), and the sets of outside headers that
units start with. Their cost is estimated by the bytes of the files they read
(outside headers measured with `<cxx> <flags> -M`, project headers by their
own #include lines, a project byte weighing PROJECT_WEIGHT outside bytes);
candidates are taken greedily while one saves more than it costs to make. A
precompiled header is loaded in about a third of the time its text takes and
made in about twice and a third of it.

The output sets TLY_HEADER_PLAN_GROUPS (0, 1, ...), and for each group G
TLY_HEADER_PLAN_<G>_PCH (the precompiled header's list, as
target_precompile_headers takes it) and TLY_HEADER_PLAN_<G>_HEADERS; the
headers without a group are in TLY_HEADER_PLAN_PLAIN. The file is rewritten
only when it changes.

    tly_header_plan.py --self-test [--cxx <compiler>]

runs the planner's checks on headers of its own making; with a compiler, it
also compiles each planned header alone and after its preload, and fails when
the two verdicts differ.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]\s*$')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\s*$')
LOAD_SHARE = 0.3  # loading a precompiled header, against reading its text
MAKE_SHARE = 2.3  # making one, against reading its text
# A byte of the project's headers takes about nine times a byte of the outside
# headers to read: they are mostly declarations and inline code the compiler
# works through, the standard library's largely comments and templates it
# only scans. (A source of the comparison engine took 3.3 s to check alone,
# 1.9 s from a precompiled header of its first large project header, and
# 0.26 s from one of its whole early region, which held four times the project
# bytes and a tenth more outside bytes.)
PROJECT_WEIGHT = 9


def strip_comments(text):
    # Block comments first (keeping their line breaks), then line comments.
    # Strings in #include lines hold no comment markers, and a comment marker
    # inside a string on a line of code stops the leading region anyway.
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


class Tree:
    """The project's headers, read once each."""

    def __init__(self, root):
        self.root = root
        self.text = {}

    def lines(self, rel):
        if rel not in self.text:
            try:
                with open(os.path.join(self.root, rel), encoding='utf-8') as f:
                    self.text[rel] = [line for line in strip_comments(f.read()).split('\n') if line.strip()]
            except (OSError, UnicodeDecodeError):
                self.text[rel] = None
        return self.text[rel]

    def resolve(self, name, includer):
        # As the compiler looks: beside the includer first, then the root.
        for base in (os.path.dirname(os.path.join(self.root, includer)), self.root):
            path = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(path) and os.path.commonpath([path, self.root]) == self.root:
                return os.path.relpath(path, self.root)
        return None

    def leading(self, rel):
        """The leading includes of a file: ('S', name) for an outside header,
        ('P', path) for a project header, until the first other line."""
        out = []
        for line in self.lines(rel) or []:
            if PRAGMA_ONCE.match(line):
                continue
            m = INCLUDE.match(line)
            if not m:
                break
            target = self.resolve(m.group(2), rel) if m.group(1) == '"' else None
            if target is not None:
                out.append(('P', target))
            elif m.group(1) == '<':
                out.append(('S', m.group(2)))
            else:
                break  # a quoted name that is not ours: unknown, so code
        return out

    def closure(self, rel):
        """Every project file and outside header a project file may read (all
        of its #include lines, conditional or not)."""
        seen = set()
        outside = set()
        stack = [rel]
        while stack:
            f = stack.pop()
            if f in seen:
                continue
            seen.add(f)
            for line in self.lines(f) or []:
                m = ANY_INCLUDE.match(line)
                if not m:
                    continue
                target = self.resolve(m.group(2), f) if m.group(1) == '"' else None
                if target is not None:
                    stack.append(target)
                else:
                    outside.add(m.group(2))
        return seen, outside


class Unit:
    """The early region of one header's unit."""

    def __init__(self, tree, header):
        self.header = header
        self.outside = []      # outside headers in the order first read
        self.complete = []     # project headers read whole, in order
        self.before = {}       # project header -> outside headers read before it began
        self.first_project = None  # outside headers read before the first project header began
        seen = set()
        if tree.lines(header) is None:
            return

        def walk(f):
            seen.add(f)
            for kind, name in tree.leading(f):
                if kind == 'S':
                    if name not in seen:
                        seen.add(name)
                        self.outside.append(name)
                    continue
                if name in seen:
                    continue
                if self.first_project is None:
                    self.first_project = frozenset(self.outside)
                before = frozenset(self.outside)
                walk(name)
                self.complete.append(name)
                self.before[name] = before

        walk(header)
        if self.first_project is None:
            self.first_project = frozenset(self.outside)

    def allows(self, outside, project):
        """Whether a precompiled header of these outside headers and this
        project header (or None) changes nothing the header's own code sees."""
        if project is None:
            return outside <= self.first_project
        return project in self.before and outside <= self.before[project]


def outside_files(cxx, flags, names, jobs):
    """The files each outside header reads (empty when the compiler is not
    given or cannot find it: it then counts for nothing)."""
    if not cxx:
        return {n: set() for n in names}

    def one(name):
        r = subprocess.run([cxx, *flags, '-M', '-x', 'c++', '-'], input='#include <%s>\n' % name,
                           capture_output=True, text=True, check=False)
        if r.returncode != 0:
            return name, set()
        return name, {os.path.realpath(f) for f in r.stdout.replace('\\\n', ' ').split()[2:]}

    with ThreadPoolExecutor(max(1, jobs)) as pool:
        return dict(pool.map(one, sorted(names)))


def plan(root, headers, cxx=None, flags=(), min_units=3, jobs=None):
    """The groups: a list of (outside headers, project header or None,
    member headers), and the headers left plain."""
    tree = Tree(root)
    units = {h: Unit(tree, h) for h in headers}
    candidates = set()
    by_project = {}
    for u in units.values():
        for g in u.complete:
            by_project.setdefault(g, []).append(u)
        if u.first_project:
            candidates.add((u.first_project, None))
    for g, members in by_project.items():
        if len(members) >= min_units:
            candidates.add((frozenset.intersection(*(m.before[g] for m in members)), g))
    firsts = [u.first_project for u in units.values() if u.first_project]
    for name in {n for s in firsts for n in s}:
        candidates.add((frozenset.intersection(*(s for s in firsts if name in s)), None))

    project_closure = {}
    wanted = set()
    for _, g in candidates:
        if g is not None and g not in project_closure:
            project_closure[g] = tree.closure(g)
            wanted |= project_closure[g][1]
    wanted |= {n for s, _ in candidates for n in s}
    files = outside_files(cxx, list(flags), wanted, jobs or os.cpu_count() or 1)
    sizes = {}

    def size(path):
        if path not in sizes:
            try:
                sizes[path] = os.path.getsize(path)
            except OSError:
                sizes[path] = 0
        return sizes[path]

    def weight(outside, g):
        read = set()
        own = set()
        for n in outside:
            read |= files.get(n, set())
        if g is not None:
            project, more = project_closure[g]
            for n in more:
                read |= files.get(n, set())
            own = {os.path.join(root, p) for p in project}
        return sum(size(p) for p in read) + PROJECT_WEIGHT * sum(size(p) for p in own)

    scored = []
    for outside, g in candidates:
        members = [u for u in units.values() if u.allows(outside, g)]
        if len(members) >= min_units:
            scored.append((weight(outside, g), outside, g, members))
    # Ties broken by name, so that the plan does not change from run to run.
    scored.sort(key=lambda c: (-c[0], c[2] or '', sorted(c[1])))
    best = {h: 0.0 for h in headers}
    choice = {}
    chosen = []
    while True:
        top = None
        for c in scored:
            w, _, _, members = c
            saved = (1 - LOAD_SHARE) * w
            gain = sum(max(0.0, saved - best[u.header]) for u in members) - MAKE_SHARE * w
            if gain > 0 and (top is None or gain > top[0]):
                top = (gain, c)
        if top is None:
            break
        c = top[1]
        chosen.append(c)
        scored.remove(c)
        saved = (1 - LOAD_SHARE) * c[0]
        for u in c[3]:
            if saved > best[u.header]:
                best[u.header] = saved
                choice[u.header] = len(chosen) - 1
    groups = []
    for i, (_, outside, g, _) in enumerate(chosen):
        members = sorted(h for h, k in choice.items() if k == i)
        if members:
            groups.append((sorted(outside), g, members))
    plain = sorted(h for h in headers if h not in choice)
    return groups, plain


def bracket(text):
    return '[==[%s]==]' % text


def write_cmake(groups, plain, out):
    lines = ['# Written by cmake/tly_header_plan.py at configure time; not to be edited.']
    lines.append('set(TLY_HEADER_PLAN_GROUPS %s)' % ' '.join(str(i) for i in range(len(groups))))
    for i, (outside, g, members) in enumerate(groups):
        pch = ['<%s>' % n for n in outside] + (['"%s"' % g] if g else [])
        lines.append('set(TLY_HEADER_PLAN_%d_PCH %s)' % (i, ' '.join(bracket(p) for p in pch)))
        lines.append('set(TLY_HEADER_PLAN_%d_HEADERS %s)' % (i, ' '.join(bracket(h) for h in members)))
    lines.append('set(TLY_HEADER_PLAN_PLAIN %s)' % ' '.join(bracket(h) for h in plain))
    text = '\n'.join(lines) + '\n'
    try:
        with open(out, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out, 'w', encoding='utf-8') as f:
        f.write(text)


def self_test(cxx):
    """The rule on small trees: (name, files, min_units, expected groups as
    {header: (outside, project)}, headers expected plain)."""
    std = '#include <string>\n#include <vector>\n'
    cases = [
        ('a shared first project header is preloaded with the outside headers before it',
         {'base.h': '#pragma once\n' + std + 'struct Base {};\n',
          **{'u%d.h' % i: '#pragma once\n' + std + '#include "base.h"\nstruct U%d : Base {};\n' % i
             for i in range(4)}},
         3, {'u%d.h' % i: (['string', 'vector'], 'base.h') for i in range(4)}, None),
        ('a header that names std::string without including it gets no <string>',
         {'base.h': '#pragma once\n#include <vector>\nstruct Base {};\n',
          'lean.h': '#pragma once\n#include "base.h"\n#include <vector>\nstd::string s;\n',
          **{'u%d.h' % i: '#pragma once\n#include <string>\n#include "base.h"\nstruct U%d : Base {};\n' % i
             for i in range(4)}},
         3, None, None),
        ('an outside header after the project header is not preloaded before it',
         {'base.h': '#pragma once\nstruct Base {};\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\n#include <map>\nstruct U%d : Base {};\n' % i
             for i in range(4)}},
         3, {'u%d.h' % i: ([], 'base.h') for i in range(4)}, None),
        ('code, a macro or a guard ends the early region',
         {'base.h': '#pragma once\nstruct Base {};\n',
          'code.h': '#pragma once\nstruct X;\n#include "base.h"\n',
          'macro.h': '#pragma once\n#define WANT 1\n#include "base.h"\n',
          'guard.h': '#ifndef GUARD_H\n#define GUARD_H\n#include "base.h"\n#endif\n',
          'cond.h': '#pragma once\n#if 1\n#include "base.h"\n#endif\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\nstruct U%d : Base {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ([], 'base.h') for i in range(4)}, ['code.h', 'macro.h', 'guard.h', 'cond.h', 'base.h']),
        ('a comment before the includes, or one after them, changes nothing',
         {'base.h': '#pragma once\nstruct Base {};\n',
          **{'u%d.h' % i: '// what it is\n/* more\n of it */\n#pragma once\n#include "base.h"  // the base\n'
             'struct U%d : Base {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ([], 'base.h') for i in range(4)}, None),
        ('a project header reached through another is preloaded too',
         {'base.h': '#pragma once\nstruct Base {};\n',
          'mid.h': '#pragma once\n#include "base.h"\nstruct Mid : Base {\n%s};\n' % ('  int m;\n' * 200),
          **{'u%d.h' % i: '#pragma once\n#include "mid.h"\nstruct U%d : Mid {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ([], 'mid.h') for i in range(4)}, None),
        ('a name that leaves the tree, or is missing, is not followed',
         {'base.h': '#pragma once\nstruct Base {};\n',
          'sub/out.h': '#pragma once\n#include "../../outside.h"\n#include "base.h"\n',
          'gone.h': '#pragma once\n#include "missing.h"\n#include "base.h"\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\nstruct U%d : Base {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ([], 'base.h') for i in range(4)}, ['sub/out.h', 'gone.h', 'base.h']),
        ('too few units share a header: no group',
         {'base.h': '#pragma once\nstruct Base {};\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\nstruct U%d : Base {};\n' % i for i in range(2)}},
         3, {}, ['base.h', 'u0.h', 'u1.h']),
    ]
    failed = 0
    for name, files, min_units, expected, expected_plain in cases:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)) or root, exist_ok=True)
                with open(os.path.join(root, rel), 'w', encoding='utf-8') as f:
                    f.write(text)
            # Every outside header weighs the same without a compiler: give
            # the project files the weight, as the real plan's do.
            groups, plain = plan(root, sorted(files), min_units=min_units)
            got = {h: (outside, g) for outside, g, members in groups for h in members}
            # The rule itself, whatever the plan chose: no header is given an
            # outside header it does not include before its own code.
            tree = Tree(root)
            for h, (outside, g) in got.items():
                if not Unit(tree, h).allows(frozenset(outside), g):
                    print('FAIL %s: %s given %s %s against the rule' % (name, h, outside, g))
                    failed += 1
            if expected is not None:
                for h, want in expected.items():
                    if got.get(h) != want:
                        print('FAIL %s: %s got %s, expected %s' % (name, h, got.get(h), want))
                        failed += 1
                if not expected and groups:
                    print('FAIL %s: expected no group, got %s' % (name, groups))
                    failed += 1
            for h in expected_plain or []:
                if h in got:
                    print('FAIL %s: %s expected plain, got %s' % (name, h, got[h]))
                    failed += 1
            if 'lean.h' in files and 'string' in got.get('lean.h', ([], None))[0]:
                print('FAIL %s: lean.h was given <string>' % name)
                failed += 1
            # And by the compiler: each header compiles alone exactly when it
            # compiles after what its group preloads.
            if cxx:
                def verdict(job):
                    h, preload = job
                    text = ''.join('#include %s\n' % p for p in preload) + '#include "%s"\n#include "%s"\n' % (h, h)
                    r = subprocess.run([cxx, '-std=c++20', '-fsyntax-only', '-I', root, '-x', 'c++', '-'],
                                       input=text, capture_output=True, text=True, check=False)
                    return r.returncode == 0
                jobs = []
                for h in sorted(got):
                    outside, g = got[h]
                    jobs += [(h, []), (h, ['<%s>' % n for n in outside] + (['"%s"' % g] if g else []))]
                with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
                    v = list(pool.map(verdict, jobs))
                for k in range(0, len(jobs), 2):
                    if v[k] != v[k + 1]:
                        print('FAIL %s: %s %s alone, %s after its preload' % (
                            name, jobs[k][0], 'compiles' if v[k] else 'fails', 'compiles' if v[k + 1] else 'fails'))
                        failed += 1
    print('tly_header_plan: %d failures in %d cases' % (failed, len(cases)) if failed
          else 'tly_header_plan: all %d cases passed' % len(cases))
    return 1 if failed else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--root')
    ap.add_argument('--headers')
    ap.add_argument('--out')
    ap.add_argument('--cxx')
    ap.add_argument('--flag', action='append', default=[])
    ap.add_argument('--min-units', type=int, default=3)
    ap.add_argument('--self-test', action='store_true')
    a = ap.parse_args()
    if a.self_test:
        return self_test(a.cxx)
    if not (a.root and a.headers and a.out):
        ap.error('--root, --headers and --out are needed')
    root = os.path.realpath(a.root)
    with open(a.headers, encoding='utf-8') as f:
        headers = [h for h in f.read().split('\n') if h]
    groups, plain = plan(root, headers, a.cxx, a.flag, a.min_units)
    write_cmake(groups, plain, a.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
