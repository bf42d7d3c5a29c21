#!/usr/bin/env python3
"""The check of the one way files and folders are made, on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_file_making  # noqa: E402
import source_tree  # noqa: E402


def run(files):
    return sorted(v.split(": ", 1)[0] for v in source_tree.checked(check_file_making.check, files))


class FileMaking(unittest.TestCase):
    def test_every_other_way_of_making_or_writing_a_file_is_named(self):
        self.assertEqual(run({"core/records/A.cpp": (
            "QDir().mkpath(p);\n"                                       # 1 folders
            "dados.mkdir(Pasta);\n"
            "if (::mkdir(n, 0777) != 0) {}\n"
            "f.open(QIODevice::ReadWrite | QIODevice::Unbuffered);\n"   # 4 files opened to write
            "g.open(QFile::WriteOnly);\n"
            "h.open(QIODevice::Append);\n"
            "int fd = ::open(n, O_RDWR | O_CREAT, 0666);\n"             # 7 the system's open
            "_wsopen_s(&fd, w, _O_CREAT | _O_RDWR, _SH_DENYNO, 0);\n"
            "QFile::copy(a, b);\n"                                      # 9 copies, temporaries, links
            "QTemporaryDir staging(p);\n"
            "QTemporaryFile body(t);\n"
            "QFile::link(a, b);\n"
            "::symlink(a, b);\n"
            "imagem.save(caminho, \"PNG\");\n"                          # 14 by a name
            "Grafico(t).save(caminho);\n"
            "impressora->setOutputFileName(n);\n"
            "std::ofstream out(n);\n"
            "zip_open(n, ZIP_CREATE | ZIP_TRUNCATE, &e);\n")}),
            sorted(f"core/records/A.cpp:{n}" for n in range(1, 19)))

    def test_a_qfile_instance_copied_or_linked_is_named(self):
        self.assertEqual(run({"layouts/model/B.cpp": "QFile origem(a);\norigem.copy(b);\norigem.link(c);\n"}),
                         ["layouts/model/B.cpp:2", "layouts/model/B.cpp:3"])

    def test_the_one_way_memory_reading_allowed_callers_comments_and_tests_pass(self):
        self.assertEqual(run({
            "platform/fs/FileMaking.cpp": "::mkdir(n, 0777);\n::open(n, O_RDWR | O_CREAT | O_EXCL, 0666);\n",
            "core/print/C.cpp": "QBuffer bytes(&b);\nbytes.open(QIODevice::WriteOnly);\nimagem.save(&bytes, \"PNG\");\n"
                                "painter.save();\n",
            "core/files/D.cpp": "const int fd = ::open(p, O_RDONLY | O_DIRECTORY);\n"
                                "(void)FileMaking::makeFolder(base, \"ajuda\", \"ajuda\");\n"
                                "FileMaking::open(f, p, FileMaking::Need::OrCreate);\n",
            "core/files/E.cpp": "// QDir().mkpath(p) would give the account's own group\n"
                                "/* f.open(QIODevice::ReadWrite) */\nQString t = \"QFile::copy(a, b)\";\n",
            "platform/zip/ComponenteZip.cpp": "zip_open(t, ZIP_CREATE | ZIP_TRUNCATE, &e);\n",
            "core/windows/VaCrv.cpp": "impressora->setOutputFileName(ficheiro);\n",
            "tests/core/T.cpp": "QDir().mkpath(p);\nQFile::copy(a, b);\n",
            "tools/demodata/G.cpp": "f.open(QIODevice::WriteOnly);\n",
        }), [])

    def test_an_allowed_caller_is_allowed_only_its_own_way(self):
        self.assertEqual(run({"platform/zip/ComponenteZip.cpp": "QDir().mkpath(p);\n",
                              "core/windows/VaCrv.cpp": "QFile::copy(a, b);\n"}),
                         ["core/windows/VaCrv.cpp:1", "platform/zip/ComponenteZip.cpp:1"])


if __name__ == "__main__":
    unittest.main()
