#!/usr/bin/env python3
"""The check of the balance readers on small trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_balance_readers  # noqa: E402
import source_tree  # noqa: E402


def run(files):
    return source_tree.checked(check_balance_readers.check, files)


TOTALS = "reads the account totals: take the balance from core/records/Saldos"


def summed(line, read):
    return f"sums the amounts of movements (read at line {read}): take the balance from core/records/Saldos"


# A statement that sums the member's movements itself.
STATEMENT = """\
for (const MovimentoConta& m : ContasCorrentes::MovimentosDoSocio(codInt)) {
    qint64 d = 0, c = 0;
    if (valores.centimos(m.Debito, m.Credito, d, c)) {
        debitos += d;
        creditos += c;
    }
}
"""
# A balance sheet that sums the ledger by member from the record's bytes.
SHEET = """\
const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito);
razao.scan([&](qint64, QByteArrayView r) {
    somas[k] = somas[k] + debito.f64(r) - credito.f64(r);
    return true;
});
"""


class BalanceReaders(unittest.TestCase):
    def test_every_way_around_the_source_is_named(self):
        cases = {
            "the totals": ("double s(const ContaCorrente& c)\n{\n    return c.TotalDebitos - c.TotalCreditos;\n}\n",
                           [f"3: {TOTALS}"]),
            "an accessor of the totals": ("const auto s = conta.saldoCentimos();\n", [f"1: {TOTALS}"]),
            "a statement's own sum": (STATEMENT, [f"4: {summed(4, 3)}"]),
            "a sheet's own sum": (SHEET, [f"3: {summed(3, 1)}"]),
            "an accumulate": ("return std::accumulate(ms.begin(), ms.end(), 0.0,\n"
                              "    [](double s, const MovimentoConta& m) { return s + m.Debito - m.Credito; });\n",
                              [f"1: {summed(1, 2)}"]),
            "open amounts": ("for (const auto& m : docs)\n    total -= m.valorEmAberto();\n",
                             [f"2: {summed(2, 2)}"]),
            "cents taken first": ("m.centimosDebito = lido;\n\nano.debitos += m.centimosDebito;\n",
                                  [f"3: {summed(3, 1)}"]),
        }
        for what, (text, lines) in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"communication/model/Novo.cpp": text}),
                                 [f"communication/model/Novo.cpp:{line}" for line in lines])

    def test_the_source_the_writers_the_sums_of_no_balance_and_what_is_no_code_pass(self):
        far = "linha << ValorMostrado(m.Debito);\n" + "\n" * 20 + "texto += u';';\n"
        self.assertEqual(run({
            "core/records/Saldos.cpp": "x = c.TotalDebitos;\n" + STATEMENT,
            "accounts/model/PaymentPosting.cpp": "c.TotalCreditos += v;\nif (conta.saldoCentimos()) {}\n",
            "collection/model/PendentesTodos.cpp": STATEMENT,
            "listings/model/L.cpp": "// the TotalDebitos of socccr.db_: d += m.Debito\n/* saldoCentimos */\n"
                                    "QString t = \"TotalDebitos += m.Debito\";\n",
            "listings/model/Mostra.cpp": far,
            "collection/model/Soma.cpp": "for (double c : codigos)\n    total += saldos.de(c).centimos().value_or(0);\n",
            "collection/model/Compara.cpp": "if (d.Debito == x || d.Credito <= y || d.Debito >= z || a != m.Credito) {}\n",
            "tests/accounts/T.cpp": "c.TotalDebitos = NAN;\n" + STATEMENT,
            "bench/B.cpp": "c.TotalDebitos = 1;\n" + SHEET,
        }), [])

    def test_no_exemption_covers_a_sum_that_decides_money(self):
        decides = ("sums the amounts of movements (read at line {}) into money it decides (a balance, a selection "
                   "by balance, an amount to debit), which no exemption covers: take the balance from "
                   "core/records/Saldos")
        # The direct-debit selection as it summed each member's balance itself.
        selection = ("const FieldBytes debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito);\n"
                     "f.scan([&](qint64, QByteArrayView r) {\n"
                     "    if (qint64* s = saldo.em(codInt.f64(r)); s && valores.centimos(debito.f64(r), "
                     "credito.f64(r), d, k))\n"
                     "        *s += d - k;\n"
                     "});\n"
                     "if (devido < c.SaldoMinimo || devido > c.SaldoMaximo) {}\n")
        running = ("linhas.push_back({ValorMostrado(m.Debito), ValorMostrado(m.Credito)});\n"
                   "for (auto& l : linhas) {\n"
                   "    saldo += Cents::ofShown(l[ColDebito]).value_or(0);\n"
                   "    l[ColSaldo] = Valor(saldo);\n}\n")
        cases = {
            "a selection by balance": (selection, 4, 1),
            "a running balance on screen": (running, 3, 1),
            "an amount owed": ("for (const auto& m : docs)\n    emDivida = emDivida + m.valorEmAberto();\n", 2, 2),
            "the rows of a direct debit": ("LinhaDebito l;\nfor (const auto& m : docs)\n    l.Valor += m.Debito;\n",
                                           3, 3),
        }
        for what, (text, line, read) in cases.items():
            with self.subTest(what):
                self.assertEqual(run({"statistics/model/Cobranca.cpp": text}),
                                 [f"statistics/model/Cobranca.cpp:{line}: {decides.format(read)}"])
        # What the exemption is for still passes: a statistic's figures by description.
        self.assertEqual(run({"statistics/model/Cobranca.cpp": "for (const auto& m : ms)\n"
                                                               "    porDescricao[m.CodDescricao] += m.Credito;\n"}),
                         [])

    def test_a_listed_sum_is_still_named_when_it_reads_the_totals(self):
        self.assertEqual(run({"collection/model/PendentesTodos.cpp": "x = c.TotalDebitos;\n"}),
                         [f"collection/model/PendentesTodos.cpp:1: {TOTALS}"])


if __name__ == "__main__":
    unittest.main()
