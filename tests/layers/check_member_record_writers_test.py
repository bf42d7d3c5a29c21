#!/usr/bin/env python3
"""The check of the writers of a member's records on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_member_record_writers  # noqa: E402
import source_tree  # noqa: E402


def run(files):
    return source_tree.checked(check_member_record_writers.check, files)


def found(rel, line):
    return (f"{rel}:{line}: writes a member's record of \"socsave2.dbf\", \"socsub.dbf\" or \"socobs.db_\" around "
            "RegistosSocio::GravarRegisto")


class MemberRecordWriters(unittest.TestCase):
    def test_every_write_beside_an_open_of_those_files_is_found(self):
        cases = {
            "a record written": ("RecordFile f(FichaSocio2::fileName, n);\nf.write(k, r);\n", 2),
            "bytes written": ("x();\nRecordFile f(SubFichaSocio::fileName, n);\n(void)f.writeBytes(k, b, 4);\n", 3),
            "records written": ("auto f = RecordFile(ObservacoesSocio::fileName, n);\nf . writeRecords(1, b);\n", 2),
            "a tagged value written": ("RecordFile f(FichaSocio2::fileName, n);\nf.writeTagged(1, v);\n", 2),
        }
        for what, (text, line) in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"accounts/model/Novo.cpp": text}), [found("accounts/model/Novo.cpp", line)])

    def test_the_one_writer_readers_and_what_is_no_code_pass(self):
        self.assertEqual(run({
            "core/records/RegistoSocio.cpp": "RecordFile f(FichaSocio2::fileName, n);\nf.write(k, r);\n",
            "accounts/model/Leitor.cpp": "const RecordFile f(FichaSocio2::fileName, n);\nf.read<FichaSocio2>(k);\n",
            "accounts/model/Gravador.cpp": "return RegistosSocio::GravarRegisto(k, r, oQue);\n",
            "accounts/model/Outro.cpp": "RecordFile f(FichaSocio::fileName, n);\nf.write(k, r);\n",
            "accounts/model/Comentario.cpp": "// FichaSocio2::fileName f.write(k, r)\nx(\"f.write(\");\n",
            "tests/accounts/Teste.cpp": "RecordFile f(FichaSocio2::fileName, n);\nf.write(k, r);\n",
        }), [])


if __name__ == "__main__":
    unittest.main()
