/*
 * Shows the situation texts in a two-column grid, lets the user change them through one floating
 * edit box, and writes the column of texts back as a whole. carregar fills the grid and takes a
 * snapshot of the file, which gravar uses to notice a change made meanwhile. m_linha and m_coluna
 * say where the edit box is open, so the methods that add, delete or save rows call fecharEdicao
 * first to bring the pending text into the grid.
 */
#include "bank/windows/Soc39.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "bank/model/TabelaSituacoes.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/records/SituacaoMovimento.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QStringList>

using namespace WindowParts;
using L = DesignLayout;

namespace {

constexpr double Largura = 7600, Altura = 6600;
constexpr qint16 TeclaEnter = 13, TeclaDelete = 46;
// Heading rows above the texts: grid row r shows code r - Titulos, so row 1 is code 0.
constexpr int Titulos = 1;

QList<ControlDesenho> tabela()
{
    const double w = Largura, h = Altura;
    QList<ControlDesenho> t = {
        {"Dunmar.LabelEscuro",
         "Lb1",
         {120, 120, w - 240, 420},
         Painel(Escuro, "Situações de Movimentos Bancários", Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "Botao1", {w - 1380, 52, 1100, 315}, Botao("Ajuda"), -1, "Lb1", L::Left},
        {"Quilla.Txt", "Txt1", {0, 0, 1000, 285}, Caixa(false, 0), -1, {}},
    };
    // Three buttons 1740 apart, set from the right edge: 7600 - 120 - 5220 puts them at 2260, 4000
    // and 5740.
    double x = w - 120 - 3 * 1740.0;
    for (const auto& [nome, texto] :
         {std::pair{"Botao2", "Novo"}, std::pair{"Botao3", "Gravar"}, std::pair{"Botao4", "Voltar"}}) {
        t.append({"Kestrin.BtImg",
                  nome,
                  {x, h - 840, 1680, 495},
                  Botao(QString::fromUtf8(texto)),
                  -1,
                  {},
                  L::Left | L::Top});
        x += 1740;
    }
    return t;
}

// Pads to two digits without cutting longer codes: 7 gives "07" and 120 gives "120".
QString codigoDeDuasCifras(int codigo) { return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')); }

}  // namespace

Soc39::Soc39(QWidget* parent)
    : WindowBase(QStringLiteral("Soc39"), QStringLiteral("Situações de Movimentos Bancários"), QSizeF(Largura, Altura),
                 parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_grid1 =
        Grelha(*this, QStringLiteral("Grid1"), {120, 660, Largura - 240, Altura - 1680}, {}, L::Width | L::Height);
    m_txt1 = Controlo<Txt>(*this, QStringLiteral("Txt1"));
    m_txt1->hide();
    m_txt1->raise();

    AoClicar(*this, QStringLiteral("Botao1"), this,
             [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda/bancos_sit.rtf"), this); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { novo(); });
    AoClicar(*this, QStringLiteral("Botao3"), this, [this] { gravar(); });
    AoClicar(*this, QStringLiteral("Botao4"), this, [this] { unload(); });
    connect(m_grid1, &MSFlexGrid::DblClick, this, &Soc39::editar);
    connect(
        m_grid1, &MSFlexGrid::MouseDown, this,
        [this](qint16 botao, qint16, float, float) {
            // A left click inside the cell being edited leaves the box open; one on another cell
            // stores the text first.
            if (botao == 1 && m_linha > 0 && (m_grid1->MouseRow() != m_linha || m_grid1->MouseCol() != m_coluna))
                fecharEdicao();
        },
        Qt::DirectConnection);
    connect(
        m_grid1, &MSFlexGrid::KeyDown, this,
        [this](qint16& tecla, qint16) {
            if (tecla == TeclaDelete)
                apagar();
        },
        Qt::DirectConnection);
    connect(
        m_txt1, &TextBox::KeyPress, this,
        [this](qint16& tecla) {
            if (tecla == TeclaEnter) {
                // The key comes by reference, so the zero reaches the edit box while it is still
                // handling the key, and Enter is used up here.
                tecla = 0;
                fecharEdicao();
            }
        },
        Qt::DirectConnection);
    carregar();
}

void Soc39::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc39"), [] { return new Soc39; });
}

void Soc39::carregar()
{
    const WaitCursor espera;
    m_grid1->setCols(2);
    m_grid1->setFixedCols(0);
    // Cutting the grid back to its heading drops the old rows when the table is read again.
    m_grid1->setRows(Titulos);
    m_grid1->setTextMatrix(0, 0, QStringLiteral("Cód. Mov."));
    m_grid1->setTextMatrix(0, 1, QStringLiteral("Descrição do Movimento"));
    m_grid1->setColWidth(0, 1000);
    m_grid1->setColWidth(1, 5600);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    // Taken first: a change between it and the read makes the save ask, never overwrite.
    m_lida = FileSnapshot::take(SituacaoMovimento::fileName);
    const QStringList textos = TabelaSituacoes::Ler();
    m_grid1->setRows(Titulos + int(textos.size()));
    for (int i = 0; i < textos.size(); ++i) {
        m_grid1->setTextMatrix(Titulos + i, 0, codigoDeDuasCifras(i));
        m_grid1->setTextMatrix(Titulos + i, 1, textos[i]);
    }
}

void Soc39::editar()
{
    const int linha = m_grid1->Row(), coluna = m_grid1->Col();
    if (linha < Titulos)
        return;
    // The text of the former cell must be stored before m_linha and m_coluna are pointed at the
    // new one.
    if (m_linha > 0)
        fecharEdicao();
    const QRect celula = m_grid1->visualRect(m_grid1->model()->index(linha, coluna));
    // The cell's rectangle is relative to the grid's viewport while the box is placed in the
    // window, so the corner is mapped across.
    const QPoint canto = m_grid1->viewport()->mapTo(this, celula.topLeft());
    m_txt1->setGeometry(canto.x(), canto.y() - 1, celula.width(), celula.height() + 2);
    m_txt1->writeTexto(m_grid1->TextMatrix(linha, coluna));
    m_linha = linha;
    m_coluna = coluna;
    m_txt1->show();
    m_txt1->raise();
    m_txt1->setFocus();
}

void Soc39::fecharEdicao()
{
    if (m_linha <= 0)
        return;
    if (m_linha < m_grid1->Rows())
        m_grid1->setTextMatrix(m_linha, m_coluna, m_txt1->Texto());
    m_txt1->hide();
    // Row 0 is the heading, so 0 can stand for no open edit.
    m_linha = 0;
}

void Soc39::apagar()
{
    // Emptying a row keeps every code below it on its own text (members keep
    // the codes their last debits returned); only the last row can go.
    fecharEdicao();
    const int linha = m_grid1->Row();
    if (m_grid1->Rows() <= Titulos || linha < Titulos)
        return;
    if (linha == m_grid1->Rows() - 1)
        m_grid1->setRows(m_grid1->Rows() - 1);
    else
        m_grid1->setTextMatrix(linha, 1, QString());
}

void Soc39::novo()
{
    fecharEdicao();
    const int linha = m_grid1->Rows();
    m_grid1->setRows(linha + 1);
    // The new code follows the last one: with three texts the grid has four rows, the new row is
    // number 4 and its code is 3.
    m_grid1->setTextMatrix(linha, 0, QString::number(linha - Titulos));
    m_grid1->setTopRow(linha);
}

void Soc39::gravar()
{
    fecharEdicao();
    // The table is written whole: only over the file the grid was read from.
    QStringList textos;
    QList<TextoGravavel::Campo> campos;
    for (int r = Titulos; r < m_grid1->Rows(); ++r) {
        // Only the text column is saved. The code is the record's position, and column 0 serves
        // here just to name the row in a message.
        textos << m_grid1->TextMatrix(r, 1);
        campos.append(
            {QStringLiteral("Situação %1").arg(m_grid1->TextMatrix(r, 0)), textos.back(), SituacaoMovimento::length});
    }
    if (!ConfirmarGravacao(this, campos))
        return;
    using GravarSobreOLido::Fim;
    const GravarSobreOLido::Resultado r = GravarSobreOLido::Gravar(
        this, [this] { return m_lida.current(); },
        [&] {
            Failure falha = TabelaSituacoes::Gravar(textos);
            // Taken again after a successful write, so that the window's own save does not later
            // count as someone else's change.
            if (!falha)
                m_lida = FileSnapshot::take(SituacaoMovimento::fileName);
            return falha;
        });
    if (r.fim == Fim::Alterado &&
        GravarSobreOLido::LerDeNovo(this, QStringLiteral("as situações de movimentos"),
                                    QStringLiteral("Deseja ler as situações como ficaram gravadas? As alterações "
                                                   "feitas aqui perdem-se.")))
        carregar();
    if (r.fim == Fim::Falhou)
        MsgBox::critical(this, QStringLiteral("As situações não foram gravadas: ") + r.falha.text);
    // The button stays enabled after any other outcome, so the user can try again.
    if (r.fim != Fim::Gravado)
        return;
    auto* botao = Controlo<CaptionBase>(*this, QStringLiteral("Botao3"));
    botao->writeCaption(QStringLiteral("Gravado"));
    botao->setEnabled(false);
}
