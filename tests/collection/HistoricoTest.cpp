// The movement history as a user meets it: opened from the main window's
// menu, queried over registers, dates, members and operators, its summary
// read, and the list previewed and printed over a range of pages.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/DocumentosRecebidos.h"
#include "app/Registration.h"
#include "collection/model/HistoricoMovimentos.h"
#include "collection/model/SociosBalancete.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/EncriptarTxt.h"
#include "core/records/FichaOperador.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/regional/Cents.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the movement history from records on disk to grid, summary and printed pages, mostly
// through the real window and in places by calling its model directly. A test adds movements to
// the builder, writes them to a temporary folder, then patches the files where it needs operators,
// renumbered members or damage. After that abrir() opens the window from the menu and stores it in
// `w`, which the click, type and read helpers use without a null check, so it must succeed first.
// Expected values rest on the pinned clock and on movements being numbered from 1 in the order
// they are added.
struct HistoricoTest : ::testing::Test {
    // Runs once for the suite, before any test opens a window, because the control registry is one
    // instance shared by all of them.
    static void SetUpTestSuite()
    {
        for (auto registar : {Dunmar_Register, Kestrin_Register, Orbela_Register, Quilla_Register, Vindal_Register})
            registar(ControlRegistry::instance());
    }
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        // The window's default dates follow the clock: pinned in March 2026, "Desde" opens as
        // 01-01-2026, which the first test expects.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        b.category(1, QStringLiteral("Efectivo"), 60);
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
        rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("9"));
        anulado = b.member(QStringLiteral("Carlos Anulado"), QStringLiteral("11"));
    }
    // Runs before the fixture's members are destroyed, so the windows are gone while the data
    // folder still exists.
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // Qt holds deleteLater() requests until an event loop runs; none runs here, so they are
        // delivered by hand and no window lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The printer outlives the test. An empty name stops printing to a file, so the next test
        // does not inherit the PDF set by this one.
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    // Operators 1 "Lúcia Sá" (active) and 2 (not active), stored as the system stores them.
    void operadores()
    {
        // Record numbers are the operator codes: 1 is written to record 1 and 2 to record 2. A
        // failed ASSERT here leaves this helper but not the test that called it.
        RecordFile f(FichaOperador::fileName, FichaOperador::length);
        ASSERT_TRUE(
            f.write(1, FichaOperador{1, EncriptarTxt::NomeOperadorGuardado(QStringLiteral("Lúcia Sá")), {}, 0, 1}));
        ASSERT_TRUE(
            f.write(2, FichaOperador{2, EncriptarTxt::NomeOperadorGuardado(QStringLiteral("Ex Operador")), {}, 0, 0}));
    }
    // Changes one movement on disk by reading the whole record, setting the operator and writing
    // it back, so the other fields stay as built. It needs b.write() first, since it reads the
    // file and not the builder.
    void operadorDoMovimento(int numReg, qint16 operador)
    {
        RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = f.read<MovimentoConta>(numReg);
        m.CodOperador = operador;
        ASSERT_TRUE(f.write(numReg, m));
    }
    // Changes the number in the member's own record only. Movements already written keep the
    // number they were made with, which is how a row comes to show two: 70 today and 7 in the
    // movement.
    void renumerar(int codInt, const QString& numero)
    {
        RecordFile f(FichaSocio::fileName, FichaSocio::length);
        FichaSocio s = f.read<FichaSocio>(codInt);
        s.NumSocio = numero;
        ASSERT_TRUE(f.write(codInt, s));
    }
    // Opens the history as a user would, through the main window's menu entry, and returns null
    // when that entry is absent, hidden or disabled. Callers wrap it in ASSERT_TRUE because the
    // other helpers dereference `w`.
    WindowBase* abrir()
    {
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
        QAction* c = principal ? principal->comando(QStringLiteral("mnu0406")) : nullptr;
        if (!c || !c->isVisible() || !c->isEnabled())
            return nullptr;
        c->trigger();
        w = WindowRegistry::instance().find("soc341");
        if (w) {
            w->activateWindow();
            // Keyboard focus needs an active window, and teclar() depends on that focus. This is
            // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            QCoreApplication::processEvents();
        }
        return w;
    }
    void clicar(const char* nome) const
    {
        QWidget* c = Controlo(*w, nome);
        // A control that the user could not click fails the test here instead of being sent a
        // click that has no effect. The failure ends this helper only; the calling test goes on.
        ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    // Types into a box as a user does, replacing what it holds. A hidden box is taken to be in the
    // query panel, so "Botao4" is clicked first; a box of the print panel therefore needs that
    // panel open beforehand.
    void teclar(const char* caixa, const QString& texto) const
    {
        Txt* c = Controlo<Txt>(*w, caixa);
        if (!c->isVisible())
            clicar("Botao4");
        c->box()->setFocus();
        // Without the selection the keys would be added to the old text: typing 43 over 42 could
        // leave 4243.
        c->box()->selectAll();
        QTest::keyClicks(c->box(), texto);
    }
    // Runs the query with whatever the boxes hold, bringing the query panel back first if it is
    // hidden, since clicar() refuses a hidden button.
    void consultar()
    {
        if (!Controlo(*w, "Frame1")->isVisible())
            clicar("Botao4");
        clicar("Botao1");
    }
    MSFlexGrid* grelha(const char* nome = "Grid1") const { return Controlo<MSFlexGrid>(*w, nome); }
    QStringList linha(int r, const char* nome = "Grid1") const
    {
        QStringList l;
        for (int c = 0; c < grelha(nome)->Cols(); ++c)
            l << grelha(nome)->TextMatrix(r, c);
        return l;
    }
    QStringList coluna(int c) const
    {
        QStringList l;
        // Row 0 is the heading, so the data starts at row 1 and Rows() is one more than the number
        // of movements listed.
        for (int r = 1; r < grelha()->Rows(); ++r)
            l << grelha()->TextMatrix(r, c);
        return l;
    }
    // The pages of the preview and the page lines printed (and every text, in `todos`).
    QStringList previsao(int* paginas = nullptr, QStringList* todos = nullptr)
    {
        // The print panel is opened only if it is not already showing, so the helper can be called
        // with the panel in either state.
        if (!Controlo(*w, "FrameP")->isVisible())
            clicar("Botao5");
        clicar("Botao9");
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        EXPECT_TRUE(v && v->isVisible());
        QStringList linhas;
        if (!v)
            return linhas;
        // The spool is closed before it is read back from the folder named in the preview's
        // caption.
        ImpreCxTxt::closeSpool();
        int p = 0;
        for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption())) {
            // The page count is the highest page number carried by any text, so a page without a
            // "Página" line still counts and an empty spool gives 0.
            p = std::max<int>(p, c.Pagina);
            if (todos)
                *todos << c.Texto;
            if (c.Texto.startsWith(QStringLiteral("Página")))
                linhas << c.Texto;
        }
        if (paginas)
            *paginas = p;
        // The preview is unloaded and its pending deletion carried out, so that the next call
        // finds a new preview and not this one.
        v->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return linhas;
    }

    // Declared first and so destroyed last: the folder outlasts the builder and the message
    // recorder.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder mensagens;
    // Set by abrir(). It is not reset when the window is unloaded, so it must not be used after
    // that.
    WindowBase* w = nullptr;
    int ana = 0, rui = 0, anulado = 0;
};

}  // namespace

TEST_F(HistoricoTest, RowsOperatorsOldNumbersAndTheSummary)
{
    b.debit(ana, "01-02-2026", 10.0);                              // 1
    b.credit(ana, "31-12-2026", 2.5, 21, QStringLiteral("NC 4"));  // 2, on "Até"
    b.debit(rui, "01-01-2026", 7.0);                               // 3, on "Desde", no operator
    b.annul(b.debit(ana, "05-01-2026", 5.0));                      // 4, annulled
    b.debit(anulado, "02-01-2026", 3.0);                           // 5, a cancelled member's
    b.debit(ana, "31-12-2025", 1.0);                               // 6, the year before
    b.write();
    operadores();
    // Both patches come after b.write(), because they edit records already on disk.
    operadorDoMovimento(3, 0);
    renumerar(ana, QStringLiteral("70"));

    ASSERT_TRUE(abrir());
    // The range offered ends at the last register, 6, though registers 4 and 6 will not be listed.
    EXPECT_EQ(Controlo<Txt>(*w, "NReg2")->Texto(), QStringLiteral("6"));
    EXPECT_EQ(Controlo<Txt>(*w, "Desde")->Texto(), QStringLiteral("01-01-2026"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo1")->currentText(), QStringLiteral("00 - N/Def"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->currentText(), QStringLiteral("01 - Lúcia Sá"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->count(), 2);  // the inactive operator is not offered
    EXPECT_EQ(Controlo<QComboBox>(*w, "Doc2")->currentText(), QStringLiteral("40-"));
    consultar();
    // Register 4 drops out as annulled and 6 by its date, while 2 and 3 stay because both date
    // bounds are included.
    EXPECT_EQ(coluna(0), (QStringList{"1", "2", "3", "5"}));
    // The two cells taken from the grid itself, the date and time of the operation, are compared
    // with themselves and so prove nothing here; EveryCellAsTheRecordsReadInFullGiveIt checks them
    // against the record.
    EXPECT_EQ(linha(1),
              (QStringList{"1", "01-02-2026", "70", "7", "Ana Silva", "01-Quota", "", "10,00", "0,00", "10,00",
                           "Lúcia Sá", grelha()->TextMatrix(1, 11), grelha()->TextMatrix(1, 12), "1", "0"}));
    EXPECT_EQ(linha(2).mid(5, 6), (QStringList{"21-Nota de Crédito", "NC 4", "0,00", "2,50", "7,50", "Lúcia Sá"}));
    EXPECT_EQ(linha(3)[10], QString());  // operator 0: empty, even after a known one
    EXPECT_EQ(linha(4)[4], QStringLiteral("Carlos Anulado"));
    // The running sum follows the listed rows, whoever the member is: 10,00 - 2,50 = 7,50; + 7,00
    // = 14,50; + 3,00 = 17,50.
    EXPECT_EQ(linha(4)[9], QStringLiteral("17,50"));

    // The summary: every described code, amounts where movements were listed, then the totals.
    QStringList resumo;
    for (int r = 1; r < grelha("Grid2")->Rows(); ++r)
        resumo << linha(r, "Grid2").join(u'|');
    // The three listed debits share code 1: 10 + 7 + 3 = 20. The annulled 5,00 and last year's
    // 1,00 are not in it.
    EXPECT_TRUE(resumo.contains(QStringLiteral("01-Quota|20,00|")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("02-Jóia de Inscrição||")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("21-Nota de Crédito||2,50")));
    EXPECT_EQ(resumo.last(), QStringLiteral("Totais|20,00|2,50"));
    clicar("Botao6");
    EXPECT_TRUE(Controlo(*w, "Resumo")->isVisible());
    clicar("Botao7");

    // The member range tests today's number; the operator range leaves operator 0 out.
    teclar("Socio1", QStringLiteral("70"));
    teclar("Socio2", QStringLiteral("70"));
    consultar();
    EXPECT_EQ(coluna(0), (QStringList{"1", "2"}));
    // Members 1 to 70 take in all three, with numbers 70, 9 and 11, so register 3 can only be
    // missing because of its operator, 0, which lies below the new lower bound.
    teclar("Socio1", QStringLiteral("1"));
    Controlo<QComboBox>(*w, "Combo1")->setCurrentIndex(1);
    consultar();
    EXPECT_EQ(coluna(0), (QStringList{"1", "2", "5"}));

    // A range starting below 1 starts at 1; a one-register range completes.
    Controlo<QComboBox>(*w, "Combo1")->setCurrentIndex(0);
    teclar("NReg1", QStringLiteral("0"));
    teclar("NReg2", QStringLiteral("2"));
    consultar();
    EXPECT_EQ(coluna(0), (QStringList{"1", "2"}));
    teclar("NReg1", QStringLiteral("3"));
    teclar("NReg2", QStringLiteral("3"));
    consultar();
    EXPECT_EQ(coluna(0), QStringList{"3"});
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // "Voltar" unloads the window, its focused box included.
    teclar("NReg1", QStringLiteral("1"));
    clicar("Botao3");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::instance().find("soc341"), nullptr);
}

TEST_F(HistoricoTest, FortyTwoRowsAPageAndAPrintedPageRange)
{
    for (int i = 0; i < 100; ++i)
        b.debit(ana, "01-02-2026", 1.0);
    b.write();
    operadores();
    ASSERT_TRUE(abrir());
    teclar("NReg2", QStringLiteral("42"));
    consultar();
    // 42 movements and the heading row. This fills one page exactly; the 43rd movement below
    // starts a second.
    EXPECT_EQ(grelha()->Rows(), 43);
    int paginas = 0;
    EXPECT_EQ(previsao(&paginas), QStringList{"Página Nº1 de 1"});
    EXPECT_EQ(paginas, 1);
    // "Txt2" is the last page of the range offered for printing, and it has to match the number of
    // pages previewed.
    EXPECT_EQ(Controlo<Txt>(*w, "Txt2")->Texto(), QStringLiteral("1"));

    // The page count follows the new query, the print panel open or not.
    teclar("NReg2", QStringLiteral("43"));
    consultar();
    EXPECT_EQ(Controlo<Txt>(*w, "NReg2")->Texto(), QStringLiteral("43"));
    EXPECT_EQ(grelha()->Rows(), 44);
    EXPECT_EQ(Controlo<Txt>(*w, "Txt2")->Texto(), QStringLiteral("2"));
    EXPECT_EQ(previsao(&paginas), (QStringList{"Página Nº1 de 2", "Página Nº2 de 2"}));
    EXPECT_EQ(paginas, 2);

    // Pages 2 to 3 of three, to the printer: a PDF of two pages.
    teclar("NReg2", QStringLiteral("100"));
    // 100 rows at 42 a page make 42 + 42 + 16, so three pages.
    consultar();
    QPrinter& p = currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(folder.file("historico.pdf"));
    clicar("Botao5");
    EXPECT_EQ(Controlo<Txt>(*w, "Txt2")->Texto(), QStringLiteral("3"));
    // Only the first page is typed. The last stays at the 3 offered, so pages 2 and 3 are printed.
    teclar("Txt1", QStringLiteral("2"));
    clicar("Botao10");
    EXPECT_FALSE(Controlo(*w, "FrameP")->isVisible());
    QProcess pdf;
    // Needs the pdfinfo program on the machine: if it cannot be started, waitForFinished() returns
    // false and the test stops at the ASSERT.
    pdf.start(QStringLiteral("pdfinfo"), {folder.file("historico.pdf")});
    ASSERT_TRUE(pdf.waitForFinished());
    // pdfinfo pads its values with blanks, hence " +"; the line end after the 2 keeps a count such
    // as 20 from matching.
    EXPECT_TRUE(
        QString::fromUtf8(pdf.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages: +2\n"))));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// The cells as the grid shows them: texts with accents, a document number
// with blanks around it, amounts past a thousand, a running sum below zero and
// a long name.
TEST_F(HistoricoTest, CellsOfAccentsThousandsAndANegativeRunningSum)
{
    b.credit(rui, "02-01-2026", 1234.5, 21, QStringLiteral("  NC 12 "));  // 1
    b.debit(ana, "03-01-2026", 2000.25);                                  // 2
    b.debit(rui, "04-01-2026", 0.05);                                     // 3
    // A name too long to be kept beside its number in the member's entry.
    const QString longo = QStringLiteral("Maria da Conceição Albuquerque Vasconcelos e Sá Pereira");
    // The member is created inside the call, so his code goes straight into the debit. Ana's row
    // comes next to show that a long name does not spill into the following member's cells.
    b.debit(b.member(longo, QStringLiteral("12345")), "05-01-2026", 1);  // 4
    b.debit(ana, "06-01-2026", 1);                                       // 5
    b.write();
    operadores();
    ASSERT_TRUE(abrir());
    consultar();
    ASSERT_EQ(grelha()->Rows(), 6);
    EXPECT_EQ(linha(4)[2], QStringLiteral("12345"));
    EXPECT_EQ(linha(4)[4], longo);
    EXPECT_EQ(linha(5)[2], QStringLiteral("7"));
    EXPECT_EQ(linha(5)[4], QStringLiteral("Ana Silva"));
    // The credit comes first, so the sum starts below zero at -1.234,50; + 2.000,25 gives 765,75
    // and + 0,05 gives 765,80.
    EXPECT_EQ(linha(1).mid(0, 10), (QStringList{"1", "02-01-2026", "9", "9", "Rui Sá", "21-Nota de Crédito", "NC 12",
                                                "0,00", "1.234,50", "-1.234,50"}));
    EXPECT_EQ(linha(1)[13], QString::number(rui));
    EXPECT_EQ(linha(2).mid(7, 3), (QStringList{"2.000,25", "0,00", "765,75"}));
    EXPECT_EQ(linha(3).mid(4, 6), (QStringList{"Rui Sá", "01-Quota", "", "0,05", "0,00", "765,80"}));
    EXPECT_EQ(linha(3)[14], QStringLiteral("0"));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// Every cell of the listed rows against the records read in full and the
// general formatters, over amounts that take each way of writing them: whole
// and half cents, cents that round to none, thousands, amounts past the
// quick way's range and past the ceiling (damaged: shown so, summed nowhere),
// and a running sum in whole cents that crosses zero.
TEST_F(HistoricoTest, EveryCellAsTheRecordsReadInFullGiveIt)
{
    const struct {
        bool debito;
        double valor;
    } casos[] = {
        {true, 10},          {false, 0.1},         {true, 0.2},         {true, 0.005},         {false, 1.005},
        {true, 2.675},       {true, 0.004},        {false, 0.004},      {true, 1234567.891},   {false, 2469135.8},
        {true, 85899345.92}, {true, 85899345.925}, {false, 85899346.5}, {true, 1e9 + 0.125},   {false, 1e9 + 0.13},
        {true, 999.995},     {false, 1000.004999}, {true, 0.015},       {false, 123456789.01}, {true, 1e-9},
        {true, 0.126},       {false, 7.777},
    };
    const int socios[] = {ana, rui, anulado};
    int i = 0;
    for (const auto& c : casos) {
        // Members take turns, so neighbouring rows belong to different ones. `i` is already
        // advanced when the document number is built: the first is " D1 ", whose blanks must be
        // gone from the cell.
        const int socio = socios[i++ % 3];
        if (c.debito)
            b.debit(socio, "10-01-2026", c.valor, 1, QStringLiteral(" D%1 ").arg(i));
        else
            b.credit(socio, "11-01-2026", c.valor, 21, QStringLiteral("C%1").arg(i));
    }
    b.write();
    operadores();

    // Upper bounds far beyond the data keep the filter from dropping any row; the lower bounds
    // stay at their defaults.
    HistoricoMovimentos::Filtro f;
    f.registo2 = 1000;
    f.dia2 = 1e9;
    f.socio2 = 1e9;
    f.tipo2 = f.cobrador2 = f.operador2 = 99;
    const QStringList descricoes = DocumentosRecebidos::EntradasDescricoes(DocumentosRecebidos::Descricoes(), 1, 40);
    const HistoricoMovimentos::Resultado r = HistoricoMovimentos::Consultar(f, descricoes);
    // Must hold before the loop below, which pairs row `l` with register `l + 1`. One row left out
    // would shift every later comparison.
    ASSERT_EQ(r.linhas.rows(), int(std::size(casos)));

    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const RecordFile fichas(FichaSocio::fileName, FichaSocio::length);
    qint64 soma = 0;
    // Cents::of gives no value for an amount that cannot be held in cents, and the cell must then
    // show the damaged mark in place of a number.
    const auto valor = [](double v) { return Cents::of(v) ? SociosBalancete::Valor(v) : ValorDanificado; };
    for (int l = 0; l < r.linhas.rows(); ++l) {
        const MovimentoConta m = razao.read<MovimentoConta>(l + 1);
        const FichaSocio s = fichas.read<FichaSocio>(qint64(m.CodInt));
        // The sum is kept in whole cents, so no binary fractions build up: 1000 - 10 + 20 = 1010
        // after three rows. A movement with either amount damaged leaves it unchanged, though its
        // row is still listed.
        if (Cents::of(m.Debito) && Cents::of(m.Credito))
            soma += *Cents::of(m.Debito) - *Cents::of(m.Credito);
        // In the order of the grid's columns. Descriptions start at code 1, hence the - 1: code 21
        // is entry 20.
        const QStringList esperadas{QString::number(qint64(m.NumReg)),
                                    FichasSocios::DataMostrada(m.Data.trimmed()),
                                    ConsultaSocios::SemEspacosFinais(s.NumSocio),
                                    m.NumSocio,
                                    ConsultaSocios::SemEspacosFinais(s.Nome),
                                    descricoes[int(m.CodDescricao) - 1],
                                    m.NumDoc.trimmed(),
                                    valor(m.Debito),
                                    valor(m.Credito),
                                    SociosBalancete::ValorCentimos(soma),
                                    HistoricoMovimentos::NomeOperador(m.CodOperador),
                                    m.DataOp,
                                    m.HoraOp,
                                    QString::number(qint64(m.CodInt)),
                                    QString::number(double(m.Pago))};
        QStringList celulas;
        for (int c = 0; c < HistoricoMovimentos::Colunas; ++c)
            celulas << r.linhas.text(l, c);
        EXPECT_EQ(celulas, esperadas) << "row " << l + 1;
    }
}

// A movement the history cannot judge (lost, its status or date damaged, its
// code naming no member) is neither listed nor summed, and is named by number
// before the rows are shown; the summary says the totals are without it.
TEST_F(HistoricoTest, AMovementThatCannotBeJudgedIsNamedAndTheSummarySaysItIsOut)
{
    b.debit(ana, "01-02-2026", 10.0);  // 1, damaged below
    b.debit(rui, "01-01-2026", 7.0);   // 2
    b.write();
    operadores();
    const struct {
        const char* qual;
        std::function<void(MovimentoConta&)> dano;
    } casos[] = {
        {"lost", [](MovimentoConta& m) { m = MovimentoConta(); }},
        {"a damaged status", [](MovimentoConta& m) { m.Estado = 7; }},
        {"a date that is no date", [](MovimentoConta& m) { m.Data = QStringLiteral("31-02-2026"); }},
        {"a code naming no member", [](MovimentoConta& m) { m.CodInt = 999; }},
    };
    // The undamaged ledger, put back before each case so that the damage of one does not carry
    // over to the next.
    const QByteArray sao = folder.bytes(MovimentoConta::fileName);
    HistoricoMovimentos::Filtro f;
    f.registo2 = 2;
    f.dia2 = 1e9;
    f.socio2 = 1e9;
    f.tipo2 = f.cobrador2 = f.operador2 = 99;
    QStringList descricoes;
    // Stand-alone entries "01-" to "40-", with code c at position c - 1, so the model can be
    // queried without reading the descriptions.
    for (int c = 1; c <= 40; ++c)
        descricoes << QStringLiteral("%1-").arg(c, 2, 10, QLatin1Char('0'));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        folder.writeBytes(MovimentoConta::fileName, sao);
        {
            // The inner block closes the ledger before the query opens the same file.
            RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
            MovimentoConta m = razao.read<MovimentoConta>(1);
            c.dano(m);
            ASSERT_TRUE(razao.write(1, m));
        }
        const HistoricoMovimentos::Resultado r = HistoricoMovimentos::Consultar(f, descricoes);
        EXPECT_EQ(r.listados, 1);
        EXPECT_EQ(r.deixados.movimentos(), QList<qint64>{1});
        EXPECT_TRUE(r.Aviso().startsWith(QStringLiteral("Ficaram fora da lista e do resumo os movimentos nº 1 do")))
            << r.Aviso().toStdString();
        // Guards the index below: with fewer than two rows, size() - 2 would wrap round to a huge
        // unsigned number.
        ASSERT_GE(r.resumo.size(), 2u);
        // The note on what was left out is the last row, which moves the totals up to the one
        // before it. They hold only register 2's 7,00.
        EXPECT_EQ(r.resumo[r.resumo.size() - 2], (QStringList{"Totais", "7,00", "0,00"}));
        EXPECT_EQ(r.resumo.back().first(), QStringLiteral("Sem 1 movimento(s) que não puderam ser julgados"));
    }
    // The window tells it before it lists, in a real message box.
    ASSERT_TRUE(abrir());
    consultar();
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().first().contains(QStringLiteral("os movimentos nº 1 do ficheiro")));
    EXPECT_EQ(coluna(0), QStringList{"2"});
}

// The last of 43 movements lost: the window names it before the rows, and the
// print of the 42 rows left, a full page, says the same on a page of its own,
// counted in every page line and in the range offered.
TEST_F(HistoricoTest, ThePrintSaysWhatTheScreenToldItLeftOut)
{
    for (int i = 0; i < 43; ++i)
        b.debit(ana, "01-02-2026", 1.0);
    b.write();
    operadores();
    QByteArray razao = folder.bytes(MovimentoConta::fileName);
    // Record n starts at (n - 1) * length, so 42 * length is the 43rd. It is overwritten with zero
    // bytes of the same length, which leaves the file's size and the other 42 records as they
    // were.
    razao.replace(42 * MovimentoConta::length, MovimentoConta::length, QByteArray(MovimentoConta::length, '\0'));
    folder.writeBytes(MovimentoConta::fileName, razao);
    ASSERT_TRUE(abrir());
    teclar("NReg2", QStringLiteral("43"));
    consultar();
    EXPECT_EQ(grelha()->Rows(), 43);
    ASSERT_EQ(mensagens.texts().size(), 1);
    // Runs of blanks and line breaks become single blanks, here and in the printed texts below, so
    // the message and the print can be compared however each breaks its lines.
    const QString nota = mensagens.texts().first().simplified();
    EXPECT_TRUE(nota.startsWith(QStringLiteral("Ficaram fora da lista e do resumo os movimentos nº 43 do")))
        << nota.toStdString();
    int paginas = 0;
    QStringList textos;
    // The 42 rows fill page 1, so the note makes page 2, and both page lines already say "de 2".
    EXPECT_EQ(previsao(&paginas, &textos), (QStringList{"Página Nº1 de 2", "Página Nº2 de 2"}));
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(textos.join(u' ').simplified().contains(nota)) << textos.join(u'|').toStdString();
    EXPECT_EQ(Controlo<Txt>(*w, "Txt2")->Texto(), QStringLiteral("2"));
}
