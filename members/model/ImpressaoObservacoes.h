#pragma once
// The printout of a member's observations: a head on page 1 (title, date, the
// member's number, name, address and locality between two lines), then each
// non-empty text under its heading, wrapped to lines of less than 15 cm of
// Arial 10 at the spaces (a word wider than a line is cut at the last
// character that fits), 22 cm of lines on page 1 and on from 0.5 cm on the
// pages after it, which have no head.
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "members/model/ObservacoesEdicao.h"
#include "platform/text/TextMeasurer.h"

#include <QDate>

namespace ImpressaoObservacoes {

constexpr double LarguraLinha = 15;  // cm

// Composes the printout into the spool at `spool` and returns its pages.
// `medidor` measures the lines (it is set to Arial 10 in centimetres). Errors of
// the spool reach the caller as VbError.
int Compor(const FichaSocio& socio, const ObservacoesSocios::Textos& textos, const CoresListagem& cores,
           const QDate& hoje, TextMeasurer& medidor, const QString& spool);

}  // namespace ImpressaoObservacoes
