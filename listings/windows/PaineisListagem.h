#pragma once
// The controls of the listing windows as tables: the regions every listing
// shares (title, grid frame, totals strip, bottom buttons, print panel) and
// each window's own query panel and print options, under the names the
// windows use.
#include "core/windows/ControlTable.h"

#include <QRectF>
#include <QSizeF>

namespace PaineisListagem {

// A button of the bottom row, from left to right.
struct BotaoFundo {
    const char* nome;
    const char* legenda;
};

struct Desenho {
    QString painelConsulta;  // FramePri, FrCons or FrC
    QString consultar, cancelar, novaConsulta;  // the query buttons and "Nova Consulta"
    QString progresso;       // the query's progress picture
    QString totais;          // the label that shows the count
    QList<BotaoFundo> fundo;
};

const Desenho& DesenhoDe(const QString& janela);

// The statistics panel of the five windows that count their members: its
// title (null on the other windows), the name of its title label, its size
// and the place of its table, in twips.
const char* TituloEstatistica(const QString& janela);
QString NomeTituloEstatistica(const QString& janela);
inline constexpr double LarguraEstatistica = 8220, AlturaEstatistica = 5460;
inline const QRectF LugarTabela{120, 840, 3720, 3900};

// Every control of the window `janela` designed at `tamanho` twips.
QList<ControlDesenho> Tabela(const QString& janela, QSizeF tamanho);

}  // namespace PaineisListagem
