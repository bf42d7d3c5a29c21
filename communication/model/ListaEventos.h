#pragma once
// The bytes of "Eventos.db_" (ListaEventos), kept apart from the files so the
// reader and the editors of these outside bytes can be fuzzed alone: one line
// per event, the event text between double quotes and CR LF, in the ANSI code
// page. A reader takes the text between the first quote of a line and the
// next one (to the line's end when the closing quote is missing); a line
// without a quote is no event.
//
// The editors change only the line they add or drop: every other byte (a
// damaged line, a blank line, an LF-only line end) stays as it was, so that
// an event that could not be read is never lost by a change to the list.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ListaEventos {

QStringList Textos(const QByteArray& bytes);
// Whether the bytes hold what the writer never makes: a NUL byte, or a line
// that is not one text between quotes (torn, cut short or overwritten). Blank
// lines and an empty list are no damage.
bool Danificada(const QByteArray& bytes);
QByteArray Bytes(const QStringList& textos);
// The list with the event's line after its last line (on a line of its own
// when the last line has no line end).
QByteArray Acrescentar(const QByteArray& bytes, const QString& textoEvento);
// The list without the lines that are exactly the event's text between quotes
// (each with its line end).
QByteArray Retirar(const QByteArray& bytes, const QString& textoEvento);

// Whether an event text may name a file in the data folder: not blank, no
// separator, "..", control character or <>:"|?*, no trailing blank or point,
// not too long, every character in the code page.
bool TextoSeguro(const QString& textoEvento);

inline constexpr int NomeMaximo = 100;
inline constexpr int TextoMaximo = 13 + NomeMaximo;  // "yyyy-mm-dd - " and the name
inline const QString Proibidos = QStringLiteral("\\/<>:\"|?*");

}  // namespace ListaEventos
