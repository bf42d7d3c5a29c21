#pragma once
// The colours of printed listings as the colours window holds them: seven
// swatches (1 the title, 2 to 4 the fixed texts' background, text and frame, 5
// to 7 the data texts' background, text and frame) and the picture drawn
// behind fixed texts, kept in record 1 of "SocCoresLst.db_" (CoresListagem),
// whose field order is not the swatches' order.
#include "core/records/CoresListagem.h"
#include "platform/Failure.h"

#include <QString>
#include <array>

namespace CoresListagens {

// Windows colour numbers, swatch 1 first.
using Amostras = std::array<quint32, 7>;

struct Definicao {
    Amostras cores{};
    QString imagem;  // a path, the bare name "BarrasLst.jpg", or empty
    bool operator==(const Definicao&) const = default;
};

inline const QString Textura = QStringLiteral("BarrasLst.jpg");

// The built-in colours and no picture, shown when the file does not exist.
Definicao Predefinida();

// The record as saved: a colour that is no 32-bit number keeps its built-in
// value; a record cut short reads as zeros, as every listing reads it.
Definicao Ler();

CoresListagem Registo(const Definicao& d);

// Replaces record 1 of the file whole (the rest of the file is kept); on
// failure the file stays as it was and the reason comes back.
Failure Gravar(const Definicao& d);

// The sample listing on page 1 of `spool`: the page header "soccab.inf", the
// title, a fixed text and five data texts in the definition's colours.
void ComporAmostra(const Definicao& d, const QString& spool);

}  // namespace CoresListagens
