// The member search window as its callers and users meet it: a caller opens
// it, the user searches by name or number, browses, sorts and chooses, and the
// member arrives in the caller's receiving label.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Pesq.h"
#include "core/windows/PlaceholderWindow.h"
#include "core/windows/WindowRegistry.h"
#include "members/windows/SocFt.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace PesquisaSocios;

namespace {

// Drives the member search window with simulated mouse and keyboard input and checks what reaches
// the window that asked for a member. The fixture registers and loads the windows and writes a
// small data folder before each test body. A test then opens the search with abrir(), acts through
// escrever(), clicar(), clicarCelula() or the window's caption labels, and reads the outcome from
// the grids, the Apresenta label, recebido and mensagens. Expected codes and numbers come from the
// order in which the fixture adds its members: RUI COSTA is added fourth and has code 4.
struct PesqTest : ::testing::Test {
    PesqTest()
    {
        WindowRegistry& r = WindowRegistry::instance();
        Pesq::Registar(r);
        r.add("soc32", [] { return new PlaceholderWindow("soc32", "Extracto", {"Apresenta"}); });
        SocFt::Registar(r);
        // The member file viewer notes what it receives, in order.
        r.add("SOC12", [this] {
            auto* w = new PlaceholderWindow("SOC12", "Ficha", {"Label17", "Transfer"});
            // The connections capture this and append to recebido, so the window must be gone
            // before the fixture's fields are.
            for (HiddenLabel* l : w->hiddenLabels())
                QObject::connect(l, &HiddenLabel::changed, [this, l](const QString& v) { recebido << l->name() + "=" + v; });
            return w;
        });
        // apresenta() and the viewer test use what find() returns directly, so both windows are
        // loaded up front.
        r.load("soc32");
        r.load("SOC12");

        DataFolderBuilder b;
        const char* nomes[] = {"MARIA JOSE SILVA", "ANTONIO SILVA", "JOSE MARIA SILVA", "RUI COSTA", "ANA SILVA"};
        for (const char* n : nomes)
            b.member(n);
        // ANTONIO SILVA keeps code 2 but gets number 12, so a test can tell whether a code or a
        // number was handed over.
        b.ficha(2).NumSocio = "12";
        b.ficha(4).Localidade = "LISBOA";
        b.cancel(b.member("SILVA ANULADO", "30"));
        // This member and the cancelled one both contain SILVA, so either would turn up in the
        // name searches if it were let into the list.
        const int zero = b.member("SILVA SEM CODIGO", "31");
        b.ficha(zero).CodInt = 0;
        b.write();
    }
    // The body runs before the fields are destroyed, so windows are unloaded while recebido and
    // the folder still exist. Deletions posted with deleteLater would otherwise wait for an event
    // loop, hence the explicit delivery.
    ~PesqTest() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // EXPECT_TRUE records a failed opening but does not stop the test, so p is still returned and
    // used by the caller.
    Pesq* abrir(const QString& objecto = "soc32")
    {
        Pesq* p = Pesq::Abrir(objecto, "Indique o Sócio");
        EXPECT_TRUE(p);
        return p;
    }
    static MSFlexGrid* lista(Pesq* p, const char* nome) { return p->findChild<MSFlexGrid*>(nome); }
    static Txt* caixa(Pesq* p, const char* nome) { return p->findChild<Txt*>(nome); }
    static void clicar(Pesq* p, const char* botao)
    {
        QWidget* b = Controlo(*p, botao);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    static void escrever(Pesq* p, const char* nome, const QString& texto)
    {
        Txt* t = caixa(p, nome);
        // Typed keys add to what the box holds, so the old text is cleared first; the final Return
        // is what submits the entry.
        t->writeTexto({});
        t->box()->setFocus();
        QTest::keyClicks(t->box(), texto);
        QTest::keyClick(t->box(), Qt::Key_Return);
    }
    // Clicks (or double-clicks) the cell as a user would, on whichever view shows it
    // (the headings and the number column lie in bands beside the scrolled cells).
    static void clicarCelula(MSFlexGrid* g, int row, int col, bool duplo = false)
    {
        // Pending layout events are handled first, because the cell positions below are read from
        // the current geometry.
        QCoreApplication::processEvents();
        const QRect dados = g->viewport()->geometry(), borda = g->contentsRect();
        // A scrolled cell's position is relative to the viewport, so the viewport's own offset is
        // added. The fixed branch adds no widths of earlier columns, so it aims at column 0; the
        // row formula likewise reaches just heading row 0.
        const int x = col < g->FixedCols() ? borda.left() + g->columnWidth(col) / 2
                                           : dados.left() + g->columnViewportPosition(col) + g->columnWidth(col) / 2;
        const int y = row < g->FixedRows() ? borda.top() + g->rowHeight(row) / 2
                                           : dados.top() + g->rowViewportPosition(row) + g->rowHeight(row) / 2;
        // The click must go to the innermost widget under the point, as a real one would, and in
        // that widget's own coordinates, hence mapFrom below.
        QWidget* alvo = g->childAt(QPoint(x, y));
        ASSERT_TRUE(alvo);
        const QPoint p = alvo->mapFrom(g, QPoint(x, y));
        if (duplo)
            QTest::mouseDClick(alvo, Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(alvo, Qt::LeftButton, {}, p);
    }
    // Starts at row 1 because row 0 holds the headings, and gives the texts in the order currently
    // shown.
    static QStringList coluna(MSFlexGrid* g, int col)
    {
        QStringList t;
        for (int r = 1; r < g->Rows(); ++r)
            t << g->TextMatrix(r, col);
        return t;
    }
    QString apresenta() { return WindowRegistry::instance().find("soc32")->hiddenLabel("Apresenta")->caption(); }

    // Declared first, so the folder exists before the constructor body writes into it and is
    // removed after the other fields.
    TempDataFolder pasta;
    MessageRecorder mensagens;
    // Entries read "label=value" in order of arrival, which lets a test check which label was set
    // first.
    QStringList recebido;
};

}  // namespace

TEST_F(PesqTest, ANameSearchRanksTheMembersAndConfirmHandsTheCurrentOneOver)
{
    Pesq* p = abrir();
    MSFlexGrid* g3 = lista(p, "Grid3");
    const QByteArray antes = pasta.bytes("socsave.dbf");
    escrever(p, "Txt1", "jose silva");
    ASSERT_TRUE(g3->isVisible());
    EXPECT_EQ(coluna(g3, ColNome),
              (QStringList{"JOSE MARIA SILVA", "MARIA JOSE SILVA", "ANA SILVA", "ANTONIO SILVA"}));
    // A lower key ranks higher: two matched words give 48, one gives 49. Names with equal keys
    // follow alphabetically, and RUI COSTA matches neither word, so it is absent.
    EXPECT_EQ(coluna(g3, ColChave), (QStringList{"48", "48", "49", "49"}));
    GridModel* m = g3->gridModel();
    for (int c = ColNumero; c <= ColLocalidade; ++c) {
        EXPECT_EQ(m->backColour(1, c), CorInicio) << c;
        EXPECT_TRUE(m->cellBold(1, c)) << c;
        // Row 2 has the same key 48 as row 1, but its name starts with MARIA instead of JOSE, so
        // it is expected plain.
        EXPECT_FALSE(m->cellBold(2, c)) << c;
    }
    EXPECT_EQ(p->CodInt()->caption(), "3") << "the code follows the row shown current";

    // Sorting from the heading keeps each row's colour and type with it.
    clicarCelula(g3, 0, ColNome);
    EXPECT_EQ(coluna(g3, ColNome),
              (QStringList{"ANA SILVA", "ANTONIO SILVA", "JOSE MARIA SILVA", "MARIA JOSE SILVA"}));
    // JOSE MARIA SILVA moved from row 1 to row 3. Formatting tied to the row position would have
    // stayed with ANA SILVA.
    EXPECT_TRUE(m->cellBold(3, ColNome));
    EXPECT_EQ(m->backColour(3, ColNumero), CorInicio);

    // Moving down and confirming hands the member on screen over, then the search hides.
    clicarCelula(g3, 2, ColNome);
    EXPECT_EQ(p->CodInt()->caption(), "2");
    EXPECT_EQ(caixa(p, "Txt1")->Texto(), "ANTONIO SILVA");
    // The box shows the member number 12, while the value handed over below is the code 2.
    EXPECT_EQ(caixa(p, "Txt2")->Texto(), "12");
    clicar(p, "Botao5");
    EXPECT_EQ(apresenta(), "2");
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->Objecto()->caption(), "");
    EXPECT_TRUE(mensagens.shown.isEmpty());
    EXPECT_EQ(pasta.bytes("socsave.dbf"), antes) << "searching writes nothing";
}

TEST_F(PesqTest, EnterOrADoubleClickChooseAndTheViewerGetsItsCodeBeforeTransfer)
{
    const struct {
        const char* como;
        std::function<void(Pesq*, MSFlexGrid*)> escolher;
    } modos[] = {
        {"Enter", [](Pesq*, MSFlexGrid* g) { QTest::keyClick(g, Qt::Key_Return); }},
        {"double click", [](Pesq*, MSFlexGrid* g) { clicarCelula(g, 1, ColNome, true); }},
    };
    for (const auto& modo : modos) {
        recebido.clear();
        // The first search finds nobody, which hides the window and hands nothing over, so the
        // search is opened again for the second one.
        Pesq* p = abrir("SOC12");
        p->Mora()->setCaption("LISBOA");  // nobody lives there...
        EXPECT_EQ(mensagens.texts(), QStringList{"Sócio não encontrado no sistema."});
        EXPECT_EQ(mensagens.shown.value(0).icon, QMessageBox::NoIcon);
        EXPECT_EQ(mensagens.shown.value(0).buttons, QMessageBox::Ok);
        EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(recebido.isEmpty());
        mensagens.shown.clear();

        p = abrir("SOC12");
        p->Loca()->setCaption("lisboa");  // ...but in the locality
        MSFlexGrid* g3 = lista(p, "Grid3");
        // One heading row plus RUI COSTA. The assertion stops the test here because both ways of
        // choosing need a result row to act on.
        ASSERT_EQ(g3->Rows(), 2) << modo.como;
        modo.escolher(p, g3);
        // Label17 carries RUI COSTA's code and has to be in place by the time Transfer changes, so
        // the order of the list is part of the check.
        EXPECT_EQ(recebido, (QStringList{"Label17=4", "Transfer=9"})) << modo.como;
        EXPECT_FALSE(p->isVisible());
        // The viewer window is kept between passes, so its labels go back to 0 for the next way of
        // choosing; anything this adds to recebido is dropped by the clear() at the top of the
        // loop.
        WindowRegistry::instance().find("SOC12")->hiddenLabel("Label17")->setCaption("0");
        WindowRegistry::instance().find("SOC12")->hiddenLabel("Transfer")->setCaption("0");
    }
}

TEST_F(PesqTest, NumbersAreLookedUpExactlyAndCancelledMembersNeverShow)
{
    Pesq* p = abrir();
    MSFlexGrid* g1 = lista(p, "Grid1");
    // Seven records were written, but the cancelled one and the one with code 0 are left out; the
    // rest open in name order.
    EXPECT_EQ(coluna(g1, ColNome),
              (QStringList{"ANA SILVA", "ANTONIO SILVA", "JOSE MARIA SILVA", "MARIA JOSE SILVA", "RUI COSTA"}));
    const struct {
        const char* numero;
        const char* recebido;  // in Apresenta
        // A null pointer means no message may appear. That is the case for entries that are not
        // positive numbers, while a well-formed number without a listed member gives the error:
        // 012 is not the text 12, 30 is cancelled and 31 has code 0.
        const char* mensagem;
    } casos[] = {{"012", "", "Sócio não encontrado"}, {"30", "", "Sócio não encontrado"},
                 {"31", "", "Sócio não encontrado"},  {"abc", "", nullptr},
                 {"0", "", nullptr},                  {"-5", "", nullptr},
                 {"12", "2", nullptr}};
    // The 12 case has to stay last: nothing in this loop clears Apresenta, and the other cases
    // expect it empty.
    for (const auto& c : casos) {
        // A failed lookup hides the window, so each number starts from a fresh opening.
        p = abrir();
        mensagens.shown.clear();
        escrever(p, "Txt2", c.numero);
        EXPECT_EQ(apresenta(), c.recebido) << c.numero;
        if (c.mensagem) {
            ASSERT_EQ(mensagens.shown.size(), 1) << c.numero;
            EXPECT_EQ(mensagens.shown[0].text, c.mensagem);
            EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
            EXPECT_FALSE(p->isVisible());
        } else {
            EXPECT_TRUE(mensagens.shown.isEmpty()) << c.numero;
        }
    }
}

// A name pasted with its accent as a separate mark is searched as the letter.
TEST_F(PesqTest, ANamePastedWithItsAccentAsAMarkFindsTheMembers)
{
    // Replaces the fixture's members, and must be written before abrir() so that the window reads
    // these names.
    DataFolderBuilder b;
    for (const char* n : {"JOSÉ SILVA", "MARIA JOSÉ COSTA", "RUI LOPES"})
        b.member(QString::fromUtf8(n));
    b.write();
    Pesq* p = abrir();
    // Form D splits the é into an e and a combining mark, five characters instead of four, while
    // the stored names use the single letter.
    QGuiApplication::clipboard()->setText(QStringLiteral("José").normalized(QString::NormalizationForm_D));
    Txt* t = caixa(p, "Txt1");
    t->writeTexto({});
    t->box()->setFocus();
    // Pasting with the keyboard sends the text through the box's own paste handling, which
    // escrever() would not exercise.
    QTest::keyClick(t->box(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(t->box(), Qt::Key_Return);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna(lista(p, "Grid3"), ColNome).mid(0, 2), (QStringList{"JOSÉ SILVA", "MARIA JOSÉ COSTA"}));
}

TEST_F(PesqTest, BrowsingTypeAheadThePhotoAndCancel)
{
    Pesq* p = abrir();
    p->Navegar();
    MSFlexGrid* g1 = lista(p, "Grid1");
    EXPECT_FALSE(lista(p, "Grid3")->isVisible());
    g1->setFocus();
    // Type-ahead works on the current column, so the name column is chosen before J is pressed.
    g1->setCol(ColNome);
    QTest::keyClick(g1, Qt::Key_J);
    EXPECT_EQ(g1->TextMatrix(g1->Row(), ColNome), "JOSE MARIA SILVA");
    EXPECT_EQ(p->CodInt()->caption(), "3");

    // Holding the left button on a row shows that member's photo; releasing hides it.
    HiddenLabel* socint = WindowRegistry::instance().load("SocFt")->hiddenLabel("Socint");
    QStringList fotos;
    QObject::connect(socint, &HiddenLabel::changed, [&](const QString& v) { fotos << v; });
    // Row 5 is RUI COSTA in name order. One click is a press and a release, so his code 4 is
    // followed by 0.
    clicarCelula(g1, 5, ColNome);
    EXPECT_EQ(fotos, (QStringList{"4", "0"}));
    EXPECT_FALSE(WindowRegistry::instance().find("SocFt")->isVisible());

    // Sorting by the number column and every column after it.
    clicarCelula(g1, 0, ColNumero);
    // The order is numeric; compared as text, 12 would come straight after 1.
    EXPECT_EQ(coluna(g1, ColNumero), (QStringList{"1", "3", "4", "5", "12"}));
    // A search then reads the list in its new order.
    p->Nome()->setCaption("ana silva");
    EXPECT_EQ(lista(p, "Grid3")->TextMatrix(1, ColNome), "ANA SILVA");
    // ColLinha holds the row in the full list: ANA SILVA, number 5, is fourth after the number
    // sort, where she was first by name.
    EXPECT_EQ(lista(p, "Grid3")->TextMatrix(1, ColLinha), "4");

    clicar(p, "Botao6");
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(apresenta(), "");
    EXPECT_EQ(p->Objecto()->caption(), "");
}

TEST_F(PesqTest, TheListIsReadAgainOnlyWhenTheMemberFileChanged)
{
    Pesq* p = abrir();
    p->Navegar();
    MSFlexGrid* g1 = lista(p, "Grid1");
    // Another workstation renames RUI COSTA in place: same size; the time is put back.
    const QString socios = pasta.file("socsave.dbf");
    // Taken before the rewrite, because writing the file changes its time.
    const QDateTime hora = QFileInfo(socios).lastModified();
    QByteArray bytes = pasta.bytes("socsave.dbf");
    // Records are 722 bytes long and the name starts at byte 18, so 3 * 722 + 18 = 2184 is the
    // fourth record's name. Both names have nine letters, so nothing after them shifts.
    bytes.replace(3 * 722 + 18, 9, "RUI COSTO");
    pasta.writeBytes("socsave.dbf", bytes);
    auto marcar = [&](const QDateTime& t) {
        QFile f(socios);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    marcar(hora);
    // Size and time both match the earlier reading, so the old name is expected although the bytes
    // differ. g1 stays usable because reopening brings back the same window.
    abrir()->Navegar();
    EXPECT_TRUE(coluna(g1, ColNome).contains("RUI COSTA")) << "an unchanged file is not read again";
    // The content is not touched again, so the one millisecond alone has to trigger the new
    // reading.
    marcar(hora.addMSecs(1));
    abrir()->Navegar();
    EXPECT_TRUE(coluna(g1, ColNome).contains("RUI COSTO")) << "a save within the same second is seen";
}

TEST_F(PesqTest, WideningTheWindowWidensTheColumnsFromTheirDesign)
{
    Pesq* p = abrir();
    MSFlexGrid* g1 = lista(p, "Grid1");
    const double nome = g1->ColWidth(ColNome);
    const QSize design = p->size();
    p->resize(design + QSize(600, 300));
    EXPECT_EQ(g1->ColWidth(ColNome), nome + 1500);  // 600 px = 9000 twips, a sixth each
    EXPECT_EQ(g1->height(), lista(p, "Grid3")->height());
    // Going back to the design size must restore the exact width, which fails if each resize adds
    // to the last result.
    p->resize(design);
    EXPECT_EQ(g1->ColWidth(ColNome), nome);
}
