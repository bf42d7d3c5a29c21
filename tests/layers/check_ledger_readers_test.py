#!/usr/bin/env python3
"""The check of the ledger readers on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_ledger_readers  # noqa: E402
import source_tree  # noqa: E402

FOUND = ("scans the ledger without its one judgement: judge each movement with JuizoDiario "
         "(core/records/JuizoDiario.h) and name what is left out")
# A history that skips what it cannot read, as the readers did.
HISTORY = """\
const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
razao.scan([&](qint64 n, QByteArrayView r) {
    if (estado.f32(r) != MovimentoConta::EstadoValido)
        return true;
    return listar(r);
});
"""


def run(files):
    return source_tree.checked(check_ledger_readers.check, files)


class LedgerReaders(unittest.TestCase):
    def test_a_scan_of_the_ledger_without_the_judgement_is_named(self):
        cases = {
            "the ledger by its name": (HISTORY, 1),
            "beside a balance from the source": ("const Saldos contas = Saldos::DasContas();\n" + HISTORY, 2),
            "through an alias": ("using M = MovimentoConta;\nint x;\nconst RecordFile f(M::fileName, M::length);\n"
                                 "f.scanFields<&M::Data>([](qint64, const M&) { return true; });\n", 3),
        }
        for what, (text, line) in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"collection/model/Novo.cpp": text}),
                                 [f"collection/model/Novo.cpp:{line}: {FOUND}"])

    def test_the_judgement_the_source_the_writers_and_what_is_no_code_pass(self):
        self.assertEqual(run({
            "collection/model/Lista.cpp": "DeixadosDoDiario d;\nJuizoDiario juizo(d);\n" + HISTORY,
            "collection/model/Extracto.cpp": "SaldoCorrido corrido(saldos, codInt);\n" + HISTORY,
            "core/records/Saldos.cpp": HISTORY,
            "accounts/model/PaymentPosting.cpp": HISTORY,
            "bank/model/LancamentoRetorno.cpp": HISTORY,
            "listings/model/Outro.cpp": "const RecordFile f(FichaSocio::fileName, 722);\nf.scan(v);\n",
            "listings/model/Comentario.cpp": "// MovimentoConta::fileName is scanned elsewhere\nf.scan(v);\n",
            "tests/collection/T.cpp": HISTORY,
        }), [])


if __name__ == "__main__":
    unittest.main()
