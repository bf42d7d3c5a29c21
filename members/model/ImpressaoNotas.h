#pragma once
// The printouts of notes. One note: on page 1 a head ("NOTA:", the date, the
// member's number, name, address and locality between two lines) and the
// text wrapped into lines of less than 15 cm of Arial 10 at its spaces; a line
// every 0.5 cm from 5.5 cm, and once 22 cm of lines are down the next page
// goes on from 0.5 cm, without a head. The last piece of the text stands one
// empty line below the line before it. Several notes: each note's head and
// text follow the previous note 5 cm further down, with "Página Nº n" at the
// foot of every page.
#include "core/records/CoresListagem.h"
#include "platform/text/TextMeasurer.h"

#include <QString>
#include <vector>

namespace ImpressaoNotas {

constexpr double LarguraLinha = 15;  // cm

struct Nota {
    QString data;  // as shown in the head
    QString numSocio, nome, morada, localidade;
    QString texto;  // line breaks "\n" or CR LF
};

// Composes one note into the spool at `spool` and returns its pages. Errors
// of the spool reach the caller as VbError.
int ComporNota(const Nota& nota, const CoresListagem& cores, TextMeasurer& medidor, const QString& spool);

// Composes the notes one after another, with the page footers; a list without
// notes gives one page holding its footer alone.
int ComporVarias(const std::vector<Nota>& notas, const CoresListagem& cores, TextMeasurer& medidor,
                 const QString& spool);

}  // namespace ImpressaoNotas
