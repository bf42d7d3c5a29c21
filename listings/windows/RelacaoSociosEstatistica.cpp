// What the listings by category, nationality, marital status, age, identity
// card and sex add to the listing window: the lists and counts they read as
// they open, the statistics panel with its table, chart picture and printed
// page, the bands painted over the rows, the page count of the print panel and
// the level-9 double click.
#include "listings/windows/RelacaoSocios.h"

#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Quilla/Txt.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/images/SaveImage.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "listings/model/ListagensCategorias.h"
#include "listings/windows/PaineisListagem.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <cmath>

using namespace WindowParts;
using namespace ConsultaSocios;
using EstatisticaListagem::Tabela;

namespace {

// Names the hidden label that carries the output choice from the print buttons to
// imprimirEstatistica. It is created, written and read through this one function because soc317
// uses a different name from the other windows.
QString etiquetaEstatistica(const QString& janela)
{
    return janela == u"soc317" ? QStringLiteral("Label18") : QStringLiteral("Label17");
}

// The statistics table's headings, and the value heading it prints.
QString formatoEstatistica(const QString& janela)
{
    // The part before the bar heads the value column and the part after it the count column. Any
    // window not named here falls through to the last line.
    if (janela == u"soc314")
        return QStringLiteral("Categoria|Nº Sócios");
    if (janela == u"soc317")
        return QStringLiteral("Nacionalidade|Nº Sócios");
    if (janela == u"soc3191")
        return QStringLiteral("Estado Cívil|Nº Sócios");
    if (janela == u"soc3192")
        return QStringLiteral("Idade|Nº Sócios");
    return QStringLiteral("Sexo|Nº Sócios");
}
// Takes the text before the first bar, so "Categoria|Nº Sócios" prints as "Categoria". The age
// listing has its own wording.
QString cabecalhoValor(const QString& janela)
{
    return janela == u"soc3192" ? QStringLiteral("Com a Idade de:") : formatoEstatistica(janela).section(u'|', 0, 0);
}

}  // namespace

RelacaoSocios::~RelacaoSocios()
{
    // m_ficheiroGrafico names only the latest picture, while the age listing makes a new one each
    // time its panel opens, so the whole list is walked. A path already removed after a failed
    // write just fails again without effect.
    for (const QString& f : std::as_const(m_graficos))
        QFile::remove(f);
}

void RelacaoSocios::resizeEvent(QResizeEvent* event)
{
    WindowBase::resizeEvent(event);
    if (m_listagem.janela != u"soc314" || !m_grid1)
        return;
    // Columns 2 to 4 each take a third of the width gained over the design size.
    const double dW = width() * 15.0 - m_listagem.desenho.width();
    if (dW <= 0)
        return;
    // Widths start from the design values, not the current ones, so repeated resizes do not add
    // up. With a design width of 12000, a window 900 pixels wide measures 13500, and each of the
    // three columns gets 500 more than its design width.
    for (int c = 2; c <= 4; ++c)
        m_grid1->setColWidth(c, m_listagem.larguras[size_t(c)] + std::round(dW / 3));
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
}

// Leaves m_grid2 and m_estatistica null on windows without a statistics title. Run it before
// carregarValores, which takes a null m_grid2 to mean there is no table to fill.
void RelacaoSocios::construirEstatistica()
{
    const QString& j = m_listagem.janela;
    if (!PaineisListagem::TituloEstatistica(j))
        return;
    m_estatistica = controlo(QStringLiteral("Estatistica"));
    m_grid2 = Grelha(*this, QStringLiteral("Grid2"), PaineisListagem::LugarTabela, QStringLiteral("Estatistica"));
    m_grid2->setFixedCols(0);
    m_grid2->setRows(1);
    m_estatistica->hide();
    Centrar(*this, *m_estatistica);
    addHiddenLabel(etiquetaEstatistica(j), QStringLiteral("0"));
    // A button the window does not have is skipped, so the same wiring serves each window with a
    // panel.
    const auto clicar = [this](const char* nome, std::function<void()> accao) {
        if (QWidget* c = controlo(QString::fromLatin1(nome)))
            AoClicar(c, this, std::move(accao));
    };
    clicar("Botao11", [this] { abrirEstatistica(); });
    // Botao12 and Botao13 run the same print and differ only in the label text. It must be written
    // before the call, because imprimirEstatistica reads it there.
    clicar("Botao12", [this] {
        hiddenLabel(etiquetaEstatistica(m_listagem.janela))->setCaption(QStringLiteral("0"));
        imprimirEstatistica();
    });
    clicar("Botao13", [this] {
        hiddenLabel(etiquetaEstatistica(m_listagem.janela))->setCaption(QStringLiteral("1"));
        imprimirEstatistica();
    });
    clicar("Botao14", [this] {
        EsconderPainel(*m_sb1, *m_estatistica);
        if (m_listagem.janela == u"soc314")
            controlo(QStringLiteral("Botao1"))->setFocus();
    });
}

void RelacaoSocios::carregarValores()
{
    const QString& j = m_listagem.janela;
    const ListagensCategorias::Abertura a = ListagensCategorias::Abrir(j);
    const auto combo = [this](const char* nome) { return Controlo<QComboBox>(*this, QString::fromLatin1(nome)); };
    // Gives both ends of a range the same items and selects the first in one and the last in the
    // other, so the opening range covers the whole list. An empty list gives index -1, which is no
    // selection.
    const auto encherPar = [&](const char* de, const char* ate, const QStringList& itens) {
        for (QComboBox* c : {combo(de), combo(ate)})
            if (c) {
                c->clear();
                c->addItems(itens);
            }
        if (QComboBox* c = combo(de))
            c->setCurrentIndex(0);
        if (QComboBox* c = combo(ate))
            c->setCurrentIndex(c->count() - 1);
    };
    if (j == u"soc3192" || j == u"soc3192BI") {
        QStringList idades;
        // The maximum is included, so an item's index equals its age: a maximum of 90 gives 91
        // items, "0" to "90".
        for (int i = 0; i <= a.idadeMaxima; ++i)
            idades << QString::number(i);
        encherPar("Combo1", "Combo2", idades);
        encherPar("Combo3", "Combo4", a.sexos);
        encherPar("Combo5", "Combo6", a.estados);
        if (QComboBox* extra = combo("Combo7")) {
            extra->addItems(
                {QStringLiteral("Data Nascimento"), QStringLiteral("Nº telefone"), QStringLiteral("Nº telemóvel")});
            extra->setCurrentIndex(0);
        }
    } else {
        encherPar("Combo1", "Combo2", a.lista);
    }
    legenda(QStringLiteral("Socio1"), QStringLiteral("1"));
    legenda(QStringLiteral("Socio2"), a.ultimoNumero);
    if (m_grid2) {
        m_grid2->setFormatString(formatoEstatistica(j));
        m_grid2->setColWidth(0, 2100);
        m_grid2->setColWidth(1, 1200);
        if (j != u"soc314")
            TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid2);
        // The age bands are counted each time the panel opens; the others once, now.
        if (j != u"soc3192")
            mostrarEstatistica(a.estatistica, j == u"soc3191");
    }
}

// Fills the table and makes a fresh chart from the same data. doFicheiro makes the panel show the
// picture as read back from the file instead of the one in memory.
void RelacaoSocios::mostrarEstatistica(const Tabela& tabela, bool doFicheiro)
{
    // Row 0 holds the headings, so three entries give four rows and entry 0 goes to row 1.
    // Resetting the count also drops the total row that abrirEstatistica added last time.
    m_grid2->setRows(1 + int(tabela.size()));
    for (size_t i = 0; i < tabela.size(); ++i) {
        m_grid2->setTextMatrix(int(i) + 1, 0, tabela[i].valor);
        m_grid2->setTextMatrix(int(i) + 1, 1, QString::number(tabela[i].contagem));
    }
    // The chart's picture into a new temporary file; a picture that cannot be
    // written leaves the page without its chart, and the user is told.
    auto* figura = Controlo<QLabel>(*this, QStringLiteral("Picture1"));
    const QImage imagem = EstatisticaListagem::Grafico(tabela);
    const QString caminho = GerirFicheiros::FicheiroTemporario();
    // Cleared before the attempt, so a failure cannot leave the previous chart's path to be
    // printed beside new figures.
    m_ficheiroGrafico.clear();
    if (!caminho.isEmpty())
        m_graficos << caminho;
    // saveImage gives a true result on failure. The tests run left to right, so nothing is written
    // to an empty or overlong path.
    if (caminho.isEmpty() || caminho.size() > EstatisticaListagem::CaminhoMaximo || saveImage(imagem, caminho)) {
        if (!caminho.isEmpty())
            QFile::remove(caminho);
        MsgBox::exclamation(this, QStringLiteral("Não foi possível gravar o gráfico da estatística numa pasta "
                                                 "temporária. A estatística será impressa sem o gráfico."));
    } else {
        m_ficheiroGrafico = caminho;
    }
    // When the file could not be made the panel still shows the chart from memory; only the
    // printed page goes without it.
    if (figura)
        figura->setPixmap(doFicheiro && !m_ficheiroGrafico.isEmpty() ? QPixmap(m_ficheiroGrafico)
                                                                     : QPixmap::fromImage(imagem));
}

// The age listing counts its bands here from the rows now in the grid, so the figures follow the
// last query. The other windows just show the table filled when they opened.
void RelacaoSocios::abrirEstatistica()
{
    const QString& j = m_listagem.janela;
    if (j == u"soc3192") {
        const WaitCursor busy;
        std::vector<int> idades;
        // The clamp keeps a grid with no rows at all from turning -1 into a huge unsigned size.
        idades.reserve(size_t(std::max(0, m_grid1->Rows() - 1)));
        for (int r = 1; r < m_grid1->Rows(); ++r)
            idades.push_back(int(Val(m_grid1->TextMatrix(r, 0))));
        Tabela faixas = EstatisticaListagem::FaixasEtarias(idades);
        const EstatisticaListagem::Linha total = EstatisticaListagem::Total(faixas);
        mostrarEstatistica(faixas, false);
        // The total is printed with the bands but is not charted.
        m_grid2->setRows(m_grid2->Rows() + 1);
        // The total goes in after mostrarEstatistica, which resets the row count. Five bands fill
        // rows 1 to 5, the table grows to seven rows and the total takes row 6.
        m_grid2->setTextMatrix(m_grid2->Rows() - 1, 0, total.valor);
        m_grid2->setTextMatrix(m_grid2->Rows() - 1, 1, QString::number(total.contagem));
        // The subtitle is built from the range boxes as they stand now and kept in Label20, where
        // imprimirEstatistica picks it up as the page's description.
        const Valores v = valores();
        if (auto* l = Controlo<QLabel>(*this, QStringLiteral("Label20")))
            l->setText(
                ListagensCategorias::Subtitulo(v.value(QStringLiteral("Combo1")), v.value(QStringLiteral("Combo2")),
                                               v.value(QStringLiteral("Combo3")), v.value(QStringLiteral("Combo4"))));
    }
    MostrarPainel(*m_sb1, *m_estatistica, *this);
    if (j == u"soc314")
        controlo(QStringLiteral("Botao14"))->setFocus();
}

// Prints what the table on screen holds, so the age listing's total row goes out with its bands.
// The guard turns away a second call made while one is still running.
void RelacaoSocios::imprimirEstatistica()
{
    WindowBase::LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const QString& j = m_listagem.janela;
    const WaitCursor busy;
    EstatisticaListagem::Pagina p;
    const QString nomeTitulo = PaineisListagem::NomeTituloEstatistica(j);
    p.titulo = j == u"soc3192" ? QStringLiteral("Estatística de Sócios por Idades")
                               : Controlo<CaptionBase>(*this, nomeTitulo)->Caption();
    if (j == u"soc3192")
        if (auto* l = Controlo<QLabel>(*this, QStringLiteral("Label20")))
            p.descricao = l->text();
    p.cabecalhoValor = cabecalhoValor(j);
    for (int r = 1; r < m_grid2->Rows(); ++r)
        p.linhas.push_back({m_grid2->TextMatrix(r, 0), qint64(Val(m_grid2->TextMatrix(r, 1)))});
    // The file is checked again at print time because it may have gone since it was made; the page
    // is then composed without a chart.
    if (!m_ficheiroGrafico.trimmed().isEmpty() && GerirFicheiros::FicheiroExiste(m_ficheiroGrafico))
        p.grafico = m_ficheiroGrafico;
    p.cores = CoresListagem::Ler();
    // A label of "0" passes true to Saida and "1" passes false. The lambda refers to the local
    // page p, so it is valid only during this call.
    ImpressaoSpool::Imprimir(
        this, [&](const QString& spool) { return EstatisticaListagem::Compor(p, spool); },
        ImpressaoSpool::Saida(Val(hiddenLabel(etiquetaEstatistica(j))->caption()) == 0));
}

void RelacaoSocios::pintarGrupos()
{
    const QString& j = m_listagem.janela;
    if (j == u"soc314") {
        QStringList categorias;
        for (int r = 1; r < m_grid1->Rows(); ++r)
            categorias << m_grid1->TextMatrix(r, 0);
        // One optional colour comes back per category, in row order: entry 0 belongs to grid row
        // 1. An entry without a value leaves its row's colours as they are.
        const std::vector<std::optional<quint32>> cores = ListagensCategorias::PintarGrelha(categorias);
        GridModel* modelo = m_grid1->gridModel();
        for (size_t i = 0; i < cores.size(); ++i)
            if (cores[i])
                for (int c = 0; c <= 4; ++c)
                    modelo->setBackColour(int(i) + 1, c, *cores[i]);
        m_grid1->setRow(1);
    } else if (j == u"Soc314MFs") {
        TeclarMsFlexGrid::ZebrarPorGrupo(*m_grid1, 0, ListagensCategorias::CorFaixa);
    }
}

// Estimates the printed lines from the grid and the chosen range, and writes the page count in
// Npag2. It does nothing on a window without that control.
void RelacaoSocios::paginasImpressao()
{
    const QString& j = m_listagem.janela;
    if (!controlo(QStringLiteral("Npag2")))
        return;
    const auto indice = [this](const char* nome) {
        const auto* c = Controlo<QComboBox>(*this, QString::fromLatin1(nome));
        return c ? c->currentIndex() : 0;
    };
    int linhas = 0;
    if (j == u"Soc314MFs") {
        linhas = m_grid1->Rows() + 1;
    } else {
        // Sorting is by all columns from the left and changes the order the user sees. It is
        // skipped unless there are at least two data rows.
        if (j == u"soc3192" && m_grid1->Rows() > 2)
            m_grid1->sortColumns(0, m_grid1->Cols() - 1, GridRules::SortGenericAscending);
        // Adds one line for each step between the two range boxes. With 100 members and indexes 0
        // and 5, Rows() is 101 and the result is 105 lines. A missing box counts as index 0.
        linhas = m_grid1->Rows() - 1 + indice("Combo2") - indice("Combo1");
    }
    legenda(QStringLiteral("Npag2"), QString::number(ListagensCategorias::Paginas(linhas, 42)));
}

// Recounts the pages when the focus leaves either member number field; perdeu is the widget that
// lost it.
void RelacaoSocios::paginasIntervalo(QWidget* perdeu)
{
    if (!perdeu)
        return;
    bool campo = false;
    // The focus may have been on a child widget inside the field, so ancestors are accepted as
    // well as the field itself.
    for (const char* nome : {"Socio1", "Socio2"})
        if (QWidget* c = controlo(QString::fromLatin1(nome)); c && (c == perdeu || c->isAncestorOf(perdeu)))
            campo = true;
    if (!campo)
        return;
    const WaitCursor busy;
    const Valores v = valores();
    const double de = Val(v.value(QStringLiteral("Socio1"))), ate = Val(v.value(QStringLiteral("Socio2")));
    int linhas = 0;
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        const double n = Val(m_grid1->TextMatrix(r, m_listagem.colunaNumero));
        // Both ends are included: from 10 to 20 counts members 10 and 20 but not 21. A reversed
        // range counts none.
        if (de <= n && n <= ate)
            ++linhas;
    }
    legenda(QStringLiteral("Npag2"), QString::number(ListagensCategorias::Paginas(linhas, 44)));
}

void RelacaoSocios::editarFicha()
{
    // Only at access level 9.
    auto* principal = qobject_cast<soc*>(WindowRegistry::instance().find(QStringLiteral("soc")));
    // Returns without a message when the main window is not registered or the level differs.
    if (!principal || principal->Nivel()->caption() != u"9")
        return;
    // With only the heading row there is no member to read, so the code becomes 0 and the user is
    // asked to select one.
    const double codInt = m_grid1->Rows() > 1 ? Val(m_grid1->TextMatrix(m_grid1->Row(), m_listagem.colunaCodInt)) : 0;
    if (codInt <= 0) {
        MsgBox::plain(this, QStringLiteral("Seleccione primeiro o Sócio para Alterar a Respectiva Ficha."));
        return;
    }
    // The member-file editing window takes the member's code in Label6 and 0 in Transfer; the
    // system has no such window yet, so the double click ends here.
}
