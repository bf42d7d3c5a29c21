#pragma once
// The location maps: the built-in map of mainland Portugal and the user maps of
// "SocMapas.db_", the localities placed on a map with the number of active
// members whose postal code begins with each locality's code, the drawing of
// names and count badges, and the map's printout.
//
// The members are counted in one pass over the member file into a table of
// postal keys; each locality then adds up the keys that begin with its code
// (a sorted range), so 300 localities cost one scan, not 300.
#include "core/records/CoresListagem.h"
#include "core/text/TextoGravavel.h"
#include "members/model/MapaLocalizacao.h"
#include "platform/Failure.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace MapasSocios {

inline const QString NomePortugal = QStringLiteral("01-Portugal");
inline const QString TituloPortugal = QStringLiteral("Localização de Sócios no Continente");
inline constexpr int LarguraPortugal = 883, AlturaPortugal = 1850;
inline constexpr double TwipsPixel = 15;

// The built-in map, 883 x 1850 pixels: our trace of Natural Earth's outline.
QImage MapaPortugal();
// The towns of the built-in map's default localities, placed on it.
std::vector<LocalidadeMapa> LocalidadesPortugal();
// Whether `ficheiro` is the built-in map's list ("socLocalPortugal.dat"), which
// reads as the default towns while the data folder has none.
bool LocalidadesDoMapaPortugal(const QString& ficheiro);

// The map list: "01-Portugal", then "nn-Name" for every user map in use, in record order.
QStringList ListaMapas();
// The map number of a list entry: the number before its first "-" (so a
// hundredth map "100-…" is map 100, not 10); 0 when there is none.
int NumeroDaEntrada(const QString& entrada);
// The user map `numero` (2 or more): record numero - 1.
MapaLocalizacao LerMapa(int numero);
// Writes a map definition at record `numReg`, or at the next free record when
// it is 0; the record number written comes back. The caller holds the shared lock.
std::optional<qint64> GravarMapa(double numReg, const QString& nome, const QString& caminho, Failure* falha);

// One row of the localities list.
struct Linha {
    QString localidade;
    QString codigo;
    QString x, y;  // twips, as texts (a fraction allowed)
    int socios = 0;
    bool operator==(const Linha&) const = default;
};

// The localities file's rows; none and no failure for a missing file (the
// built-in map's default towns for its missing list, which the first save
// writes). A
// damaged line (not one locality and nothing more, LocalidadeMapa::inteira)
// is no row: it goes, as it was read, into `danificadas`.
std::vector<Linha> LerLocalidades(const QString& ficheiro, QStringList* danificadas = nullptr);
// The whole file anew, written beside and renamed: the rows, then the damaged
// lines as they were read, so that a save loses none of them. The old file
// stays as it was on any failure. The caller holds the shared lock.
Failure GravarLocalidades(const QString& ficheiro, const std::vector<Linha>& linhas,
                          const QStringList& danificadas = {});
// The names the editor's save writes, for the question asked before it
// (ConfirmarGravacao): each under "Localidade" and its postal code.
QList<TextoGravavel::Campo> NomesAGravar(const std::vector<Linha>& linhas);
// What the editor tells when it opens on a file with damaged lines (empty
// when there are none): how many, the first of them as they are, and that
// they stay in the file.
QString AvisoLinhasDanificadas(const QString& ficheiro, const QStringList& danificadas);

// The rows to write when another workstation changed the localities file
// after this window loaded it: the file as it is now, less the rows the user
// removed from what was loaded, plus the rows the user added or changed. A row
// of the user's replaces the other workstation's row of the same postal code
// that the user never had (both placed the same locality: the user's wins);
// a row the user changed but the other workstation removed stays removed.
// Rows compare by name, code and position (not by their member counts).
std::vector<Linha> JuntarLocalidades(const std::vector<Linha>& carregadas, const std::vector<Linha>& minhas,
                                     const std::vector<Linha>& actuais);

// The postal key of a member's locality: its first four characters, followed
// by characters 6 to 8 when these form a number; none when the first four are
// no number.
std::optional<QString> ChavePostal(const QString& localidade);

// The active members by postal key, from one pass over the member file. The
// keys are kept as numbers (a zone of four digits, a code of seven), so the
// pass allocates nothing per member, and a locality's code selects a range of
// them: every key whose digits begin with the code's.
class ContagemPostal {
public:
    static ContagemPostal Ler();
    void juntar(const QString& chave, int n = 1);
    // Members whose key begins with `codigo` (an empty code counts every key).
    int contar(const QString& codigo) const;

private:
    void ordenar();
    std::vector<int> m_zonas = std::vector<int>(10000, 0);  // members whose key is the zone alone
    std::vector<int> m_codigos;                             // 7-digit keys, one a member, sorted
};

void Contar(std::vector<Linha>& linhas, const ContagemPostal& contagem);

// The 66 zoom percentages: 10 to 200 by 10, 250 to 2500 by 50.
QList<int> Zooms();

// The map with every row's name outlined in white and written in navy
// (Verdana 8 bold), and a count badge under the names with members.
QImage Desenhar(const QImage& mapa, const std::vector<Linha>& linhas);

// The badge of a count: centre y below the name and the three radii (black,
// white, red), in twips; none from 10,000 on.
struct Emblema {
    double dy = 0;
    int raios[3] = {0, 0, 0};
};
std::optional<Emblema> EmblemaDe(int socios);

// The printout of the drawing saved at `imagem` (size `tamanho` in pixels):
// for the built-in map with the table of counts beside it, a user map alone
// and scaled to the page. Returns the pages.
int ComporImpressao(const QString& titulo, const QString& imagem, QSize tamanho, bool mapaPortugal,
                    const std::vector<Linha>& linhas, const CoresListagem& cores, const QString& spool);

// The locality editor's rules.
// A row added: refused (with the message) when the code is no postal code of 4
// or 7 digits, already listed, or the name holds a double quote.
std::optional<QString> RecusaNovaLocalidade(const std::vector<Linha>& linhas, const QString& codigo,
                                            const QString& nome);
// A table edit of column `coluna` (0 name, 1 code, 2 X, 3 Y): refused when the
// code, X or Y is no number, or the name holds a double quote.
std::optional<QString> RecusaEdicao(int coluna, const QString& texto);

}  // namespace MapasSocios
