/*
 * Turns a paper-size code into its display name by position in a fixed table, with one code
 * outside the table handled on its own. The printer dialog labels its paper list with these names.
 */
#include "platform/widgets/printer/PapelImpressora.h"

namespace PapelImpressora {

QString NomePapel(qint16 codigo)
{
    // Codes 1 to 41, in order; some names keep their trailing blank.
    static const char* const nomes[] = {
        "Letter",
        "Letter Small",
        "Tabloid",
        "Ledger",
        "Legal",
        "Statement",
        "Executive",
        "Papel A3(297x420mm)",
        "Papel A4(210x297mm)",
        "Papel A4 Peq.(210x297mm)",
        "Papel A5(148x210mm)",
        "Papel B4(250x354mm)",
        "Papel B5(182x257mm)",
        "Papel Folio",
        "Papel Quarto 215x275mm",
        "Papel 10*14in",
        "Papel 11*17in",
        "Papel Note 8",
        "Envelope #9 ",
        "Envelope #10",
        "Envelope #11",
        "Envelope #12",
        "Envelope #14",
        "24 C",
        "25 C",
        "26 C",
        "Envelope DL - 110 x 220 mm",
        "Envelope C3 - 324 x 458 mm",
        "Envelope C4 - 229 x 324 mm",
        "Envelope C5 - 162 x 229 mm",
        "Envelope C6 - 114 x 162 mm",
        "Envelope C65- 114 x 229 mm",
        "Envelope B4 - 250 x 353 mm",
        "Envelope B5 - 176 x 250 mm",
        "Envelope B6 - 176 x 125 mm",
        "Envelope 110 x 230 mm",
        "Envelope Monarch ",
        "Envelope 3 5/8 x 6 1/2 in",
        "US Standart Fanfold",
        "German Standart Fanfold",
        "German Legal Fanfold",
    };
    // Lies far beyond the table, so it needs its own test.
    if (codigo == 256)
        return QStringLiteral("Personalizado");
    // Codes start at 1 and the array at 0: code 9 reads nomes[8], the A4 entry. The upper bound
    // follows the table's length, but a name inserted in the middle would shift every later code.
    if (codigo >= 1 && codigo <= static_cast<qint16>(std::size(nomes)))
        return QString::fromLatin1(nomes[codigo - 1]);
    return {};
}

}  // namespace PapelImpressora
