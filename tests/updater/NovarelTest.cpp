// The updater's window offscreen, as its user meets it: the labels and the
// size line, the missing-archive state, the rounded corners, "Iniciar " and
// "Cancelar".
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/windows/ControlTable.h"
#include "tests/support/MessageRecorder.h"
#include "tests/updater/UpdateTree.h"
#include "updater/windows/Novarel.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test plants files in the tree first and then calls open(), because the window reads the
// archive while it loads. The text and button helpers dereference `window`, so they may be used
// only after open().
class NovarelWindow : public ::testing::Test {
protected:
    Novarel* open()
    {
        auto* w = new Novarel(tree.current(), tree.roots());
        window = w;
        // `window` is set before this call because Form_Load may show a message before it returns,
        // and a message sink that looks at the window needs the pointer by then.
        w->Form_Load();
        return w;
    }
    // The QPointer becomes null if the window has already been destroyed, so this delete cannot
    // free it twice. It runs before the fixture's members, the tree among them, are destroyed.
    void TearDown() override { delete window.data(); }

    QString text(const char* name) const { return Controlo<QLabel>(*window, name)->text(); }
    BtImg* button(const char* name) const { return Controlo<BtImg>(*window, name); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    UpdateTree tree;
    MessageRecorder messages;
    QPointer<Novarel> window;
};

}  // namespace

TEST_F(NovarelWindow, ShowsTheArchiveAndItsSize)
{
    // The content is no zip at all: opening the window has to show just the name and the size,
    // 1234567 bytes grouped as 1.234.567.
    tree.write("transferencias/ledora2020.zip", QByteArray(1234567, 'z'));
    Novarel* w = open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(Controlo<LabelEscuro>(*w, "LabelEscuro1")->Caption(), "Actualizar Programa de Sócios");
    EXPECT_EQ(text("Label1"), "Ficheiro a descompactar..: ledora2020.zip");
    EXPECT_EQ(text("Label2"), "Tamanho do Ficheiro.......: 1.234.567 bytes");
    EXPECT_FALSE(Controlo<QLabel>(*w, "Label3")->isVisible());
    EXPECT_EQ(button("BtImg1")->Caption(), "Cancelar");
    EXPECT_EQ(button("BtImg2")->Caption(), "Iniciar ");
    EXPECT_TRUE(button("BtImg2")->Enabled());
    // At 15 twips a pixel, 6855 / 15 = 457 and 3090 / 15 = 206.
    EXPECT_EQ(w->size(), QSize(457, 206));  // 6855 x 3090 twips
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The window types share bits, so the whole type field is compared; testFlag(Qt::Tool) would
    // also accept a splash screen.
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // not in the taskbar
}

TEST_F(NovarelWindow, RoundedCorners)
{
    Novarel* w = open();
    const QRegion shape = w->mask();
    // Coordinates of the last column and row: a width of 457 gives r = 456.
    const int r = w->width() - 1, b = w->height() - 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(2, 2), QPoint(r, 0), QPoint(0, b), QPoint(r, b), QPoint(r - 2, b - 2)})
        EXPECT_FALSE(shape.contains(p)) << p.x() << "," << p.y();
    // Ten pixels from a corner the straight edge must be back, which bounds the rounding from
    // above as the points before bound it from below.
    for (const QPoint p : {QPoint(10, 0), QPoint(0, 10), QPoint(r / 2, 0), QPoint(r, b / 2), QPoint(r / 2, b / 2),
                           QPoint(r - 10, b)})
        EXPECT_TRUE(shape.contains(p)) << p.x() << "," << p.y();
}

TEST_F(NovarelWindow, NoArchiveShowsRedAndIniciarDoesNothing)
{
    tree.installProgram("transferencias/Ledora", 1);
    bool shownFirst = false;
    // This sink also notes whether the window was already visible when the message came, and still
    // appends to `messages` so that the later checks can count it.
    MsgBox::setSink([&](QMessageBox::Icon icon, const QString& t, QMessageBox::StandardButtons buttons) {
        shownFirst = window && window->isVisible();
        messages.shown.append({icon, t, buttons});
        return QMessageBox::Ok;
    });
    Novarel* w = open();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages.shown[0].text, "Não existe o download de actualização!");
    EXPECT_TRUE(shownFirst);
    EXPECT_EQ(text("Label2"), "Tamanho do Ficheiro.......: 0 bytes");
    EXPECT_EQ(Controlo<QLabel>(*w, "Label2")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(Controlo<QLabel>(*w, "Label1")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_FALSE(button("BtImg2")->Enabled());
    // The click is sent although the button is disabled; the count must stay at the one message
    // from opening.
    click(button("BtImg2"));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_FALSE(Controlo<QLabel>(*w, "Label3")->isVisible());

    QSignalSpy ended(w, &WindowBase::unloaded);
    click(button("BtImg1"));
    EXPECT_EQ(ended.count(), 1);
    // Cancelling leaves the old program byte for byte.
    EXPECT_EQ(tree.bytes("transferencias/Ledora"), tree.program(1));
}

TEST_F(NovarelWindow, IniciarInstallsOnceStartsTheProgramAndEnds)
{
    tree.installProgram("transferencias/Ledora", 1);
    tree.archive();
    Novarel* w = open();
    QSignalSpy ended(w, &WindowBase::unloaded);
    // A second click while the first one works, as the status label lets events run.
    QTimer::singleShot(0, w, [this] { click(button("BtImg2")); });
    // The timer set above is still pending when this click begins, so its click arrives while the
    // installation lets events run. One message and one recorded start show that it did nothing
    // more.
    click(button("BtImg2"));
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages.shown[0].text,
              "Foram instalados ficheiros de actualização.\nFicheiro actualizado: Ledora");
    EXPECT_EQ(text("Label3"), "Finalizado!");
    EXPECT_EQ(tree.bytes("transferencias/Ledora"), tree.program(2));
    EXPECT_EQ(tree.starts(1), QStringList{QFileInfo(tree.current()).canonicalFilePath()});
    // One pass of the event loop lets a deferred unload happen before it is counted.
    QTest::qWait(0);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(NovarelWindow, AFailedInstallationIsARefusalAndStartsNothing)
{
    tree.installProgram("transferencias/Ledora", 1);
    // An archive without a "Ledora" entry makes the installation fail.
    tree.archive({{"leia-me.txt", "sem programa"}});
    Novarel* w = open();
    QSignalSpy ended(w, &WindowBase::unloaded);
    click(button("BtImg2"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.shown[0].text.endsWith("A versão anterior do programa continua instalada."));
    // The archive stays after a failure, yet the window still ends, as after a success.
    EXPECT_TRUE(QFileInfo::exists(tree.archivePath()));
    EXPECT_TRUE(tree.starts(0).isEmpty());
    QTest::qWait(0);
    EXPECT_EQ(ended.count(), 1);
}
