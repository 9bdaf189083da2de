#!/usr/bin/env python3
"""Plans the precompiled headers of the check that every library header,
and every library source, compiles alone (tly_headers_alone and
tly_sources_alone with TLY_HEADERS_ALONE_PCH).

    tly_header_plan.py --root <dir> --headers <list file> --out <file.cmake>
                       [--cxx <compiler> [--flag <flag>]...] [--min-units <n>]
                       [--files-cache <file.json>]

A unit of the check is one header, included twice, or one source. Most of a
unit's time goes into the headers it reads before its own code: outside
headers (the standard library, ODBC, wxWidgets) and the project's. A unit may
start from a precompiled header P only when P changes nothing its own code
sees:

- The "early" region of a unit is what it reads before the first line of its
  own code: its leading #include lines, and recursively the leading #include
  lines of the project headers they name. It reads an outside header where
  it first names it, and a project header named there whole, up to where
  that header ends ("complete early"). The scan stops at the first line that
  is not an #include or `#pragma once` (a guard, a macro, a conditional, code)
  and at an #include it cannot resolve.
- P is a list of outside headers and project headers, every one of them read
  in the unit's early region (project headers complete early), and each
  project header of P comes after every header P lists before it there too.
  The unit's own code then sees exactly the declarations it sees alone, and
  every project header of P sees no more in P than it sees in the unit: a
  project header that leans on what came before it still fails its own unit
  (a source's own header, included first, sees nothing before it).

Which P are made is a matter of cost only. Candidates are what units start
with, their whole early regions, each project header complete early in
--min-units units or more (with the outside headers all of them read before
it), what most of a folder's or a library's units read, and the groups found
by joining a library's units two by two while a join saves more than it
costs. Costs are estimated by the bytes of the files read (outside headers
measured with `<cxx> <flags> -M`, project headers by their own #include
lines, a project byte weighing PROJECT_WEIGHT outside bytes); candidates are
taken greedily while one saves more than it costs to make.

The output sets TLY_HEADER_PLAN_GROUPS (0, 1, ...), and for each group G
TLY_HEADER_PLAN_<G>_PCH (the precompiled header's list, as
target_precompile_headers takes it) and TLY_HEADER_PLAN_<G>_HEADERS; the
units without a group are in TLY_HEADER_PLAN_PLAIN. The file is rewritten
only when it changes. With TLY_PLAN_REPORT set in the environment, the
planner writes its estimate to standard error.

    tly_header_plan.py --self-test [--cxx <compiler>]

runs the planner's checks on headers of its own making; with a compiler, it
also compiles each planned header alone and after its preload, and fails when
the two verdicts differ.
"""
import argparse
import heapq
import json
import math
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]\s*$')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\s*$')
# Measured on the check's units (clang, 647 sources; a fit of each unit's time
# against the bytes it reads outside its precompiled header and the bytes of
# that header): loading a precompiled header takes about a fourteenth of the
# time its text takes to read, and making one a little more than reading it.
# What a unit still reads costs what it costs without one, so a header that
# covers all of a unit's early region is worth much more than one that covers
# most of it. (A source of the comparison engine: 3.2 s alone, 0.84 s from a
# precompiled header of nine tenths of its early region's bytes, 0.28 s from
# one of all of it.)
LOAD_SHARE = 0.07  # loading a precompiled header, against reading its text
MAKE_SHARE = 1.15  # making one, against reading its text
# A byte of the project's headers takes about eight and a half times a byte of
# the outside headers to read (the same fit, of units read without one): they
# are mostly declarations and inline code the compiler works through, the
# standard library's largely comments and templates it only scans.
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
        self.resolved = {}
        self.lead = {}
        self.named = {}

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
        key = (name, os.path.dirname(includer))
        if key not in self.resolved:
            self.resolved[key] = None
            for base in (os.path.dirname(os.path.join(self.root, includer)), self.root):
                path = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(path) and os.path.commonpath([path, self.root]) == self.root:
                    self.resolved[key] = os.path.relpath(path, self.root)
                    break
        return self.resolved[key]

    def leading(self, rel):
        """The leading includes of a file: ('S', name) for an outside header,
        ('P', path) for a project header, until the first other line."""
        if rel in self.lead:
            return self.lead[rel]
        out = self.lead[rel] = []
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

    def includes(self, rel):
        """A file's #include lines, conditional or not: the project files
        they name and the outside headers."""
        if rel not in self.named:
            project, outside = [], []
            for line in self.lines(rel) or []:
                m = ANY_INCLUDE.match(line)
                if not m:
                    continue
                target = self.resolve(m.group(2), rel) if m.group(1) == '"' else None
                if target is not None:
                    project.append(target)
                else:
                    outside.append(m.group(2))
            self.named[rel] = (project, outside)
        return self.named[rel]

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
            project, more = self.includes(f)
            stack.extend(project)
            outside.update(more)
        return seen, outside


class Unit:
    """The early region of one unit: what it reads in order, an outside
    header where it is first read and a project header where it ends."""

    def __init__(self, tree, header):
        self.header = header
        self.items = []   # ('S', outside header) and ('P', project header), in order
        seen = set()
        if tree.lines(header) is not None:
            self._walk(tree, header, seen)
        self.pos = {item: i for i, item in enumerate(self.items)}
        self.outside = [n for k, n in self.items if k == 'S']
        self.complete = [n for k, n in self.items if k == 'P']

    def _walk(self, tree, f, seen):
        seen.add(f)
        for kind, name in tree.leading(f):
            if name in seen:
                continue
            if kind == 'S':
                seen.add(name)
            else:
                self._walk(tree, name, seen)
            self.items.append((kind, name))

    def allows(self, items):
        """Whether a precompiled header of these headers, in this order,
        changes nothing the unit's own code sees: every one of them is read
        in its early region, and every header a project header comes after
        in the precompiled header comes before it there too."""
        last = -1
        for item in items:
            i = self.pos.get(item)
            if i is None:
                return False
            if item[0] == 'P' and i < last:
                return False
            last = max(last, i)
        return True


def outside_files(cxx, flags, names, jobs, cache=None):
    """The files each outside header reads (empty when the compiler is not
    given or cannot find it: it then counts for nothing). A cache file keeps
    them for the plans after the first with the same compiler and flags; an
    entry naming a file that is gone is found again."""
    if not cxx:
        return {n: set() for n in names}
    key = '\0'.join([cxx, *flags])
    whole = {}
    if cache:
        try:
            with open(cache, encoding='utf-8') as f:
                whole = json.load(f)
        except (OSError, ValueError):
            pass
    if not isinstance(whole, dict) or not isinstance(whole.get(key, {}), dict):
        whole = {}
    kept = whole.get(key, {})
    known = {n: set(kept[n]) for n in names
             if isinstance(kept.get(n), list) and all(os.path.exists(f) for f in kept[n])}

    def one(name):
        r = subprocess.run([cxx, *flags, '-M', '-x', 'c++', '-'], input='#include <%s>\n' % name,
                           capture_output=True, text=True, check=False)
        if r.returncode != 0:
            return name, set()
        return name, {os.path.realpath(f) for f in r.stdout.replace('\\\n', ' ').split()[2:]}

    with ThreadPoolExecutor(max(1, jobs)) as pool:
        found = dict(pool.map(one, sorted(set(names) - set(known))))
    if cache and found:
        whole.setdefault(key, {}).update({n: sorted(v) for n, v in found.items()})
        tmp = cache + '.%d' % os.getpid()
        with open(tmp, 'w', encoding='utf-8') as f:
            json.dump(whole, f)
        os.replace(tmp, cache)
    return {**known, **found}


def plan(root, headers, cxx=None, flags=(), min_units=3, jobs=None, cache=None):
    """The groups: a list of (the precompiled header's headers in order, as
    ('S' or 'P', name), member headers), and the headers left plain."""
    tree = Tree(root)
    units = {h: Unit(tree, h) for h in headers}
    ulist = [units[h] for h in sorted(units)]

    def ordered(items, like):
        # Headers in the order the units read them, on average.
        at = {i: sum(u.pos.get(i, 0) / max(1, len(u.items)) for u in like) for i in items}
        return tuple(sorted(items, key=lambda i: (at[i], i)))

    candidates = set()
    by_project = {}
    for u in ulist:
        # The outside headers a unit starts with; its whole early region.
        lead = []
        for item in u.items:
            if item[0] == 'P':
                break
            lead.append(item)
        if lead:
            candidates.add(tuple(lead))
        if u.items:
            candidates.add(tuple(u.items))
        for g in u.complete:
            by_project.setdefault(g, []).append(u)
    # A project header many units read early, with the outside headers all
    # of them read before it.
    for g, members in by_project.items():
        if len(members) >= min_units:
            before = set.intersection(*(set(i for i in m.items[:m.pos[('P', g)]] if i[0] == 'S')
                                        for m in members))
            candidates.add(ordered(before, members) + (('P', g),))
    # The headers a folder's or a library's units have in common, or that most
    # of them read.
    clusters = {}
    for u in ulist:
        d = os.path.dirname(u.header)
        clusters.setdefault(d, []).append(u)
        clusters.setdefault(d.split('/')[0] + '/', []).append(u)
    for like in clusters.values():
        count = {}
        for u in like:
            for item in u.items:
                count[item] = count.get(item, 0) + 1
        for share in (1.0, 0.9, 0.75, 0.5):
            items = [i for i, c in count.items() if c >= share * len(like)]
            if items:
                candidates.add(ordered(items, [u for u in like if all(i in u.pos for i in items)] or like))

    project_closure = {}
    wanted = set()
    for u in ulist:
        wanted |= set(u.outside)
        for g in u.complete:
            if g not in project_closure:
                project_closure[g] = tree.closure(g)
                wanted |= project_closure[g][1]
    files = outside_files(cxx, list(flags), wanted, jobs or os.cpu_count() or 1, cache)

    # The files an item reads, as bit sets: the outside files, and the
    # project's own.
    index = {}
    sizes = []

    def bit(path):
        if path not in index:
            index[path] = len(sizes)
            try:
                sizes.append(os.path.getsize(path))
            except OSError:
                sizes.append(0)
        return 1 << index[path]

    item_bits = {}
    for u in ulist:
        for item in u.items:
            if item in item_bits:
                continue
            kind, name = item
            out = own = 0
            for n in [name] if kind == 'S' else project_closure[name][1]:
                for f in files.get(n, ()):
                    out |= bit(f)
            if kind == 'P':
                for p in project_closure[name][0]:
                    own |= bit(os.path.join(root, p))
            item_bits[item] = (out, own)
    # A file's size is counted by its class (sizes within a tenth of each
    # other): a sum over the classes' bit sets instead of over every file.
    classes = {}
    for i, n in enumerate(sizes):
        if n > 0:
            k = int(math.log(n, 1.1))
            classes[k] = classes.get(k, 0) | (1 << i)
    classes = [(1.1 ** (k + 0.5), m) for k, m in sorted(classes.items())]

    def total(b):
        return sum(w * (b & m).bit_count() for w, m in classes)

    weights = {}

    def weight(items):
        key = frozenset(items)
        if key not in weights:
            out = own = 0
            for item in key:
                o, p = item_bits[item]
                out |= o
                own |= p
            weights[key] = total(out) + PROJECT_WEIGHT * total(own)
        return weights[key]

    # Units that read much the same: within each library's folder, groups of
    # them are joined two by two while a join saves more than it costs (a
    # group's precompiled header holds what all its units read early). Each
    # group found is a candidate.
    def saving(n, w):
        return max(0.0, (n * (1 - LOAD_SHARE) - MAKE_SHARE) * w)

    # (Only the candidates come from the joins: which units may start from
    # each is decided by the rule below.)
    for folder, like in sorted(clusters.items()):
        if not folder.endswith('/') or len(like) < 2:
            continue
        groups = {i: (1, tuple(u.items), set(u.items)) for i, u in enumerate(like)}
        heap = []

        def push(i, j):
            n1, c1, _ = groups[i]
            n2, c2, s2 = groups[j]
            c = tuple(item for item in c1 if item in s2)
            gain = saving(n1 + n2, weight(c)) - saving(n1, weight(c1)) - saving(n2, weight(c2))
            if gain > 0:
                heapq.heappush(heap, (-gain, i, j, c))

        for i in groups:
            for j in groups:
                if i < j:
                    push(i, j)
        next_id = len(like)
        while heap:
            _, i, j, c = heapq.heappop(heap)
            if i not in groups or j not in groups:
                continue
            n = groups.pop(i)[0] + groups.pop(j)[0]
            groups[next_id] = (n, c, set(c))
            candidates.add(c)
            for k in list(groups):
                if k != next_id:
                    push(k, next_id)
            next_id += 1

    readers = {}
    for k, u in enumerate(ulist):
        for item in u.items:
            readers.setdefault(item, set()).add(k)
    scored = []
    for items in candidates:
        if not items:
            continue
        sets = sorted((readers.get(i, set()) for i in set(items)), key=len)
        ks = set.intersection(*sets) if sets[0] else set()
        members = [ulist[k] for k in sorted(ks) if ulist[k].allows(items)]
        if len(members) >= min_units:
            scored.append((weight(items), items, members))
    # Ties broken by name, so that the plan does not change from run to run.
    scored.sort(key=lambda c: (-c[0], c[1]))
    # Greedy: the candidate that saves most beyond what is chosen, until none
    # saves more than it costs. A candidate's gain only falls as others are
    # chosen, so one is weighed again only when it comes to the top.
    best = {h: 0.0 for h in headers}
    choice = {}
    chosen = []

    def gain(c):
        w, _, members = c
        saved = (1 - LOAD_SHARE) * w
        return sum(max(0.0, saved - best[u.header]) for u in members) - MAKE_SHARE * w

    heap = [(-gain(c), k) for k, c in enumerate(scored)]
    heapq.heapify(heap)
    while heap:
        _, k = heapq.heappop(heap)
        now = gain(scored[k])
        if now <= 0:
            continue
        if heap and now < -heap[0][0]:
            heapq.heappush(heap, (-now, k))
            continue
        c = scored[k]
        chosen.append(c)
        saved = (1 - LOAD_SHARE) * c[0]
        for u in c[2]:
            if saved > best[u.header]:
                best[u.header] = saved
                choice[u.header] = len(chosen) - 1
    groups = []
    for i, (_, items, _) in enumerate(chosen):
        members = sorted(h for h, k in choice.items() if k == i)
        if members:
            groups.append((list(items), members))
    plain = sorted(h for h in headers if h not in choice)
    if os.environ.get('TLY_PLAN_REPORT'):
        # The estimate, in the bytes' weight: every unit read plain, and as
        # planned (what the units still read, and the making of the headers).
        full = sum(weight(u.items) for u in ulist)
        made = sum(MAKE_SHARE * chosen[i][0] for i in set(choice.values()))
        left = full - sum(best.values())
        sys.stderr.write('plan: %d units, %d groups, plain %.0f, planned %.0f (units %.0f, making %.0f)\n' % (
            len(ulist), len(groups), full / 1e3, (left + made) / 1e3, left / 1e3, made / 1e3))
    return groups, plain


def preload(items):
    """A group's headers as #include names, in order."""
    return ['<%s>' % n if k == 'S' else '"%s"' % n for k, n in items]


def bracket(text):
    return '[==[%s]==]' % text


def write_cmake(groups, plain, out):
    lines = ['# Written by cmake/tly_header_plan.py at configure time; not to be edited.']
    lines.append('set(TLY_HEADER_PLAN_GROUPS %s)' % ' '.join(str(i) for i in range(len(groups))))
    for i, (items, members) in enumerate(groups):
        pch = preload(items)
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
    """The rule on small trees: (name, files, min_units, expected preloads as
    {header: [#include names in order]}, headers expected plain)."""
    std = '#include <string>\n#include <vector>\n'
    # A project header worth preloading beside the standard library's.
    big = ''.join('  int m%d;\n' % i for i in range(6000))
    cases = [
        ('a shared first project header is preloaded after the outside headers before it',
         {'base.h': '#pragma once\n' + std + 'struct Base {\n%s};\n' % big,
          **{'u%d.h' % i: '#pragma once\n' + std + '#include "base.h"\nstruct U%d : Base {};\n' % i
             for i in range(4)}},
         3, {'u%d.h' % i: ['<string>', '<vector>', '"base.h"'] for i in range(4)}, None),
        ('a header that names std::string without including it gets no <string>',
         {'base.h': '#pragma once\n#include <vector>\nstruct Base {};\n',
          'lean.h': '#pragma once\n#include "base.h"\n#include <vector>\nstd::string s;\n',
          **{'u%d.h' % i: '#pragma once\n#include <string>\n#include "base.h"\nstruct U%d : Base {};\n' % i
             for i in range(4)}},
         3, None, None),
        ('an outside header read after a project header comes after it',
         {'base.h': '#pragma once\nstruct Base {};\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\n#include <map>\nstruct U%d : Base {};\n' % i
             for i in range(4)}},
         3, {'u%d.h' % i: ['"base.h"', '<map>'] for i in range(4)}, None),
        ('a project header that leans on an outside header read before it keeps it before it',
         {'lean.h': '#pragma once\nstd::string lean();\n',
          **{'u%d.h' % i: '#pragma once\n#include <map>\n#include <string>\n#include "lean.h"\n'
             'struct U%d {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ['<map>', '<string>', '"lean.h"'] for i in range(4)}, None),
        ('several project headers, in the order the units read them',
         {'a.h': '#pragma once\n#include <string>\nstruct A {\n  std::string s;\n%s};\n' % big,
          'b.h': '#pragma once\n#include <vector>\nstruct B {\n  std::vector<int> v;\n%s};\n' % big,
          **{'u%d.h' % i: '#pragma once\n#include "a.h"\n#include <map>\n#include "b.h"\nstruct U%d {};\n' % i
             for i in range(6)},
          **{'v%d.h' % i: '#pragma once\n#include "b.h"\n#include "a.h"\nstruct V%d {};\n' % i
             for i in range(6)}},
         3, {**{'u%d.h' % i: ['<string>', '"a.h"', '<map>', '<vector>', '"b.h"'] for i in range(6)},
             **{'v%d.h' % i: ['<vector>', '"b.h"', '<string>', '"a.h"'] for i in range(6)}}, None),
        ('code, a macro or a guard ends the early region',
         {'base.h': '#pragma once\nstruct Base {};\n',
          'code.h': '#pragma once\nstruct X;\n#include "base.h"\n',
          'macro.h': '#pragma once\n#define WANT 1\n#include "base.h"\n',
          'guard.h': '#ifndef GUARD_H\n#define GUARD_H\n#include "base.h"\n#endif\n',
          'cond.h': '#pragma once\n#if 1\n#include "base.h"\n#endif\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\nstruct U%d : Base {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ['"base.h"'] for i in range(4)}, ['code.h', 'macro.h', 'guard.h', 'cond.h', 'base.h']),
        ('a comment before the includes, or one after them, changes nothing',
         {'base.h': '#pragma once\nstruct Base {};\n',
          **{'u%d.h' % i: '// what it is\n/* more\n of it */\n#pragma once\n#include "base.h"  // the base\n'
             'struct U%d : Base {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ['"base.h"'] for i in range(4)}, None),
        ('a project header reached through another is preloaded too',
         {'base.h': '#pragma once\nstruct Base {};\n',
          'mid.h': '#pragma once\n#include "base.h"\nstruct Mid : Base {\n%s};\n' % ('  int m;\n' * 200),
          **{'u%d.h' % i: '#pragma once\n#include "mid.h"\nstruct U%d : Mid {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ['"base.h"', '"mid.h"'] for i in range(4)}, None),
        ('a name that leaves the tree, or is missing, is not followed',
         {'base.h': '#pragma once\nstruct Base {};\n',
          'sub/out.h': '#pragma once\n#include "../../outside.h"\n#include "base.h"\n',
          'gone.h': '#pragma once\n#include "missing.h"\n#include "base.h"\n',
          **{'u%d.h' % i: '#pragma once\n#include "base.h"\nstruct U%d : Base {};\n' % i for i in range(4)}},
         3, {'u%d.h' % i: ['"base.h"'] for i in range(4)}, ['sub/out.h', 'gone.h', 'base.h']),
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
            # With a compiler the outside headers weigh what they read;
            # without one they weigh nothing, and only the project headers of
            # a preload are compared.
            groups, plain = plan(root, sorted(files), cxx, ['-std=c++20'], min_units=min_units)
            got = {h: items for items, members in groups for h in members}
            # The rule itself, whatever the plan chose: no header is given a
            # header it does not read early, or one before a project header
            # that it reads after it.
            tree = Tree(root)
            for h, items in got.items():
                if not Unit(tree, h).allows(items):
                    print('FAIL %s: %s given %s against the rule' % (name, h, preload(items)))
                    failed += 1
            if expected is not None:
                for h, want in expected.items():
                    if not cxx:
                        want = [w for w in want if w.startswith('"')]
                    if h not in got or [p for p in preload(got[h]) if cxx or p.startswith('"')] != want:
                        print('FAIL %s: %s got %s, expected %s' % (
                            name, h, preload(got[h]) if h in got else None, want))
                        failed += 1
                if not expected and groups:
                    print('FAIL %s: expected no group, got %s' % (name, groups))
                    failed += 1
            for h in expected_plain or []:
                if h in got:
                    print('FAIL %s: %s expected plain, got %s' % (name, h, preload(got[h])))
                    failed += 1
            if 'lean.h' in files and '<string>' in preload(got.get('lean.h', [])):
                print('FAIL %s: lean.h was given <string>' % name)
                failed += 1
            # And by the compiler: each header compiles alone exactly when it
            # compiles after what its group preloads.
            if cxx:
                def verdict(job):
                    h, pre = job
                    text = ''.join('#include %s\n' % p for p in pre) + '#include "%s"\n#include "%s"\n' % (h, h)
                    r = subprocess.run([cxx, '-std=c++20', '-fsyntax-only', '-I', root, '-x', 'c++', '-'],
                                       input=text, capture_output=True, text=True, check=False)
                    return r.returncode == 0
                jobs = []
                for h in sorted(got):
                    jobs += [(h, []), (h, preload(got[h]))]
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
    ap.add_argument('--files-cache')
    ap.add_argument('--self-test', action='store_true')
    a = ap.parse_args()
    if a.self_test:
        return self_test(a.cxx)
    if not (a.root and a.headers and a.out):
        ap.error('--root, --headers and --out are needed')
    root = os.path.realpath(a.root)
    with open(a.headers, encoding='utf-8') as f:
        headers = [h for h in f.read().split('\n') if h]
    groups, plain = plan(root, headers, a.cxx, a.flag, a.min_units, cache=a.files_cache)
    write_cmake(groups, plain, a.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
