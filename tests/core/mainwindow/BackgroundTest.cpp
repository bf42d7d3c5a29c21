/*
 * Drives the window that sets the main window's background picture the way a user does: by menu
 * command, folder list, file list and buttons. The chosen path is kept in a small file that
 * CaminhoFundo reads and writes, and the main window applies it when it starts, so the tests close
 * all windows and start again to see what was really stored. Pictures of one solid colour make it
 * possible to tell from a single pixel which one a label shows. The second test stores a good
 * picture first, then checks that a failed save leaves it in place.
 */
#include "MainWindowSupport.h"
#include "core/startup/CaminhoFundo.h"
#include "platform/fs/WriteFaults.h"
#include "tests/support/UserPath.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>

using namespace UserPath;

namespace {

QImage solid(QColor colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The picture a label shows; null when it shows none.
QImage picture(const QWidget* window, const char* name)
{
    // A label that is missing and one without a picture both give a null image.
    const auto* l = control<QLabel>(window, name);
    return l ? l->pixmap().toImage() : QImage();
}

// One pixel is enough because the pictures are of one colour. For a null image the colour is
// invalid and equals neither blue nor red.
QColor corner(const QWidget* window, const char* name) { return picture(window, name).pixelColor(0, 0); }

}  // namespace

class BackgroundTest : public MainWindowTest {
protected:
    // The base class goes first, since the data folder is used right after it. The stored path is
    // removed so that a test starts with no background, whatever ran before.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QFile::remove(CaminhoFundo::Ficheiro());
        pictures = folder.file("imagens");
        QDir().mkpath(pictures);
        ASSERT_TRUE(solid(Qt::blue).save(pictures + "/azul.bmp"));
        folder.writeBytes("imagens/estragada.jpg", "not a picture");
    }

    // Returns null if the window did not load, so callers assert on the result before using it.
    WindowBase* open(soc* w)
    {
        EXPECT_TRUE(command(w, "Definir Imagem de Fundo do Sistema"));
        return loaded("Soc298");
    }

    // Goes down into `folder` through the folder list, as the user does.
    static void enter(WindowBase* f, const QString& folder)
    {
        auto* dirs = control<QListWidget>(f, "Dir1");
        ASSERT_TRUE(dirs);
        // The entries carry spaces around the name, so the search goes by ending and the trimmed
        // text is then compared whole; otherwise a folder whose name merely ends the same way
        // would match. The function returns right after the click, without touching the other
        // items found.
        for (QListWidgetItem* item : dirs->findItems(folder, Qt::MatchEndsWith))
            if (item->text().trimmed() == folder)
                return clickItem(dirs, item->text(), true);
        ADD_FAILURE() << "no folder " << folder.toStdString();
    }

    QString pictures;
};

TEST_F(BackgroundTest, SavedPictureBecomesTheBackgroundAndStaysAfterRestart)
{
    soc* w = start();
    WindowBase* f = open(w);
    ASSERT_TRUE(f);
    enter(f, "imagens");
    auto* files = control<QListWidget>(f, "File1");
    ASSERT_EQ(files->count(), 2);
    clickItem(files, "azul.bmp");
    clickItem(files, "estragada.jpg");  // reported; the preview keeps the blue picture
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(corner(f, "Image1"), QColor(Qt::blue));
    // The blue picture is chosen again because the damaged file was the last one clicked.
    clickItem(files, "azul.bmp");
    click(button(f, "Gravar"));
    EXPECT_EQ(CaminhoFundo::Ler(), pictures + "/azul.bmp");
    EXPECT_EQ(corner(w, "Image1"), QColor(Qt::blue));
    QWidget* gravado = button(f, "Gravado");
    ASSERT_TRUE(gravado);
    EXPECT_FALSE(gravado->isEnabled());

    // Closing all windows and starting again stands for a restart: what shows next can come only
    // from the stored path.
    unloadAllBut({});
    soc* again = start();
    EXPECT_EQ(corner(again, "Image1"), QColor(Qt::blue));
    WindowBase* reopened = open(again);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(control<QListWidget>(reopened, "Dir1")->currentItem()->text().trimmed(), "imagens");
    EXPECT_EQ(control<QListWidget>(reopened, "File1")->count(), 2);
    EXPECT_EQ(corner(reopened, "Image1"), QColor(Qt::blue));

    messages.clear();
    click(button(reopened, "Eliminar"));
    // Eliminar does not delete the path file but leaves it with two bytes, and the picture goes
    // from both open windows at once.
    EXPECT_EQ(QFileInfo(CaminhoFundo::Ficheiro()).size(), 2);
    EXPECT_TRUE(picture(again, "Image1").isNull());
    EXPECT_TRUE(picture(reopened, "Image1").isNull());
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Information,
                                         "Fundo eliminado do sistema. Deverá sair e reentrar no sistema..."}}));
}

TEST_F(BackgroundTest, APathThatDoesNotFitOrAFullDiskIsReportedAndThePictureKept)
{
    // A folder name of 130 characters is over the limit of 126 by itself, however short the path
    // to the data folder is.
    const QString deep = QString(130, u'p');
    QDir().mkpath(pictures + "/" + deep);
    ASSERT_TRUE(solid(Qt::red).save(pictures + "/" + deep + "/vermelho.bmp"));
    ASSERT_TRUE(solid(Qt::red).save(pictures + "/vermelho.bmp"));
    // Gravar returns something that tests false on success. This blue picture is the one that must
    // survive both failed saves.
    ASSERT_FALSE(CaminhoFundo::Gravar(pictures + "/azul.bmp"));
    const struct {
        const char* what;
        bool deep;
        int wholeFileSave;  // the save that fails; 0 for none
        QMessageBox::Icon icon;
        const char* text;
    } cases[] = {
        {"a path of more than 126 characters", true, 0, QMessageBox::Warning, "126"},
        {"a full disk", false, 1, QMessageBox::Critical, "o disco está cheio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        soc* w = start();
        WindowBase* f = open(w);
        ASSERT_TRUE(f);
        enter(f, "imagens");
        if (c.deep)
            enter(f, deep);
        clickItem(control<QListWidget>(f, "File1"), "vermelho.bmp");
        {
            // The fault lasts just for the click, so opening the window before it and reading the
            // stored path after it work normally.
            const WriteFaults fault({.wholeFileSave = c.wholeFileSave});
            click(button(f, "Gravar"));
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].icon, c.icon);
        EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(c.text))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.endsWith("A imagem de fundo não foi alterada.")) << messages[0].text.toStdString();
        EXPECT_EQ(CaminhoFundo::Ler(), pictures + "/azul.bmp");
        EXPECT_EQ(corner(w, "Image1"), QColor(Qt::blue));  // the stored picture, applied at the start
        // The button stays enabled after a failure, so the user can try again, unlike after a
        // successful save.
        EXPECT_TRUE(button(f, "Gravar")->isEnabled());
        unloadAllBut({});
    }
}
