#!/usr/bin/env python3
"""Fails when a class in graph/ declares more than 60 member functions of its own, and lists it.

A pane kind that needs more keeps the rest in its components (its cursor, axis, side-control and
notice host parts), each a small class of its own. Counted are the declarations and inline
definitions in the class body, operators, constructors and destructors included; nested classes
count for themselves. Prints every class over the limit, largest first."""
import os
import re
import subprocess
import sys

LIMIT = 60


def strip(src):
    src = re.sub(r'//[^\n]*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\\n])*'", "''", src)
    return src


def class_bodies(src):
    for m in re.finditer(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^{;()]*)?\{', src):
        depth, i = 1, m.end()
        while depth and i < len(src):
            depth += {'{': 1, '}': -1}.get(src[i], 0)
            i += 1
        yield m.group(1), src[m.end():i - 1]


def top_level_statements(body):
    statements, current, depth, parens, i = [], '', 0, 0, 0
    while i < len(body):
        c = body[i]
        parens += {'(': 1, ')': -1}.get(c, 0)
        if c == '{':
            if depth == 0:
                statements.append(current + '{}')
                current = ''
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                j = i + 1
                while j < len(body) and body[j].isspace():
                    j += 1
                if j < len(body) and body[j] == ';':
                    i = j
        elif depth == 0:
            if c == ';' and parens == 0:
                statements.append(current)
                current = ''
            else:
                current += c
        i += 1
    return statements


def member_functions(body):
    count = 0
    for s in top_level_statements(body):
        s = re.sub(r'\b(?:public|private|protected)\s*:', '', s).strip()
        if not s or '(' not in s:
            continue
        if re.match(r'(?:using|typedef|friend|enum|struct|class|union|static_assert)\b', s):
            continue
        head = s.split('(')[0]
        if '=' in head:
            continue
        if re.search(r'\boperator\b', head) or re.search(r'[~\w]+\s*$', head):
            count += 1
    return count


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    files = subprocess.run(['git', 'ls-files', 'graph/*.h'], capture_output=True, text=True,
                           check=True).stdout.split()
    over = []
    for path in files:
        with open(path, encoding='latin-1') as f:
            src = strip(f.read())
        for name, body in class_bodies(src):
            n = member_functions(body)
            if n > LIMIT:
                over.append((n, name, path))
    if over:
        print(f'Graph classes with more than {LIMIT} member functions of their own:')
        for n, name, path in sorted(over, reverse=True):
            print(f'  {n:4d} {name} ({path})')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
