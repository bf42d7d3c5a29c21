#pragma once
// A member's print counter for one mass-printing mode: when the mode's
// document was last printed for the member and how often. One file per mode,
// record number CodInt; a member never counted reads as zeros.
//
// Counters change only for a print that happened: a job keeps what it would
// count (Contagens) while it composes, and the window applies it once the
// printer took the job. A preview, a failed or refused print count nothing.
#include "core/files/RecordFile.h"
#include "platform/Failure.h"

#include <QDate>
#include <QMap>
#include <QString>

struct ContadorImpressao {
    static constexpr int length = 12;
    static constexpr qint16 Maximo = 32767;

    QString UltImpressao;  // "yyyy-mm-dd", blank when never printed
    qint16 NumImpressoes = 0;

    template <class IO> void fields(IO& io)
    {
        io.text(UltImpressao, 10);
        io.i16(NumImpressoes);
    }
    bool operator==(const ContadorImpressao&) const = default;
};

namespace ContadoresImpressao {

// The counter file of a mode: its stem and "_Cont.db_", but "SocuCrd.db_" for
// the cards ("SocCrd" in any letter case).
QString Ficheiro(const QString& fileInf);

// Prints to count per member (CodInt), one per copy placed.
using Contagens = QMap<qint64, int>;

// The counter after `vezes` more prints on `dia`; the count stops at 32767.
ContadorImpressao Somado(ContadorImpressao c, int vezes, const QDate& dia);

// Adds the prints to the mode's counters under the shared-workstation lock,
// each record read, changed and written back; the records written come back
// by CodInt so the window can show them. Busy lock or a failed write: the
// reason, in Portuguese (the records written before the failure stay).
struct Aplicados {
    QMap<qint64, ContadorImpressao> contadores;
    Failure falha;
};
Aplicados Aplicar(const QString& fileInf, const Contagens& contagens, const QDate& dia);

}  // namespace ContadoresImpressao
