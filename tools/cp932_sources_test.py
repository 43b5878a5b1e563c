#!/usr/bin/env python3
"""The CP932 mirror's literal conversion on the cases where a tokenizer goes wrong."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp932_sources  # noqa: E402


class ConvertLiterals(unittest.TestCase):
    iconv = cp932_sources.Iconv("CP932//TRANSLIT")

    def convert(self, text):
        return cp932_sources.convert_literals(text.encode(), self.iconv, "case.cpp").decode("ascii", "replace")

    def test_cases(self):
        cases = [
            # A trail byte 0x5C (the backslash) is written as an escape, never as itself.
            ('s = "表";', r's = "\225\134";'),
            # Half-width katakana are single bytes; escapes before digits stay three wide.
            ('s = "ﾒ1";', r's = "\322' + '1";'),
            ('s = "\\x41表";', r's = "\x41\225\134";'),
            # Comments, prefixed literals and numbers with digit separators stay as they are.
            ('// "表"\nn = 1\'000; c = \'表\';', '// "表"\nn = 1\'000; c = \'\\225\\134\';'),
            ('/* "表\n" */ u8"表" L"表"', '/* "表\n" */ u8"表" L"表"'),
            ('a = "x\\"表";', r'a = "x\"\225\134";'),
            ('R"(ok)" "表"', r'R"(ok)" "\225\134"'),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(self.convert(source).replace("\ufffd", "?"),
                                 expected.encode().decode("ascii", "replace").replace("\ufffd", "?"))

    def test_raw_literal_with_japanese_is_refused(self):
        with self.assertRaises(ValueError):
            self.convert('R"(表)"')

    def test_mirror_writes_only_changes_and_drops_removed_files(self):
        with tempfile.TemporaryDirectory() as root:
            source, mirror = os.path.join(root, "src"), os.path.join(root, "mirror")
            os.makedirs(os.path.join(source, "a"))
            for name, text in (("a/x.cpp", 'auto s = "試";\n'), ("a/y.txt", "data"), ("z.h", "int z;\n")):
                with open(os.path.join(source, name), "w", encoding="utf-8") as f:
                    f.write(text)
            cp932_sources.mirror(source, mirror)
            with open(os.path.join(mirror, "a/x.cpp"), "rb") as f:
                self.assertEqual(f.read(), b'auto s = "\\216\\216";\n')
            self.assertTrue(os.path.islink(os.path.join(mirror, "a/y.txt")))
            self.assertTrue(os.path.exists(os.path.join(mirror, cp932_sources.MARKER)))
            stamp = os.stat(os.path.join(mirror, "z.h")).st_mtime_ns
            os.remove(os.path.join(source, "a/x.cpp"))
            cp932_sources.mirror(source, mirror)
            self.assertFalse(os.path.exists(os.path.join(mirror, "a/x.cpp")))
            self.assertEqual(os.stat(os.path.join(mirror, "z.h")).st_mtime_ns, stamp)


if __name__ == "__main__":
    unittest.main()
