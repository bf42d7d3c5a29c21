/*
 * Takes the user from the association's account data to a list of members to debit, and from there
 * to a bank file or a printed list. FR1 gathers and stores the account and operation data, Fr2
 * gathers the ranges, and seleccionar fills m_linhas, which the grid, the totals, the export and
 * the print share. The grid merely shows m_linhas, so a change to the rows goes through that
 * vector and then mostrarLinhas. Export and print take the operation's data from the fields on
 * screen, not from the stored settings.
 */
#include "bank/windows/Soc814.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "bank/model/BalcaoBanco.h"
#include "bank/model/DefinicoesPS2.h"
#include "bank/model/FicheiroPS2.h"
#include "bank/model/GrelhaDebitos.h"
#include "bank/model/IconesDebito.h"
#include "bank/model/ListaDebitos.h"
#include "bank/model/SeleccaoDebitos.h"
#include "bank/model/ValorInicial.h"
#include "core/dates/DataDiasFunc.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/help/Ajudas.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaBancaria.h"
#include "core/records/Saldos.h"
#include "core/records/SociosTipos.h"
#include "core/records/Ultimosocio.h"
#include "core/records/nibS.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/MoneyBox.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

using namespace WindowParts;
using L = DesignLayout;

namespace {

constexpr double Largura = 12000, Altura = 9000;
constexpr double LarguraPainel = 7200;

// The entries run without gaps, so entry i has code 51 + i. abrir presets the operation by
// position, index 10 for code 61, and a line added or removed above that one would change the
// preset.
const char* const Operacoes[] = {
    "51-Água",
    "52-Gás",
    "53-Eletricidade",
    "54-Gás/Eletricidade",
    "55-Telefone",
    "56-Telex",
    "57-Renda de Casa",
    "58-Serviço público terrestre",
    "59-Fornecedores",
    "60-Seguro",
    "61-Quota",
    "62-Transferência",
    "63-Serviço Público e Comunicação de Dados",
    "64-Cobrança",
    "65-Circuitos Alugados",
    "66-Serviços Diversos",
    "67-Saneamento",
    "68-Água/Electricidade",
    "69-Água/Saneamento",
    "70-Telecomunicações/CTT",
    "71-Reembolso do IVA/Cobrança IVA",
    "72-Licenças Televisão",
    "73-Telebip",
    "74-Videotex",
    "75-Telefone Rede Digital",
    "76-Número Verde",
    "77-Telefone Porto",
    "78-Número Verde-IN",
    "79-Número Azul",
    "80-Circuitos Alugados-Porto",
    "81-Cliente Primeiro-CLIP",
};

QString dialogoPadrao(QWidget* dono)
{
    QFileDialog f(dono, FicheiroPS2::TituloDialogo);
    f.setAcceptMode(QFileDialog::AcceptSave);
    f.setDefaultSuffix(FicheiroPS2::Extensao);
    f.setNameFilter(FicheiroPS2::Filtro + QStringLiteral(" (*.") + FicheiroPS2::Extensao + u')');
    f.selectFile(FicheiroPS2::NomeProposto);
    // An empty name stands for a cancelled dialogue.
    return f.exec() == QDialog::Accepted && !f.selectedFiles().isEmpty() ? f.selectedFiles().constFirst() : QString();
}

Soc814::DialogoGravar& dialogoGravar()
{
    // Made on first use and shared by every Soc814 window, so a dialogue set through
    // setDialogoGravar stays in force for windows opened later.
    static Soc814::DialogoGravar d = dialogoPadrao;
    return d;
}

PropertyBag numero() { return Caixa(true, 2); }

void rotulo(QList<ControlDesenho>& t, const QString& painel, int& n, const char* texto, QRectF lugar)
{
    // All captions share the name LbRotulo and are told apart by their index. The one counter n
    // runs through all the panels, so no two captions get the same index.
    t.append({"VB.Label", "LbRotulo", lugar, Legenda(QString::fromUtf8(texto)), n++, painel});
}

// The controls of the window, designed at 12000 by 9000 twips.
QList<ControlDesenho> tabela()
{
    const double w = Largura, h = Altura;
    QList<ControlDesenho> t = {
        {"VB.Image", "SB1", {0, 0, 100, 100}, Oculta(), -1, {}},
        {"Dunmar.LabelEscuro",
         "Lb1",
         {120, 120, w - 240, 420},
         Painel(Escuro, "Exportar Ficheiro Tipo PS-2 para o Banco", Branco),
         -1,
         {},
         L::Width},
        {"Kestrin.BtImg", "BtImg8", {w - 1380, 52, 1100, 315}, Botao("Ajuda"), -1, "Lb1", L::Left},
        {"Dunmar.LabelEscuro", "Fr3", {120, 660, w - 240, h - 1620}, Painel(Face), -1, {}, L::Width | L::Height},
        {"Dunmar.LabelEscuro",
         "Fr3Titulo",
         {60, 60, w - 360, 330},
         Painel(Escuro, "Relação de Sócios a quem efectuar Débito Bancário", Branco),
         -1,
         "Fr3",
         L::Width},
        {"Dunmar.LabelEscuro", "Totais", {60, h - 2220, 7800, 540}, Painel(Face), -1, "Fr3", L::Top},
    };
    int n = 0;
    rotulo(t, "Totais", n, "Nº de Movimentos a Efectuar.:", {120, 130, 2500, 300});
    t.append({"Dunmar.LabelEscuro", "Label15", {2640, 100, 1000, 345}, Painel(Branco, "0", 0, 2), -1, "Totais"});
    rotulo(t, "Totais", n, "Valor Total a Cobrar................:", {3900, 130, 2500, 300});
    t.append({"Dunmar.LabelEscuro", "Label16", {6420, 100, 1300, 345}, Painel(Branco, "0,00", 0, 1), -1, "Totais"});
    // Four buttons 1740 apart, set from the right edge: 12000 - 120 - 6960 gives 4920, then 6660,
    // 8400 and 10140. The last one ends at 11820.
    double x = w - 120 - 4 * 1740.0;
    for (const auto& [nome, texto] : {std::pair{"BtImg3", "Nova Transação"},
                                      {"BtImg6", "Exportar Ficheiro"},
                                      {"BtImg7", "Imprimir Mapa"},
                                      {"Botao1", "Voltar"}}) {
        t.append({"Kestrin.BtImg",
                  nome,
                  {x, h - 840, 1680, 495},
                  Botao(QString::fromUtf8(texto)),
                  -1,
                  {},
                  L::Left | L::Top});
        x += 1740;
    }

    // FR1: the association and the operation.
    {
        const QString p = QStringLiteral("FR1");
        const double ph = 4860;
        t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, ph}, Painel(Face), -1, {}},
              {"Dunmar.LabelEscuro",
               "FR1Titulo",
               {60, 60, LarguraPainel - 120, 390},
               Painel(Escuro, "Dados da colectividade e da Transferência", Branco),
               -1,
               p}};
        rotulo(t, p, n, "N.I.B. da Colectividade", {240, 560, 3000, 300});
        rotulo(t, p, n, "Banco", {240, 860, 800, 260});
        rotulo(t, p, n, "Balcão", {1100, 860, 800, 260});
        rotulo(t, p, n, "Nº da Conta", {1960, 860, 1700, 260});
        rotulo(t, p, n, "D.C.", {3720, 860, 600, 260});
        t += {{"Quilla.Txt", "Txt1", {240, 1120, 800, 345}, numero(), -1, p},
              {"Quilla.Txt", "Txt2", {1100, 1120, 800, 345}, numero(), -1, p},
              {"Quilla.Txt", "Txt3", {1960, 1120, 1700, 345}, numero(), -1, p},
              {"Quilla.Txt", "Txt4", {3720, 1120, 600, 345}, numero(), -1, p},
              {"Dunmar.LabelEscuro", "Label23", {4400, 1120, 2560, 345}, Painel(Branco, "...", 0, 0), -1, p}};
        double y = 1660;
        // Adds one caption with its field and moves y down by 440, so the order of the calls is
        // the order on screen. The five rows start at 1660 and the last at 3420, ending at 3765,
        // clear of the buttons at 4200. A further row at 3860 would run into them.
        const auto linha = [&](const char* legenda, const char* id, const char* nome, double largura, PropertyBag bag) {
            rotulo(t, p, n, legenda, {240, y + 30, 1900, 300});
            t.append({id, nome, {2160, y, largura, 345}, std::move(bag), -1, p});
            y += 440;
        };
        linha("Código da Moeda....:", "Quilla.Txt", "Txt5", 800, Caixa(false, 2));
        linha("Data da operação...:", "Quilla.Txt", "Txt6", 1300, Caixa(false, 2));
        linha("Ref. da Operação....:", "Quilla.Txt", "Txt7", 2200, Caixa(false, 0));
        linha("Recebimento de......:", "VB.ComboBox", "Combo1", 4800, {});
        linha("Cód. Entidade Cred.:", "Quilla.Txt", "Txt11", 1000, numero());
        t += {{"Kestrin.BtImg", "BtImg9", {240, ph - 660, 1200, 495}, Botao("Ajuda"), -1, p},
              {"Kestrin.BtImg", "BtImg1", {2880, ph - 660, 2000, 495}, Botao("Continuar"), -1, p},
              {"Kestrin.BtImg", "BtImg2", {4980, ph - 660, 2000, 495}, Botao("Cancelar"), -1, p}};
    }

    // Fr2: the members to debit.
    {
        const QString p = QStringLiteral("Fr2");
        const double ph = 5220;
        t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, ph}, Painel(Face), -1, {}},
              {"Dunmar.LabelEscuro",
               "Fr2Titulo",
               {60, 60, LarguraPainel - 120, 390},
               Painel(Escuro, "Sócios a quem efectuar Débitos Directos", Branco),
               -1,
               p}};
        double y = 600;
        // Unlike linha above, this leaves y alone, so two fields can share a row and the caller
        // moves down by itself. The field starts 20 after its caption: 240 + 1900 + 20 = 2160, or
        // 3600 + 1000 + 20 = 4620 for Txt9 with its shorter caption.
        const auto campo = [&](const char* legenda, const char* id, const char* nome, double esquerda, double largura,
                               PropertyBag bag, double larguraLegenda = 1900) {
            rotulo(t, p, n, legenda, {esquerda, y + 30, larguraLegenda, 300});
            t.append({id, nome, {esquerda + larguraLegenda + 20, y, largura, 345}, std::move(bag), -1, p});
        };
        campo("Sócios do Banco....:", "VB.ComboBox", "Combo2", 240, 4700, {});
        y += 420;
        campo("Ao Banco.............:", "VB.ComboBox", "Combo3", 240, 4700, {});
        y += 420;
        campo("Desde o Sócio Nº...:", "Quilla.Txt", "Txt8", 240, 1200, Caixa(false, 2));
        campo("Até ao Nº", "Quilla.Txt", "Txt9", 3600, 1200, Caixa(false, 2), 1000);
        y += 420;
        campo("Desde a Categoria..:", "VB.ComboBox", "Combo4", 240, 4700, {});
        y += 420;
        campo("À Categoria..........:", "VB.ComboBox", "Combo5", 240, 4700, {});
        y += 420;
        campo("Saldos entre.....:", "Quilla.Txt", "Txt12", 240, 1200, numero());
        campo("e", "Quilla.Txt", "Txt14", 3600, 1200, numero(), 300);
        y += 420;
        campo("Debitar a todos apenas o valor de .....:", "Quilla.Txt", "Txt10", 240, 1200, numero(), 3400);
        y += 420;
        campo("Debitar apenas Doc. Pendentes até....:", "Quilla.Txt", "Txt13", 240, 1300, Caixa(false, 2), 3400);
        y += 480;
        t.append(
            {"Vindal.ChBx", "ChBx1", {240, y, 4200, 345}, Marca("Mostrar apenas operações a efectuar ", true), -1, p});
        t += {{"Kestrin.BtImg", "BtImg4", {2880, ph - 660, 2000, 495}, Botao("Continuar"), -1, p},
              {"Kestrin.BtImg", "BtImg5", {4980, ph - 660, 2000, 495}, Botao("Cancelar"), -1, p}};
    }

    // Frame1: the print options of the debit list.
    {
        const QString p = QStringLiteral("Frame1");
        const double ph = 3900;
        t += {{"Dunmar.LabelEscuro", p, {0, 0, LarguraPainel, ph}, Painel(Face), -1, {}},
              {"Dunmar.LabelEscuro",
               "Frame1Titulo",
               {60, 60, LarguraPainel - 120, 390},
               Painel(Escuro, "Imprimir a Listagem de Sócios", Branco),
               -1,
               p}};
        const char* opcoes[] = {"Imprimir toda a tabela", "Imprimir só operações válidas",
                                "Imprimir só operações inválidas"};
        // The index of each option is cast to ListaDebitos::Filtro in imprimir, so the order of
        // these texts must follow that enumeration.
        for (int i = 0; i < 3; ++i)
            t.append({"VB.OptionButton",
                      "Option1",
                      {480, 600 + i * 340.0, 5400, 300},
                      Opcao(QString::fromUtf8(opcoes[i]), i == 1),
                      i,
                      p});
        rotulo(t, p, n, "Tipo de Letra........:", {240, 1710, 1900, 300});
        t += {{"Dunmar.LabelEscuro", "Letra", {2160, 1680, 2400, 345}, Painel(Branco, "Arial", 0, 0), -1, p},
              {"Dunmar.LabelEscuro", "TLetra", {4620, 1680, 600, 345}, Painel(Branco, "8", 0, 2), -1, p}};
        rotulo(t, p, n, "Impressora..:", {240, 2170, 1900, 300});
        t += {{"Dunmar.LabelEscuro", "Impre", {2160, 2140, 3060, 345}, Painel(Branco, {}, 0, 0), -1, p},
              {"Kestrin.BtImg", "Botao6", {5280, 2100, 1680, 435}, Botao("Alterar"), -1, p},
              {"Kestrin.BtImg", "Botao3", {480, ph - 660, 2000, 495}, Botao("Ver Antes"), -1, p},
              {"Kestrin.BtImg", "Botao4", {2600, ph - 660, 2000, 495}, Botao("Imprimir"), -1, p},
              {"Kestrin.BtImg", "Botao5", {4720, ph - 660, 2000, 495}, Botao("Cancelar"), -1, p}};
    }
    return t;
}

// An icon centred in a cell of the state column.
QPixmap celula(const QImage& icone, double larguraTwips)
{
    // Twips become pixels at 15 to the pixel, so a column of 600 twips gives 40 pixels. The
    // picture is never narrower than the icon, which keeps the centring offset below from going
    // negative.
    const int largura = std::max(icone.width(), int(std::lround(larguraTwips / 15.0)));
    // The two extra pixels leave one clear row above and one below the icon, which is drawn from
    // row 1.
    QPixmap p(largura, icone.height() + 2);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.drawImage(QPoint((largura - icone.width()) / 2, 1), icone);
    return p;
}

}  // namespace

Soc814::Soc814(QWidget* parent)
    : WindowBase(QStringLiteral("Soc814"), QStringLiteral("Exportação de Ficheiro Tipo [PS2] Quotas/Banco"),
                 QSizeF(Largura, Altura), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // Builds the named controls that the rest of the constructor looks up, so it has to come
    // before the lookups.
    ConstruirControlos(*this, tabela());
    m_sb1 = Controlo<QLabel>(*this, QStringLiteral("SB1"));
    m_fr1 = controlo(QStringLiteral("FR1"));
    m_fr2 = controlo(QStringLiteral("Fr2"));
    m_frame1 = controlo(QStringLiteral("Frame1"));
    m_grid1 = Grelha(*this, QStringLiteral("Grid1"), {60, 450, Largura - 360, Altura - 2760}, QStringLiteral("Fr3"),
                     L::Width | L::Height);
    for (QWidget* painel : {m_fr1, m_fr2, m_frame1}) {
        painel->hide();
        Centrar(*this, *painel);
    }
    // The shadow was painted where the panel stood: once the panel is centred
    // elsewhere, it would lie over the list on its own.
    designLayout().addStep([this](int, int) {
        // Only a real change of size hides the shadow. A layout pass at the same size leaves it
        // alone, or it would vanish from behind a panel that has not moved.
        if (size() != m_tamanhoSombra && m_sb1->isVisible())
            m_sb1->hide();
        m_tamanhoSombra = size();
    });
    // The first four patterns add up to 4 + 4 + 11 + 2 = 21 digits, the length the selection
    // requires of a NIB. focoSaiu checks those same four lengths, so a pattern and its check have
    // to change together.
    const std::pair<const char*, const char*> formatos[] = {
        {"Txt1", "0000"}, {"Txt2", "0000"}, {"Txt3", "00000000000"}, {"Txt4", "00"}, {"Txt11", "000000"}};
    for (const auto& [nome, formato] : formatos) {
        Txt* t = caixa(QString::fromLatin1(nome));
        t->writeValNum(true);
        t->writeFormatarNum(QString::fromLatin1(formato));
    }
    // A balance may be negative; a debit is never negative.
    const struct {
        const char* nome;
        const char* rotulo;
        MoneyText::Sign sinal;
    } montantes[] = {{"Txt12", "Saldos entre", MoneyText::Sign::Any},
                     {"Txt14", "Saldos entre", MoneyText::Sign::Any},
                     {"Txt10", "Debitar a todos apenas o valor de", MoneyText::Sign::PositiveOnly}};
    for (const auto& m : montantes)
        MoneyBox::prepare(*caixa(QString::fromLatin1(m.nome)), QString::fromUtf8(m.rotulo), m.sinal);
    for (const char* nome : {"Txt6", "Txt13"}) {
        Txt* t = caixa(QString::fromLatin1(nome));
        t->writeValData(true);
        t->writeFormatarData(QStringLiteral("dd-mm-yyyy"));
    }
    // Drawn once here and reused by mostrarLinhas for every row, instead of being painted again
    // each time the list is shown or sorted.
    m_iconeAceite = celula(IconesDebito::Aceite(), GrelhaDebitos::Larguras[GrelhaDebitos::ColIcone]);
    m_iconeRecusado = celula(IconesDebito::Recusado(), GrelhaDebitos::Larguras[GrelhaDebitos::ColIcone]);

    const auto clicar = [this](const QString& nome, std::function<void()> accao) {
        AoClicar(*this, nome, this, std::move(accao));
    };
    clicar(QStringLiteral("BtImg1"), [this] { continuarFR1(); });
    // Cancelling just hides the panel: what was typed stays in the fields, and later steps read it
    // from there.
    clicar(QStringLiteral("BtImg2"), [this] { EsconderPainel(*m_sb1, *m_fr1); });
    clicar(QStringLiteral("BtImg9"), [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\debitdirect2.rtf"), this); });
    clicar(QStringLiteral("BtImg4"), [this] { seleccionar(); });
    clicar(QStringLiteral("BtImg5"), [this] { EsconderPainel(*m_sb1, *m_fr2); });
    clicar(QStringLiteral("BtImg3"), [this] {
        MostrarPainel(*m_sb1, *m_fr1, *this);
        caixa(QStringLiteral("Txt7"))->setFocus();
    });
    clicar(QStringLiteral("BtImg6"), [this] { exportar(); });
    clicar(QStringLiteral("BtImg7"), [this] { m_painelImpressao.abrir(); });
    clicar(QStringLiteral("Botao1"), [this] { voltar(); });
    clicar(QStringLiteral("BtImg8"), [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\debitdirect.rtf"), this); });
    clicar(QStringLiteral("Botao5"), [this] { EsconderPainel(*m_sb1, *m_frame1); });
    // Has to be done before BtImg7 can open the panel, because abrir uses the shadow and panel
    // pointers stored by this call.
    m_painelImpressao.ligar(m_sb1, m_frame1, QStringLiteral("Botao3"), QStringLiteral("Botao4"),
                            [this] { imprimir(); });
    clicar(QStringLiteral("Botao6"), [this] {
        ImpreCxTxt::ConfigurarImpressora(this);
        // The set-up dialogue may have chosen another printer, so the name on the panel is read
        // again.
        legenda(QStringLiteral("Impre"), currentPrinter().printerName());
    });

    // Enter moves on from the bank code to the branch, the account, the date.
    const std::pair<const char*, const char*> enter[] = {{"Txt1", "Txt2"}, {"Txt2", "Txt3"}, {"Txt3", "Txt6"}};
    for (const auto& [de, para] : enter)
        connect(caixa(QString::fromLatin1(de)), &TextBox::KeyPress, this,
                [this, seguinte = QString::fromLatin1(para)](qint16& tecla) {
                    if (tecla == 13)
                        caixa(seguinte)->setFocus();
                });
    connect(caixa(QStringLiteral("Txt7")), &TextBox::KeyPress, this, [this](qint16& tecla) { teclaRef(tecla); });
    // Watches the focus of the whole window, and focoSaiu then sorts out which field was left.
    onFocusChange([this](QWidget* antes, QWidget* agora) { focoSaiu(antes, agora); });
    connect(m_grid1, &MSFlexGrid::Click, this, [this] { ordenarCabecalho(); });

    // Comes last because it fills the grid, the combo boxes and the fields set up above.
    abrir();
}

void Soc814::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc814"), [] { return new Soc814; });
}

void Soc814::setDialogoGravar(DialogoGravar dialogo)
{
    // An empty function brings the standard dialogue back, so the stored one can be called without
    // a test.
    dialogoGravar() = dialogo ? std::move(dialogo) : DialogoGravar(dialogoPadrao);
}

QWidget* Soc814::controlo(const QString& nome, int indice) const { return Controlo(*this, nome, indice); }

Txt* Soc814::caixa(const QString& nome) const { return Controlo<Txt>(*this, nome); }

QString Soc814::texto(const QString& nome) const { return TextoMostrado(controlo(nome)); }

void Soc814::legenda(const QString& nome, const QString& t) { EscreverMostrado(controlo(nome), t); }

void Soc814::abrir()
{
    const WaitCursor espera;
    FixprinterOrientation();
    m_grid1->setFormatString(GrelhaDebitos::Formato);
    for (int c = 0; c < GrelhaDebitos::NumColunas; ++c)
        m_grid1->setColWidth(c, GrelhaDebitos::Larguras[c]);
    // One row is the heading alone, the state of the list before any selection.
    m_grid1->setRows(1);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid1);

    auto* operacoes = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    for (const char* o : Operacoes)
        operacoes->addItem(QString::fromUtf8(o));
    operacoes->setCurrentIndex(10);  // "61-Quota"

    const QString hoje = Regional::formatDate(Clock::today());
    legenda(QStringLiteral("Txt13"), hoje);
    lerDefinicoes();
    nomeDoBanco();

    QStringList categorias;
    // Categories without a name are left out, so a position in the combo box is not a category
    // number. The number is therefore written into the entry as two digits, and seleccionar reads
    // it back from the first two characters.
    for (qint16 i = 1; i <= 30; ++i) {
        qint16 numero = i;
        const QString nome = SociosTipos::NomeCategoria(numero);
        if (!nome.trimmed().isEmpty())
            categorias << QStringLiteral("%1 - %2").arg(i, 2, 10, QChar(u'0')).arg(nome.trimmed());
    }
    for (const char* nome : {"Combo4", "Combo5"})
        Controlo<QComboBox>(*this, QString::fromLatin1(nome))->addItems(categorias);
    // The upper bound starts at the last category. With no categories the index is -1, which
    // leaves the combo box without a choice.
    Controlo<QComboBox>(*this, QStringLiteral("Combo5"))->setCurrentIndex(int(categorias.size()) - 1);

    QStringList bancos;
    try {
        bancos = FichasBancarias::NomesDosBancos();
    } catch (const VbError&) {
        // The bank range stays empty, and the user learns why.
        EventBoundary::ShowCurrent(this);
    }
    for (const char* nome : {"Combo2", "Combo3"})
        Controlo<QComboBox>(*this, QString::fromLatin1(nome))->addItems(bancos);
    // Combo2 stands on its first entry once filled, so with the last one chosen here the range
    // starts out covering the whole list of banks.
    Controlo<QComboBox>(*this, QStringLiteral("Combo3"))->setCurrentIndex(int(bancos.size()) - 1);

    legenda(QStringLiteral("Txt9"), Ultimosocio::UltimoSocio());
    legenda(QStringLiteral("Txt8"), QStringLiteral("1"));
    // Together with the line below this presets balances from 1 to 10000 cents, both bounds
    // included.
    legenda(QStringLiteral("Txt12"), QStringLiteral("0,01"));
    legenda(QStringLiteral("Txt14"), QStringLiteral("100,00"));
    // Zero means no fixed amount: the selection then debits each member his own balance. Any other
    // amount replaces the balance and also sets aside the range in Txt12 and Txt14.
    legenda(QStringLiteral("Txt10"), QStringLiteral("0,00"));
    // The operation date: the first day of next month.
    const QDate primeiro = QDate(Clock::today().year(), Clock::today().month(), 1).addMonths(1);
    // Counting from day 1 keeps the month step exact: 31 January gives 1 February, and any day in
    // December gives 1 January of the next year.
    legenda(QStringLiteral("Txt6"), Regional::formatDate(primeiro));

    // The panel and its shadow once the window shows, laid out at its size.
    QTimer::singleShot(0, this, [this] {
        MostrarPainel(*m_sb1, *m_fr1, *this);
        caixa(QStringLiteral("Txt7"))->setFocus();
    });
}

// Fills the same six fields that continuarFR1 collects and stores, so a setting added to one has
// to be added to the other.
void Soc814::lerDefinicoes()
{
    const DefinicoesPS2 d = DefinicoesPS2::Ler();
    legenda(QStringLiteral("Txt1"), d.CodBanco);
    legenda(QStringLiteral("Txt2"), d.CodBalcao);
    legenda(QStringLiteral("Txt3"), d.NumConta);
    legenda(QStringLiteral("Txt4"), d.DigitosControlo);
    legenda(QStringLiteral("Txt5"), d.CodMoeda);
    legenda(QStringLiteral("Txt11"), d.CodEntidadeCredora);
}

void Soc814::nomeDoBanco()
{
    if (const std::optional<QString> nome = BalcoesBanco::NomeDoBanco(texto(QStringLiteral("Txt1"))))
        legenda(QStringLiteral("Label23"), nome->trimmed());
}

// The field rules of FR1, run as the focus leaves a field for another of this window.
void Soc814::focoSaiu(QWidget* antes, QWidget* agora)
{
    // Does nothing when the focus comes from or goes to somewhere outside the window. Switching to
    // another program, for instance, leaves no new focus widget, and no field is checked then.
    if (!antes || !agora || !isAncestorOf(antes) || !isAncestorOf(agora))
        return;
    const auto saiu = [&](const char* nome) {
        Txt* t = caixa(QString::fromLatin1(nome));
        // The focus may sit on a widget inside the Txt, so its children count as the field itself.
        // Moving between parts of the same field is not leaving it.
        return t && (t == antes || t->isAncestorOf(antes)) && !(t == agora || t->isAncestorOf(agora));
    };
    const auto voltarA = [this](const char* nome) {
        // The focus is still changing when this runs, so sending it back waits for the event loop.
        // By then a click on "Cancelar" may have hidden FR1, and a hidden field must not take the
        // focus.
        QTimer::singleShot(0, this, [this, n = QString::fromLatin1(nome)] {
            if (m_fr1->isVisible())
                caixa(n)->setFocus();
        });
    };
    const auto comprimento = [&](const char* nome) { return texto(QString::fromLatin1(nome)).size(); };
    if (saiu("Txt1")) {
        nomeDoBanco();
        if (comprimento("Txt1") != 4)
            voltarA("Txt1");
    } else if (saiu("Txt2")) {
        if (comprimento("Txt2") != 4)
            voltarA("Txt2");
    } else if (saiu("Txt3")) {
        if (comprimento("Txt3") != 11)
            voltarA("Txt11");
        const QString banco = texto(QStringLiteral("Txt1")), balcao = texto(QStringLiteral("Txt2")),
                      conta = texto(QStringLiteral("Txt3"));
        const auto numerico = [](const QString& s) { return Regional::parseNumber(s).has_value(); };
        // The control digits are worked out when all three parts read as numbers; otherwise Txt4
        // keeps what it has. Bank, branch and account make 4 + 4 + 11 = 19 digits, a shorter
        // string is filled with zeros on the left, and the result is shown with two digits, so 7
        // becomes "07".
        if (numerico(banco) && numerico(balcao) && numerico(conta))
            legenda(QStringLiteral("Txt4"),
                    Regional::formatNumber(nibS::DigitosNIB((banco + balcao + conta).rightJustified(19, u'0')), u"00"));
    } else if (saiu("Txt4")) {
        if (comprimento("Txt4") != 2)
            voltarA("Txt4");
    } else if (saiu("Txt5")) {
        // A longer currency code is cut to three characters instead of being refused, and the
        // entity code below is cut to six in the same way.
        legenda(QStringLiteral("Txt5"), texto(QStringLiteral("Txt5")).left(3));
    } else if (saiu("Txt11")) {
        legenda(QStringLiteral("Txt11"), texto(QStringLiteral("Txt11")).left(6));
    }
}

void Soc814::teclaRef(qint16& tecla)
{
    if (tecla > 122) {
        MsgBox::info(this, QStringLiteral("Só pode utilizar caracters de 0-9, A-z"));
        // The key comes by reference, so this replaces what the user typed: a character code above
        // 122 goes on to the box as "z".
        tecla = 122;
    }
    // Deleting is always let through without the warning.
    if (tecla != 8 && texto(QStringLiteral("Txt7")).size() > 10)
        MsgBox::info(this, QStringLiteral("Só pode utilizar 10 caracteres"));
}

void Soc814::continuarFR1()
{
    // The reference is required here because the transfer reference of each row is built from it
    // in the selection.
    if (texto(QStringLiteral("Txt7")).isEmpty()) {
        const QDate hoje = Clock::today();
        // The example in the message is built from today's date: the first three letters of the
        // month's name in capitals, followed by the year.
        MsgBox::info(this, QStringLiteral("Indique a referência da operação. Ex. ") +
                               DataDiasFunc::NomeDoMes(qint16(hoje.month())).left(3).toUpper() +
                               QString::number(hoje.year()));
        caixa(QStringLiteral("Txt7"))->setFocus();
        return;
    }
    DefinicoesPS2 d;
    d.CodBanco = texto(QStringLiteral("Txt1"));
    d.CodBalcao = texto(QStringLiteral("Txt2"));
    d.NumConta = texto(QStringLiteral("Txt3"));
    d.DigitosControlo = texto(QStringLiteral("Txt4"));
    d.CodMoeda = texto(QStringLiteral("Txt5"));
    d.CodEntidadeCredora = texto(QStringLiteral("Txt11"));
    if (!ConfirmarGravacao(this, {{QStringLiteral("Código da Moeda"), d.CodMoeda, DefinicoesPS2::length}}))
        return;
    // A failed save is told but does not stop the work, because the selection and the export read
    // the fields on screen and not the stored file.
    if (!d.Gravar())
        MsgBox::exclamation(this, QStringLiteral("Não foi possível gravar os dados da colectividade em \"%1\". "
                                                 "Continuam a valer para esta transação.")
                                      .arg(DefinicoesPS2::fileName));
    // Both panels use the one shadow label, so FR1 is put away before Fr2 is shown; the other way
    // round would hide the shadow of the new panel.
    EsconderPainel(*m_sb1, *m_fr1);
    MostrarPainel(*m_sb1, *m_fr2, *this);
}

void Soc814::seleccionar()
{
    SeleccaoDebitos::Criterios c;
    c.BancoDe = texto(QStringLiteral("Combo2"));
    c.BancoAte = texto(QStringLiteral("Combo3"));
    c.SocioDe = BancoTexto::valorInicial(texto(QStringLiteral("Txt8")));
    c.SocioAte = BancoTexto::valorInicial(texto(QStringLiteral("Txt9")));
    // Takes the number from the front of the entry: "07 - " followed by a name is cut to "07" and
    // read as 7.
    c.CategoriaDe = int(BancoTexto::valorInicial(texto(QStringLiteral("Combo4")).left(2)));
    c.CategoriaAte = int(BancoTexto::valorInicial(texto(QStringLiteral("Combo5")).left(2)));
    for (auto [nome, valor] :
         {std::pair{"Txt12", &c.SaldoMinimo}, std::pair{"Txt14", &c.SaldoMaximo}, std::pair{"Txt10", &c.ValorFixo}}) {
        // Writes the amount in cents through the pointer into c. When a box cannot be read the
        // user is told and the method ends here, before the current list is touched.
        if (!MoneyBox::readOrTell(this, *caixa(QString::fromLatin1(nome)), *valor))
            return;
    }
    c.DataPendentes = texto(QStringLiteral("Txt13"));
    c.CodEntidadeCredora = texto(QStringLiteral("Txt11"));
    c.RefOperacao = texto(QStringLiteral("Txt7"));
    c.ApenasAceites = Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->Pressed();

    std::vector<LinhaDebito> linhas;
    QStringList semSaldo;
    {
        const WaitCursor espera;
        // The old rows go before the new ones are read. If the read fails, no rows from earlier
        // criteria are left behind for a later export or print.
        m_linhas.clear();
        m_grid1->setRows(1);
        // A refused selection shows the empty grid with no count and no total,
        // and offers neither the file nor the map of it.
        RestoreOnThrow repor;
        repor.hide(m_grid1);
        repor.blank({controlo(QStringLiteral("Label15")), controlo(QStringLiteral("Label16"))});
        // Registered before the read, since that is the step that can raise. The error itself
        // still travels on to the caller.
        repor.onThrow([this] { oferecerSeleccao(false); });
        linhas = SeleccaoDebitos::Seleccionar(c, &semSaldo);
        // The selection comes in the member file's order, so it is put in member-number order
        // before it is shown.
        GrelhaDebitos::Ordenar(linhas, GrelhaDebitos::ColNumSocio);
        // Reached only when both the read and the sort have succeeded, so m_linhas never holds
        // part of a selection.
        m_linhas = std::move(linhas);
    }
    legenda(QStringLiteral("Label15"), QString::number(DebitosDirectos::Somar(m_linhas).NumMovimentos));
    EsconderPainel(*m_sb1, *m_fr2);
    mostrarLinhas();
    // Undoes what an earlier failed selection may have left behind: a hidden grid, and below it
    // the two disabled buttons.
    m_grid1->show();
    oferecerSeleccao(true);
    // These members have no row even when refused rows are asked for, because their balance is not
    // known. They are named at once, before the user can export a file without them.
    if (!semSaldo.isEmpty())
        MsgBox::exclamation(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da selecção e do ficheiro")));
}

void Soc814::oferecerSeleccao(bool oferecer)
{
    for (const char* b : {"BtImg6", "BtImg7"})
        controlo(QString::fromLatin1(b))->setEnabled(oferecer);
}

void Soc814::mostrarLinhas()
{
    const WaitCursor espera;
    const std::vector<QStringList> textos = GrelhaDebitos::Textos(m_linhas);
    // One row more than the lines, for the heading: line i is shown in grid row i + 1, here and in
    // SomaGrd.
    m_grid1->setRows(int(m_linhas.size()) + 1);
    GridModel* modelo = m_grid1->gridModel();
    for (size_t i = 0; i < m_linhas.size(); ++i) {
        const int r = int(i) + 1;
        modelo->setRowTexts(r, textos[i]);
        modelo->setCellPicture(r, GrelhaDebitos::ColIcone, m_linhas[i].aceite() ? m_iconeAceite : m_iconeRecusado);
    }
    // The running sums depend on the order of the rows, so they are worked out again each time the
    // rows are shown, also after a sort.
    SomaGrd();
}

void Soc814::SomaGrd()
{
    const WaitCursor espera;
    const std::vector<std::optional<qint64>> somas = DebitosDirectos::SomasCorridas(m_linhas);
    GridModel* modelo = m_grid1->gridModel();
    // A row without a running sum gets an empty cell, which also clears a sum left there by the
    // former order. The test against Rows() keeps the writes inside the grid.
    for (size_t i = 0; i < m_linhas.size() && int(i) + 1 < m_grid1->Rows(); ++i)
        modelo->setText(int(i) + 1, GrelhaDebitos::ColSoma, somas[i] ? GrelhaDebitos::Moeda(*somas[i]) : QString());
    legenda(QStringLiteral("Label16"), GrelhaDebitos::DuasDecimais(DebitosDirectos::Somar(m_linhas).ValorTotal));
}

void Soc814::ordenarCabecalho()
{
    // Only a click on the heading row sorts, and fewer than two lines have no order to change.
    if (m_grid1->MouseRow() != 0 || m_linhas.size() < 2)
        return;
    // Sorts the lines themselves and not just the grid, so the exported file and the printed list
    // come out in the order on screen.
    GrelhaDebitos::Ordenar(m_linhas, m_grid1->MouseCol());
    mostrarLinhas();
}

void Soc814::exportar()
{
    // Collected anew at each export, so a field changed after the selection counts in the file's
    // operation data. The references inside the rows stay as the selection made them.
    FicheiroPS2::DadosOperacao d;
    d.Operacao = texto(QStringLiteral("Combo1"));
    d.CodBanco = texto(QStringLiteral("Txt1"));
    d.CodBalcao = texto(QStringLiteral("Txt2"));
    d.NumConta = texto(QStringLiteral("Txt3"));
    d.DigitosControlo = texto(QStringLiteral("Txt4"));
    d.CodMoeda = texto(QStringLiteral("Txt5"));
    d.DataOperacao = texto(QStringLiteral("Txt6"));
    d.RefOperacao = texto(QStringLiteral("Txt7"));
    d.CodEntidadeCredora = texto(QStringLiteral("Txt11"));
    // No file name is asked for a file that cannot be made.
    if (const QString falta = FicheiroPS2::SemDefinicoes(d); !falta.isEmpty()) {
        MsgBox::exclamation(this, falta);
        return;
    }
    // Remembered before the dialogue opens, because afterwards the current folder may already be
    // another one.
    const QString pasta = QDir::currentPath();
    const QString nome = dialogoGravar()(this);
    // The dialog may have moved the current folder: the data folder comes back.
    Paths::setCurrent(pasta);
    QString mensagem;
    {
        const WaitCursor espera;
        // A cancelled standard dialogue gives an empty name, which is passed on as it is. The text
        // that comes back is what the user is told, and an empty one means there is nothing to
        // tell.
        mensagem = FicheiroPS2::Exportar(nome, d, m_linhas);
    }
    SomaGrd();
    if (!mensagem.isEmpty())
        MsgBox::exclamation(this, mensagem);
}

void Soc814::imprimir()
{
    WindowBase::LoopGuard guarda(*this);
    // A call that the guard does not let in ends here, before any picture or spool is written.
    if (!guarda.entered())
        return;
    const WaitCursor espera;
    // The list is still right without its icons, so a picture that cannot be written does not stop it.
    (void)IconesDebito::GravarEmFalta();

    ListaDebitos::Opcoes o;
    // The option's index is the filter's value. With no option checked, the filter keeps the
    // default of ListaDebitos::Opcoes.
    for (int i = 0; i < 3; ++i)
        if (Controlo<QRadioButton>(*this, QStringLiteral("Option1"), i)->isChecked())
            o.filtro = ListaDebitos::Filtro(i);
    o.dataOperacao = texto(QStringLiteral("Txt6"));
    // Copies family, size, bold and italic from the panel's controls, so the list is composed in
    // the font the user sees there.
    m_painelImpressao.lerFonte(o);
    o.cores = CoresListagem::Ler();
    // The composer is handed over as a function because the spool is named only inside the call.
    // It reads m_linhas directly, so the list keeps the order of the last sort.
    m_painelImpressao.imprimir([&](const QString& spool) { return ListaDebitos::Compor(m_linhas, o, spool); },
                               ListaDebitos::TituloPrevisao, QPageLayout::Landscape);
}

void Soc814::voltar()
{
    // The debit list is printed landscape on the printer the program shares, so it is set back to
    // portrait before the window goes.
    currentPrinter().setPageOrientation(QPageLayout::Portrait);
    unload();
}
