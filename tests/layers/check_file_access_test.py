#!/usr/bin/env python3
"""The check of existence checks, whole-file reads and failure wording on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_file_access  # noqa: E402
import source_tree  # noqa: E402


def run(files):
    return [v.split(": ", 1)[0] for v in source_tree.checked(check_file_access.check, files)]


class FileAccess(unittest.TestCase):
    def test_every_other_existence_check_is_named(self):
        self.assertEqual(run({"members/model/A.cpp": (
            "if (!QFile::exists(n))\n"
            "    criar();\n"
            "if (QFileInfo::exists(Paths::resolve(n))) {}\n"
            "QFile f(n);\nif (!f.exists()) {}\n"
            "if (!QDir(p).exists()) {}\n")}),
            ["members/model/A.cpp:1", "members/model/A.cpp:3", "members/model/A.cpp:5", "members/model/A.cpp:6"])

    def test_a_file_opened_for_reading_elsewhere_is_named(self):
        self.assertEqual(run({"core/records/B.cpp": "QFile f(c);\nif (!f.open(QIODevice::ReadOnly))\n    return {};\n",
                              "platform/C.cpp": "f.open(QFile::ReadOnly | QFile::Text);\n"}),
                         ["core/records/B.cpp:2", "platform/C.cpp:1"])

    def test_a_caught_failure_worded_by_its_number_alone_is_named(self):
        self.assertEqual(run({"layouts/windows/D.cpp": (
            "} catch (const VbError& e) {\n"
            "    MsgBox::critical(this, ErrosNomes::NomeErro(qint16(e.number), e.description));\n"
            "}\n"
            "return {f.error(), ErrosNomes::NomeErro(qint16(f.error()), f.errorDescription())};\n"
            "MsgBox::critical(this, f.number ? ErrosNomes::NomeErro(qint16(f.number), f.text) : f.text);\n")}),
            ["layouts/windows/D.cpp:2", "layouts/windows/D.cpp:4", "layouts/windows/D.cpp:5"])

    def test_a_file_replaced_outside_the_whole_file_writer_is_named(self):
        self.assertEqual(run({"members/model/H.cpp": (
            "QSaveFile out(n);\n"
            "QFile::rename(temp, n);\n"
            "if (::rename(a, b) != 0) {}\n"
            "(void)WholeFiles::renameOver(t, n, n);\n"
            "QDir().rename(a, b);\n"
            "return saveWholeFile(n, bytes);\n")}),
            ["members/model/H.cpp:1", "members/model/H.cpp:2", "members/model/H.cpp:3", "members/model/H.cpp:4",
             "members/model/H.cpp:5"])

    def test_the_one_place_memory_comments_strings_and_tests_pass(self):
        self.assertEqual(run({
            "platform/fs/FileAccess.cpp": "if (QFileInfo::exists(p)) f.open(QIODevice::ReadOnly);\n",
            "core/text/ErrosNomes.cpp": "return NomeErro(qint16(e.number), e.description);\n",
            "core/print/E.cpp": "QBuffer buffer(&b);\nbuffer.open(QIODevice::ReadOnly);\n",
            "core/files/F.cpp": "// QFile::exists(n) would take a folder for a missing file\n"
                                "/* f.open(QIODevice::ReadOnly) */\nQString t = \"x.exists()\";\n"
                                "return ErrosNomes::NomeErro(68);\n",
            "tests/core/T.cpp": "EXPECT_TRUE(QFile::exists(n));\n",
            "tools/demodata/G.cpp": "if (target.exists()) {}\n",
            "platform/fs/SaveWholeFile.cpp": "::rename(a, b);\nQFile::rename(a, b);\n",
            "platform/zip/ComponenteZip.cpp": "(void)WholeFiles::renameOver(k, t, t);\n",
        }), [])


if __name__ == "__main__":
    unittest.main()
