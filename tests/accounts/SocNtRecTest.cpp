// "Recibos Emitidos" as its user meets it: the search with the criteria it
// opens with, sorting by a heading, annulling, the printed list and the
// reprint of the current receipt, checked on screen, in the spool handed to
// the preview and on disk.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/RegistoRecibos.h"
#include "accounts/windows/SocNtRec.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds a small data folder, opens the window on it and drives it with mouse clicks on named
// controls. Tests read the results from the grid, the captions, the recorded messages, the spool
// and the bytes on disk. The folder holds four receipts, one dated in 2025 and three in 2026.
// Their numbers, running totals and record positions are written out in the tests, so changing
// this data means reworking those values.
class SocNtRecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pinned before the window loads, because the search opens with dates that depend on
        // today: 01-01-2026 to 15-03-2026.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // The counter starts at 40, so the first payment becomes 041, and its date in 2025 gives
        // the suffix /A2025.
        b.receiptNumbering(40, QStringLiteral("/A"), true);
        const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
        const int rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("12"));
        b.ficha(rui).NIF = QStringLiteral("123456789");
        b.payment(ana, QStringLiteral("20-12-2025"), {b.debit(ana, QStringLiteral("01-12-2025"), 5)});  // 041/A2025
        // Numbers follow the order of these calls, not the dates: 042/A2026 is dated 10-01 and
        // 043/A2026 is dated 05-01. Sorting by date therefore visibly changes the row order.
        b.payment(rui, QStringLiteral("10-01-2026"), {b.debit(rui, QStringLiteral("01-01-2026"), 7.5)});
        // 043/A2026 settles two debits, 5 + 3 = 8, and is the only receipt here with more than one
        // line.
        b.payment(ana, QStringLiteral("05-01-2026"),
                  {b.debit(ana, QStringLiteral("01-01-2026"), 5), b.debit(ana, QStringLiteral("02-01-2026"), 3)});
        b.payment(ana, QStringLiteral("20-02-2026"), {b.debit(ana, QStringLiteral("01-02-2026"), 5)});  // 044/A2026
        // The files must be on disk before the window loads, since its opening criteria already
        // show the last receipt number.
        b.write();

        WindowRegistry& registry = WindowRegistry::instance();
        SocNtRec::Registar(registry);
        VaCrv::Registar(registry);
        w = registry.load(QStringLiteral("SocNtRec"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
    }

    void TearDown() override
    {
        // The registry is one instance shared by successive tests, so its windows are unloaded
        // here. Objects waiting on deleteLater need an event loop to go, and none runs between
        // tests; sending the events by hand destroys them while the folder and the pinned clock
        // still exist.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::unpin();
    }

    // The check is an EXPECT because a gtest ASSERT works only in functions returning void. A
    // missing control fails the test under its name.
    template <class T = QWidget> T* control(const char* name) const
    {
        T* c = Controlo<T>(*w, QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    MSFlexGrid* grid() const { return control<MSFlexGrid>("Grid1"); }
    QString caption(const char* name) const
    {
        return control<ControlBase>(name)->readMember(QStringLiteral("Caption")).toString();
    }
    // Clicks only what a user could click, so a button on a hidden or disabled panel fails the
    // test. The event is delivered before mouseClick returns, so its effects can be checked on the
    // next line.
    void click(const char* button) const
    {
        QWidget* botao = control(button);
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << button;
        QTest::mouseClick(botao, Qt::LeftButton);
    }
    void clickCell(int row, int col) const
    {
        const QRect cell = grid()->visualRect(grid()->gridModel()->index(row, col));
        ASSERT_TRUE(cell.isValid()) << row << "," << col;
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // A click on the heading row, which the grid draws in a view of its own (the first it makes).
    void clickHeading(int col) const
    {
        const QList<QTableView*> views = grid()->findChildren<QTableView*>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(views.isEmpty());
        QTableView* heading = views.first();
        const QRect cell = heading->visualRect(heading->model()->index(0, col));
        ASSERT_TRUE(cell.isValid()) << col;
        // Item views take mouse events on their viewport, and visualRect gives the cell in that
        // viewport's coordinates.
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList column(int col) const
    {
        QStringList r;
        // Row 0 is the heading, so data starts at 1 and a grid without results gives an empty
        // list.
        for (int l = 1; l < grid()->Rows(); ++l)
            r << grid()->TextMatrix(l, col);
        return r;
    }
    // The boxes of the spool the preview shows.
    QList<CxTxt> previewed() const
    {
        auto* preview = static_cast<VaCrv*>(WindowRegistry::instance().find(QStringLiteral("VaCrv")));
        EXPECT_TRUE(preview && preview->isVisible());
        if (!preview)
            return {};
        // The spool is closed before it is read back. Its path comes from the preview's own
        // caption, so the test reads the very file the preview was given.
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(preview->Directorio()->caption());
    }

    // Declared before the builder and the recorder, so it is created first and destroyed last.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder messages;
    WindowBase* w = nullptr;
};

TEST_F(SocNtRecTest, DefaultSearchListsThisYearAndSortsByDate)
{
    EXPECT_EQ(caption("LB1"), QStringLiteral("Relação da emissão de Recibo"));
    EXPECT_TRUE(control("Fr1")->isVisible());
    QStringList criterios;
    for (const char* t : {"Txt1", "Txt2", "Txt3", "Txt4", "Txt5", "Txt6"})
        criterios << control<Txt>(t)->Texto();
    // The 2025 start of the data is left out by the first date, and Txt6 holds the last number
    // issued.
    EXPECT_EQ(criterios, QStringList({"01-01-2026", "15-03-2026", "1", "12", "", "044/A2026"}));
    EXPECT_EQ(grid()->Rows(), 1);

    click("Consultar");
    EXPECT_FALSE(control("Fr1")->isVisible());
    EXPECT_EQ(column(7), QStringList({"042/A2026", "043/A2026", "044/A2026"}));
    // Column 11 is a running total over the rows as shown: 7,50, then 7,50 + 8 = 15,50, then 15,50
    // + 5 = 20,50.
    EXPECT_EQ(column(11), QStringList({"7,50 €", "15,50 €", "20,50 €"}));
    EXPECT_EQ(grid()->ColWidth(14), 0);

    clickHeading(1);  // the date heading sorts by the day number
    EXPECT_EQ(column(1), QStringList({"05-01-2026", "10-01-2026", "20-02-2026"}));
    // The totals are worked out again for the new order: 8,00 comes first, then 8 + 7,50 = 15,50.
    // Only the last total is the same in both orders.
    EXPECT_EQ(column(11), QStringList({"8,00 €", "15,50 €", "20,50 €"}));
    EXPECT_TRUE(messages.shown.isEmpty());

    click("LB1");  // the hidden columns show
    EXPECT_NEAR(grid()->ColWidth(14), 1000, 15);
}

TEST_F(SocNtRecTest, AnnullingTheOnlyRowAndTheAnnulledList)
{
    // Txt6 already holds 044/A2026, so the same number here narrows the search to that one
    // receipt.
    control<Txt>("Txt5")->writeTexto(QStringLiteral("044/A2026"));
    click("Consultar");
    ASSERT_EQ(column(7), QStringList({"044/A2026"}));
    const QByteArray antes = folder.bytes(CabecalhoRecibo::fileName);

    click("EliminarDoc");
    EXPECT_TRUE(control("FR3")->isVisible());
    EXPECT_EQ(caption("NTR"), QStringLiteral("044/A2026"));
    click("Eliminar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_FALSE(control("FR3")->isVisible());
    const QByteArray depois = folder.bytes(CabecalhoRecibo::fileName);
    ASSERT_EQ(depois.size(), antes.size());
    // Records are 84 bytes long and 044/A2026 is record 4, which starts at 3 x 84 = 252. The first
    // 332 bytes must be untouched, so within that record only the last four, from offset 80, may
    // change. The next check reads the new state, 2, from it.
    EXPECT_EQ(depois.left(3 * 84 + 80), antes.left(3 * 84 + 80));
    EXPECT_EQ(RecordFile(CabecalhoRecibo::fileName, 84).read<CabecalhoRecibo>(4).Estado, 2.0f);

    click("Eliminados");
    EXPECT_EQ(caption("LBD1"), QStringLiteral("Consultar Recibos Anulados"));
    EXPECT_EQ(caption("LB1"), QStringLiteral("Relação de Recibos Anulados"));
    click("Consultar");
    ASSERT_EQ(column(7), QStringList({"044/A2026"}));
    // Annulling a receipt that is already annulled takes its row off the grid but must leave the
    // file byte for byte as it was.
    click("EliminarDoc");
    click("Eliminar");
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(folder.bytes(CabecalhoRecibo::fileName), depois);

    click("NovaConsulta");
    EXPECT_EQ(caption("LB1"), QStringLiteral("Relação da emissão de Recibo"));
    EXPECT_EQ(control<Txt>("Txt5")->Texto(), QStringLiteral("044/A2026"));  // the criteria stay
    // Without the lower number the search covers the year again, and 044/A2026 is missing because
    // it is now annulled.
    control<Txt>("Txt5")->writeTexto({});
    click("Consultar");
    EXPECT_EQ(column(7), QStringList({"042/A2026", "043/A2026"}));
}

TEST_F(SocNtRecTest, ViewingTheDocumentReprintsOnlyTheCurrentReceipt)
{
    click("Consultar");
    // Row 2 is 043/A2026, the second result. Both ends of the print range must take its number.
    grid()->setRow(2);
    click("Visualisar");
    EXPECT_TRUE(control("Fr6")->isVisible());
    EXPECT_EQ(control<Txt>("Txt7")->Texto(), QStringLiteral("043/A2026"));
    EXPECT_EQ(control<Txt>("Txt8")->Texto(), QStringLiteral("043/A2026"));
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    click("VerRecibos");
    QStringList titulos;
    int linhas = 0;
    for (const CxTxt& c : previewed()) {
        if (c.Texto.startsWith(QStringLiteral("Recibo Nº")))
            titulos << c.Texto;
        linhas += c.Texto == u"Quota";
    }
    // Two copies are printed, so one receipt gives its title twice.
    EXPECT_EQ(titulos, QStringList({"Recibo Nº 043/A2026", "Recibo Nº 043/A2026"}));
    EXPECT_EQ(linhas, 4);  // two lines, two copies
    EXPECT_TRUE(messages.shown.isEmpty());

    // The proposed range covers every row however the grid is sorted.
    clickHeading(3);
    click("Recibos");
    EXPECT_EQ(control<Txt>("Txt7")->Texto(), QStringLiteral("042/A2026"));
    EXPECT_EQ(control<Txt>("Txt8")->Texto(), QStringLiteral("044/A2026"));
}

TEST_F(SocNtRecTest, ListOfAnEmptyGridIsOnePage)
{
    // No search is made first, so the grid has only its heading. The list must still come out with
    // its title and a page count of 1, not 0.
    click("Listagem");
    EXPECT_TRUE(control("FR2")->isVisible());
    click("VerLista");
    QStringList textos;
    for (const CxTxt& c : previewed())
        if (c.Texto.startsWith(QStringLiteral("Página")) || c.Texto.startsWith(QStringLiteral("Relação")))
            textos << c.Texto;
    EXPECT_EQ(textos, QStringList({"Relação da emissão de Recibo", "Página Nº1 de 1"}));
}

}  // namespace

namespace {

// Receipt 043/A2026's amount was damaged after it was issued: the reprint
// names it and leaves it out, never printing "0,00 €" for it; alone, nothing
// is printed.
TEST_F(SocNtRecTest, AReceiptWhoseAmountIsDamagedIsNotReprintedAndIsNamed)
{
    RecordFile cabecalhos(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
    // Record n holds receipt 40 + n, so 043/A2026 is record 3. The number is checked before the
    // damage is written, in case the data in SetUp changes.
    CabecalhoRecibo r = cabecalhos.read<CabecalhoRecibo>(3);
    ASSERT_EQ(r.NumRecibo.trimmed(), QStringLiteral("043/A2026"));
    r.Valor = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(cabecalhos.write(3, r));
    cabecalhos.close();
    const QString recusa = QStringLiteral("O recibo nº 043/A2026 tem o valor danificado: não foi reimpresso.");

    click("Consultar");
    // The list leaves out the heading, so index 1 is grid row 2. A number that is not found gives
    // -1 + 1 = 0, which the next check refuses.
    const int linha = int(column(RegistoRecibos::ColNumRecibo).indexOf(QStringLiteral("043/A2026"))) + 1;
    ASSERT_GE(linha, 1);
    EXPECT_EQ(grid()->TextMatrix(linha, RegistoRecibos::ColValor), QStringLiteral("danificado"));
    grid()->setRow(linha);
    click("Visualisar");
    click("VerRecibos");
    EXPECT_EQ(messages.texts(), QStringList{recusa});
    // The preview may be absent from the registry or merely hidden; both mean that nothing was
    // printed.
    const QWidget* preview = WindowRegistry::instance().find(QStringLiteral("VaCrv"));
    EXPECT_FALSE(preview && preview->isVisible());

    // This proposes the whole range, 042 to 044, so the damaged receipt is named again while the
    // other two are printed, each in two copies.
    click("Recibos");
    click("VerRecibos");
    EXPECT_EQ(messages.texts(), QStringList({recusa, recusa}));
    QStringList titulos;
    for (const CxTxt& c : previewed()) {
        if (c.Texto.startsWith(QStringLiteral("Recibo Nº")))
            titulos << c.Texto;
        // This looks for a part of the text, so "10,00 €" would match as well. The amounts of the
        // two printed receipts, 7,50 and 5,00, do not.
        EXPECT_FALSE(c.Texto.contains(QStringLiteral("0,00 €"))) << c.Texto.toStdString();
    }
    EXPECT_EQ(titulos, QStringList({"Recibo Nº 042/A2026", "Recibo Nº 042/A2026", "Recibo Nº 044/A2026",
                                    "Recibo Nº 044/A2026"}));

    // Nor is it sent by e-mail.
    messages.shown.clear();
    grid()->setRow(linha);
    click("Email");
    control<Txt>("Txt9")->writeTexto(QStringLiteral("ana@exemplo.pt"));
    // BtImg7 is found by name and index, which click() does not take, so the mouse event is sent
    // directly.
    QWidget* enviar = Controlo(*w, QStringLiteral("BtImg7"), 1);
    QTest::mouseClick(enviar, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("O recibo nº 043/A2026 tem o valor danificado: não foi enviado.")});
}

// A line of a receipt damaged after it was issued (043/A2026's second line
// as no number, 044/A2026's only line as an amount no line can hold): the
// receipt is neither reprinted in a range nor sent by e-mail, and the box
// names it and the line. No total stands beside a line without an amount.
TEST_F(SocNtRecTest, AReceiptWithADamagedLineIsNeitherReprintedNorSent)
{
    {
        // The inner block closes both files before the window searches and prints from them.
        RecordFile cabecalhos(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
        RecordFile linhas(LinhaRecibo::fileName, LinhaRecibo::length);
        // NaN is not a number at all, while 1e308 is a finite double and passes a plain NaN test,
        // so the two cases need different checks.
        const struct {
            qint64 cabecalho;
            const char* numero;
            double valor;
        } danos[] = {{3, "043/A2026", std::numeric_limits<double>::quiet_NaN()}, {4, "044/A2026", 1e308}};
        for (const auto& d : danos) {
            const CabecalhoRecibo c = cabecalhos.read<CabecalhoRecibo>(d.cabecalho);
            ASSERT_EQ(c.NumRecibo.trimmed(), QString::fromLatin1(d.numero));
            LinhaRecibo l = linhas.read<LinhaRecibo>(qint64(c.UltLinha));
            l.Valor = d.valor;
            ASSERT_TRUE(linhas.write(qint64(c.UltLinha), l));
        }
    }
    const RealMessageBoxes caixas;
    click("Consultar");

    click("Recibos");
    click("VerRecibos");
    // Both refusals share one box in the plural, with the line number beside each receipt. A
    // single refused receipt gets the singular text, as in the e-mail check below.
    EXPECT_EQ(caixas.texts, QStringList{QStringLiteral("Os recibos nº 043/A2026 (linha 2), 044/A2026 (linha 1) têm o "
                                                       "valor danificado: não foram reimpressos.")});
    QStringList titulos;
    for (const CxTxt& c : previewed()) {
        if (c.Texto.startsWith(QStringLiteral("Recibo Nº")))
            titulos << c.Texto;
        EXPECT_FALSE(c.Texto.contains(QStringLiteral("danificado")) || c.Texto.contains(QStringLiteral("8,50")))
            << c.Texto.toStdString();
    }
    EXPECT_EQ(titulos, QStringList({"Recibo Nº 042/A2026", "Recibo Nº 042/A2026"}));

    const int linha = int(column(RegistoRecibos::ColNumRecibo).indexOf(QStringLiteral("044/A2026"))) + 1;
    ASSERT_GE(linha, 1);
    grid()->setRow(linha);
    click("Email");
    control<Txt>("Txt9")->writeTexto(QStringLiteral("ana@exemplo.pt"));
    QTest::mouseClick(Controlo(*w, QStringLiteral("BtImg7"), 1), Qt::LeftButton);
    ASSERT_EQ(caixas.texts.size(), 2);
    EXPECT_EQ(caixas.texts[1],
              QStringLiteral("O recibo nº 044/A2026 (linha 1) tem o valor danificado: não foi enviado."));
}

}  // namespace
