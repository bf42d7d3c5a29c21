/*
 * Lists the receipts issued, or the annulled ones, and works on the rows found: annuls one,
 * reprints a range, prints the listing or sends one by e-mail. tabela describes the controls, the
 * constructor builds and connects them, and carregar fills in the criteria and opens the search
 * panel. The grid is the shared state: consultar fills it through Procurar, and the printing and
 * e-mail commands read the receipts back from its cells. m_modo tells whether the next search is
 * for issued or annulled receipts. Annulling and e-mailing note a row when their panel opens and
 * act on it at the confirming click.
 */
#include "accounts/windows/SocNtRec.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "accounts/model/ImpressaoRecibos.h"
#include "accounts/model/ReciboEmail.h"
#include "accounts/model/RegistoRecibos.h"
#include "accounts/windows/EnchimentoGrelha.h"
#include "accounts/windows/SaidaRecibos.h"
#include "core/files/RecordFields.h"
#include "core/files/RecordFile.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/Ultimosocio.h"
#include "core/server/Serv.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/CabDesigner.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/VbError.h"
#include "platform/color/OleColor.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpSender.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/settings/KeyStore.h"
#include "platform/settings/MailSettings.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>

namespace {

using namespace WindowParts;
using namespace RegistoRecibos;
using L = DesignLayout;

// The design size, in the same units as the rectangles in tabela; the lowest panel there, LB3,
// ends at 7740 + 615 = 8355, inside the 9000.
constexpr double Largura = 12000, Altura = 9000;
constexpr quint32 CorBarra = 4784044;

// One function for the whole program, not one per window: once set through setPedidoSenha it
// answers for any SocNtRec that needs a password.
SocNtRec::PedidoSenha g_pedidoSenha;

// Returns nullopt only when the question is cancelled. A blank answer that was accepted comes back
// as a value, so callers must test the optional and not the text.
std::optional<QString> pedirSenha(QWidget* dono, const QString& utilizador)
{
    if (g_pedidoSenha)
        return g_pedidoSenha(dono, utilizador);
    bool ok = false;
    const QString senha = QInputDialog::getText(
        dono, QString(), QStringLiteral("Palavra-passe do servidor de e-mail para %1:").arg(utilizador),
        QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return senha;
}

// Takes the bag by value, so the caller's properties stay as they were and only the returned copy
// starts hidden.
PropertyBag escondido(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// Record 1 is read from the file at each call and nothing is kept, so titles and default criteria
// follow the numbering as it stands at that moment.
NumeracaoRecibos numeracao()
{
    return RecordFile(NumeracaoRecibos::fileName, NumeracaoRecibos::length).read<NumeracaoRecibos>(1);
}

// A command of the main window that is visible; every command is, without one.
bool comandoVisivel(const char* nome)
{
    // With a main window, a name it does not know gives a null action and counts as hidden; only
    // the absence of the window itself lets the command through.
    const soc* principal = soc::instance();
    const QAction* a = principal ? principal->comando(QString::fromLatin1(nome)) : nullptr;
    return !principal || (a && a->isVisible());
}

// Compares the level shown by the main window as text. Without a main window the answer is true,
// the same rule as in comandoVisivel.
bool nivel9()
{
    const soc* principal = soc::instance();
    return !principal || principal->Nivel()->caption() == u"9";
}

// Builds the list that ConstruirControlos turns into widgets. A control names its parent by text,
// and each parent is listed before its children; names and indexes must match those looked up in
// the constructor and the handlers. Only Fr1 among the pop-up panels starts visible, the others
// pass through escondido.
QList<ControlDesenho> tabela()
{
    const QPixmap faixa = QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : QImage());
    const PropertyBag decoracao{{"Stretch", true}, {"Picture", faixa}};
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"VB.Image", "Image4", {0, 0, 12000, 90}, decoracao, -1, {}, L::Width},
        {"VB.Image", "Image1", {0, 555, 12000, 6990}, decoracao, -1, {}, L::Width | L::Height},
        {"VB.Image", "Image2", {0, 7590, 12000, 60}, decoracao, -1, {}, L::Width | L::Top},
        {"Dunmar.LabelEscuro", "LB1", {120, 120, 11760, 375}, Painel(Escuro, {}, Branco), -1, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB2", {120, 600, 11760, 6900}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro", "LB3", {120, 7740, 11760, 615}, Painel(Face), -1, {}, L::Width | L::Top},
    };
    const struct {
        const char* nome;
        const char* legenda;
    } barra[] = {{"Voltar", "Voltar"},
                 {"NovaConsulta", " Nova Consulta"},
                 {"Listagem", "Imprimir Listagem"},
                 {"Recibos", "Imprimir Recibos"},
                 {"Visualisar", "Visualisar Documento"},
                 {"EliminarDoc", "Eliminar Documento"},
                 {"Eliminados", "Consultar Eliminados"},
                 {"Email", "Enviar por E-mail"}};
    // A step of 1460 with a width of 1420 leaves a gap of 40 between buttons. The eighth starts at
    // 60 + 7 * 1460 = 10280 and ends at 11700, just inside the 11760 of LB3, so another button
    // needs narrower ones. The literal 8 must follow the length of barra.
    for (int i = 0; i < 8; ++i)
        t.append({"Kestrin.BtImg", barra[i].nome, {60 + i * 1460.0, 60, 1420, 495},
                  Botao(QString::fromUtf8(barra[i].legenda)), -1, "LB3", i < 3 ? L::Left : 0});

    // The search panel.
    t += {
        {"Dunmar.LabelEscuro", "Fr1", {2700, 2100, 6600, 3000}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro", "LBD1", {60, 60, 6480, 390}, Painel(Escuro, "Consultar Recibos Emitidos", Branco), -1,
         "Fr1"},
    };
    const struct {
        const char* legenda1;
        const char* nome1;
        const char* legenda2;
        const char* nome2;
        bool numero;
    } pares[] = {{"Desde.............:", "Txt1", "Até....................:", "Txt2", false},
                 {"Do Sócio Nº...:", "Txt3", "ao Sócio Nº...:", "Txt4", true},
                 {"Do Recibo Nº.:", "Txt5", "ao Recibo Nº.:", "Txt6", false}};
    double topo = 630;
    // Each pair makes one row of the search panel, at 630, 1110 and 1590, which leaves room for
    // the buttons at 2250. A label takes the name of its box with an L added, such as Txt1L, so
    // the two can be told apart when looked up by name.
    for (const auto& p : pares) {
        t.append({"VB.Label", QString::fromLatin1(p.nome1) + u'L', {180, topo + 30, 1440, 300},
                  Legenda(QString::fromUtf8(p.legenda1)), -1, "Fr1"});
        t.append({"Quilla.Txt", p.nome1, {1620, topo, 1560, 345}, Caixa(p.numero, 2), -1, "Fr1"});
        t.append({"VB.Label", QString::fromLatin1(p.nome2) + u'L', {3360, topo + 30, 1440, 300},
                  Legenda(QString::fromUtf8(p.legenda2)), -1, "Fr1"});
        t.append({"Quilla.Txt", p.nome2, {4860, topo, 1560, 345}, Caixa(p.numero, 2), -1, "Fr1"});
        topo += 480;
    }
    t += {
        {"Kestrin.BtImg", "Consultar", {1020, 2250, 2100, 495}, Botao("Consultar"), -1, "Fr1"},
        {"Kestrin.BtImg", "Cancelar1", {3480, 2250, 2100, 495}, Botao("Cancelar"), -1, "Fr1"},
    };

    // The list print and the annulment.
    t += {
        {"Dunmar.LabelEscuro", "FR2", {3300, 3300, 5400, 1500}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "FR2Titulo", {60, 60, 5280, 390}, Painel(Escuro, "Imprimir Listagem", Branco), -1,
         "FR2"},
        {"Kestrin.BtImg", "VerLista", {180, 750, 1600, 495}, Botao("Ver Antes"), -1, "FR2"},
        {"Kestrin.BtImg", "ImprimirLista", {1900, 750, 1600, 495}, Botao("Imprimir"), -1, "FR2"},
        {"Kestrin.BtImg", "Cancelar2", {3620, 750, 1600, 495}, Botao("Cancelar"), -1, "FR2"},
        {"Dunmar.LabelEscuro", "FR3", {3300, 3000, 5400, 1950}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "FR3Titulo", {60, 60, 5280, 390}, Painel(Escuro, "Eliminar Recibo", Branco), -1,
         "FR3"},
        {"Dunmar.LabelEscuro", "NTR", {1200, 660, 3000, 450}, Painel(Branco, {}, 0), -1, "FR3"},
        {"Kestrin.BtImg", "Eliminar", {600, 1260, 1800, 495}, Botao("Eliminar"), -1, "FR3"},
        {"Kestrin.BtImg", "Cancelar3", {3000, 1260, 1800, 495}, Botao("Cancelar"), -1, "FR3"},
    };

    // The reprint.
    t += {
        {"Dunmar.LabelEscuro", "Fr6", {1800, 1200, 8400, 5700}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro", "Fr6Titulo", {60, 60, 8280, 390}, Painel(Escuro, "Imprimir Recibos", Branco), -1,
         "Fr6"},
        {"VB.Label", "Label1", {240, 660, 1500, 300}, Legenda("Impressora.....:"), -1, "Fr6"},
        {"VB.ComboBox", "Combo1", {1800, 630, 6360, 345}, {}, -1, "Fr6"},
        {"VB.Label", "Label2", {240, 1200, 1500, 300}, Legenda("Do Recibo Nº "), -1, "Fr6"},
        {"Quilla.Txt", "Txt7", {1800, 1170, 2100, 345}, Caixa(false, 2), -1, "Fr6"},
        {"VB.Label", "Label4", {4200, 1200, 900, 300}, Legenda("ao Nº "), -1, "Fr6"},
        {"Quilla.Txt", "Txt8", {5100, 1170, 2100, 345}, Caixa(false, 2), -1, "Fr6"},
        {"Vindal.ChBx", "Check1", {240, 1680, 4000, 420}, Marca("Imprimir Morada", false), -1, "Fr6"},
        {"Dunmar.LabelEscuro", "Frame2", {240, 2220, 7920, 1800}, Painel(Face), -1, "Fr6"},
        {"VB.Label", "Label5", {120, 90, 4000, 300}, Legenda("Tipo de recibo a Imprimir"), -1, "Frame2"},
        {"Kestrin.BtImg", "Cabecalho", {240, 4200, 7920, 495}, Botao("Definir Cabeçalho nos Recibos"), -1, "Fr6"},
        {"Kestrin.BtImg", "VerRecibos", {240, 4920, 2500, 495}, Botao("Ver Antes"), -1, "Fr6"},
        {"Kestrin.BtImg", "ImprimirRecibos", {2950, 4920, 2500, 495}, Botao("Imprimir"), -1, "Fr6"},
        {"Kestrin.BtImg", "Cancelar6", {5660, 4920, 2500, 495}, Botao("Cancelar"), -1, "Fr6"},
    };

    // The e-mail panel.
    t += {
        {"Dunmar.LabelEscuro", "Frmail", {2100, 1500, 7800, 4500}, escondido(Painel(Face)), -1, {}},
        {"Dunmar.LabelEscuro",
         "FrmailTitulo",
         {60, 60, 7680, 390},
         Painel(Escuro, "Enviar Recibo por E-mail", Branco),
         -1,
         "Frmail"},
    };
    const char* rotulos[] = {"Nº Sócio.:", "Nome......:", "Nº Doc....:", "Valor........:", "E-mail.......:"};
    for (int i = 0; i < 5; ++i) {
        // The rows fall at 660, 1140, 1620, 2100 and 2580; the last one is where Txt9 is placed by
        // hand further down, so a change of step must move that box too.
        const double linha = 660 + i * 480.0;
        t.append({"VB.Label",
                  "LabelMail",
                  {240, linha + 30, 1500, 300},
                  Legenda(QString::fromUtf8(rotulos[i])),
                  i,
                  "Frmail"});
        // The fifth row gets no Nsoc, because its value is the address, which is edited in Txt9.
        if (i < 4)
            t.append({"Dunmar.LabelEscuro", "Nsoc", {1800, linha, 5700, 345}, Painel(Branco, {}, 0, 0), i, "Frmail"});
    }
    t += {
        {"Quilla.Txt", "Txt9", {1800, 2580, 5700, 345}, Caixa(false, 0), -1, "Frmail"},
        {"VB.PictureBox", "pic1", {240, 3120, 7260, 240}, escondido({}), -1, "Frmail"},
        {"Kestrin.BtImg", "BtImg7", {1500, 3600, 2100, 495}, Botao("Cancelar"), 0, "Frmail"},
        {"Kestrin.BtImg", "BtImg7", {4200, 3600, 2100, 495}, Botao("Enviar"), 1, "Frmail"},
    };
    return t;
}

}  // namespace

SocNtRec::SocNtRec(QWidget* parent)
    : WindowBase(QStringLiteral("SocNtRec"), QStringLiteral("Recibos Emitidos"), QSizeF(Largura, Altura), parent),
      m_label3(addHiddenLabel(QStringLiteral("Label3"))),
      m_label16(addHiddenLabel(QStringLiteral("Label16"))),
      m_label7(addHiddenLabel(QStringLiteral("Label7"))),
      m_label15(addHiddenLabel(QStringLiteral("Label15")))
{
    // The font is set before the controls are built, so that child widgets can inherit it from the
    // window.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_fr1 = Controlo(*this, QStringLiteral("Fr1"));
    m_fr2 = Controlo(*this, QStringLiteral("FR2"));
    m_fr3 = Controlo(*this, QStringLiteral("FR3"));
    m_fr6 = Controlo(*this, QStringLiteral("Fr6"));
    m_frmail = Controlo(*this, QStringLiteral("Frmail"));
    m_pic1 = Controlo<ProgressPicture>(*this, QStringLiteral("pic1"));
    m_combo1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 60, 11640, 6780}, QStringLiteral("LB2"), L::Width | L::Height);
    const char* vias[] = {"Imprimir Recibo - 1 Via (Apenas Original)",
                          "Imprimir Recibo - 2 Vias (Original e Duplicado)",
                          "Imprimir Recibo - 3 Vias (Orig., Dupli.e Contabilidade)"};
    // The options are built one by one because their names are composed, Option1 to Option3. Their
    // order is the number of copies less one, and reimprimir relies on it when it pairs m_vias
    // with the hidden labels.
    for (int i = 0; i < 3; ++i) {
        const QString nome = QStringLiteral("Option%1").arg(i + 1);
        ConstruirControlos(*this, {{"VB.OptionButton", nome, {240, 480 + i * 420.0, 7440, 390},
                                    Opcao(QString::fromUtf8(vias[i]), i == 1), -1, QStringLiteral("Frame2")}});
        m_vias[i] = Controlo<QRadioButton>(*this, nome);
    }
    for (QWidget* painel : {m_fr1, m_fr2, m_fr3, m_fr6, m_frmail})
        Centrar(*this, *painel);
    // The name column takes what the window gains in width.
    designLayout().addStep([this](int dx, int) {
        // The gain is added to the design width and not to the current one, so repeated resizing
        // does not pile up. A name column of zero width is left alone, which keeps a hidden column
        // hidden; the max stops a narrow window from giving a negative width.
        if (m_grid1->ColWidth(ColNome) > 0)
            m_grid1->setColWidth(ColNome, std::max(0.0, Larguras[ColNome] + Twips::fromPixels(dx)));
    });

    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"Voltar", [this] { unload(); }},
        {"NovaConsulta", [this] { novaConsulta(); }},
        {"Eliminados", [this] { consultarEliminados(); }},
        {"Consultar", [this] { consultar(); }},
        {"Cancelar1", [this] { esconder(*m_fr1); }},
        {"Listagem",
         [this] {
             mostrar(*m_fr2);
             botao("ImprimirLista")->setFocus();
         }},
        {"VerLista",
         [this] {
             m_label3->setCaption(QString());
             m_label3->setCaption(QStringLiteral("0"));
         }},
        {"ImprimirLista",
         [this] {
             // The caption is emptied first so that asking for the same destination twice still
             // changes the label. The handler of changed skips the empty text and prints on the
             // second assignment, where \"1\" means the printer and \"0\" the view before
             // printing.
             m_label3->setCaption(QString());
             m_label3->setCaption(QStringLiteral("1"));
         }},
        {"Cancelar2",
         [this] {
             esconder(*m_fr2);
             botao("Listagem")->setFocus();
         }},
        {"EliminarDoc", [this] { abrirEliminar(); }},
        {"Eliminar", [this] { eliminar(); }},
        {"Cancelar3",
         [this] {
             esconder(*m_fr3);
             botao("EliminarDoc")->setFocus();
         }},
        {"Recibos", [this] { abrirReimpressao(true); }},
        {"Visualisar", [this] { abrirReimpressao(false); }},
        {"VerRecibos", [this] { reimprimir(-1, QStringLiteral("0")); }},
        {"ImprimirRecibos", [this] { reimprimir(-1, QStringLiteral("1")); }},
        {"Cancelar6", [this] { esconder(*m_fr6); }},
        {"Email", [this] { abrirEmail(); }},
        {"Cabecalho",
         [] {
             CabDesigner::Abrir(ImpressaoRecibos::CabecalhoRecibos, QStringLiteral("Definir Cabeçalho dos Recibos"));
         }},
        {"LB1",
         [this] {
             // A click on the title bar brings back the columns of zero width, giving each 1000;
             // columns already visible keep their width.
             for (int c = 0; c < Colunas; ++c)
                 if (m_grid1->ColWidth(c) == 0)
                     m_grid1->setColWidth(c, 1000);
         }},
    };
    for (const auto& [nome, accao] : comandos)
        AoClicar(*this, QString::fromLatin1(nome), this, accao);
    // The two BtImg7 buttons share a name and differ by index, 0 to cancel and 1 to send, so they
    // are connected here with the index and not through the table above, which goes by name alone.
    AoClicar(
        *this, QStringLiteral("BtImg7"), this, [this] { fecharEmail(); }, 0);
    AoClicar(
        *this, QStringLiteral("BtImg7"), this, [this] { enviarEmail(); }, 1);
    connect(m_label3, &HiddenLabel::changed, this, [this](const QString& d) {
        if (!d.isEmpty())
            imprimirListagem(d);
    });
    // Each label stands for one layout, and the number is the count of copies passed to
    // reimprimir. The pairing must agree with the order of etiquetas in reimprimir, or a chosen
    // option would print another layout.
    const std::pair<HiddenLabel*, int> etiquetas[] = {{m_label16, 1}, {m_label7, 2}, {m_label15, 3}};
    for (const auto& [etiqueta, n] : etiquetas)
        connect(etiqueta, &HiddenLabel::changed, this, [this, n](const QString& d) {
            if (!d.isEmpty())
                reimprimir(n, d);
        });
    // textActivated comes only from a choice made by the user, so filling the list in
    // abrirReimpressao does not change the printer. The name is looked up among the installed
    // printers first, and one that is not found leaves the current printer in place.
    connect(m_combo1, &QComboBox::textActivated, this, [](const QString& nome) {
        const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
        if (!instalada.isEmpty() && instalada != currentPrinter().printerName())
            currentPrinter().setPrinterName(instalada);
    });
    connect(m_grid1, &MSFlexGrid::DblClick, this, [this] { abrirReimpressao(false); });
    // The key arrives by reference, so the connection is direct: the grid can see a change to it
    // once the handler returns. Key and row are stored after the search, which gives the next key
    // press the previous key and the row where that search ended.
    connect(
        m_grid1, &MSFlexGrid::KeyPress, this,
        [this](qint16& tecla) {
            TeclarMsFlexGrid::ProcurarLetraGrelha(*m_grid1, tecla, m_ultimaTecla, m_ultimaLinha);
            m_ultimaTecla = tecla;
            m_ultimaLinha = m_grid1->Row();
        },
        Qt::DirectConnection);
    // Only a left click on row 0, the header, sorts; clicks on the receipts themselves pass
    // through untouched.
    connect(
        m_grid1, &MSFlexGrid::MouseDown, this,
        [this](qint16 botao, qint16, float, float) {
            if (botao == 1 && m_grid1->MouseRow() == 0)
                ordenar(m_grid1->MouseCol());
        },
        Qt::DirectConnection);
    // Comes last, since it writes to the grid, the boxes and the panels found above, and also
    // shows the window.
    carregar();
}

void SocNtRec::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SocNtRec"), [] { return new SocNtRec; });
}

void SocNtRec::setPedidoSenha(PedidoSenha pedido) { g_pedidoSenha = std::move(pedido); }

Txt* SocNtRec::caixa(const char* nome) const { return Controlo<Txt>(*this, QString::fromLatin1(nome)); }
QWidget* SocNtRec::botao(const char* nome) const { return Controlo(*this, QString::fromLatin1(nome)); }

// The control is used without a null check, so the name must be one that tabela creates as a
// ControlBase.
void SocNtRec::escrever(const char* nome, const QString& texto)
{
    Controlo<ControlBase>(*this, QString::fromLatin1(nome))->writeMember(QStringLiteral("Caption"), texto);
}

// Every panel goes through this pair, which hands the same m_sb1 to both helpers; showing or
// hiding a panel directly would leave that shared picture out of step.
void SocNtRec::mostrar(QWidget& painel) { MostrarPainel(*m_sb1, painel, *this); }
void SocNtRec::esconder(QWidget& painel) { EsconderPainel(*m_sb1, painel); }

// Prepares the window for its first search: buttons by permission, grid header, default criteria,
// then the search panel. No receipt is read here; that waits for Consultar.
void SocNtRec::carregar()
{
    const WaitCursor ampulheta;
    m_modo = Emitidos;
    const bool nivel = nivel9();
    botao("EliminarDoc")->setVisible(comandoVisivel("mnu06") && nivel);
    botao("Cabecalho")->setVisible(comandoVisivel("mnu02") && nivel);
    botao("Eliminados")->setVisible(nivel);
    m_grid1->setFixedCols(0);
    // The format string defines the columns and their widths in an MSFlexGrid, so it has to come
    // before the loop that sets the widths wanted.
    m_grid1->setFormatString(Cabecalho);
    for (int c = 0; c < Colunas; ++c) {
        m_grid1->setColWidth(c, Larguras[c]);
        m_grid1->gridModel()->setCellAlignment(0, c, 4);
        m_grid1->gridModel()->setCellBold(0, c, true);
    }
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);
    m_grid1->setRows(1);
    QString ultimo;
    // A failure to get the last member is shown but does not stop the window from opening; ultimo
    // simply stays empty when the criteria are made.
    try {
        ultimo = Ultimosocio::UltimoSocio();
    } catch (const VbError& e) {
        MsgBox::critical(this, ErrosNomes::Texto(e));
    }
    const NumeracaoRecibos n = numeracao();
    const Criterios c = CriteriosIniciais(Clock::today(), ultimo, n);
    caixa("Txt1")->writeTexto(c.dataDe);
    caixa("Txt2")->writeTexto(c.dataAte);
    caixa("Txt3")->writeTexto(c.socioDe);
    caixa("Txt4")->writeTexto(c.socioAte);
    caixa("Txt5")->writeTexto(c.reciboDe);
    caixa("Txt6")->writeTexto(c.reciboAte);
    escrever("LB1", TituloEmitidos(n));
    show();
    mostrar(*m_fr1);
    botao("Consultar")->setFocus();
}

// Goes back to the issued receipts. The grid is emptied before the title changes, so annulled rows
// never stand under the title of the issued ones; the criteria typed earlier stay in their boxes.
void SocNtRec::novaConsulta()
{
    const NumeracaoRecibos n = numeracao();
    m_grid1->setRows(1);
    escrever("LBD1", QStringLiteral("Consultar Recibos Emitidos"));
    escrever("LB1", TituloEmitidos(n));
    m_modo = Emitidos;
    mostrar(*m_fr1);
}

// The counterpart of novaConsulta: the same steps, with the mode that makes the next consultar
// look for annulled receipts.
void SocNtRec::consultarEliminados()
{
    m_grid1->setRows(1);
    escrever("LBD1", QStringLiteral("Consultar Recibos Anulados"));
    escrever("LB1", TituloAnulados);
    m_modo = Anulados;
    mostrar(*m_fr1);
}

void SocNtRec::keyPressEvent(QKeyEvent* event)
{
    // F12 changes the title and the mode only. It neither empties the grid nor opens the search
    // panel, so the new mode is felt at the next Consultar. At another level the key goes on to
    // WindowBase.
    if (event->key() == Qt::Key_F12 && nivel9()) {
        escrever("LB1", TituloAnulados);
        m_modo = Anulados;
        return;
    }
    WindowBase::keyPressEvent(event);
}

void SocNtRec::consultar()
{
    // Processing events during a long search could bring a second click here; when the guard is
    // not entered the call ends before touching the grid.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    Criterios c;
    c.dataDe = caixa("Txt1")->Texto();
    c.dataAte = caixa("Txt2")->Texto();
    c.socioDe = caixa("Txt3")->Texto();
    c.socioAte = caixa("Txt4")->Texto();
    c.reciboDe = caixa("Txt5")->Texto();
    c.reciboAte = caixa("Txt6")->Texto();
    c.modo = m_modo;
    Failure falha;
    {
        // The block ends the wait cursor before a failure is shown. Rows handed over before the
        // failure stay in the grid, because terminar runs in either case.
        const WaitCursor ampulheta;
        m_grid1->setRows(1);
        EnchimentoGrelha enchimento(*m_grid1);
        falha = Procurar(c, [&](QStringList&& linha) { enchimento.acrescentar(std::move(linha)); });
        enchimento.terminar();
        // Row 1 is made current so that annulling, reprinting and e-mailing have a receipt to work
        // on straight after the search; with the header alone there is none to select.
        if (m_grid1->Rows() > 1)
            m_grid1->setRow(1);
        esconder(*m_fr1);
    }
    if (falha)
        MsgBox::critical(this, falha.text);
}

void SocNtRec::ordenar(int coluna)
{
    // Fewer than three rows means the header and at most one receipt, so there is nothing to put
    // in order. A negative column is a click that hit none.
    if (coluna < 0 || m_grid1->Rows() < 3)
        return;
    const WaitCursor ampulheta;
    // A click on the date column sorts by ColDia instead of the text shown. The running total is
    // then made again, as it depends on the order of the rows.
    m_grid1->sortColumns(coluna == ColData ? ColDia : coluna, Colunas - 1, 1);
    SomaGH();
}

// Writes the running total beside each receipt, from top to bottom. Adding whole cents avoids the
// rounding of fractions: amounts of 10,00 and 5,50 give 10,00 and 15,50, and with the rows swapped
// 5,50 and 15,50. An amount that cannot be read adds nothing, so its row repeats the total above
// it.
void SocNtRec::SomaGH()
{
    const WaitCursor ampulheta;
    qint64 soma = 0;  // cents
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        soma += Cents::ofShown(m_grid1->TextMatrix(r, ColValor)).value_or(0);
        m_grid1->setTextMatrix(r, ColSoma, MoedaCentimos(soma));
    }
}

// Notes the row and the ColNumCab value of the current receipt for eliminar, and shows its number
// for the user to confirm. With only the header, or the header current, the panel does not open. A
// cell that is not a number becomes 0, which eliminar turns down.
void SocNtRec::abrirEliminar()
{
    if (m_grid1->Rows() < 2 || m_grid1->Row() < 1)
        return;
    m_linhaEliminar = m_grid1->Row();
    escrever("NTR", m_grid1->TextMatrix(m_linhaEliminar, ColNumRecibo));
    m_numCab = m_grid1->TextMatrix(m_linhaEliminar, ColNumCab).toDouble();
    mostrar(*m_fr3);
    botao("Eliminar")->setFocus();
}

void SocNtRec::eliminar()
{
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negatives.
    if (!(m_numCab > 0))
        return;
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    Failure falha;
    {
        const WaitCursor ampulheta;
        Serv aviso;
        falha = Anular(m_numCab, &aviso);
    }
    // On failure the panel stays open and m_numCab keeps its value, so the same receipt can be
    // tried again. The grid changes only after Anular has succeeded.
    if (falha) {
        MsgBox::critical(this, falha.text);
        return;
    }
    // Cleared so that another click on Eliminar does nothing until abrirEliminar notes a new
    // receipt.
    m_numCab = 0;
    // Two rows are the header and the last receipt, and going down to one row leaves the header
    // alone. Otherwise just the noted row goes, and SomaGH corrects the totals below it.
    if (m_grid1->Rows() <= 2)
        m_grid1->setRows(1);
    else
        m_grid1->gridModel()->removeRowAt(m_linhaEliminar);
    SomaGH();
    esconder(*m_fr3);
    botao("EliminarDoc")->setFocus();
}

void SocNtRec::abrirReimpressao(bool todos)
{
    if (todos) {
        m_combo1->clear();
        m_combo1->addItems(installedPrinters());
        m_combo1->setCurrentText(currentPrinter().printerName());
        // The lowest and the highest number listed, however the grid is sorted.
        QString menor, maior;
        for (int r = 1; r < m_grid1->Rows(); ++r) {
            const QString n = m_grid1->TextMatrix(r, ColNumRecibo);
            // The first row starts both limits, so the empty strings are never compared.
            // CompararRecibos decides the order, the same function that reimprimir uses to test
            // the range.
            if (r == 1 || CompararRecibos(n, menor) < 0)
                menor = n;
            if (r == 1 || CompararRecibos(n, maior) > 0)
                maior = n;
        }
        if (m_grid1->Rows() > 1) {
            caixa("Txt7")->writeTexto(menor);
            caixa("Txt8")->writeTexto(maior);
        }
    } else if (m_grid1->Rows() > 1 && m_grid1->Row() >= 1) {
        const QString n = m_grid1->TextMatrix(m_grid1->Row(), ColNumRecibo);
        caixa("Txt7")->writeTexto(n);
        caixa("Txt8")->writeTexto(n);
    }
    mostrar(*m_fr6);
}

// Works in two passes. The buttons call it with -1, which only writes the destination to the label
// of the chosen layout; that label's changed signal calls it again with 1, 2 or 3 copies, and this
// second call prints.
void SocNtRec::reimprimir(int vias, const QString& destino)
{
    if (vias < 0) {
        // The buttons hand the destination to the chosen layout's label.
        HiddenLabel* etiquetas[] = {m_label16, m_label7, m_label15};
        for (int i = 0; i < 3; ++i)
            if (m_vias[i]->isChecked()) {
                etiquetas[i]->setCaption(QString());
                etiquetas[i]->setCaption(destino);
            }
        return;
    }
    if (m_grid1->Rows() < 2)
        return;
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const QString de = caixa("Txt7")->Texto(), ate = caixa("Txt8")->Texto();
    const bool morada = Controlo<ChBx>(*this, QStringLiteral("Check1"))->Pressed();
    const bool impressora = destino == u"1";
    // A receipt whose amount or a line's amount is damaged is left out and
    // named; with none left, nothing prints.
    const QString titulo = numeracao().Designacao;
    QStringList danificados;
    std::vector<ImpressaoRecibos::Recibo> recibos;
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        const QString n = m_grid1->TextMatrix(r, ColNumRecibo);
        // Both limits are included, so equal numbers in the two boxes print that one receipt. Only
        // rows in the grid are considered: a number inside the range that the search did not list
        // is not printed.
        if (CompararRecibos(n, de) < 0 || CompararRecibos(n, ate) > 0)
            continue;
        QStringList linha;
        for (int c = 0; c < Colunas; ++c)
            linha << m_grid1->TextMatrix(r, c);
        ReciboAEmitir lido;
        // An error while reading gives up the whole print, unlike a damaged receipt, which is
        // skipped. With three receipts in the range and one damaged, the message names that one
        // and the other two are printed.
        try {
            lido = LerParaEmitir(linha, titulo);
        } catch (const VbError& e) {
            MsgBox::critical(this, ErrosNomes::Texto(e));
            return;
        }
        if (!lido.danificado.isEmpty()) {
            danificados << lido.danificado;
            continue;
        }
        // Moves the selection along with the reading, so the last receipt accepted is the current
        // row afterwards.
        m_grid1->setRow(r);
        recibos.push_back(std::move(lido.recibo));
    }
    if (!danificados.isEmpty())
        MsgBox::info(this, MensagemDanificados(danificados, QStringLiteral("reimpresso")));
    if (recibos.empty())
        return;
    const bool feito = SaidaRecibos::Imprimir(this, impressora, [&](const QString& spool) {
        const CoresListagem cores = CoresListagem::Ler();
        // The three-copy layout takes no morada, so the address box has no effect on it.
        switch (vias) {
        case 1:
            return ImpressaoRecibos::ReimprimirUmaVia(recibos, morada, cores, spool);
        case 2:
            return ImpressaoRecibos::ReimprimirDuasVias(recibos, morada, cores, spool);
        default:
            return ImpressaoRecibos::ReimprimirTresVias(recibos, cores, spool);
        }
    });
    // The panel closes only after paper was printed; after a view it stays, ready to print the
    // same range.
    if (feito && impressora)
        esconder(*m_fr6);
}

// Prints the grid as it stands, in its present order and with its running totals, under the title
// in LB1. Nothing is searched again, so the title tells whether the list is of issued or annulled
// receipts.
void SocNtRec::imprimirListagem(const QString& destino)
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const QString titulo = Controlo<ControlBase>(*this, QStringLiteral("LB1"))->readMember(QStringLiteral("Caption")).toString();
    const bool impressora = destino == u"1";
    const bool feito = SaidaRecibos::Imprimir(this, impressora, [&](const QString& spool) {
        return ComporListagem(
            m_grid1->Rows(), [this](int r, int c) { return m_grid1->TextMatrix(r, c); }, titulo,
            CoresListagem::Ler(), spool);
    });
    if (feito && impressora)
        esconder(*m_fr2);
}

// The e-mail panel.

namespace {

// The caption of this button also holds the state of the panel: Enviar before a sending, Fechar
// after a successful one. enviarEmail reads it to decide what a click does.
ControlBase* botaoEnviar(const QWidget& janela) { return Controlo<ControlBase>(janela, QStringLiteral("BtImg7"), 1); }

}  // namespace

// Notes the row for enviarEmail and shows its data. The order of colunas follows the captions of
// LabelMail: member number, name, document and amount. The address from the grid is only a
// proposal, and the user may change it before sending.
void SocNtRec::abrirEmail()
{
    if (m_grid1->Rows() < 2 || m_grid1->Row() < 1)
        return;
    m_linhaMail = m_grid1->Row();
    const int colunas[] = {ColNumSocio, ColNome, ColNumRecibo, ColValor};
    for (int i = 0; i < 4; ++i)
        Controlo<ControlBase>(*this, QStringLiteral("Nsoc"), i)
            ->writeMember(QStringLiteral("Caption"), m_grid1->TextMatrix(m_linhaMail, colunas[i]));
    caixa("Txt9")->writeTexto(m_grid1->TextMatrix(m_linhaMail, ColEmail));
    mostrar(*m_frmail);
    caixa("Txt9")->setFocus();
}

// Cancels a sending still under way before hiding the panel, and puts the caption back to Enviar;
// otherwise the next opening would find a button that only closes.
void SocNtRec::fecharEmail()
{
    if (m_envio && m_envio->running())
        m_envio->cancel();
    esconder(*m_frmail);
    botaoEnviar(*this)->writeMember(QStringLiteral("Caption"), QStringLiteral("Enviar"));
}

void SocNtRec::enviarEmail()
{
    // After a success the same button closes the panel, so a second click cannot send the receipt
    // twice.
    if (botaoEnviar(*this)->readMember(QStringLiteral("Caption")).toString() == u"Fechar") {
        fecharEmail();
        return;
    }
    // One sending at a time: a click while one runs waits for its outcome.
    if (m_envio && m_envio->running())
        return;
    BusyPointer::clear();
    const int linha = m_linhaMail;
    // The row was noted when the panel opened, and a new search may have emptied or shortened the
    // grid since, so it is checked again before its cells are read.
    if (linha < 1 || linha >= m_grid1->Rows())
        return;
    QStringList valores;
    for (int c = 0; c < Colunas; ++c)
        valores << m_grid1->TextMatrix(linha, c);
    // A receipt whose amount or a line's amount is damaged is not sent,
    // before anything is asked of the address.
    ImpressaoRecibos::Recibo recibo;
    try {
        ReciboAEmitir lido = LerParaEmitir(valores, numeracao().Designacao);
        if (!lido.danificado.isEmpty()) {
            MsgBox::info(this, MensagemDanificados({lido.danificado}, QStringLiteral("enviado")));
            return;
        }
        recibo = std::move(lido.recibo);
    } catch (const VbError& e) {
        MsgBox::critical(this, ErrosNomes::Texto(e));
        return;
    }
    QString para;
    QString assunto, mensagem, ficheiro;
    {
        const WaitCursor ampulheta;
        Txt* txt9 = caixa("Txt9");
        // The normalised address is written back to the box, so the user sees the exact text that
        // is validated, compared with the member's record and sent to.
        para = ReciboEmail::Normalizar(txt9->Texto());
        txt9->writeTexto(para);
        if (const Failure f = ReciboEmail::ValidarEndereco(para)) {
            MsgBox::exclamation(this, f.text);
            txt9->setFocus();
            return;
        }
        const double codInt = m_grid1->TextMatrix(linha, ColCodInt).toDouble();
        // A damaged record of the member's e-mail is named, neither compared with nor saved over.
        QString danificado;
        const QString daFicha = ReciboEmail::EmailDaFicha(codInt, &danificado);
        if (!danificado.isEmpty()) {
            MsgBox::info(this, danificado);
        } else if (para != daFicha) {
            const QString pergunta = QStringLiteral("O E-mail indicado é diferente do\nexistente na ficha de sócio.\n\n"
                                                    "Deseja substituir o E-mail da Ficha por este?");
            if (MsgBox::show(this, QMessageBox::NoIcon, pergunta, QMessageBox::Yes | QMessageBox::No) ==
                    QMessageBox::Yes &&
                ConfirmarGravacao(this, {TextoGravavel::Inteiro(QStringLiteral("E-mail"), para,
                                                                Fields<&FichaSocio2::Email>::places()[0].width)})) {
                Serv aviso;
                if (const Failure f = ReciboEmail::GuardarEmail(codInt, para, &aviso))
                    MsgBox::critical(this, f.text);
            }
        }
        assunto = ReciboEmail::Assunto(recibo);
        ficheiro = ReciboEmail::CaminhoLogo();
        mensagem = ReciboEmail::Mensagem(recibo, ReciboEmail::LerColectividade(), ficheiro);
    }
    EnviaEMail2(para, assunto, mensagem, ficheiro);
}

// Chooses the route by the SSL setting. The hand-over comes before the euro conversion because
// EnviaEmail3 does its own, so the text is converted once on either route.
void SocNtRec::EnviaEMail2(QString& para, QString& assunto, QString& mensagem, QString& ficheiro)
{
    const MailSettings s = MailSettings::read();
    if (s.sslAcimaDeZero()) {
        EnviaEmail3(para, assunto, mensagem, ficheiro);
        return;
    }
    mensagem = MailMessage::euroEntity(mensagem);
    enviar(s, false, para, assunto, mensagem, ficheiro);
}

void SocNtRec::EnviaEmail3(QString& para, QString& assunto, QString& mensagem, QString& ficheiro)
{
    const MailSettings s = MailSettings::read();
    mensagem = MailMessage::xhtmlTag(MailMessage::euroEntity(mensagem));
    enviar(s, true, para, assunto, mensagem, ficheiro);
}

// Composes the message, gets the password and starts the sender. The outcome comes later by
// signal, so returning from here does not mean the e-mail was sent. Composing comes first, so a
// message that cannot be built fails before any password is asked.
void SocNtRec::enviar(const MailSettings& s, bool ssl, const QString& para, const QString& assunto, QString& mensagem,
                      const QString& ficheiro)
{
    // With "SSL" above 0 the failure is told by its text alone.
    const auto falhou = [this, ssl](const QString& explicacao) {
        m_pic1->hide();
        BusyPointer::clear();
        MsgBox::critical(this, ssl ? explicacao : QStringLiteral("Falhou porque:") + explicacao);
    };
    m_pic1->Cls();
    m_pic1->show();
    const QStringList ficheiros = MailMessage::splitFiles(ficheiro);
    const MailMessage::Composed composta =
        MailMessage::compose({s.from.trimmed(), para, assunto, mensagem, ficheiros}, QDateTime::currentDateTime());
    // The caller's text is replaced only now, after compose was given the full one; composta
    // already holds what will be sent.
    mensagem = MailMessage::split(mensagem, ficheiros).html;
    if (composta.failure) {
        falhou(composta.failure.text);
        return;
    }
    KeyStore& cofre = KeyStore::instance();
    std::optional<QString> senha = cofre.read(MailSettings::PasswordKey);
    // Remembers where the password came from, for both outcomes: one that was typed may be stored
    // on success, one that was stored may be removed on refusal. Cancelling the question ends the
    // sending without a message.
    const bool pedida = !senha;
    if (pedida) {
        senha = pedirSenha(this, s.userName);
        if (!senha) {
            m_pic1->hide();
            return;
        }
    }
    SmtpConnection c;
    c.server = s.server;
    c.port = s.porta;
    c.implicitTls = ssl;
    c.user = s.userName;
    c.password = *senha;
    c.from = s.from.trimmed();
    senha->fill(u'\0');
    // The sender of the previous attempt is removed here and not when it finishes, because the
    // failed handler still asks it about the login. On the first sending the pointer is null,
    // which delete accepts.
    delete m_envio;
    m_envio = new SmtpSender(this);
    connect(m_envio, &SmtpSender::progress, this, &SocNtRec::barra);
    // The password typed is kept only once the server took it.
    connect(m_envio, &SmtpSender::succeeded, this, [this, pedida, c] {
        if (pedida)
            KeyStore::instance().write(MailSettings::PasswordKey, c.password);
        m_pic1->hide();
        botaoEnviar(*this)->writeMember(QStringLiteral("Caption"), QStringLiteral("Fechar"));
        BusyPointer::clear();
        MsgBox::info(this, QStringLiteral("E-mail enviado com sucesso!"));
    });
    connect(m_envio, &SmtpSender::failed, this, [this, pedida, falhou](const QString& explicacao) {
        // A kept password the server refused is forgotten, so the next sending asks.
        if (!pedida && m_envio->loginRefused())
            KeyStore::instance().remove(MailSettings::PasswordKey);
        falhou(explicacao);
    });
    // Started after the signals are connected, so that an early outcome is not missed.
    m_envio->start(c, para, composta.bytes);
}

// Paints the share done into the picture's own image: at 484 pixels wide, 25 per cent fills 121.
// The clamp keeps values outside 0 to 100 within the image. Painting only adds colour, so it is
// the Cls in enviar that empties the bar for a new sending.
void SocNtRec::barra(int percentagem)
{
    QImage& imagem = m_pic1->image();
    if (imagem.isNull())
        return;
    QPainter p(&imagem);
    p.fillRect(QRect(0, 0, imagem.width() * std::clamp(percentagem, 0, 100) / 100, imagem.height()),
               OleColor::toQColor(CorBarra));
    // The painter must let go of the image before the widget is repainted from it.
    p.end();
    m_pic1->repaint();
}
