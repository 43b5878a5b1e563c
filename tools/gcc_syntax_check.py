#!/usr/bin/env python3
"""g++'s front end over every translation unit of the build, with the build's own warnings.

The test configuration compiles with clang, which misses warnings that only g++ gives (among them
a dangling else that comes out of GoogleTest's macros): they would first break `./test tsan` and
the release build. This pass configures a g++ build in build/gcc-check, builds its precompiled
headers (through the compiler cache) and runs `g++ -fsyntax-only` over each unity batch and each
source that compiles alone, as many at a time as the processors it may use. Any diagnostic fails
it.

A unit that passed is remembered outside the clone (MVX_GCC_CHECK_CACHE, by default
~/.cache/mvx-gcc-check) by its command, its own text and the text of every project file it
included (headers outside the clone by size and time): it is checked again only when one of
them changed, so a later clone on the same machine checks only what differs.
"""
import hashlib
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

BUILD = "build/gcc-check"


def configure(root):
    subprocess.run(
        ["cmake", "-S", root, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
         "-DCMAKE_CXX_COMPILER=g++", "-DCMAKE_C_COMPILER=gcc", "-DCMAKE_CXX_FLAGS=-O1 -g",
         "-DMVX_WERROR=ON", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", f"-DMVX_CCACHE_BASEDIR={root}"],
        check=True, stdout=subprocess.DEVNULL)


def syntax_only(command):
    """The compile command with its object output replaced by -fsyntax-only."""
    args = shlex.split(command)
    out = [args[0], "-fsyntax-only"]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            out.append(a)
    return out


def dependencies(depfile):
    """The files a make-style dependency file lists after its target."""
    with open(depfile) as f:
        text = f.read().replace("\\\n", " ")
    text = text.split(":", 1)[1] if ":" in text else ""
    files, word, escaped = [], "", False
    for c in text:
        if escaped:
            word += c
            escaped = False
        elif c == "\\":
            escaped = True
        elif c.isspace():
            if word:
                files.append(word)
            word = ""
        else:
            word += c
    if word:
        files.append(word)
    return files


class Digests:
    """Content digests of the clone's files, size and time of the system's, each taken once."""

    def __init__(self, root):
        self.root = root + os.sep
        self.memo = {}

    def name(self, path):
        path = os.path.normpath(path)
        return path[len(self.root):] if path.startswith(self.root) else path

    def of(self, name):
        if name not in self.memo:
            path = name if os.path.isabs(name) else os.path.join(self.root, name)
            try:
                if os.path.isabs(name):
                    st = os.stat(path)
                    self.memo[name] = f"{st.st_size}:{st.st_mtime_ns}"
                else:
                    with open(path, "rb") as f:
                        self.memo[name] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.memo[name] = "missing"
        return self.memo[name]


def main():
    root = os.getcwd()
    start = time.monotonic()
    cache = os.environ.get("MVX_GCC_CHECK_CACHE") or os.path.expanduser("~/.cache/mvx-gcc-check")
    os.makedirs(cache, exist_ok=True)
    configure(root)
    with open(os.path.join(BUILD, "compile_commands.json")) as f:
        entries = json.load(f)
    headers = [e for e in entries if e["file"].endswith("cmake_pch.hxx.cxx")]
    units = [e for e in entries if not e["file"].endswith("cmake_pch.hxx.cxx")]
    # The precompiled headers are real outputs, so the compiler cache serves them.
    pch = []
    for e in headers:
        args = shlex.split(e["command"])
        pch.append(args[args.index("-o") + 1])
    subprocess.run(["cmake", "--build", BUILD, "--target", *pch], check=True, stdout=subprocess.DEVNULL)
    version = subprocess.run(["g++", "--version"], capture_output=True, text=True).stdout
    digests = Digests(root)

    def key(entry, args):
        h = hashlib.sha256(version.encode())
        for a in args:
            h.update(a.replace(root, "<root>").encode() + b"\0")
        h.update(digests.of(digests.name(entry["file"])).encode())
        return h.hexdigest()

    def check(entry):
        args = syntax_only(entry["command"])
        manifest = os.path.join(cache, key(entry, args) + ".json")
        try:
            with open(manifest) as f:
                deps = json.load(f)
            if all(digests.of(name) == digest for name, digest in deps):
                return entry["file"], 0, "", True
        except (OSError, ValueError):
            pass
        with tempfile.TemporaryDirectory() as tmp:
            depfile = os.path.join(tmp, "unit.d")
            r = subprocess.run(args + ["-MD", "-MF", depfile], cwd=entry["directory"],
                               capture_output=True, text=True)
            text = r.stdout + r.stderr
            if r.returncode == 0 and not text.strip():
                # Precompiled headers are rebuilt in every clone; what they hold lies outside it.
                names = [digests.name(os.path.join(entry["directory"], d)) for d in dependencies(depfile)
                         if not d.endswith(".gch")]
                with tempfile.NamedTemporaryFile("w", dir=cache, delete=False) as out:
                    json.dump([[n, digests.of(n)] for n in names], out)
                os.replace(out.name, manifest)
        return entry["file"], r.returncode, text, False

    failed = cached = 0
    with ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for name, code, text, hit in pool.map(check, units):
            cached += hit
            if code != 0 or text.strip():
                failed += 1
                sys.stdout.write(f"g++ -fsyntax-only {digests.name(name)}:\n{text}\n")
    took = time.monotonic() - start
    print(f"g++ syntax check: {len(units)} units ({cached} unchanged since they passed), "
          f"{failed} failed, {took:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
