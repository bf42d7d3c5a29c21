/*
 * Runs the query of received documents and shows, sums up and prints what it finds. The
 * constructor builds the controls that `tabela` describes and wires them, then `carregar` fills
 * the bounds and opens the query panel. `Consultar` gathers the bounds into a Pedido, streams the
 * rows into Grid1 and writes the sums by code into Grid2, which the summary and its print read
 * back as text. `m_limites`, shared with both prints, holds the bounds and notes of the last
 * query, not what was typed since.
 */
#include "accounts/windows/SOC37.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "accounts/model/CaixasListagem.h"
#include "accounts/windows/EnchimentoGrelha.h"
#include "accounts/windows/FrImp1.h"
#include "core/effects/Sombras.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/FicheiroCobradores.h"
#include "core/records/Ultimosocio.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {

using namespace WindowParts;
using L = DesignLayout;

constexpr double Largura = 12000, Altura = 9000;
constexpr int SegmentosConsulta = 29;
// Columns 0 to 6 describe the payment and 7 to 13 the document it settled. The `Col() > 6` test in
// the constructor and the colouring of columns 7 to 12 in `Consultar` depend on this split. The
// last two columns have width 0 and stay out of sight. Each heading needs its entry in
// `Larguras1`.
const QString Cabecalho1 = QStringLiteral(
    "^Data|^NºSócio|<Nome do Sócio|<Documento Receb|<NºDoc|>Valor Receb.|>Soma Receb.|^Data Doc.|<Documento Pago|"
    "<NºDoc.Rec.|>Valor Doc.|^Dias Atrazo|>Soma Doc.|>Acum. Doc.|14|15");
constexpr double Larguras1[] = {915, 825, 2940, 1545, 1200, 1200, 1200, 915, 1455, 1200, 1200, 1200, 1200, 1200, 0, 0};
// Two tables side by side: codes 1 to 20 in columns 0 and 1, codes 21 to 40 in columns 2 and 3.
const QString Cabecalho2 = QStringLiteral("Débitos Recebidos|Valor|Créditos Concedidos|Valor");
const QString SemCategorias = QStringLiteral(
    "Não há categorias de sócio definidas. Os pagamentos são escolhidos pela categoria do sócio, por isso sem "
    "categorias a consulta não encontra nenhum documento recebido.");
constexpr double Larguras2[] = {2900, 1150, 2900, 1150};

// The query panel, a pair of bounds a line: caption and control on the left, then on the right.
struct Par {
    const char* legenda1;
    const char* identificador;  // of both controls
    const char* nome1;
    const char* legenda2;
    const char* nome2;
    // Asks for the key filter on both boxes of the line; it has no effect on a line of combo
    // boxes.
    bool numerico;
};
constexpr Par Recebimentos[] = {
    {"Da Descrição:", "VB.ComboBox", "Combo1", "à Descrição...:", "Combo2", false},
    {"Desde.............:", "Quilla.Txt", "Desde1", "Até....................:", "Ate1", false},
    {"Do Sócio Nº...:", "Quilla.Txt", "Socio1", "ao Sócio Nº...:", "Socio2", true},
    {"Do tipo.............:", "VB.ComboBox", "Combo7", "ao Tipo............:", "Combo8", false},
    {"Do Cobrador.:", "VB.ComboBox", "Combo5", "Ao Cobrador.:", "Combo6", false},
};
constexpr Par Documentos[] = {
    {"Da Descrição.:", "VB.ComboBox", "Combo3", "à Descrição....:", "Combo4", false},
    {"Com Data de..:", "Quilla.Txt", "Desde2", "Até Data de....:", "Ate2", false},
};

PropertyBag escondido(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// Lays one line every 440 twips from `topo`. The five payment lines start at 930, so the last is
// at 2690 and ends at 3035, just above the heading at 3150; a sixth would run into it. The two
// document lines start at 3570 and end at 4355, above the buttons at 4560. Another line in either
// table means moving what lies below.
void pares(QList<ControlDesenho>& t, const Par* primeiro, const Par* ultimo, double topo, int& legenda)
{
    for (const Par* p = primeiro; p != ultimo; ++p, topo += 440) {
        // The date and number boxes take only digits, "-" and the editing keys; Ate1 and Ate2 take any key.
        const bool desde = QByteArray(p->nome1).startsWith("Desde");
        const auto controlo = [&](const char* nome, double x, bool filtro) {
            const PropertyBag bag = QByteArray(p->identificador) == "Quilla.Txt" ? Caixa(filtro, 2) : PropertyBag{};
            t.append({p->identificador, nome, {x, topo, 2940, 345}, bag, -1, "Frame1"});
        };
        t.append({"VB.Label", "LbConsulta", {240, topo + 30, 1500, 300}, Legenda(QString::fromUtf8(p->legenda1)),
                  legenda++, "Frame1"});
        controlo(p->nome1, 1740, p->numerico || desde);
        t.append({"VB.Label", "LbConsulta", {4860, topo + 30, 1500, 300}, Legenda(QString::fromUtf8(p->legenda2)),
                  legenda++, "Frame1"});
        controlo(p->nome2, 6360, p->numerico);
    }
}

QList<ControlDesenho> tabela()
{
    // Without the `soc` instance the strips get an empty picture instead of a null pointer being
    // followed.
    const QPixmap faixa = QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : QImage());
    const PropertyBag decoracao{{"Stretch", true}, {"Picture", faixa}};
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image4", {0, 0, 12000, 90}, decoracao, -1, {}, L::Width},
        {"VB.Image", "Image1", {0, 555, 12000, 6990}, decoracao, -1, {}, L::Width | L::Height},
        {"VB.Image", "Image2", {0, 7590, 12000, 60}, decoracao, -1, {}, L::Width | L::Top},
        {"Dunmar.LabelEscuro", "Lab2", {120, 120, 11760, 375},
         Painel(Escuro, "Relação de Documentos Recebidos", Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "FR2", {120, 600, 11760, 6900}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "Fr5", {120, 7740, 5810, 900}, Painel(Face), -1, {}, L::Top},
        {"Dunmar.LabelEscuro", "Lab1", {6000, 7740, 5640, 735}, Painel(Face), -1, {}},
    };
    const struct {
        const char* legenda;
        const char* nome;
    } totais[] = {{"Cobranças", "T1"}, {"Valor Recebido", "T2"}, {"NºDocs.", "T3"}, {"Valor Abatido", "T4"},
                  {"Méd/Cobrança", "T5"}};
    // The fifth box starts at 60 + 4 * 1150 = 4660 and ends at 5770, inside the 5810 of Fr5, so a
    // sixth would not fit.
    for (int i = 0; i < 5; ++i) {
        const double x = 60 + i * 1150;
        t.append(
            {"VB.Label", "LbTotal", {x, 90, 1110, 285}, Legenda(QString::fromUtf8(totais[i].legenda), 8), i, "Fr5"});
        t.append({"Dunmar.LabelEscuro", totais[i].nome, {x, 420, 1110, 390}, Painel(Branco, "0", 0, 1), -1, "Fr5"});
    }
    const struct {
        const char* nome;
        const char* legenda;
    } barra[] = {
        {"Voltar", "Voltar"}, {"Botao1", " Nova  Consulta"}, {"Resumo", "Estatística"}, {"Imprimir", "Imprimir"}};
    // The fourth button starts at 120 + 3 * 1370 = 4230 and ends at 5550, within the 5640 of Lab1.
    for (int i = 0; i < 4; ++i)
        t.append({"Kestrin.BtImg", barra[i].nome, {120 + i * 1370.0, 120, 1320, 495},
                  Botao(QString::fromUtf8(barra[i].legenda)), -1, "Lab1"});

    // The query panel.
    t += {
        {"Dunmar.LabelEscuro", "Frame1", {1200, 1500, 9600, 5250}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro", "Frame1Titulo", {60, 60, 9480, 390},
         Painel(Escuro, "Consultar Recebimentos aos Sócios", Branco), -1, "Frame1"},
        {"Dunmar.LabelEscuro", "Frame1Recebimentos", {120, 510, 9360, 330},
         Painel(0xD8C3A5, "Recebimentos Efectuados", 0, 0), -1, "Frame1"},
        {"Dunmar.LabelEscuro", "Frame1Documentos", {120, 3150, 9360, 330},
         Painel(0xD8C3A5, "Documentos Pagos", 0, 0), -1, "Frame1"},
    };
    // One counter runs through both calls, as the captions share the name LbConsulta and differ
    // only by index: 0 to 9 for the payments, 10 to 13 for the documents.
    int legenda = 0;
    pares(t, std::begin(Recebimentos), std::end(Recebimentos), 930, legenda);
    pares(t, std::begin(Documentos), std::end(Documentos), 3570, legenda);
    t += {
        {"Kestrin.BtImg", "BtImg3", {240, 4560, 2160, 495}, Botao("Ajuda"), -1, "Frame1"},
        {"Kestrin.BtImg", "BtImg1", {3720, 4560, 2160, 495}, Botao("Consultar"), -1, "Frame1"},
        {"Kestrin.BtImg", "BtImg2", {7200, 4560, 2160, 495}, Botao("Cancelar"), -1, "Frame1"},
    };

    // The wait panel and the summary panel.
    t += {
        {"Dunmar.LabelEscuro", "Frame3", {2550, 3600, 6900, 1260}, escondido(Painel(Face)), -1, {}},
        {"VB.Label", "Label2", {240, 150, 6420, 315}, Legenda("Aguarde a Leitura dos Dados Necessários"), -1, "Frame3"},
        {"Dunmar.LabelEscuro", "Frame2", {120, 120, 8700, 7740}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "Frame2Titulo",
         {60, 60, 8580, 390},
         Painel(Escuro, "Resumo de Recebimentos Por Descrição", Branco),
         -1,
         "Frame2"},
        {"VB.Label", "Label18", {120, 6570, 1440, 300}, Legenda("Total dos Débitos"), 0, "Frame2"},
        {"Dunmar.LabelEscuro", "Label19", {1560, 6540, 1200, 360}, Painel(Branco, "0,00", 0, 1), -1, "Frame2"},
        {"VB.Label", "Label18", {2880, 6570, 1500, 300}, Legenda("Total dos Créditos"), 1, "Frame2"},
        {"Dunmar.LabelEscuro", "Label20", {4380, 6540, 1200, 360}, Painel(Branco, "0,00", 0, 1), -1, "Frame2"},
        {"VB.Label", "Label18", {5580, 6570, 1920, 300}, Legenda("Total dos Recebimentos"), 2, "Frame2"},
        {"Dunmar.LabelEscuro", "Label21", {7500, 6540, 1080, 360}, Painel(Branco, "0,00", 0, 1), -1, "Frame2"},
        {"Kestrin.BtImg", "Volta", {120, 7140, 2000, 495}, Botao("Voltar"), -1, "Frame2"},
        {"Kestrin.BtImg", "Imprime", {6580, 7140, 2000, 495}, Botao("Imprimir ou Visualizar"), -1, "Frame2"},
    };
    // These must be among the controls built here, because the FrImp1 constructor looks them up by
    // name.
    t += FrImp1::Tabela();
    t += {{"MSFlexGridLib.MSFlexGrid", "Grid1", {60, 60, 11640, 6780}, {}, -1, "FR2", L::Width | L::Height},
          {"MSFlexGridLib.MSFlexGrid", "Grid2", {120, 540, 8460, 5880}, {}, -1, "Frame2"},
          {"VB.PictureBox", "Picture2", {240, 600, 6420, 420}, {}, -1, "Frame3"}};
    return t;
}

// The widths are set after the format string, because in this kind of grid the string lays out the
// columns itself and would undo them. `larguras` must hold at least `colunas` entries.
void formatarGrelha(MSFlexGrid& g, const QString& cabecalho, const double* larguras, int colunas)
{
    g.setFixedCols(0);
    g.setFormatString(cabecalho);
    for (int c = 0; c < colunas; ++c)
        g.setColWidth(c, larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(g);
}

// Two decimals without thousands grouping, unlike the amounts written into Grid2.
QString duas(double v) { return Regional::formatNumber(v, u"0.00"); }

}  // namespace

SOC37::SOC37(QWidget* parent)
    : WindowBase(QStringLiteral("SOC37"), QStringLiteral("Documentos Recebidos"), QSizeF(Largura, Altura), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    QWidget* lab2 = Controlo(*this, QStringLiteral("Lab2"));
    designLayout().setFirstPanel(lab2);
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_frame1 = Controlo(*this, QStringLiteral("Frame1"));
    m_frame2 = Controlo(*this, QStringLiteral("Frame2"));
    m_frame3 = Controlo(*this, QStringLiteral("Frame3"));
    m_grid1 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_grid2 = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid2"));
    m_picture2 = Controlo<ProgressPicture>(*this, QStringLiteral("Picture2"));
    // The function is called at print time, so it hands over the bounds and notes of the latest
    // query, not those of this moment.
    m_frImp1 = new FrImp1(*this, *m_grid1, *m_sb1, [this] { return m_limites; });

    // The button bar stays centred on the window, never left of 6000 twips.
    QWidget* lab1 = Controlo(*this, QStringLiteral("Lab1"));
    const QRect barra = lab1->geometry();
    designLayout().addStep([this, lab1, barra](int, int dy) {
        const int meio = (frameGeometry().width() - barra.width()) / 2;
        lab1->move(std::max(Twips::toPixels(6000), meio), barra.top() + dy);
    });
    for (QWidget* painel : {m_frame1, m_frame3, m_frImp1->painel(), m_frame2})
        Centrar(*this, *painel);

    // Each name must be that of a control in `tabela`, since the loop below finds the button by
    // it.
    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"BtImg1", [this] { Consultar(); }},
        {"BtImg2",
         [this] {
             EsconderPainel(*m_sb1, *m_frame1);
             Controlo(*this, QStringLiteral("Voltar"))->setFocus();
         }},
        {"BtImg3", [this] { mostrarAjuda(); }},
        {"Botao1", [this] { novaConsulta(); }},
        {"Resumo", [this] { mostrarResumo(); }},
        {"Volta", [this] { EsconderPainel(*m_sb1, *m_frame2); }},
        {"Imprime", [this] { imprimirResumo(); }},
        {"Imprimir", [this] { m_frImp1->Abrir(); }},
        {"Voltar", [this] { unload(); }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(botao(nome), this, accao);
    // The filter goes on the inner edit box, which is the object that receives the focus events;
    // `eventFilter` compares against that same `box()`.
    for (const char* nome : {"Desde1", "Ate1", "Desde2", "Ate2"})
        caixa(nome)->box()->installEventFilter(this);
    for (MSFlexGrid* g : {m_grid1, m_grid2})
        g->installEventFilter(this);
    connect(
        m_grid1, &MSFlexGrid::KeyPress, this,
        [this](qint16& tecla) {
            // The search needs the key and row left by the previous key press, so both are stored
            // only after it. The connection is direct because the key is passed by reference and
            // must be handled before the grid goes on with it.
            TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
            m_ultimaTecla = tecla;
            m_ultimaLinha = m_grid1->Row();
        },
        Qt::DirectConnection);
    // The wait text of the print panel follows the half of the grid the cursor is in: up to column
    // 6 it speaks of the payment, beyond it of the documents.
    connect(m_grid1, &MSFlexGrid::RowColChange, this, [this] {
        m_frImp1->Label17()->setText(m_grid1->Col() > 6 ? QStringLiteral("Relação dos Documentos Recebidos ao Sócio")
                                                        : QStringLiteral("Relação do Recebimento Efectuado ao Sócio"));
    });
    // Comes last, as it fills controls, grids and panels that the lines above found, and shows the
    // window.
    carregar();
}

CaptionBase* SOC37::botao(const char* nome) const
{
    return Controlo<CaptionBase>(*this, QString::fromLatin1(nome));
}
Txt* SOC37::caixa(const char* nome) const { return Controlo<Txt>(*this, QString::fromLatin1(nome)); }
QComboBox* SOC37::combo(const char* nome) const { return Controlo<QComboBox>(*this, QString::fromLatin1(nome)); }

void SOC37::escrever(const char* rotulo, const QString& texto)
{
    Controlo<ControlBase>(*this, QString::fromLatin1(rotulo))->writeMember(QStringLiteral("Caption"), texto);
}

QString SOC37::lido(const char* rotulo) const
{
    return Controlo<ControlBase>(*this, QString::fromLatin1(rotulo))->readMember(QStringLiteral("Caption")).toString();
}

// Prepares the window in steps, each run in its own `try`, so one that fails is told and the
// following ones still run. Their order matters: the descriptions are read before they are written
// into Grid2, and Grid2 has its rows by then. One failed step is enough to block the query.
void SOC37::carregar()
{
    using namespace DocumentosRecebidos;
    // The first box of a pair opens on the first entry and the second on the last, so together
    // they start by covering the whole list. With 3 entries the second selects index 2; with none
    // it selects -1, which is no entry.
    const auto preencher = [](QComboBox* c, const QStringList& entradas, bool ultima) {
        c->clear();
        c->addItems(entradas);
        c->setCurrentIndex(ultima ? c->count() - 1 : 0);
    };
    // Indexed by code, 1 to 40; place 0 is not shown. It lives outside the steps because one reads
    // it and a later one writes it into Grid2.
    std::array<QString, 41> descricoes;
    // Optional so that the wait pointer can start in the first step and end in the last, or when
    // the method returns.
    std::optional<WaitCursor> busy;
    const std::function<void()> passos[] = {
        [&] {
            // The constructor has just centred this panel with the others; the summary is put back
            // at its place in `tabela`.
            m_frame2->move(Twips::toPixels(120), Twips::toPixels(120));
            busy.emplace();
        },
        [&] {
            ExigirFicheiro(CategoriaSocio::fileName);
            const QStringList categorias = EntradasCategorias();
            preencher(combo("Combo7"), categorias, false);
            preencher(combo("Combo8"), categorias, true);
        },
        [&] {
            QStringList entradas = FicheiroCobradores::Entradas();
            preencher(combo("Combo5"), entradas, false);
            preencher(combo("Combo6"), entradas, true);
        },
        [&] {
            formatarGrelha(*m_grid2, Cabecalho2, Larguras2, 4);
            // The heading and 20 rows, enough for 40 codes in two halves.
            m_grid2->setRows(21);
            formatarGrelha(*m_grid1, Cabecalho1, Larguras1, Colunas);
            m_grid1->setRows(1);
        },
        [&] {
            caixa("Socio1")->writeTexto(QStringLiteral("1"));
            caixa("Socio2")->writeTexto(Ultimosocio::UltimoSocio());
        },
        [&] {
            ExigirFicheiro(QStringLiteral("SOCDSCR.DBF"));
            descricoes = Descricoes();
            // Codes 31 to 40 are the choices for the payments and 1 to 30 those for the documents
            // they settled.
            preencher(combo("Combo1"), EntradasDescricoes(descricoes, 31, 40), false);
            preencher(combo("Combo2"), EntradasDescricoes(descricoes, 31, 40), true);
            preencher(combo("Combo3"), EntradasDescricoes(descricoes, 1, 30), false);
            preencher(combo("Combo4"), EntradasDescricoes(descricoes, 1, 30), true);
        },
        [&] {
            // Only the four dates are taken from this request; the other bounds were filled by the
            // steps above.
            const Pedido inicial = PedidoInicial(Clock::today(), QString());
            caixa("Desde1")->writeTexto(inicial.desde1);
            caixa("Ate1")->writeTexto(inicial.ate1);
            caixa("Desde2")->writeTexto(inicial.desde2);
            caixa("Ate2")->writeTexto(inicial.ate2);
        },
        [&] {
            // Code 5 goes to row 5, column 0, and code 25 to row 5, column 2. `Consultar` places
            // the sums by the same rule, so the two must change together.
            for (int r = 1; r <= 40; ++r)
                m_grid2->setTextMatrix(r < 21 ? r : r - 20, r < 21 ? 0 : 2, descricoes[size_t(r)]);
        },
        [&] {
            busy.reset();
            // Gives the prints valid bounds before any query has run. It reads the boxes, so it
            // has to follow the steps that fill them.
            m_limites = subtitulo(pedido());
            show();
            QCoreApplication::processEvents();
            MostrarPainel(*m_sb1, *m_frame1, *this);
            botao("Imprimir")->setEnabled(false);
            botao("BtImg1")->setFocus();
        },
    };
    bool carregada = true;
    for (const auto& passo : passos) {
        try {
            passo();
        } catch (const VbError& e) {
            carregada = false;
            MsgBox::abortRetryIgnore(this, ErrosNomes::Texto(e));
        }
    }
    // Bounds or descriptions that could not be read would make a query that
    // finds too little, or says that no categories are defined: none is made.
    if (!carregada) {
        // The query panel may already be open, so its button is disabled as well; opening the
        // panel again through `novaConsulta` does not bring it back.
        botao("BtImg1")->setEnabled(false);
        semResultado();
    }
}

// Leaves the totals blank instead of zero, so that nothing on the window reads as the result of a
// query. Used when loading fails and when a query is interrupted by an error.
void SOC37::semResultado()
{
    for (const char* t : {"T1", "T2", "T3", "T4", "T5"})
        escrever(t, QString());
    for (const char* b : {"Resumo", "Imprimir"})
        botao(b)->setEnabled(false);
}

// Takes the texts as they stand in the boxes; `LimitesDe` turns them into bounds when the query
// runs.
DocumentosRecebidos::Pedido SOC37::pedido() const
{
    DocumentosRecebidos::Pedido p;
    p.modo1 = combo("Combo1")->currentText();
    p.modo2 = combo("Combo2")->currentText();
    p.desde1 = caixa("Desde1")->Texto();
    p.ate1 = caixa("Ate1")->Texto();
    p.socio1 = caixa("Socio1")->Texto();
    p.socio2 = caixa("Socio2")->Texto();
    p.categoria1 = combo("Combo7")->currentText();
    p.categoria2 = combo("Combo8")->currentText();
    p.cobrador1 = combo("Combo5")->currentText();
    p.cobrador2 = combo("Combo6")->currentText();
    p.descricao1 = combo("Combo3")->currentText();
    p.descricao2 = combo("Combo4")->currentText();
    p.desde2 = caixa("Desde2")->Texto();
    p.ate2 = caixa("Ate2")->Texto();
    return p;
}

ImpressaoRecebimentos::Subtitulo SOC37::subtitulo(const DocumentosRecebidos::Pedido& p) const
{
    // Filled by position, so the order must match the fields of Subtitulo. The notes are not given
    // here: they start empty and `Consultar` adds them once the query has ended.
    return {p.desde1, p.ate1, p.modo1, p.modo2, p.desde2, p.ate2, p.descricao1, p.descricao2};
}

void SOC37::Consultar()
{
    using namespace DocumentosRecebidos;
    // The progress function lets events through during the query, so a second click could start
    // another one over the same grid. The guard refuses it, and also carries the request to stop.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    // Payments are chosen by their member's category: with none defined the
    // query could only come back empty, and the user would not learn why.
    if (combo("Combo7")->count() == 0) {
        MsgBox::info(this, SemCategorias);
        return;
    }
    for (const char* t : {"T1", "T3"})
        escrever(t, QStringLiteral("0"));
    for (const char* t : {"T2", "T4", "T5"})
        escrever(t, QStringLiteral("0,00"));
    // A query that fails half way gives the buttons, the grid and the panels
    // back; it states no totals, and its summary and print are not offered.
    RestoreOnThrow repor;
    botao("Imprimir")->setEnabled(false);
    repor.onThrow([this] { semResultado(); });
    // `repor` undoes this only on an error. On success the button is enabled again further down,
    // as the grid is shown and the wait panel hidden there.
    repor.disable(botao("BtImg1"));
    const WaitCursor busy;
    EsconderPainel(*m_sb1, *m_frame1);
    repor.hide(m_grid1);
    // Must come before `enchimento` is built, which starts appending at the grid's current row
    // count: with 1 row, the heading stays and the first result goes to row 1.
    m_grid1->setRows(1);
    QCoreApplication::processEvents();
    MostrarPainel(*m_sb1, *m_frame3, *this);
    repor.onThrow([this] { EsconderPainel(*m_sb1, *m_frame3); });
    m_picture2->Cls();

    // The boxes are read once, and the search and the subtitles both use this copy, so a print
    // names the bounds that were searched.
    const Pedido p = pedido();
    m_limites = subtitulo(p);
    // Rows go to the grid in batches, each time the progress bar is drawn.
    EnchimentoGrelha enchimento(*m_grid1);
    TextosLinhas textos;
    // The rows are moved out of the batch, so their contents must not be used after this call.
    const Destino destino = [&](std::vector<Linha>& linhas) {
        for (Linha& l : linhas)
            enchimento.acrescentar(textos(std::move(l)));
    };
    const Progresso progresso = [&](qint64 lidos, qint64 total) {
        enchimento.despejar();
        // With 500 of 1000 records read, 29 * 500 / 1000 gives 14 segments. A total of 0 draws
        // none instead of dividing by zero.
        const auto segmentos = qint16(total > 0 ? SegmentosConsulta * lidos / total : 0);
        BarraProgresso::DesenharBarra(*m_picture2, segmentos, 2, 6, 172, 0, 0);
        QCoreApplication::processEvents();
        // False tells the query that the user asked to stop.
        return !guarda.stopRequested();
    };
    const Totais t = DocumentosRecebidos::Consultar(LimitesDe(p), destino, progresso);
    // Cuts the spare rows the grid grew by. It has to come before the colouring below, which goes
    // by the grid's row count.
    enchimento.terminar();

    // The sum of code 5 goes to row 5, column 1, and that of code 25 to row 5, column 3, each
    // beside the description `carregar` wrote.
    for (int r = 1; r <= 20; ++r) {
        m_grid2->setTextMatrix(r, 1, Regional::formatNumber(t.porCodigo[size_t(r)], u"###,##0.00"));
        m_grid2->setTextMatrix(r, 3, Regional::formatNumber(t.porCodigo[size_t(r + 20)], u"###,##0.00"));
    }
    for (const char* b : {"Resumo", "Imprimir", "BtImg1"})
        botao(b)->setEnabled(true);
    EsconderPainel(*m_sb1, *m_frame3);
    // Worked out from the texts of the finished grid, with one place per grid row, heading
    // included. A row with no colour of its own keeps the grid's, and only columns 7 to 12, on the
    // document's side, are painted.
    const auto cores = CoresDocumentos(m_grid1->Rows(), [this](int r, int c) { return m_grid1->TextMatrix(r, c); });
    for (int r = 1; r < m_grid1->Rows(); ++r)
        if (cores[size_t(r)])
            m_grid1->gridModel()->setRowBackColour(r, 7, 12, *cores[size_t(r)]);
    escrever("T1", QString::number(t.cobrancas));
    escrever("T2", duas(t.recebido));
    escrever("T3", QString::number(t.documentos));
    escrever("T4", duas(t.abatido));
    escrever("T5", duas(t.media()));
    // What was left out is told before the list is shown, and every print
    // of these figures carries the same words.
    const QString deixados = DocumentosRecebidos::MensagemDeixados(t);
    if (!deixados.isEmpty())
        MsgBox::info(this, deixados);
    m_grid1->show();
    const QString danificados = DocumentosRecebidos::MensagemDanificados(t.danificados);
    if (!danificados.isEmpty())
        MsgBox::info(this, danificados);
    QStringList nota;
    for (const QString& m : {deixados, danificados})
        if (!m.isEmpty())
            nota << m;
    // Set last, since `m_limites` was replaced at the start of the query: notes from an earlier
    // one are gone, and the list and summary prints both carry these.
    m_limites.nota = nota.join(u'\n');
}

// The boxes keep what was last typed, and the list, totals and `m_limites` stay as they are until
// a query runs, so cancelling returns to the former result.
void SOC37::novaConsulta()
{
    MostrarPainel(*m_sb1, *m_frame1, *this);
    botao("BtImg1")->setFocus();
}

void SOC37::mostrarResumo()
{
    Sombras::SombraPainel(*m_sb1, *m_frame2, *this);
    // The sums are taken from the texts in Grid2, not from the query's own figures, so they cover
    // what the last query wrote there.
    const DocumentosRecebidos::Resumo r =
        DocumentosRecebidos::Resumir([this](int l, int c) { return m_grid2->TextMatrix(l, c); });
    // Rows 11 to 20 of the right half are codes 31 to 40, the payment codes, and the colour sets
    // them apart from the rest.
    for (int l = 11; l <= 20; ++l)
        m_grid2->gridModel()->setRowBackColour(l, 2, 3, DocumentosRecebidos::CorA);
    escrever("Label19", duas(r.debitos));
    escrever("Label20", duas(r.creditos));
    escrever("Label21", duas(r.recebimentos));
    m_frame2->show();
    m_frame2->raise();
}

void SOC37::imprimirResumo()
{
    // The totals are read back from the boxes as text, so the paper shows the same figures, in the
    // same format, as the window.
    const ImpressaoRecebimentos::Totais totais{lido("T1"), lido("T2"), lido("T3"), lido("T4"), lido("T5")};
    ImpressaoSpool::Saida saida(true, QStringLiteral("Recebimentos aos Sócios"));
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            ImpressaoRecebimentos::ComporResumo(
                totais, [this](int l, int c) { return m_grid2->TextMatrix(l, c); }, m_limites,
                CaixasListagem::LerCores(), spool);
            return 1;
        },
        saida);
}

void SOC37::mostrarAjuda()
{
    // The help viewer keeps this window disabled while it is open.
    if (WindowBase* ajuda = WindowRegistry::instance().load(QStringLiteral("HelpFrm")))
        openChild(ajuda);
}

bool SOC37::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if ((watched == m_grid1 || watched == m_grid2) && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)) {
        // 0 draws no focus rectangle and 1 a light one, so the cell's frame goes while the grid
        // has the focus and returns when it loses it.
        static_cast<MSFlexGrid*>(watched)->setFocusRect(tipo == QEvent::FocusIn ? 0 : 1);
    } else if (tipo == QEvent::FocusOut) {
        // A date is corrected when its box loses the focus, and the corrected text is written
        // back, so the user sees the date that `pedido` will read.
        for (const char* nome : {"Desde1", "Ate1", "Desde2", "Ate2"}) {
            Txt* c = caixa(nome);
            if (watched != c->box())
                continue;
            // Of the four names only Desde1 and Desde2 begin with D, so this tells a lower bound
            // from an upper one; a box added here must keep to that.
            const bool desde = nome[0] == 'D';
            c->writeTexto(DocumentosRecebidos::DataCorrigida(c->Texto(), desde, Clock::today()));
        }
    }
    // The event is only observed: it is passed on in every case, so the grids and boxes still do
    // their own work on a change of focus.
    return WindowBase::eventFilter(watched, event);
}
