#!/usr/bin/env python3
"""Names the frames of sanitizer reports in a test run's output.

The tests run with the sanitizers' symbolizing off (scripts/test.sh): a
report's frame then reads `#3 0x55d0c4a1b2f4  (/path/to/module+0x1b2f4)`.
This filter copies its input to its output line by line, as it arrives, and
gives each such frame the function, file and line llvm-symbolizer finds for
the module and offset, inlined calls included:

    #3 0x55d0c4a1b2f4 in CQVFoo::Bar() /src/qvcom/foo.cpp:12:3 (/path/to/module+0x1b2f4)

(what follows the module, such as its build id, stays).
Every other line, and every frame it cannot name, stays as it was. The
input's bytes are copied as they are, whatever their encoding.

    symbolize.py --self-test --cxx <compiler>

compiles a small program with line tables and checks that a frame of it is
named and that every other line passes unchanged: a frame of a missing
module, frames whose module's path holds a quote, `;` or a space (never
handed to the symbolizer), invalid UTF-8 and a last line without its end.
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

FRAME = re.compile(rb'^(\s*#(\d+)\s+)(0x[0-9a-fA-F]+)\s+\(([^()\s]+)\+(0x[0-9a-fA-F]+)\)(.*)$', re.S)


class Symbolizer:
    def __init__(self):
        self.proc = None
        self.cache = {}
        tool = shutil.which('llvm-symbolizer-14') or shutil.which('llvm-symbolizer')
        if tool:
            try:
                self.proc = subprocess.Popen([tool, '--inlines', '--demangle'], stdin=subprocess.PIPE,
                                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            except OSError:
                self.proc = None

    def names(self, module, offset):
        key = (module, offset)
        if key in self.cache:
            return self.cache[key]
        found = []
        if self.proc and b'\n' not in module and b'"' not in module:
            try:
                self.proc.stdin.write(b'"' + module + b'" ' + offset + b'\n')
                self.proc.stdin.flush()
                lines = []
                while True:
                    line = self.proc.stdout.readline()
                    if not line or line == b'\n':
                        break
                    lines.append(line.rstrip(b'\n'))
                for i in range(0, len(lines) - 1, 2):
                    function, place = lines[i], lines[i + 1]
                    if function != b'??':
                        found.append((function, place))
            except OSError:
                self.proc = None
        self.cache[key] = found
        return found


def filter_lines(lines, out):
    symbolizer = None
    for line in lines:
        match = FRAME.match(line)
        if match:
            symbolizer = symbolizer or Symbolizer()
            lead, _, address, module, offset, tail = match.groups()
            names = symbolizer.names(module, offset)
            if names:
                rest = b' (' + module + b'+' + offset + b')' + tail
                for function, place in names:
                    out.write(lead + address + b' in ' + function + b' ' + place + rest)
                out.flush()
                continue
        out.write(line)
        out.flush()


def self_test(cxx):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'named.cpp')
        exe = os.path.join(tmp, 'named')
        with open(src, 'w') as f:
            f.write('int tly_named_frame(int x) { return x * 3; }\nint main() { return tly_named_frame(1) - 3; }\n')
        subprocess.run([cxx, '-g1', '-O0', '-fPIE', '-pie', src, '-o', exe], check=True)
        nm = subprocess.run(['nm', exe], check=True, capture_output=True, text=True).stdout
        offset = next(int(l.split()[0], 16) for l in nm.splitlines() if l.endswith(' _Z15tly_named_framei'))
        frame = ('    #1 0x55d0c4a1b2f4  (%s+0x%x) (BuildId: 0123)\n' % (exe, offset)).encode()
        lines = [b'==1==ERROR: LeakSanitizer: detected memory leaks\n', frame,
                 b'    #2 0x7f00000010  (/no/such/module.so+0x10)\n',
                 b'    #3 0x7f00000020  (/tmp/a"b;c.so+0x20)\n', b'    #4 0x7f00000030  (/tmp/a b;rm c.so+0x30)\n',
                 b'not \xff\xfe text\n', b'no line end']
        sink = io.BytesIO()
        filter_lines(lines, sink)
        got = sink.getvalue().split(b'\n')
        failures = []
        if got[0] != lines[0].rstrip(b'\n'):
            failures.append('a plain line changed')
        if not (got[1].startswith(b'    #1 0x55d0c4a1b2f4 in tly_named_frame(int) ') and b'named.cpp:1' in got[1]
                and got[1].endswith(b'+0x%x) (BuildId: 0123)' % offset)):
            failures.append('the frame was not named: %r' % got[1])
        if got[2:] != [l.rstrip(b'\n') for l in lines[2:]]:
            failures.append('an unnamed frame, the bytes or the last line changed: %r' % got[2:])
        for f in failures:
            print('symbolize self-test: ' + f, file=sys.stderr)
        return 1 if failures else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == '--self-test':
        cxx = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == '--cxx' else 'c++'
        return self_test(cxx)
    filter_lines(sys.stdin.buffer, sys.stdout.buffer)
    return 0


if __name__ == '__main__':
    sys.exit(main())
