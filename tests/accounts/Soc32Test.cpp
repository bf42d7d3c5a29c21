// The account statement window as a user meets it: opened from the main
// window's menu, a member typed or handed in, the statement read on screen, a
// payment annulled, the options saved and the letter previewed and printed.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/CorreccaoMovimento.h"
#include "accounts/model/ImpressaoExtracto.h"
#include "accounts/model/LedgerCheck.h"
#include "app/Registration.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Soc32Test : ::testing::Test {
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(folder.file("extracto.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        b.association(QStringLiteral("Clube Azul"), QStringLiteral("4000-123 PORTO"));
        maria = b.member(QStringLiteral("Maria Alves"), QStringLiteral("7"));
        b.ficha(maria).Morada = QStringLiteral("Rua Direita, 5");
        b.ficha(maria).Localidade = QStringLiteral("1000-001 LISBOA");
        rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("9"));
        b.debit(maria, QStringLiteral("01-12-2015"), 3.0);  // before Desde: brought forward
        for (int m = 1; m <= 3; ++m)
            quotas.push_back(b.debit(maria, QStringLiteral("01-%1-2025").arg(m, 2, 10, QChar(u'0')), 10.0 * m));
        pagamento = b.payment(maria, QStringLiteral("10-04-2025"), quotas);
        b.debit(maria, QStringLiteral("01-01-2026"), 12.5);
        b.debit(rui, QStringLiteral("01-01-2026"), 7.0);
        b.write();
    }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    WindowBase* abrir()
    {
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
        QAction* comando = nullptr;
        for (QAction* a : principal->findChildren<QAction*>())
            if (a->text() == QStringLiteral("Extracto de Conta de um Sócio"))
                comando = a;
        EXPECT_TRUE(comando && comando->isEnabled());
        if (!comando)
            return nullptr;
        comando->trigger();
        w = WindowRegistry::instance().find("soc32");
        return w;
    }
    void clicar(const char* nome) const
    {
        QWidget* c = Controlo(*w, nome);
        ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    QString legenda(const char* nome) const { return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString(); }
    // The open quota of 01-01-2026 in the statement, its alteration panel
    // opened: returns its register number.
    int alterarQuotaAberta()
    {
        if (!w) {
            EXPECT_TRUE(abrir());
            QApplication::setActiveWindow(w);
            w->hiddenLabel("Apresenta")->setCaption(QString::number(maria));
            clicar("BtImg1");
        }
        const int aberta = coluna(0).last().toInt();
        EXPECT_EQ(coluna(1).last(), QStringLiteral("01-01-2026"));
        grelha()->setRow(linhaDe(aberta));
        if (!Controlo(*w, "Fr5")->isVisible())
            clicar("BtImg6");
        return aberta;
    }
    double debito(int numReg) const
    {
        return RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(numReg).Debito;
    }
    void teclar(const char* caixa, const QString& texto) const
    {
        Txt* c = Controlo<Txt>(*w, caixa);
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), texto);
        QTest::keyClick(c->box(), Qt::Key_Return);
    }
    MSFlexGrid* grelha() const { return Controlo<MSFlexGrid>(*w, "Grid1"); }
    QStringList coluna(int c) const
    {
        QStringList r;
        for (int i = 1; i < grelha()->Rows(); ++i)
            r << grelha()->TextMatrix(i, c);
        return r;
    }
    int linhaDe(int numReg) const { return int(coluna(0).indexOf(QString::number(numReg))) + 1; }

    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder mensagens;
    WindowBase* w = nullptr;
    int maria = 0, rui = 0, pagamento = 0;
    std::vector<int> quotas;
};

}  // namespace

TEST_F(Soc32Test, MemberByNumberStatementAndNextMember)
{
    ASSERT_TRUE(abrir());
    EXPECT_TRUE(Controlo(*w, "fr1")->isVisible());
    EXPECT_EQ(Controlo<Txt>(*w, "Desde")->Texto(), QStringLiteral("01-01-2016"));
    EXPECT_EQ(Controlo<Txt>(*w, "Ate")->Texto(), QStringLiteral("31-12-2026"));

    teclar("Nsoc", QStringLiteral("007"));
    EXPECT_EQ(mensagens.texts(), QStringList{"Nº de Sócio não atribuido."});
    teclar("Nsoc", QStringLiteral("7"));
    EXPECT_EQ(legenda("Label25"), QStringLiteral("Maria Alves"));
    clicar("BtImg1");
    EXPECT_FALSE(Controlo(*w, "fr1")->isVisible());
    EXPECT_EQ(coluna(2), (QStringList{"Saldo Anterior", "Quota", "Quota", "Quota", "Numerário", "Quota"}));
    EXPECT_EQ(coluna(6), (QStringList{"3,00", "13,00", "33,00", "63,00", "3,00", "15,50"}));
    EXPECT_EQ((QStringList{legenda("DebitoT"), legenda("CreditoT"), legenda("Saldos")}),
              (QStringList{"75,50", "60,00", "15,50"}));
    EXPECT_TRUE(Controlo(*w, "BtImg5")->isEnabled());

    // A payment cannot be altered; the next member is built at once.
    grelha()->setRow(linhaDe(pagamento));
    clicar("BtImg6");
    EXPECT_EQ(mensagens.texts().last(), CorreccaoMovimento::EhPagamento);
    clicar("BtImg10");
    EXPECT_EQ(legenda("Label25"), QStringLiteral("Rui Sá"));
    EXPECT_EQ(coluna(4), QStringList{"7,00"});
}

TEST_F(Soc32Test, PaymentAnnulledFromTheStatement)
{
    ASSERT_TRUE(abrir());
    w->hiddenLabel("Apresenta")->setCaption(QString::number(maria));
    clicar("BtImg1");
    grelha()->setRow(linhaDe(pagamento));
    clicar("BtImg5");
    EXPECT_EQ(legenda("Lb10"), QStringLiteral("Anular Registo no Diário"));
    EXPECT_FALSE(Controlo(*w, "Combo1")->isVisible());
    clicar("BtImg7");
    EXPECT_FALSE(Controlo(*w, "Fr5")->isVisible());
    EXPECT_EQ(coluna(2), (QStringList{"Saldo Anterior", "Quota", "Quota", "Quota", "Quota"}));
    EXPECT_EQ(coluna(10), (QStringList{"", "0", "0", "0", "0"}));
    EXPECT_EQ(legenda("Saldos"), QStringLiteral("75,50"));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // A quota altered from the panel.
    grelha()->setRow(linhaDe(quotas[0]));
    clicar("BtImg6");
    teclar("aValor", QStringLiteral("12.5"));
    clicar("BtImg7");
    EXPECT_EQ(RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(quotas[0]).Debito, 12.5);
    EXPECT_EQ(legenda("Saldos"), QStringLiteral("78,00"));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    EXPECT_EQ(mensagens.texts().size(), 0);
}

TEST_F(Soc32Test, OptionsSavedAndTheLetterPreviewedAndPrinted)
{
    ASSERT_TRUE(abrir());
    clicar("BtImg2");
    clicar("Botao1");
    clicar("Botao3");
    EXPECT_EQ(mensagens.texts(), QStringList{"Ainda não indicou o sócio."});

    w->hiddenLabel("Apresenta")->setCaption(QString::number(maria));
    clicar("BtImg1");
    clicar("Botao1");
    clicar("Botao6");
    EXPECT_EQ(Controlo<Txt>(*w, "Txt1")->Texto(), QStringLiteral("PORTO"));
    teclar("Txt1", QStringLiteral("Lisboa"));
    clicar("Botao7");
    EXPECT_EQ(ImpressaoExtracto::LerOpcoes().local, QStringLiteral("Lisboa"));
    EXPECT_EQ(folder.bytes(ImpressaoExtracto::FicheiroOpcoes).mid(128, 10), QByteArray("\x08\x00\x06\x00Lisboa", 10));

    clicar("Botao3");
    auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    ASSERT_TRUE(v && v->isVisible());
    ImpreCxTxt::closeSpool();
    QStringList textos;
    for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
        textos << c.Texto;
    EXPECT_TRUE(textos.contains("Exmª Srª"));
    EXPECT_TRUE(textos.contains("Lisboa, 15 de Março de 2026"));
    EXPECT_TRUE(textos.contains("Página Nº1 de 1"));

    clicar("Botao4");
    QProcess pdf;
    pdf.start("pdftotext", {folder.file("extracto.pdf"), "-"});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("Exmª Srª")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Totais"));
    EXPECT_FALSE(Controlo(*w, "Frame2")->isVisible());
}

// The amount of an alteration typed as a Portuguese user types it: entered by
// Tab, typed key by key, left by Tab, then "Alterar".
TEST_F(Soc32Test, TheAlterationPostsTheAmountAsTypedOrRefusesIt)
{
    struct Caso {
        const char* teclas;
        double debito;         // in the ledger afterwards
        const char* mensagem;  // shown, or nullptr
    };
    const Caso casos[] = {
        {"12,50", 12.5, nullptr},
        {"7.25", 7.25, nullptr},  // the keypad's point types the comma
        {"12,505", 7.25, "O valor indicado em \"Valor\" (12,505) tem mais de duas casas decimais. Nada foi alterado."},
        {"1,5,0", 7.25, "O valor indicado em \"Valor\" (1,5,0) não é um número. Nada foi alterado."},
    };
    ASSERT_TRUE(abrir());
    QApplication::setActiveWindow(w);
    w->hiddenLabel("Apresenta")->setCaption(QString::number(maria));
    clicar("BtImg1");
    const int aberta = coluna(0).last().toInt();  // the open quota of 01-01-2026
    ASSERT_EQ(coluna(1).last(), QStringLiteral("01-01-2026"));
    for (const Caso& c : casos) {
        mensagens.shown.clear();
        grelha()->setRow(linhaDe(aberta));
        if (!Controlo(*w, "Fr5")->isVisible())
            clicar("BtImg6");
        Txt* antes = Controlo<Txt>(*w, "aNdoc");
        Txt* valor = Controlo<Txt>(*w, "aValor");
        antes->box()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(antes->box(), Qt::Key_Tab);
        ASSERT_TRUE(valor->box()->hasFocus()) << c.teclas;
        QTest::keyClicks(valor->box(), QString::fromLatin1(c.teclas));
        QTest::keyClick(valor->box(), Qt::Key_Tab);
        clicar("BtImg7");
        const MovimentoConta m =
            RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(aberta);
        EXPECT_EQ(m.Debito, c.debito) << c.teclas;
        EXPECT_EQ(mensagens.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList())
            << c.teclas;
    }
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// Every amount as a Portuguese user writes it, read whole whether typed by keys
// or pasted: what is read is posted, anything else is refused with the text
// quoted as it was given and the ledger left as it was.
struct ValorEscrito {
    const char* texto;
    double valor;     // posted when read
    const char* por;  // why it is refused, or nullptr
};
const ValorEscrito ValoresEscritos[] = {
    {"12,50", 12.5, nullptr},
    {"1,000", 0, "tem mais de duas casas decimais."},
    {"12.50", 12.5, nullptr},
    {"1.000", 1000, nullptr},
    {"12,505", 0, "tem mais de duas casas decimais."},
    {"12,5", 12.5, nullptr},
    {"1.2345", 0, "não é um número."},
    {" 12,50 €", 12.5, nullptr},
    {"1.23.4", 0, "não é um número."},
    {",5", 0.5, nullptr},
    {"1.0000", 0, "não é um número."},
    {"1.000,00", 1000, nullptr},
    {"1e3", 0, "não é um número."},
    {"1000", 1000, nullptr},
    {"Quota 2024/01 10,00", 0, "não é um número."},
    {"1.234,56", 1234.56, nullptr},
    {"12,50-", 0, "não é um número."},
    {"1234,56", 1234.56, nullptr},
    {"--5", 0, "não é um número."},
    {"12.345.678,90", 12345678.9, nullptr},
    {"-5", 0, "não pode ser negativo."},
    {"1.000.000.000", 0, "excede o máximo de 999.999.999,99 €."},
};

// Types a text key by key, "€" included (the key that types it on a Portuguese keyboard).
void teclas(QWidget* caixa, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(caixa, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    }
}

QString recusa(const ValorEscrito& v)
{
    return QStringLiteral("O valor indicado em \"Valor\" (%1) %2")
        .arg(QString::fromUtf8(v.texto), QString::fromUtf8(v.por));
}

// Typed key by key: the text stays as typed, "Alterar" posts it or refuses it.
TEST_F(Soc32Test, EveryAmountTypedIsPostedAsReadOrRefusedAsTyped)
{
    double antes = 12.5;
    for (const ValorEscrito& v : ValoresEscritos) {
        const QString texto = QString::fromUtf8(v.texto);
        mensagens.shown.clear();
        const int aberta = alterarQuotaAberta();
        Txt* valor = Controlo<Txt>(*w, "aValor");
        Controlo<Txt>(*w, "aNdoc")->box()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Controlo<Txt>(*w, "aNdoc")->box(), Qt::Key_Tab);
        ASSERT_TRUE(valor->box()->hasFocus()) << v.texto;
        teclas(valor->box(), texto);
        EXPECT_EQ(valor->Texto(), texto) << v.texto;  // no key changed
        QTest::keyClick(valor->box(), Qt::Key_Tab);
        clicar("BtImg7");
        const double depois = v.por ? antes : v.valor;
        EXPECT_EQ(debito(aberta), depois) << v.texto;
        EXPECT_EQ(mensagens.texts(), v.por ? QStringList{recusa(v) + " Nada foi alterado."} : QStringList()) << v.texto;
        antes = depois;
    }
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// Pasted with Shift+Insert over the whole text: a text that is no amount is
// refused at once, never cut down to its digits, and the box keeps its text.
TEST_F(Soc32Test, EveryAmountPastedIsPostedAsReadOrRefusedWhole)
{
    double antes = 12.5;
    for (const ValorEscrito& v : ValoresEscritos) {
        const QString texto = QString::fromUtf8(v.texto);
        mensagens.shown.clear();
        const int aberta = alterarQuotaAberta();
        Txt* valor = Controlo<Txt>(*w, "aValor");
        valor->box()->setFocus(Qt::TabFocusReason);
        valor->box()->selectAll();
        const QString tinha = valor->Texto();
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(valor->box(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(valor->Texto(), v.por ? tinha : texto) << v.texto;
        EXPECT_EQ(mensagens.texts(), v.por ? QStringList{recusa(v)} : QStringList()) << v.texto;
        mensagens.shown.clear();
        clicar("BtImg7");
        const double depois = v.por ? antes : v.valor;
        EXPECT_EQ(debito(aberta), depois) << v.texto;
        EXPECT_EQ(mensagens.texts(), QStringList()) << v.texto;
        antes = depois;
    }
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// Maria's open quota of 12,50 was posted sound and its amount damaged since:
// the statement letter, which states her balance, is not printed; the quota
// corrected through "Alterar Registo" leaves her totals what her sound
// movements sum, says so in a real message box, and the letter prints again.
TEST_F(Soc32Test, ADamagedQuotaCorrectedFromTheStatementLeavesTheTotalsSound)
{
    const int aberta = 6;  // after the brought-forward debit, three quotas and their payment
    {
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = razao.read<MovimentoConta>(aberta);
        ASSERT_EQ((std::pair{m.Data, m.Debito}), (std::pair{QStringLiteral("01-01-2026"), 12.5}));
        m.Debito = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(razao.write(aberta, m));
    }
    ASSERT_TRUE(abrir());
    QApplication::setActiveWindow(w);
    w->hiddenLabel("Apresenta")->setCaption(QString::number(maria));
    clicar("BtImg1");
    EXPECT_EQ(grelha()->TextMatrix(linhaDe(aberta), 4), QStringLiteral("danificado"));
    const QString motivo = QStringLiteral("Saldo desconhecido: o movimento nº 6 do diário tem o valor danificado.");
    EXPECT_EQ(mensagens.texts(), QStringList{motivo});
    mensagens.shown.clear();
    clicar("Botao1");
    clicar("Botao3");
    EXPECT_EQ(mensagens.texts(),
              QStringList{motivo + QStringLiteral("\nO extracto não indicaria o saldo do sócio e não foi impresso.\n"
                                                  "Corrija o movimento (\"Alterar Registo\") ou anule-o primeiro.")});
    const QWidget* previsao = WindowRegistry::instance().find("VaCrv");
    EXPECT_FALSE(previsao && previsao->isVisible());
    clicar("Botao5");

    ASSERT_EQ(alterarQuotaAberta(), aberta);
    teclar("aValor", QStringLiteral("12,50"));
    QStringList ditos;
    {
        const RealMessageBoxes caixas;  // the real box, as the user meets it
        clicar("BtImg7");
        ditos = caixas.texts;
    }
    EXPECT_EQ(ditos, QStringList{CorreccaoMovimento::TotaisReconstruidos});
    EXPECT_EQ(debito(aberta), 12.5);
    const ContaCorrente c = RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(maria);
    EXPECT_EQ((std::pair{c.TotalDebitos, c.TotalCreditos}), (std::pair{75.5, 60.0}));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    EXPECT_EQ(legenda("Saldos"), QStringLiteral("15,50"));
}

// A movement of the statement that cannot be judged leaves the member's
// balance unknown: no total, no running balance from that movement on, and a
// real message naming it; the other member's statement is as it was. Maria's
// quota of 20,00 loses its amount; Rui's only debit, its status (before, his
// statement was empty and said he owed 0,00).
TEST_F(Soc32Test, AMovementThatCannotBeJudgedLeavesNoFigureFromItOnAndIsNamed)
{
    const QString D = QStringLiteral("danificado");
    const struct Caso {
        const char* qual;
        int* socio;
        int* outro;
        int registo;
        void (*estragar)(MovimentoConta&);
        QStringList saldos;  // the running balance, column 6
        const char* motivo;
        QStringList outroTotais;
    } casos[] = {
        {"a quota's amount",
         &maria,
         &rui,
         3,
         [](MovimentoConta& m) { m.Debito = std::numeric_limits<double>::quiet_NaN(); },
         {"3,00", "13,00", D, D, D, D},
         "Saldo desconhecido: o movimento nº 3 do diário tem o valor danificado.",
         {"7,00", "0,00", "7,00"}},
        {"a debit's status",
         &rui,
         &maria,
         7,
         [](MovimentoConta& m) { m.Estado = std::numeric_limits<float>::quiet_NaN(); },
         {D},
         "Saldo desconhecido: o movimento nº 7 do diário tem o estado danificado.",
         {"75,50", "60,00", "15,50"}},
    };
    ASSERT_TRUE(abrir());
    QApplication::setActiveWindow(w);
    // The member's statement built as the user asks for it; what the real boxes said.
    const auto extracto = [this](int socio) {
        const RealMessageBoxes caixas;
        w->hiddenLabel("Apresenta")->setCaption(QStringLiteral("0"));
        w->hiddenLabel("Apresenta")->setCaption(QString::number(socio));
        clicar("BtImg1");
        return caixas.texts;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        const MovimentoConta antes = razao.read<MovimentoConta>(c.registo);
        MovimentoConta m = antes;
        c.estragar(m);
        ASSERT_TRUE(razao.write(c.registo, m));
        razao.close();
        EXPECT_EQ(extracto(*c.socio), QStringList{QString::fromUtf8(c.motivo)});
        EXPECT_EQ(coluna(6), c.saldos);
        EXPECT_EQ((QStringList{legenda("DebitoT"), legenda("CreditoT"), legenda("Saldos")}), (QStringList{D, D, D}));
        EXPECT_EQ(extracto(*c.outro), QStringList());
        EXPECT_EQ((QStringList{legenda("DebitoT"), legenda("CreditoT"), legenda("Saldos")}), c.outroTotais);
        RecordFile reposto(MovimentoConta::fileName, MovimentoConta::length);
        ASSERT_TRUE(reposto.write(c.registo, antes));
    }
}
