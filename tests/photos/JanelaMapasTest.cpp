// The location maps window and its locality editor as a user meets them: the
// built-in map with its localities and counts, the badges as drawn (pixel
// probes), user maps at level 9, and the editor's clicks, typing, drags and
// deletions checked in the localities file.
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "members/model/MapaLocalizacao.h"
#include "members/model/MapasSocios.h"
#include "members/windows/SocPort.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

// Fixture for tests that drive the real SocPort window. Controls are reached by their object names
// through c() and then cast without a check, so a helper must be given the name of a control of
// the type it casts to. Message boxes end up in messages, and answer decides the reply to the
// questions. The shared folder is where tests put data before opening the window and look for
// results after it.
class JanelaMapas : public MainWindowTest {
protected:
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }
    // The level is set on the main window before SocPort is loaded, because the window's buttons
    // depend on it: at "9" the map buttons can be clicked, at "5" they are hidden. Making the
    // window active matters to later steps that call setFocus() and count on a box losing the
    // focus. The pending events are handled before the pointer is returned, so callers find the
    // window already shown.
    SocPort* abrir(const char* nivel = "9")
    {
        soc* principal = start();
        principal->Nivel()->setCaption(QString::fromLatin1(nivel));
        auto* w = static_cast<SocPort*>(WindowRegistry::instance().load(QStringLiteral("SocPort")));
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    static QWidget* c(WindowBase* w, const QString& nome) { return Controlo(*w, nome); }
    // Reads the caption as a Qt property, so labels and buttons of different classes can be asked
    // alike, with no cast. A control without such a property gives an empty string.
    static QString legenda(WindowBase* w, const QString& nome) { return c(w, nome)->property("Caption").toString(); }
    static void clicar(WindowBase* w, const QString& nome)
    {
        QWidget* b = c(w, nome);
        // A fatal assertion inside a helper leaves only the helper. With a hidden or disabled
        // button the test is marked as failed with the control's name, no click is sent, and the
        // calling test goes on with its next line.
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // Replaces the whole content of a Txt box: the old text is selected and removed with
    // Backspace, then a key press is sent for each character. Passing an empty text therefore just
    // clears the box. Going through key events lets the control's own key handling run, which
    // setting the text directly would bypass.
    static void teclar(WindowBase* w, const QString& nome, const QString& texto)
    {
        QLineEdit* e = static_cast<Txt*>(c(w, nome))->box();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar ch : texto) {  // letters beyond ASCII too, as a keyboard gives them
            QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &prima);
        }
    }
    static MSFlexGrid* grelha(WindowBase* w) { return static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1"))); }
    // Finds a row by its postal code in column 1, starting at 1 because row 0 holds the headings.
    // The comparison is exact, so "8200" does not find "8200514". The result is -1 when the code
    // is absent; the tests use that to show that a locality is not listed.
    static int linhaDe(MSFlexGrid* g, const QString& codigo)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1) == codigo)
                return r;
        return -1;
    }
    // Only the texts are kept, in the order in which the messages came. Comparing the whole list
    // makes an unexpected extra message fail a test as well as a missing one.
    QStringList textos() const
    {
        QStringList t;
        for (const Message& m : messages)
            t << m.text;
        return t;
    }
    // The widest run of red pixels on the row through a point.
    static int vermelhoEm(const QImage& img, int x, int y)
    {
        // Columns outside the image count as not red, which ends the walks at the borders. The row
        // y is not checked and must lie within the image.
        const auto vermelho = [&](int px) { return px >= 0 && px < img.width() && img.pixelColor(px, y) == Qt::red; };
        int a = x, b = x;
        // Looking two pixels ahead lets the walk cross a gap of one pixel that is not pure red.
        // With red at 10, 11, 12 and 14 and a start at 12, the right end moves to 13 and then 14,
        // and the run measures 14 - 10 + 1 = 5.
        while (vermelho(a - 1) || vermelho(a - 2))
            --a;
        while (vermelho(b + 1) || vermelho(b + 2))
            ++b;
        // Once the left end has moved it comes to rest on a red pixel. So 0 is returned when the
        // start is not red and neither are the two pixels to its left, even if there is red to the
        // right.
        return vermelho(a) ? b - a + 1 : 0;
    }
};

}  // namespace

// A consulting workstation whose folder has no list of the built-in map yet:
// the same towns and counts as a folder that may be written, without a word.
TEST_F(JanelaMapas, TheBuiltInMapOnAFolderThatMayOnlyBeReadShowsItsTownsAndCounts)
{
    // Permission bits do not hold back root, so the body is meant to run as an ordinary user;
    // otherwise the folder would still be writable and the test would prove nothing.
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    DataFolderBuilder b;
    for (const char* l : {"8200-514 Albufeira", "8000-001 Faro"})
        b.ficha(b.member(QStringLiteral("S"))).Localidade = QString::fromLatin1(l);
    b.write();
    const QFileDevice::Permissions antes = QFile::permissions(folder.path());
    // The execute bit stays because a directory needs it for the files inside to be opened; only
    // writing is taken away.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    SocPort* w = abrir();
    MSFlexGrid* g = grelha(w);
    EXPECT_EQ(g->Rows(), int(MapasSocios::LocalidadesPortugal().size()) + 1);
    // The row count above is checked with EXPECT, so a wrong count does not end the test before
    // the permissions are restored. This guard then avoids asking an empty table for row -1.
    if (g->Rows() > 1) {
        EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("8200")), 4), QStringLiteral("1"));
        EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("8000")), 4), QStringLiteral("1"));
    }
    EXPECT_EQ(textos(), QStringList());
    // Write access has to come back, since on Unix removing the files in a folder requires write
    // permission on the folder itself.
    QFile::setPermissions(folder.path(), antes);
}

TEST_F(JanelaMapas, TheBuiltInMapOpensWithItsTownsAndCountsAndPrintsTheTable)
{
    DataFolderBuilder b;
    // Two of the records share the first four digits 8200 and differ only in the suffix, so the
    // town 8200 must count 2. Faro counts 1, the town 1000 counts 0, and the last record has no
    // postal code at all.
    for (const char* l : {"8200-514 Albufeira", "8200-100 Albufeira", "8000-001 Faro", "Sem código"})
        b.ficha(b.member(QStringLiteral("S"))).Localidade = QString::fromLatin1(l);
    b.write();
    SocPort* w = abrir();
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("socLocalPortugal.dat"))));  // made by a save only
    EXPECT_EQ(static_cast<QComboBox*>(c(w, QStringLiteral("Combo1")))->currentText(), QStringLiteral("01-Portugal"));
    EXPECT_EQ(legenda(w, QStringLiteral("LB2")), QStringLiteral("Localização de Sócios no Continente"));
    EXPECT_EQ(w->desenho().size(), QSize(883, 1850));
    MSFlexGrid* g = grelha(w);
    ASSERT_EQ(g->Rows(), int(MapasSocios::LocalidadesPortugal().size()) + 1);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Albufeira"));  // sorted by name
    EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("8200")), 4), QStringLiteral("2"));
    EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("8000")), 4), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("1000")), 4), QStringLiteral("0"));
    auto* zoom = static_cast<QComboBox*>(c(w, QStringLiteral("Combo2")));
    EXPECT_EQ(zoom->count(), 66);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100"));
    // The drawing is 883 pixels wide, and half of that is 441.5, so the expected 441 shows that
    // the scaled width is cut down, not rounded up.
    zoom->setCurrentText(QStringLiteral("50"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("P1s"))->width(), 441);

    // The built-in map cannot be altered.
    clicar(w, QStringLiteral("BtImg6"));
    EXPECT_EQ(textos(), QStringList{"Este mapa não pode ser alterado."});

    clicar(w, QStringLiteral("Botao2"));
    auto* v = static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")));
    ASSERT_TRUE(v);
    QStringList tabela;
    // The spool also holds other kinds of items, so only those of this type are compared. The list
    // must hold just the two towns that have members, in order of name: a town with a count of 0,
    // such as 1000, gives no such item.
    for (const CxTxt& cx : ImpreCxTxt::readSpool(v->Directorio()->caption()))
        if (cx.Tipo == u"diminui")
            tabela << cx.Texto;
    EXPECT_EQ(tabela, (QStringList{"Albufeira", "Faro"}));
}

TEST_F(JanelaMapas, BadgesGrowWithTheCountAndStopAtTenThousand)
{
    QImage branco(1200, 400, QImage::Format_RGB32);
    branco.fill(Qt::white);
    std::vector<MapasSocios::Linha> linhas;
    const int contagens[] = {1, 10, 100, 1000, 10000};
    // Positions are in units of 15 to a pixel. The five places start at x = 600, 3900, 7200, 10500
    // and 13800, that is at pixels 40, 260, 480, 700 and 920, far enough apart for a measured run
    // not to reach the next badge and still inside the 1200 pixel image.
    for (int i = 0; i < 5; ++i)
        linhas.push_back({QStringLiteral("Lugar"), QStringLiteral("8200"), QString::number(600 + i * 3300),
                          QStringLiteral("600"), contagens[i]});
    const QImage d = MapasSocios::Desenhar(branco, linhas);
    // The badge is looked for under the middle of the name, so the name's width has to be measured
    // with the same font, size and weight as the drawing uses. A change of font in the drawing
    // needs the same change here.
    const QFontMetricsF medida([] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        return f;
    }());
    int anterior = 0;
    for (int i = 0; i < 5; ++i) {
        const auto e = MapasSocios::EmblemaDe(contagens[i]);
        const int cx = int((600 + i * 3300) / 15.0 + medida.horizontalAdvance(QStringLiteral("Lugar")) / 2);
        // When there is no badge for a count, 380 stands in for its vertical offset, so that a
        // place is still probed: (600 + 380) / 15 gives row 65, and the probe 6 pixels higher
        // looks at row 59.
        const int cy = int((600 + (e ? e->dy : 380)) / 15.0);
        // Just above the digits, inside the red disc.
        const int largura = vermelhoEm(d, cx, cy - 6);
        if (i < 4) {
            EXPECT_GT(largura, anterior) << contagens[i];
            // The probe runs 6 pixels above the centre, so it meets a chord and not the diameter:
            // 2 * sqrt(r * r - 36), with r in pixels. A radius of 150 units is 10 pixels and gives
            // 2 * sqrt(64) = 16. The tolerance of 4 pixels leaves room for smoothed edges and
            // whole-pixel positions.
            EXPECT_NEAR(largura, 2 * std::sqrt(std::pow(e->raios[2] / 15.0, 2) - 36), 4) << contagens[i];
        } else {
            EXPECT_EQ(largura, 0);
        }
        anterior = largura;
    }
}

TEST_F(JanelaMapas, UserMapsAreAddedAtLevelNineAndShowNothingOfAnotherMap)
{
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(folder.file(QStringLiteral("braga.png"))));
    SocPort* w = abrir();
    clicar(w, QStringLiteral("BtImg2"));
    teclar(w, QStringLiteral("Txt3"), QStringLiteral("Braga"));
    teclar(w, QStringLiteral("Txt2"), QStringLiteral("braga.png"));
    clicar(w, QStringLiteral("BtImg5"));
    auto* mapas = static_cast<QComboBox*>(c(w, QStringLiteral("Combo1")));
    // The built-in map has number 01, so the first map a user adds becomes 02. It is also selected
    // at once, which is why the caption, picture and table can be checked without choosing it in
    // the list.
    EXPECT_EQ(mapas->currentText(), QStringLiteral("02-Braga"));
    EXPECT_EQ(legenda(w, QStringLiteral("LB2")), QStringLiteral("Localização de Sócios - Braga"));
    EXPECT_EQ(w->desenho().size(), QSize(300, 200));
    EXPECT_EQ(w->desenho().pixelColor(10, 10), QColor(Qt::green));
    // Only the heading row is left: the towns of the built-in map shown before must not stay in
    // the table of a map that has no localities yet.
    EXPECT_EQ(grelha(w)->Rows(), 1);
    // A second map whose picture is missing: an empty surface, not Braga.
    clicar(w, QStringLiteral("BtImg2"));
    teclar(w, QStringLiteral("Txt3"), QStringLiteral("Faro"));
    teclar(w, QStringLiteral("Txt2"), QStringLiteral("nao_existe.png"));
    clicar(w, QStringLiteral("BtImg5"));
    EXPECT_EQ(mapas->currentText(), QStringLiteral("03-Faro"));
    EXPECT_NE(w->desenho().pixelColor(10, 10), QColor(Qt::green));
    // Back to the built-in map: it cannot be altered; Braga can.
    mapas->setCurrentIndex(0);
    // QComboBox emits activated() only when a user picks an item, not when setCurrentIndex() is
    // called. The signal is sent by hand so that the window reacts as it does to a real choice.
    emit mapas->activated(0);
    clicar(w, QStringLiteral("BtImg6"));
    EXPECT_EQ(textos(), QStringList{"Este mapa não pode ser alterado."});
    mapas->setCurrentIndex(1);
    emit mapas->activated(1);
    clicar(w, QStringLiteral("BtImg6"));
    EXPECT_TRUE(c(w, QStringLiteral("FrMapa"))->isVisible());
    EXPECT_EQ(static_cast<Txt*>(c(w, QStringLiteral("Txt3")))->Texto(), QStringLiteral("Braga"));

    // Below level 9 the map is shown, but not added, altered or edited.
    unloadAllBut(QStringLiteral("soc"));
    SocPort* w2 = abrir("5");
    for (const char* nome : {"BtImg2", "BtImg6", "Botao3"})
        EXPECT_FALSE(c(w2, QLatin1String(nome))->isVisible()) << nome;
    EXPECT_TRUE(c(w2, QStringLiteral("Botao2"))->isVisible());
}

// The map's picture path is stored whole or not at all: a letter the code
// page lacks, or a path longer than its field, is refused with the reason,
// and no map is added.
TEST_F(JanelaMapas, AMapPicturePathTheFileCannotHoldWholeIsRefusedAndNothingIsWritten)
{
    SocPort* w = abrir();
    auto* mapas = static_cast<QComboBox*>(c(w, QStringLiteral("Combo1")));
    const int antes = mapas->count();
    // The second path is made of ordinary letters that could all be stored, so its length alone
    // must cause the refusal; the first is short, so there only its letters can.
    const QString caminhos[] = {QStringLiteral("/mapas/Łódź.png"), QString(1001, u'm')};
    for (const QString& caminho : caminhos) {
        messages.clear();
        clicar(w, QStringLiteral("BtImg2"));
        teclar(w, QStringLiteral("Txt3"), QStringLiteral("Lodz"));
        teclar(w, QStringLiteral("Txt2"), caminho);
        clicar(w, QStringLiteral("BtImg5"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Mapa a utilizar: tem ")))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Nada foi gravado.")));
        EXPECT_EQ(mapas->count(), antes);
        // A definitions file that exists but is empty is accepted: what counts is that no record
        // was written to it.
        EXPECT_FALSE(QFile::exists(folder.file(MapaLocalizacao::fileName)) &&
                     QFileInfo(folder.file(MapaLocalizacao::fileName)).size() > 0);
    }
}

TEST_F(JanelaMapas, TheEditorAddsMovesDeletesAndWritesTheFileOnlyWhenChanged)
{
    DataFolderBuilder b;
    for (const char* l : {"8200-514 Albufeira", "8200-514 Albufeira", "8200-100 Albufeira"})
        b.ficha(b.member(QStringLiteral("S"))).Localidade = QString::fromLatin1(l);
    b.write();
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(folder.file(QStringLiteral("algarve.png"))));
    // Passing 0 adds a new map, and the result 1 is its number. The test depends on it, because
    // the localities of this map are in SocMapa2.db_, one number higher, and the map stands at
    // index 1 of the list, after the built-in one.
    ASSERT_EQ(MapasSocios::GravarMapa(0, QStringLiteral("Algarve"), QStringLiteral("algarve.png"), nullptr), 1);
    // Written by hand, unquoted: a file nobody changes keeps its bytes.
    const QByteArray original = "100,200,8200,Albufeira\r\n3000,900,8000,Faro\r\n";
    folder.writeBytes(QStringLiteral("SocMapa2.db_"), original);

    SocPort* w = abrir();
    auto* mapas = static_cast<QComboBox*>(c(w, QStringLiteral("Combo1")));
    mapas->setCurrentIndex(1);
    emit mapas->activated(1);
    MSFlexGrid* g = grelha(w);
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("8200")), 4), QStringLiteral("3"));

    clicar(w, QStringLiteral("Botao3"));
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_EQ(folder.bytes(QStringLiteral("SocMapa2.db_")), original);

    // A click on the map, a code and a name, "Gravar".
    clicar(w, QStringLiteral("Botao3"));
    auto* pt1 = w->findChild<QLabel*>(QStringLiteral("PT1"));
    ASSERT_TRUE(pt1 && pt1->isVisible());
    QTest::mousePress(pt1, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseRelease(pt1, Qt::LeftButton, {}, QPoint(200, 100));
    // The clicked point is converted at 15 units to a pixel: 200 * 15 = 3000 and 100 * 15 = 1500.
    EXPECT_EQ(legenda(w, QStringLiteral("Label3")), QStringLiteral("3000"));
    EXPECT_EQ(legenda(w, QStringLiteral("Label4")), QStringLiteral("1500"));
    teclar(w, QStringLiteral("Loca"), QStringLiteral("8200"));
    teclar(w, QStringLiteral("Txt1"), QStringLiteral("Outra"));
    c(w, QStringLiteral("Botao5"))->setFocus();  // leaving the boxes enables "Gravar"
    clicar(w, QStringLiteral("Botao4"));
    EXPECT_EQ(textos(), QStringList{"O código postal já existe!"});
    teclar(w, QStringLiteral("Loca"), QStringLiteral("8200514"));
    c(w, QStringLiteral("Botao5"))->setFocus();
    clicar(w, QStringLiteral("Botao4"));
    ASSERT_EQ(g->Rows(), 4);
    const int nova = linhaDe(g, QStringLiteral("8200514"));
    EXPECT_EQ(g->TextMatrix(nova, 0), QStringLiteral("Outra"));
    // The stored y is 400 units above the clicked point, 1500 - 400 = 1100, so it differs from
    // what Label4 showed.
    EXPECT_EQ(g->TextMatrix(nova, 3), QStringLiteral("1100"));
    // A seven-digit code counts only the members with that full code: two of the three have
    // 8200-514. The four-digit row 8200 counted all three when the map was opened.
    EXPECT_EQ(g->TextMatrix(nova, 4), QStringLiteral("2"));
    // "Gravar" only puts the locality into the list being edited. The file is written later, by
    // Botao5, so the window must report unsaved changes here.
    EXPECT_EQ(legenda(w, QStringLiteral("Botao4")), QStringLiteral("Gravado"));
    EXPECT_TRUE(w->alterou());

    // Drag Faro's label 20 pixels right: its row follows.
    QLabel* faro = nullptr;
    // The name labels share one object name, so the postal code in Tag tells them apart. Hidden
    // labels are skipped because they are not the one a user could drag.
    for (QLabel* l : pt1->findChildren<QLabel*>(QStringLiteral("NomLc")))
        if (l->property("Tag").toString() == u"8000" && l->isVisible())
            faro = l;
    ASSERT_TRUE(faro);
    QTest::mousePress(faro, Qt::LeftButton, {}, QPoint(2, 2));
    // The move event is built by hand so that it carries the left button as held down, which makes
    // it a drag. Going from x = 2 to x = 22 is 20 pixels, or 300 units, so Faro moves from 3000 to
    // 3300.
    QMouseEvent move(QEvent::MouseMove, QPointF(22, 2), faro->mapToGlobal(QPointF(22, 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(faro, &move);
    QTest::mouseRelease(faro, Qt::LeftButton, {}, QPoint(22, 2));
    EXPECT_EQ(g->TextMatrix(linhaDe(g, QStringLiteral("8000")), 2), QStringLiteral("3300"));

    clicar(w, QStringLiteral("Botao5"));
    EXPECT_FALSE(w->alterou());
    const std::vector<MapasSocios::Linha> escritas = MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_"));
    ASSERT_EQ(escritas.size(), 3u);
    for (const MapasSocios::Linha& l : escritas) {
        // Rows are matched by code and not by position, since the order in the file need not be
        // that of the table.
        const int r = linhaDe(g, l.codigo);
        ASSERT_GT(r, 0);
        EXPECT_EQ(l.localidade, g->TextMatrix(r, 0));
        EXPECT_EQ(l.x, g->TextMatrix(r, 2));
        EXPECT_EQ(l.y, g->TextMatrix(r, 3));
    }

    // Every row deleted in the table: an empty file, a bare map.
    clicar(w, QStringLiteral("Botao3"));
    clicar(w, QStringLiteral("Botao6"));
    g->setFocus();
    for (int i = 0; i < 3; ++i) {
        // After a deletion the rows below move up, so row 1 is again the next one to delete. Three
        // rounds empty the table down to its heading.
        g->setRow(1);
        QTest::keyClick(g, Qt::Key_Delete);
    }
    EXPECT_EQ(g->Rows(), 1);
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_TRUE(folder.bytes(QStringLiteral("SocMapa2.db_")).isEmpty());
}

TEST_F(JanelaMapas, LocalitiesAddedAtAnotherWorkstationWhileEditingSurviveTheSave)
{
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(folder.file(QStringLiteral("algarve.png"))));
    ASSERT_EQ(MapasSocios::GravarMapa(0, QStringLiteral("Algarve"), QStringLiteral("algarve.png"), nullptr), 1);
    folder.writeBytes(QStringLiteral("SocMapa2.db_"), "100,200,8200,Albufeira\r\n3000,900,8000,Faro\r\n");
    // Reads the file anew at each call and keeps its order, so the comparisons below also check
    // where the localities end up in the file.
    const auto codigos = [] {
        QStringList c;
        for (const MapasSocios::Linha& l : MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_")))
            c << l.codigo;
        return c;
    };
    const QString pergunta = QStringLiteral(
        "Entretanto, outro posto de trabalho alterou as localidades deste mapa.\nNada foi gravado.\nDeseja manter as "
        "localidades do outro posto e aplicar as suas alterações por cima?");

    SocPort* w = abrir();
    auto* mapas = static_cast<QComboBox*>(c(w, QStringLiteral("Combo1")));
    mapas->setCurrentIndex(1);
    emit mapas->activated(1);
    MSFlexGrid* g = grelha(w);
    clicar(w, QStringLiteral("Botao3"));
    // Albufeira deleted in the table, Tavira added on the map.
    clicar(w, QStringLiteral("Botao6"));
    g->setFocus();
    g->setRow(linhaDe(g, QStringLiteral("8200")));
    QTest::keyClick(g, Qt::Key_Delete);
    auto* pt1 = w->findChild<QLabel*>(QStringLiteral("PT1"));
    QTest::mousePress(pt1, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseRelease(pt1, Qt::LeftButton, {}, QPoint(300, 100));
    teclar(w, QStringLiteral("Loca"), QStringLiteral("8800"));
    teclar(w, QStringLiteral("Txt1"), QStringLiteral("Tavira"));
    c(w, QStringLiteral("Botao5"))->setFocus();
    clicar(w, QStringLiteral("Botao4"));

    // Meanwhile another workstation places Loulé.
    QProcess outro;
    // The other workstation is a separate process, so it shares only the folder with the open
    // window. It must have ended before the save below; otherwise there might be no outside change
    // to find.
    outro.start(QStringLiteral(OTHER_WORKSTATION),
                {folder.path(), QStringLiteral("localidade"), QStringLiteral("SocMapa2.db_"), QStringLiteral("Loulé"),
                 QStringLiteral("8100"), QStringLiteral("2000"), QStringLiteral("800")});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    const QStringList deles{QStringLiteral("8200"), QStringLiteral("8000"), QStringLiteral("8100")};
    // The editor's own work is still only in memory: the file has 8200, deleted in the window, and
    // lacks 8800, added there.
    ASSERT_EQ(codigos(), deles);

    // "Não": nothing written, the user's list kept for a later try.
    answer = QMessageBox::No;
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_EQ(textos(), QStringList{pergunta});
    EXPECT_EQ(codigos(), deles);
    EXPECT_TRUE(w->alterou());
    EXPECT_EQ(linhaDe(g, QStringLiteral("8100")), -1);

    // "Sim": the other's Loulé stays, the user's deletion and Tavira go on top.
    messages.clear();
    answer = QMessageBox::Yes;
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_EQ(textos(), QStringList{pergunta});
    // The user's changes are applied to the file as it is now, not the old list written over it:
    // 8200, 8000, 8100 loses 8200 and gets 8800 at the end.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("8000"), QStringLiteral("8100"), QStringLiteral("8800")}));
    EXPECT_FALSE(w->alterou());
    EXPECT_GT(linhaDe(g, QStringLiteral("8100")), 0);

    // The file as written is the editor's new starting point: a further change
    // is saved without a question.
    messages.clear();
    clicar(w, QStringLiteral("Botao3"));
    clicar(w, QStringLiteral("Botao6"));
    g->setRow(linhaDe(g, QStringLiteral("8000")));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Delete);
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("8100"), QStringLiteral("8800")}));
}

TEST_F(JanelaMapas, TheEditorTellsOfDamagedLinesKeepsThemAndAsksBeforeANameLosesALetter)
{
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(folder.file(QStringLiteral("algarve.png"))));
    ASSERT_EQ(MapasSocios::GravarMapa(0, QStringLiteral("Algarve"), QStringLiteral("algarve.png"), nullptr), 1);
    // Two lines that are no locality: too few items, and one too many.
    const QByteArray danificadas = "\"3000\",\"900\"\r\n\"10\",\"20\",\"8000\",\"Faro\",\"sobra\"\r\n";
    const QByteArray original = "100,200,8200,Albufeira\r\n" + danificadas;
    folder.writeBytes(QStringLiteral("SocMapa2.db_"), original);

    SocPort* w = abrir();
    auto* mapas = static_cast<QComboBox*>(c(w, QStringLiteral("Combo1")));
    mapas->setCurrentIndex(1);
    emit mapas->activated(1);
    // One heading and Albufeira: the second damaged line contains the code 8000, yet its fifth
    // item keeps it out of the table.
    EXPECT_EQ(grelha(w)->Rows(), 2);
    clicar(w, QStringLiteral("Botao3"));
    const Message aviso{QMessageBox::Warning,
                        "Há 2 linhas no ficheiro \"SocMapa2.db_\" que não se conseguem ler como localidades:\n"
                        "\"3000\",\"900\"\n\"10\",\"20\",\"8000\",\"Faro\",\"sobra\"\n"
                        "Não aparecem no mapa e ficam no ficheiro como estão quando gravar as localidades."};
    EXPECT_EQ(messages, QList<Message>{aviso});

    // A locality whose name holds a letter the file cannot hold.
    messages.clear();
    auto* pt1 = w->findChild<QLabel*>(QStringLiteral("PT1"));
    QTest::mousePress(pt1, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseRelease(pt1, Qt::LeftButton, {}, QPoint(200, 100));
    teclar(w, QStringLiteral("Loca"), QStringLiteral("8150"));
    teclar(w, QStringLiteral("Txt1"), QString());
    QLineEdit* nome = static_cast<Txt*>(c(w, QStringLiteral("Txt1")))->box();
    for (const QChar ch : QStringLiteral("Sŵ Brás")) {  // as a keyboard types it
        QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(nome, &prima);
    }
    c(w, QStringLiteral("Botao5"))->setFocus();
    clicar(w, QStringLiteral("Botao4"));
    // Adding the locality to the list raises no question. The letter matters only when the file is
    // about to be written.
    ASSERT_TRUE(messages.isEmpty());
    const Message pergunta{QMessageBox::Warning,
                           "Alguns textos não podem ser gravados como foram escritos.\n"
                           "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\nŵ\n"
                           "Em: Localidade 8150\n"
                           "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos."};
    answer = QMessageBox::No;  // nothing is written; the editor stays with the change
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_EQ(messages, QList<Message>{pergunta});
    EXPECT_EQ(folder.bytes(QStringLiteral("SocMapa2.db_")), original);
    EXPECT_TRUE(w->alterou());
    EXPECT_TRUE(c(w, QStringLiteral("Fc1"))->isVisible());

    messages.clear();
    answer = QMessageBox::Yes;
    clicar(w, QStringLiteral("Botao5"));
    EXPECT_EQ(messages, QList<Message>{pergunta});
    EXPECT_FALSE(w->alterou());
    QStringList lidas;
    const std::vector<MapasSocios::Linha> escritas =
        MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_"), &lidas);
    ASSERT_EQ(escritas.size(), 2u);
    EXPECT_EQ(escritas[1].localidade, QStringLiteral("S? Brás"));
    // The damaged lines come through the save as they were.
    EXPECT_TRUE(folder.bytes(QStringLiteral("SocMapa2.db_")).endsWith(danificadas));
    EXPECT_EQ(lidas.size(), 2);

    // The map's own definition asks too: "Não" writes nothing.
    const QByteArray definicoes = folder.bytes(MapaLocalizacao::fileName);
    messages.clear();
    // The reply is still Yes from the save above and has to be set back, or the definition would
    // be written.
    answer = QMessageBox::No;
    clicar(w, QStringLiteral("BtImg2"));
    teclar(w, QStringLiteral("Txt3"), QString());
    QLineEdit* mapa = static_cast<Txt*>(c(w, QStringLiteral("Txt3")))->box();
    for (const QChar ch : QStringLiteral("Ŵales")) {
        QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(mapa, &prima);
    }
    clicar(w, QStringLiteral("BtImg5"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Ŵ\nEm: Nome da Localização\n")));
    EXPECT_EQ(folder.bytes(MapaLocalizacao::fileName), definicoes);
}
