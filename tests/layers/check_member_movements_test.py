#!/usr/bin/env python3
"""The check of where a member's movements are found, on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_member_movements  # noqa: E402
import source_tree  # noqa: E402

FOUND = ("uses PrimReg: ask ContaCorrente::movimentos() where the member's movements are, and write them through "
         "its writers (core/records/LedgerRecords.h)")
# A reader of open documents that walked from PrimReg, as the bank return did.
READER = """\
const ContaCorrente conta = contas.read<ContaCorrente>(codInt);
if (conta.PrimReg > 0 && conta.UltReg > 0)
    razao.scanRange(qint64(conta.PrimReg), qint64(conta.UltReg), ler);
"""
# A posting that set PrimReg over an older folder's 0.
WRITER = """\
ContaCorrente conta = lida;
if (!(conta.PrimReg > 0))
    conta.PrimReg = P;
conta.UltReg = P;
"""


def run(files):
    return source_tree.checked(check_member_movements.check, files)


class MemberMovements(unittest.TestCase):
    def test_a_reader_or_writer_of_its_own_is_named(self):
        cases = {
            "a reader walking from PrimReg": (READER, [2, 3]),
            "a writer setting it": (WRITER, [2, 3]),
            "through a pointer": ("const double desde = c->PrimReg == 0 ? 1 : c->PrimReg;\n", [1]),
            "a designated initializer": ("ContaCorrente c{.PrimReg = 0};\n", [1]),
        }
        for what, (text, lines) in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"bank/model/Novo.cpp": text}),
                                 [f"bank/model/Novo.cpp:{line}: {FOUND}" for line in lines])

    def test_the_place_the_named_uses_field_lists_and_what_is_no_code_pass(self):
        self.assertEqual(run({
            "core/records/LedgerRecords.h": WRITER,
            "core/records/Saldos.cpp": "const double primeiro = t.cadeia.PrimReg;\n",
            "collection/model/Lista.cpp": "contas.readFields<&ContaCorrente::PrimReg, &ContaCorrente::UltReg>(k)"
                                          ".movimentos();\n",
            "accounts/model/Copia.cpp": "copiar<&ContaCorrente:: PrimReg>(nova, bytes);\n",
            "accounts/model/Grelha.h": "enum Coluna { SocioPrimReg, SocioUltReg };\n",
            "accounts/model/Texto.cpp": "// from PrimReg to UltReg\n/* PrimReg */\n"
                                        "QString t = \"PrimReg %1 .. UltReg %2\";\n",
            "tests/accounts/T.cpp": "conta.PrimReg = 0;\n",
            "bench/B.cpp": READER,
        }), [])


if __name__ == "__main__":
    unittest.main()
