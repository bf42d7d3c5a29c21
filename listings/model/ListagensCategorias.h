#pragma once
// The listings of members by category (soc314), nationality (soc317), marital
// status (soc3191), age (soc3192), identity card (soc3192BI) and sex
// (Soc314MFs): one Listagem row each for the listing engine, and what these
// windows read when they open: their range lists, the highest member number and
// the counts of their statistics.
#include "core/listing/ConsultaSocios.h"
#include "listings/model/EstatisticaListagem.h"

#include <QHash>
#include <optional>

namespace ListagensCategorias {

// These windows' listings; Listagens::DaJanela finds them with the others.
const std::vector<ConsultaSocios::Listagem>& Todas();

// A drop-down list that keeps its items in the text order (TextOrder) and
// holds each value once, as first spelled: case does not count.
class ListaOrdenada {
public:
    // The item's position, or -1; case is ignored.
    int indice(const QString& valor) const;
    // The item's position, adding the value first when it is not an item.
    int acrescentar(const QString& valor);
    const QStringList& itens() const { return m_itens; }

private:
    QStringList m_itens;
    // Positions of spellings already looked up, until the next item shifts them:
    // a pass over 100,000 members meets a handful of spellings again and again.
    mutable QHash<QString, int> m_posicoes;
};

// What a window reads of the member file as it opens.
struct Abertura {
    QStringList lista;                        // the value range lists (not on soc3192 and soc3192BI)
    QString ultimoNumero;                     // empty without valid members
    EstatisticaListagem::Tabela estatistica;  // in the table's order
    int idadeMaxima = 0;                      // soc3192 and soc3192BI: the ages 0 to this
    QStringList sexos, estados;               // soc3192 and soc3192BI
};
// soc314: category names met among the valid members; one statistics row per
// category 1 to 30 with members, by number, then by count. A member whose
// category lies outside 1 to 30 is counted nowhere.
Abertura AbrirCategorias();
// soc317 (nationality) and soc3191 (marital status): the values met, one
// counter per list position after the whole pass, rows by count.
Abertura AbrirNacionalidades();
Abertura AbrirEstadosCivis();
// soc3192 and soc3192BI: the highest age (never below 0), and the sexes and
// marital statuses met, trimmed.
Abertura AbrirIdades();
// Soc314MFs: the four fixed sexes and every other value met; the first 11
// list items get a statistics row, by count.
Abertura AbrirSexos();
// The opening read of the window `janela`.
Abertura Abrir(const QString& janela);

// soc314's category bands over the category texts of rows 1..n: the colour a
// row is painted, or none for a row left as it is. Groups alternate between
// left and painted, the first group left (unless its text is empty); painted
// rows alternate 14545136 and white, running on across painted groups.
std::vector<std::optional<quint32>> PintarGrelha(const QStringList& categorias);
inline constexpr quint32 CorFaixa = 14545136;  // &HDDF0F0

// The pages that `linhas` lines take at `porPagina` a page (0 for none).
int Paginas(int linhas, int porPagina);

// soc3192's statistics subtitle from the chosen ages and sexes.
QString Subtitulo(const QString& idadeDe, const QString& idadeAte, const QString& sexoDe, const QString& sexoAte);

}  // namespace ListagensCategorias
