#!/usr/bin/env python3
"""The layer check on small trees: each breaks one rule, or none."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

SUBSYSTEMS = {"members", "listings", "bank"}
CLEAN = {
    "platform/text/A.h": "#include <QString>\n",
    "platform/widgets/W.h": '#include <QLabel>\n#include "platform/text/A.h"\n',
    "OCX/frame/C.h": '#include "platform/widgets/W.h"\n',
    "core/records/R.h": '#include "platform/text/A.h"\n',
    "core/windows/P.h": '#include "OCX/frame/C.h"\n#include "core/records/R.h"\n',
    "members/model/M.h": '#include "core/records/R.h"\n',
    "members/windows/MW.cpp": '#include "core/windows/P.h"\n#include "listings/model/L.h"\n',
    "listings/model/L.h": '#include "bank/model/B.h"\n',
    "bank/model/B.h": '#include "core/records/R.h"\n',
    "app/Registration.cpp": '#include "members/windows/MW.cpp"\n#include "bank/model/B.h"\n',
}


def run(changes):
    with tempfile.TemporaryDirectory() as top:
        for rel, text in {**CLEAN, **changes}.items():
            os.makedirs(os.path.join(top, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(top, rel), "w", encoding="utf-8") as f:
                f.write(text)
        violations, _ = check_layers.check(top, set(), SUBSYSTEMS, {"qtwidgets"}, {"qlabel", "qlabel.h"})
        return violations


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        self.assertEqual(run({}), [])

    def test_each_broken_rule_is_named_at_its_include(self):
        cases = [
            ({"platform/text/A.h": '#include "core/records/R.h"\n'},
             'platform/text/A.h:1: includes core/records/R.h: platform/ includes only platform'),
            ({"OCX/frame/C.h": '#include "core/windows/P.h"\n'},
             'OCX/frame/C.h:1: includes core/windows/P.h: OCX/ includes only OCX, platform'),
            ({"core/records/R.h": '#include "members/model/M.h"\n'},
             'core/records/R.h:1: includes members/model/M.h: core/ includes only OCX, core, platform'),
            ({"bank/model/B.h": '#include "app/Registration.cpp"\n'},
             'bank/model/B.h:1: includes app/Registration.cpp: app/ sits on top and nothing below includes it'),
            ({"members/model/M.h": '#include <QtWidgets/QLabel>\n'},
             'members/model/M.h:1: includes QtWidgets/QLabel: a widget header in a layer without widgets'),
            ({"platform/text/A.h": '#include <qlabel.h>\n'},
             'platform/text/A.h:1: includes qlabel.h: a widget header in a layer without widgets'),
            ({"bank/model/B.h": '#include "core/windows/P.h"\n'},
             'bank/model/B.h:1: includes core/windows/P.h: a header of the windows layer in a layer without widgets'),
        ]
        for changes, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(run(changes), [expected])

    def test_subsystems_that_include_each_other_through_a_chain_fail(self):
        # bank -> members closes members -> listings -> bank.
        found = run({"bank/model/B.h": '#include "members/model/M.h"\n'})
        self.assertEqual(found, [
            "bank/model/B.h:1: includes members/model/M.h: bank/ includes members/, "
            "which includes it back (members -> listings -> bank)",
            "listings/model/L.h:1: includes bank/model/B.h: listings/ includes bank/, "
            "which includes it back (bank -> members -> listings)",
            "members/windows/MW.cpp:2: includes listings/model/L.h: members/ includes listings/, "
            "which includes it back (listings -> bank -> members)",
        ])


if __name__ == "__main__":
    unittest.main()
