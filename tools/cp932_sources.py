#!/usr/bin/env python3
"""Mirrors the project's sources into a folder where every narrow literal holds CP932 bytes.

g++ turns the UTF-8 sources' narrow literals into the CP932 the program's files use
(-fexec-charset), but clang knows only UTF-8 as execution charset. For clang builds this
writes a copy of the tree in which the non-ASCII characters of plain "..." and '...' literals
are written as octal escapes of their CP932 bytes, converted by the same iconv g++ uses, so both
compilers give the program the same bytes. Everything else (comments, u8/u/U/L literals, other
files) stays as it is: sources are copied, every other file is linked. A file is written only
when its content changes, so the build sees only real edits; files and folders the source tree
no longer has are removed.

    tools/cp932_sources.py <source folder> <mirror folder>
"""
import ctypes
import ctypes.util
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hxx", ".cc")
# Marks the mirror's root, so a clang build can tell it from the UTF-8 tree (cmake/marovex.cmake).
MARKER = ".cp932-literals"
# Folders of the source tree that are not sources: build output, the repository, caches.
SKIPPED = {".git", "build", "__pycache__"}


class Iconv:
    """glibc's iconv, as g++'s -fexec-charset=CP932//TRANSLIT calls it."""

    def __init__(self, target):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self._open = libc.iconv_open
        self._open.restype = ctypes.c_void_p
        self._open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._iconv = libc.iconv
        self._iconv.restype = ctypes.c_size_t
        self._iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                                ctypes.POINTER(ctypes.c_size_t)]
        self._cd = self._open(target.encode(), b"UTF-8")
        if self._cd in (None, ctypes.c_void_p(-1).value):
            raise OSError(f"iconv cannot convert UTF-8 to {target}")

    def convert(self, data):
        size = len(data) * 4 + 16
        out = ctypes.create_string_buffer(size)
        inbuf = ctypes.c_char_p(data)
        inleft = ctypes.c_size_t(len(data))
        outptr = ctypes.c_char_p(ctypes.addressof(out))
        outleft = ctypes.c_size_t(size)
        self._iconv(self._cd, None, None, None, None)
        if self._iconv(self._cd, ctypes.byref(inbuf), ctypes.byref(inleft), ctypes.byref(outptr),
                       ctypes.byref(outleft)) == ctypes.c_size_t(-1).value:
            raise ValueError(f"cannot convert {data.decode('utf-8', 'replace')!r} to CP932")
        return out.raw[:size - outleft.value]


def escaped(iconv, run):
    return b"".join(b"\\%03o" % byte for byte in iconv.convert(run))


# Comments, literals (raw ones included), numbers (whose ' separates digits) and names, so
# that a quote inside any of them is not taken for a literal's.
TOKENS = re.compile(
    rb"//[^\n]*|/\*.*?\*/"
    rb"|(?P<rawprefix>u8|u|U|L)?R\"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)\""
    rb"|(?P<prefix>u8|u|U|L)?(?P<literal>\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*')"
    rb"|[0-9](?:[0-9A-Za-z_.]|'[0-9A-Za-z]|[eEpP][+-])*|[A-Za-z_][A-Za-z0-9_]*",
    re.DOTALL)
NON_ASCII = re.compile(rb"[\x80-\xff]+")


def convert_literals(text, iconv, path):
    """The source with its plain literals' non-ASCII characters as CP932 octal escapes."""

    def token(match):
        whole = match.group(0)
        if match.group("delim") is not None:
            if match.group("rawprefix") is None and NON_ASCII.search(whole):
                raise ValueError(f"{path}: a raw literal holds non-ASCII text")
            return whole
        if match.group("literal") is None or match.group("prefix") is not None:
            return whole  # prefixed literals keep their own encoding
        return NON_ASCII.sub(lambda run: escaped(iconv, run.group(0)), whole)

    return TOKENS.sub(token, text)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    if os.path.islink(path):
        os.unlink(path)
    with open(path, "wb") as f:
        f.write(data)


def link_if_changed(path, target):
    if os.path.islink(path) and os.readlink(path) == target:
        return
    if os.path.lexists(path):
        os.unlink(path)
    os.symlink(target, path)


def mirror(source, destination):
    iconv = Iconv("CP932//TRANSLIT")
    source = os.path.abspath(source)
    destination = os.path.abspath(destination)
    kept = set()
    for folder, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if d not in SKIPPED and os.path.join(folder, d) != destination]
        relative = os.path.relpath(folder, source)
        target_folder = os.path.normpath(os.path.join(destination, relative))
        os.makedirs(target_folder, exist_ok=True)
        kept.add(target_folder)
        for name in files:
            original = os.path.join(folder, name)
            copy = os.path.join(target_folder, name)
            kept.add(copy)
            if name.endswith(SOURCE_SUFFIXES):
                with open(original, "rb") as f:
                    text = f.read()
                if NON_ASCII.search(text):
                    text = convert_literals(text, iconv, os.path.relpath(original, source))
                write_if_changed(copy, text)
            else:
                link_if_changed(copy, original)
    marker = os.path.join(destination, MARKER)
    write_if_changed(marker, b"Narrow literals of this tree are CP932 escapes.\n")
    kept.add(marker)
    for folder, dirs, files in os.walk(destination, topdown=False):
        for name in files + dirs:
            path = os.path.join(folder, name)
            if path not in kept and not (os.path.isdir(path) and not os.path.islink(path)
                                         and os.listdir(path)):
                if os.path.isdir(path) and not os.path.islink(path):
                    os.rmdir(path)
                else:
                    os.unlink(path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    try:
        mirror(sys.argv[1], sys.argv[2])
    except (OSError, ValueError) as error:
        print(f"cp932_sources: {error}", file=sys.stderr)
        sys.exit(1)
