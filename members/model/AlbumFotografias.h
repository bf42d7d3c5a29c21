#pragma once
// "Album de Fotografias dos Sócios": the active members of a number range,
// chosen by number, age, sex and marital status and by whether they have a
// photo, as album cells (the photo with the first and last name and the
// number); the album printed thirty photos a page, and one member's poster.
//
// The cells carry the member's internal code itself, so a member number of any
// length prints the member it belongs to; the member number table is a map,
// so a ten-digit number costs one entry, not an array of billions.
#include "core/records/CoresListagem.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace AlbumFotografias {

// What the query panel offers, from one pass over the member file.
struct Escolhas {
    double maiorNumero = 0;
    int maiorIdade = 0;
    QStringList sexos;         // distinct without regard to case, in the text order
    QStringList estadosCivis;  // likewise
};
Escolhas LerEscolhas(const QDate& hoje);

// The list order of the sex and marital-status lists.
bool AntesSemCaixa(const QString& a, const QString& b);

// Member number → internal code of the active members, the later one in file
// order where two share a number. Numbers below 1 and texts that are no
// number are left out.
std::map<double, double> TabelaNumeros();

enum class Opcao { Todos, ComFoto, SemFoto };

struct Criterios {
    double socioDe = 1, socioAte = 0;  // the print panel's range: the numbers walked
    double numeroDe = 1, numeroAte = 0;
    QString sexoDe, sexoAte;
    QString civilDe, civilAte;
    int idadeDe = 0, idadeAte = 0;
    Opcao opcao = Opcao::ComFoto;
    QDate hoje;
};

struct Celula {
    double codInt = 0;
    QString numSocio;  // right-trimmed
    QString nome;      // first and last name
    QString caminho;   // the photo's path when it names a file, else empty
};

struct Contagem {
    int comFoto = 0;
    int semFoto = 0;
};

// Walks the table from socioDe to socioAte. Every member who passes the
// filters is counted (also those the photo option leaves out); `celula` gets
// those the option keeps, in number order. `progresso` hears (members
// processed, records of the member file + 1) after each of them and stops the
// query when it returns false; what was handed out stays.
Contagem Consultar(const Criterios& c, const std::function<void(const Celula&)>& celula,
                   const std::function<bool(qint64, qint64)>& progresso = {});

// The cell picture, 2000 x 2800 twips at 15 twips a pixel: the photo at
// (0.5 cm, 0.5 cm), 2.5 x 3 cm, the name centred at 3.7 cm and "Sócio Nº …"
// at 4.2 cm, in Arial 10 dark blue. A null photo leaves its place empty.
QImage ImagemCelula(const QImage& foto, const QString& nome, const QString& numSocio);

// The pixels of the photo in a cell.
inline constexpr QSize PixeisFotoCelula(95, 114);
inline constexpr double CelulaLarguraTwips = 2000;
inline constexpr double CelulaAlturaTwips = 2800;
inline const QString Titulo = QStringLiteral("Album de Fotografias dos Sócios");
inline const QString TituloPrevisao = QStringLiteral("Imprimir Album de Fotografias dos Sócios");

// The album: the members `codInts` (the cells in grid order; 0 for an empty
// cell) whose number lies from socioDe to socioAte, six a row, five rows a
// page. Returns the pages; `progresso` hears (cells done, cells).
int ComporAlbum(const std::vector<double>& codInts, double socioDe, double socioAte, const CoresListagem& cores,
                const QString& spool, const std::function<void(int, int)>& progresso = {});

// The poster of one member, one page; a code below 1 writes no box.
void ComporPoster(double codInt, const CoresListagem& cores, const QString& spool);

// The member number of a member as a number (0 for none).
double NumeroDoSocio(double codInt);

}  // namespace AlbumFotografias
