#pragma once
// The association's bank and creditor settings for the PS2 file, "Soc814.db_":
// six records of one 100-character text each, in this order. The PS2 window
// reads and writes all six; the member bank-data window reads and sets the
// creditor code.
#include <QString>
#include <QStringList>

struct DefinicoesPS2 {
    static constexpr int length = 100;
    static constexpr int registos = 6;
    static inline const QString fileName = QStringLiteral("Soc814.db_");

    // The design values, kept for a record the file does not hold (missing, short,
    // or never written: all zero bytes).
    QString CodBanco = QStringLiteral("0000");
    QString CodBalcao = QStringLiteral("0000");
    QString NumConta = QStringLiteral("00000000000");
    QString DigitosControlo = QStringLiteral("00");
    QString CodMoeda = QStringLiteral("EUR");
    QString CodEntidadeCredora = QStringLiteral("000000");

    // Each text without trailing blanks.
    static DefinicoesPS2 Ler();
    // Whether a setting holds a value: a missing or zeroed record (read as
    // the design zeros), a blank one (as a folder that never set it holds
    // it) and zeros typed are one state, no value.
    static bool Definido(const QString& valor);
    // The settings a PS2 file rests on that these lack, named for the user
    // with the window's labels and the file that keeps them ("o código da
    // entidade credora (\"Cód. Entidade Cred.:\", guardado em ...)"); empty
    // when none is. The creditor code, from which every member's company
    // reference is computed and with which a return file's rows are checked;
    // with `nib`, the association's NIB too (bank, branch, account and check
    // digits together), without which the bank takes no file.
    QString EmFalta(bool nib) const;
    // Writes the six records as one whole-file save; whatever the file holds
    // beyond them is kept. False, with the file as it was, when it failed.
    [[nodiscard]] bool Gravar() const;

    bool operator==(const DefinicoesPS2&) const = default;
};
