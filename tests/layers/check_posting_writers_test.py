#!/usr/bin/env python3
"""The check of the posting writers on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_posting_writers  # noqa: E402
import source_tree  # noqa: E402


def run(files):
    return source_tree.checked(check_posting_writers.check, files)


def found(rel, line):
    return (f"{rel}:{line}: writes the ledger, the totals, the receipts, their numbering or the bank records "
            "without planning through PaymentPosting::ContasGravaveis")


class PostingWriters(unittest.TestCase):
    def test_every_way_of_writing_is_found(self):
        cases = {
            "a journal write of the totals": "diario.add(ContaCorrente::fileName, ContaCorrente::length, k, b);\n",
            "a journal write of the numbering": "x();\nlote.add( NumeracaoRecibos::fileName, 120, 1, b);\n",
            "a journal write of a counter": "d.add(ContadorRegistos::ficheiroLinhas, 8, 1, b);\n",
            "the ledger opened and written": "RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);\n"
                                             "auto m = razao.read<MovimentoConta>(n);\nrazao.writeBytes(n, b, 3);\n",
            "the bank records written": "if (FichasBancarias::Gravar(codInt, f)) {}\n",
        }
        lines = {"a journal write of the totals": 1, "a journal write of the numbering": 2,
                 "a journal write of a counter": 1, "the ledger opened and written": 3,
                 "the bank records written": 1}
        for what, text in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"collection/model/Novo.cpp": text}),
                                 [found("collection/model/Novo.cpp", lines[what])])

    def test_a_writer_that_plans_and_what_writes_none_pass(self):
        self.assertEqual(run({
            "accounts/model/P.cpp": "PaymentPosting::ContasGravaveis({c}, {});\n"
                                    "diario.add(MovimentoConta::fileName, 118, n, b);\n",
            "listings/model/Le.cpp": "const RecordFile razao(MovimentoConta::fileName, 118);\nrazao.read(1);\n",
            "members/model/Outro.cpp": "diario.add(FichaSocio::fileName, 722, n, b);\n",
            "bank/model/Comentario.cpp": "// diario.add(ContaCorrente::fileName, ...)\n"
                                         "QString t = \"FichasBancarias::Gravar(1, f)\";\n",
            "core/records/FichaBancaria.cpp": "RecordFile f(FichaBancaria::fileName, 400);\nf.write(1, ficha);\n",
            "tests/accounts/T.cpp": "diario.add(ContaCorrente::fileName, 34, 1, b);\n",
            "tools/demodata/G.cpp": "RecordFile f(ContaCorrente::fileName, 34);\nf.write(1, c);\n",
        }), [])


if __name__ == "__main__":
    unittest.main()
