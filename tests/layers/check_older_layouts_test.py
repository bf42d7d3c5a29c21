#!/usr/bin/env python3
"""The check of the files with an older layout on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_older_layouts  # noqa: E402
import source_tree  # noqa: E402


def run(files):
    return source_tree.checked(check_older_layouts.check, files)


def found(rel, line):
    return (f"{rel}:{line}: reads or writes the family file or the bank records in a layout of its own, not through "
            "its opener (AgregadosFamiliares::FicheiroFamilias, FichasBancarias::FicheiroBancario)")


class OlderLayouts(unittest.TestCase):
    def test_every_way_around_the_openers_is_found(self):
        cases = {
            "the family file opened": ("x();\nconst RecordFile f(AgregadoFamiliar::fileName, 2600);\n", 2),
            "the bank records opened by a variable": ("RecordFile bancos(\n  FichaBancaria::fileName, n);\n", 1),
            "the bank records opened anonymously": ("auto b = RecordFile(FichaBancaria::fileName, n).read(1);\n", 1),
            "a tolerant open": ("RecordFile::tolerant(AgregadoFamiliar::fileName, k);\n", 1),
            "a unique pointer to an open": ("std::make_unique<const RecordFile>(FichaBancaria::fileName, k);\n", 1),
            "a snapshot of a record": ("m = RecordSnapshot::take(AgregadoFamiliar::fileName, k, n);\n", 1),
            "a whole-file read": ("b = GerirFicheiros::LerFicheiro( FichaBancaria::fileName).bytes;\n", 1),
            "a current length": ("y();\nlote.add(nome, FichaBancaria::length, n, r);\n", 2),
            "an older length": ("if (t % AgregadoFamiliarAntigo::length == 0) {}\n", 1),
        }
        for what, (text, line) in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"bank/model/Novo.cpp": text}), [found("bank/model/Novo.cpp", line)])

    def test_the_openers_their_callers_and_what_is_no_code_pass(self):
        self.assertEqual(run({
            "members/model/AgregadoFamiliar.cpp": "RecordFile f(AgregadoFamiliar::fileName, AgregadoFamiliar::length);\n",
            "core/records/FichaBancaria.cpp": "RecordFile f(FichaBancaria::fileName, FichaBancariaAntiga::length);\n",
            "bank/model/Le.cpp": "const FicheiroBancario b = FicheiroBancario::Abrir();\nRecordFile f = b.registos();\n"
                                 "lote.add(FichaBancaria::fileName, b.comprimento(), n, r);\n",
            "members/model/Nome.cpp": "QString n = AgregadoFamiliar::fileName;\nRecordFile s(FichaSocio::fileName, 722);\n",
            "listings/model/Comentario.cpp": "// RecordFile f(FichaBancaria::fileName, FichaBancaria::length);\n"
                                             "QString t = \"AgregadoFamiliar::length\";\n",
            "tests/members/T.cpp": "RecordFile f(AgregadoFamiliar::fileName, AgregadoFamiliar::length);\n",
            "tools/demodata/G.cpp": "RecordFile f(FichaBancaria::fileName, FichaBancaria::length);\n",
        }), [])


if __name__ == "__main__":
    unittest.main()
