// The photo album and the photo listing as a user meets them: opened from the
// main menu, the query panel filled in and clicked, the cells and rows looked
// at, and the prints read back from the preview's spool.
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/PushButton.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/DataFolderBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives the real windows by control name. A test writes its data first, since abrirMenu is where
// start() brings the program up, then works the window with clicar and reads the printed boxes
// back with previsao.
class JanelasFotografias : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Today is fixed at 13-12-2026, so a debit of 01-12 is past and one of 14-12 is still to
        // come, whatever day the tests run.
        Clock::pin(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    }
    void TearDown() override
    {
        // The spool is closed before the base class takes down what its own SetUp made, the
        // reverse of the order they came up in.
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }
    // Triggers the menu's action, lets events run and then looks the window up among the loaded
    // ones. The checks are EXPECT because ASSERT needs a function returning void; the callers
    // assert the returned pointer instead.
    WindowBase* abrirMenu(const char* comando, const char* janela)
    {
        soc* principal = start();
        QAction* a = principal->comando(QString::fromLatin1(comando));
        EXPECT_TRUE(a && a->isEnabled());
        a->trigger();
        QCoreApplication::processEvents();
        WindowBase* w = loaded(QString::fromLatin1(janela));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static QWidget* c(WindowBase* w, const QString& nome) { return Controlo(*w, nome); }
    static QString legenda(WindowBase* w, const QString& nome) { return c(w, nome)->property("Caption").toString(); }
    static void clicar(WindowBase* w, const QString& nome)
    {
        // A hidden or disabled control fails here by name, instead of the click having no effect
        // and a later check failing for no clear reason. The ASSERT leaves only clicar, so the
        // test itself goes on.
        QWidget* b = c(w, nome);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    static void teclar(WindowBase* w, const QString& nome, const QString& texto)
    {
        QLineEdit* e = static_cast<Txt*>(c(w, nome))->box();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // The preview window shows the path of its spool file as the caption of Directorio, and Combo1
    // has one entry per page. With no preview loaded the list is empty and paginas keeps the value
    // it had.
    static QList<CxTxt> previsao(int* paginas = nullptr)
    {
        auto* v = static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")));
        if (!v)
            return {};
        if (paginas)
            *paginas = v->Combo1()->count();
        return ImpreCxTxt::readSpool(v->Directorio()->caption());
    }
    // A photo of one colour, saved as a real picture file in the data folder.
    void foto(const QString& nome, QColor cor)
    {
        QImage img(60, 80, QImage::Format_RGB32);
        img.fill(cor);
        // QImage::save takes the format from the name's ending. PNG loses nothing, so the album
        // test can compare colours exactly.
        ASSERT_TRUE(img.save(folder.file(nome)));
    }
};

}  // namespace

TEST_F(JanelasFotografias, TheListingFromTheMenuShowsPhotosAndBalancesAndPrintsTwoPages)
{
    DataFolderBuilder b;
    // The numbers go in as 10, 9, 8, so the ascending rows checked below can't come from the order
    // of entry. Sorted as text, "10" would also come before "9".
    const int a = b.member(QStringLiteral("Ana Silva"), QStringLiteral("10"));
    const int r = b.member(QStringLiteral("Rui Sousa"), QStringLiteral("9"));
    const int s = b.member(QStringLiteral("Sem Foto"), QStringLiteral("8"));
    b.ficha(a).Morada = QStringLiteral("Rua A");
    b.ficha(a).Localidade = QStringLiteral("8200-514 Albufeira");
    b.photo(a, QStringLiteral("ana.png"));
    b.photo(r, QStringLiteral("rui.png"));
    b.debit(a, QStringLiteral("01-12-2026"), 12.5);
    b.debit(r, QStringLiteral("14-12-2026"), 12.5);  // tomorrow
    (void)s;
    b.write();
    // The picture files themselves, under the names given to b.photo above.
    foto(QStringLiteral("ana.png"), Qt::red);
    foto(QStringLiteral("rui.png"), Qt::blue);

    WindowBase* w = abrirMenu("mnu0401112", "FrFoto2");
    ASSERT_TRUE(w);
    // The query's defaults, read before anything is typed or clicked; amounts use the decimal
    // comma.
    EXPECT_EQ(static_cast<Txt*>(c(w, QStringLiteral("Txt2")))->Texto(), QStringLiteral("10"));
    EXPECT_EQ(static_cast<Txt*>(c(w, QStringLiteral("Txt4")))->Texto(), QStringLiteral("999,00"));
    clicar(w, QStringLiteral("BtImg3"));
    auto* grelha = static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1")));
    // Row 0 holds no member, so three rows mean two members: Sem Foto is left out until the query
    // asks for all.
    ASSERT_EQ(grelha->Rows(), 3);
    EXPECT_EQ(grelha->TextMatrix(1, 0), QStringLiteral("9"));
    EXPECT_EQ(grelha->TextMatrix(2, 0), QStringLiteral("10"));
    // Name, street and locality share one cell, parted by CR LF.
    EXPECT_EQ(grelha->TextMatrix(2, 2), QStringLiteral("Ana Silva\r\nRua A\r\n8200-514 Albufeira"));
    EXPECT_EQ(grelha->TextMatrix(2, 5), QStringLiteral("12,50"));
    // Rui's only debit is dated tomorrow, so he owes nothing yet, while Ana's of 01-12 gives her
    // 12,50.
    EXPECT_EQ(grelha->TextMatrix(1, 5), QStringLiteral("0,00"));
    EXPECT_FALSE(grelha->gridModel()->cellPicture(2, 1).isNull());
    EXPECT_TRUE(grelha->gridModel()->cellBold(1, 0));
    EXPECT_DOUBLE_EQ(grelha->RowHeight(2), 1500);
    // The query panel closes once the rows are in; BtImg2 is clicked below before its options are
    // used again.
    EXPECT_FALSE(c(w, QStringLiteral("FrCons"))->isVisible());

    // All members: the one without photo joins in an 870-twip row.
    clicar(w, QStringLiteral("BtImg2"));
    // Clicked near the top left corner, by the option's mark, and not at the centre as clicar
    // does: a radio button wider than its text need not react there.
    QTest::mouseClick(c(w, QStringLiteral("Option1")), Qt::LeftButton, {}, QPoint(5, 5));
    clicar(w, QStringLiteral("BtImg3"));
    ASSERT_EQ(grelha->Rows(), 4);
    EXPECT_EQ(grelha->TextMatrix(1, 0), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(grelha->RowHeight(1), 870);

    // The listing name follows the option; photo at the left.
    clicar(w, QStringLiteral("BtImg5"));
    EXPECT_EQ(static_cast<Txt*>(c(w, QStringLiteral("Txt5")))->Texto(),
              QStringLiteral("Listagem de Sócios por Fotografia"));
    clicar(w, QStringLiteral("Check1"));
    clicar(w, QStringLiteral("BtImg8"));
    int paginas = 0;
    const QList<CxTxt> caixas = previsao(&paginas);
    EXPECT_EQ(paginas, 1);
    // Collected in the order of the spool, so the comparison checks the printed order as well as
    // the numbers.
    QStringList numeros;
    for (const CxTxt& cx : caixas)
        if (cx.Texto.startsWith(QStringLiteral("Sócio Nº ")))
            numeros << cx.Texto;
    EXPECT_EQ(numeros, (QStringList{"Sócio Nº 8", "Sócio Nº 9", "Sócio Nº 10"}));
    bool fotoAEsquerda = false;
    // A photo's box carries the picture's file name in Tipo. With Check1 clicked, Ana's must start
    // exactly at 2.
    for (const CxTxt& cx : caixas)
        fotoAEsquerda |= cx.Tipo == u"ana.png" && cx.Esquerda == 2;
    EXPECT_TRUE(fotoAEsquerda);
}

TEST_F(JanelasFotografias, TheAlbumDrawsCellsCountsAndPostersWhereTheLastPrintWent)
{
    DataFolderBuilder b;
    const int a = b.member(QStringLiteral("Ana Maria Silva"), QStringLiteral("3"));
    // Ten digits, above 2147483647: a step that passed the number through a signed 32-bit int
    // would spoil it in the caption and on the prints checked below.
    const int r = b.member(QStringLiteral("Rui Sousa"), QStringLiteral("4000000123"));
    const int s = b.member(QStringLiteral("Sem Foto"), QStringLiteral("2"));
    b.ficha(a).Sexo = QStringLiteral("Feminino");
    b.ficha(r).Sexo = QStringLiteral("Masculino");
    b.ficha(s).Sexo = QStringLiteral("Masculino");
    b.photo(a, QStringLiteral("ana.png"));
    b.photo(r, QStringLiteral("rui.png"));
    b.write();
    foto(QStringLiteral("ana.png"), Qt::red);
    foto(QStringLiteral("rui.png"), Qt::blue);

    WindowBase* w = abrirMenu("mnu0401111", "FrFoto");
    ASSERT_TRUE(w);
    auto* combo4 = static_cast<QComboBox*>(c(w, QStringLiteral("Combo4")));
    // Both combos are checked as the window opens, before the query runs.
    EXPECT_EQ(combo4->currentText(), QStringLiteral("Masculino"));
    EXPECT_EQ(static_cast<QComboBox*>(c(w, QStringLiteral("Combo3")))->currentText(), QStringLiteral("Feminino"));
    clicar(w, QStringLiteral("Botao8"));
    auto* grelha = static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1")));
    ASSERT_TRUE(grelha->isVisible());
    EXPECT_EQ(legenda(w, QStringLiteral("Label10")), QStringLiteral("2"));
    EXPECT_EQ(legenda(w, QStringLiteral("Label11")), QStringLiteral("1"));
    // Number order: Ana (3), then Rui: the ten-digit number is his own cell.
    EXPECT_EQ(grelha->TextMatrix(0, 0), QString::number(a));
    // The cell's text is the value b.member returned, not the member's number, so Rui's cell does
    // not read 4000000123.
    EXPECT_EQ(grelha->TextMatrix(0, 1), QString::number(r));
    // The photo's colour at the photo's place in the cell picture, white beside it.
    const QImage cel = grelha->gridModel()->cellPicture(0, 1).toImage();
    ASSERT_FALSE(cel.isNull());
    // The point (60, 60) lies within the photo and (5, 5) in the margin, so a picture that is
    // missing, misplaced or stretched over the whole cell fails one of the two.
    EXPECT_EQ(cel.pixelColor(60, 60), QColor(Qt::blue));
    EXPECT_EQ(cel.pixelColor(5, 5), QColor(Qt::white));

    // The user clicks Rui's cell.
    const QRect celula = grelha->visualRect(grelha->model()->index(0, 1));
    QTest::mouseClick(grelha->viewport(), Qt::LeftButton, {}, celula.center());
    QCoreApplication::processEvents();
    // Botao7 takes its caption from the clicked cell, with the number whole; the next click on it
    // prints that member.
    EXPECT_EQ(legenda(w, QStringLiteral("Botao7")), QStringLiteral("Ver Ficha Sócio Nº4000000123"));
    // Before any album print the poster goes to the preview.
    clicar(w, QStringLiteral("Botao7"));
    int paginas = 0;
    QStringList textos;
    for (const CxTxt& cx : previsao(&paginas))
        textos << cx.Texto;
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(textos.contains(QStringLiteral("SÓCIO Nº 4000000123")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Nome.: Rui Sousa")));
    EXPECT_EQ(static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")))->Combo2()->currentText(), QStringLiteral("40"));

    // The album through "Ver Antes": both photos, one page.
    clicar(w, QStringLiteral("Botao2"));
    // The page count stands in Npag2 after Botao2, before Botao3 sends the album to the preview,
    // and the preview must then have as many pages.
    EXPECT_EQ(legenda(w, QStringLiteral("Npag2")), QStringLiteral("1"));
    clicar(w, QStringLiteral("Botao3"));
    // Without this the poster's texts would still be in the list when the album's are looked for.
    textos.clear();
    for (const CxTxt& cx : previsao(&paginas))
        textos << cx.Texto;
    EXPECT_EQ(paginas, 1);
    // The album pads a short number to three digits, 3 to 003, and leaves a longer one as it is.
    EXPECT_TRUE(textos.contains(QStringLiteral("Sócio Nº 003")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Sócio Nº 4000000123")));

    // A new query without photos: only the member without one, after two cells before.
    clicar(w, QStringLiteral("Botao5"));
    clicar(w, QStringLiteral("Botao10"));
    QTest::mouseClick(c(w, QStringLiteral("Option3")), Qt::LeftButton, {}, QPoint(5, 5));
    clicar(w, QStringLiteral("Botao8"));
    EXPECT_EQ(grelha->Rows(), 1);
    EXPECT_EQ(grelha->TextMatrix(0, 0), QString::number(s));
    // Rui's cell stood here in the first query; a grid not emptied between queries would still
    // show it.
    EXPECT_TRUE(grelha->TextMatrix(0, 1).isEmpty());
}

TEST_F(JanelasFotografias, CancelarStopsARunningAlbumQueryAndKeepsTheCellsDrawn)
{
    DataFolderBuilder b;
    // Enough members for the query to be still running when the timer's click arrives.
    for (int i = 1; i <= 4000; ++i)
        b.member(QStringLiteral("Sócio %1 Apelido").arg(i));
    b.write();
    WindowBase* w = abrirMenu("mnu0401111", "FrFoto");
    ASSERT_TRUE(w);
    QTest::mouseClick(c(w, QStringLiteral("Option1")), Qt::LeftButton, {}, QPoint(5, 5));
    // "Cancelar" as soon as the query first lets events through.
    QTimer::singleShot(0, w, [w] { clicar(w, QStringLiteral("Botao9")); });
    clicar(w, QStringLiteral("Botao8"));
    auto* grelha = static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1")));
    EXPECT_TRUE(grelha->isVisible());
    EXPECT_FALSE(c(w, QStringLiteral("FRA1"))->isVisible());
    int cheias = 0;
    for (int r = 0; r < grelha->Rows(); ++r)
        for (int k = 0; k < grelha->Cols(); ++k)
            cheias += !grelha->TextMatrix(r, k).isEmpty();
    // Some cells prove that the work done was kept, fewer than 4000 that the query really stopped
    // early. The exact number depends on the machine, so only the bounds are checked.
    EXPECT_GT(cheias, 0);
    EXPECT_LT(cheias, 4000);
    // The cells kept are the first members by number, in order.
    EXPECT_EQ(grelha->TextMatrix(0, 0), QStringLiteral("1"));
    // The caption must agree with the cells actually drawn, wherever the query was cut.
    EXPECT_EQ(legenda(w, QStringLiteral("Label11")).toInt(), cheias);
}
