#!/usr/bin/env python3
"""The check of the balance readers on small trees."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_balance_readers  # noqa: E402


def run(files):
    with tempfile.TemporaryDirectory() as top:
        for rel, text in files.items():
            os.makedirs(os.path.join(top, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(top, rel), "w", encoding="utf-8") as f:
                f.write(text)
        return check_balance_readers.check(top)


class BalanceReaders(unittest.TestCase):
    def test_a_new_reader_of_the_totals_is_named(self):
        reader = "double s(const ContaCorrente& c)\n{\n    return c.TotalDebitos - c.TotalCreditos;\n}\n"
        self.assertEqual(run({"communication/model/Novo.cpp": reader}),
                         ["communication/model/Novo.cpp:3: reads the account totals: take the balance from "
                          "core/records/Saldos"])

    def test_the_source_the_postings_comments_and_tests_pass(self):
        self.assertEqual(run({
            "core/records/Saldos.cpp": "x = c.TotalDebitos;\n",
            "accounts/model/PaymentPosting.cpp": "c.TotalCreditos += v;\n",
            "listings/model/L.cpp": "// the TotalDebitos of socccr.db_\n/* TotalCreditos */\nQString t = \"TotalDebitos\";\n",
            "tests/accounts/T.cpp": "c.TotalDebitos = NAN;\n",
            "bench/B.cpp": "c.TotalDebitos = 1;\n",
        }), [])


if __name__ == "__main__":
    unittest.main()
