#pragma once
// What the listings of the current accounts share: the listing colours, a box
// style (font size, colours, flags and kind, always Arial, never italic or
// underlined) and the append of one styled box to a spool.
#include "core/records/CoresListagem.h"

#include <QString>
#include <optional>

namespace CaixasListagem {

// Alignments of a box.
constexpr int Esquerda = 0;
constexpr int Direita = 1;
constexpr int Centro = 2;
constexpr double Branco = 16777215;

struct Estilo {
    double corTexto = 0;
    double corFundo = Branco;
    double corBorda = Branco;
    qint16 tamanho = 8;
    bool negrito = false;
    bool transparente = false;
    bool moldura = false;
    QString tipo;
};

// Record 1 of "SocCoresLst.db_"; zeros (black, no picture) when it is missing.
CoresListagem LerCores();

struct Caixa {
    QString texto;
    int alinhamento = Esquerda;
    double x1 = 0, x2 = 0;  // cm from the left
    double topo = 0, baixo = 0;  // cm from the top
};

// Appends the box to the spool on page `pagina`. Raises VbError when the spool cannot be written.
void Gravar(const QString& spool, qint16 pagina, const Estilo& estilo, const Caixa& caixa);

// The page header "soccab.inf" on page `pagina`.
void Cabecalho(const QString& spool, qint16 pagina);

// An amount as the regional currency shows it: "1.234,50 €".
QString Moeda(double valor);

// A grid text read back as a number with the regional settings ("1.234,50"); none when it is no number.
std::optional<double> Numero(const QString& texto);

}  // namespace CaixasListagem
