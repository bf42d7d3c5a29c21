#pragma once
// The note of what a report left out, printed with it. A report whose screen
// names what it could not count or list (movements lost or damaged, members
// left out) states the same on paper, whole, under its last row: a print
// never states short figures as whole. Where the last page has no room left
// for the note, it goes on a new page, so that none of it runs off the
// bottom of the sheet. Every report that prints such a note lays it out here.
#include <QString>
#include <QStringList>
#include <functional>

namespace NotaDoRelatorio {

// The lowest place, in cm below the top of the printable area, a line of the
// note may end at: where the reports' own page lines end on an A4 sheet.
inline constexpr double Fundo = 27.5;
// A line of the note (Arial 8 bold), cm.
inline constexpr double Altura = 0.4;

// The note's lines: its paragraphs (split at line feeds) cut at spaces to
// what `largura` cm of Arial 8 bold holds (a word longer than a line is a
// line of its own, which its box prints smaller to fit).
QStringList Linhas(const QString& nota, double largura);

// Where the note begins: the page of the report's last row and the place
// under it, across from `esquerda` to `direita`, no line ending below `fundo`.
struct Lugar {
    int pagina = 1;
    double topo = 0;
    double esquerda = 0, direita = 20;
    double fundo = Fundo;
};

// Begins page `pagina` for the rest of the note (its heading, its page line)
// and gives the place on it where the note goes on.
using NovaPagina = std::function<double(int pagina)>;
// Writes one line of the note in the report's own style.
using Linha = std::function<void(int pagina, const QString& texto, double topo, double baixo)>;

// Lays `nota` out from `lugar`: on that page when all of it fits there, else
// from the top of a new page (and on, page after page, for a note longer
// than a page). Returns the last page used: `lugar.pagina` when the note is
// empty or fits.
int Escrever(const QString& nota, const Lugar& lugar, const NovaPagina& novaPagina, const Linha& linha);

// The pages the note adds after the report's last page, laid out as
// Escrever lays it, where a new page's note begins at `topoSeguinte`.
int PaginasAMais(const QString& nota, const Lugar& lugar, double topoSeguinte);

}  // namespace NotaDoRelatorio
