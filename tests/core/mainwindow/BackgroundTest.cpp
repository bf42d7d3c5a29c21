#include "MainWindowSupport.h"
#include "core/startup/CaminhoFundo.h"
#include "core/windows/Soc298.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {

QImage solid(QColor colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

class BackgroundTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QFile::remove(CaminhoFundo::Ficheiro());
        pictures = folder.file("imagens");
        QDir().mkpath(pictures);
        ASSERT_TRUE(solid(Qt::blue).save(pictures + "/azul.bmp"));
        folder.writeBytes("imagens/estragada.jpg", "not a picture");
    }

    Soc298* open(soc* w)
    {
        w->executarComando("mnu0299");
        return static_cast<Soc298*>(WindowRegistry::instance().find("Soc298"));
    }

    QString pictures;
};

TEST_F(BackgroundTest, SavedPictureBecomesTheBackgroundAndStaysAfterRestart)
{
    soc* w = start();
    Soc298* f = open(w);
    ASSERT_TRUE(f);
    f->mudarPasta(pictures);
    EXPECT_EQ(f->File1()->count(), 2);
    f->escolherFicheiro("azul.bmp");
    f->escolherFicheiro("estragada.jpg");  // reported; the preview keeps the blue picture
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    f->escolherFicheiro("azul.bmp");
    EXPECT_EQ(f->Ficheiro(), pictures + "/azul.bmp");
    f->Gravar();
    EXPECT_EQ(CaminhoFundo::Ler(), pictures + "/azul.bmp");
    EXPECT_EQ(w->Image1().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(f->botao("Gravado"), f->botao("Gravado"));
    ASSERT_TRUE(f->botao("Gravado"));
    EXPECT_FALSE(f->botao("Gravado")->isEnabled());

    unloadAllBut({});
    soc* again = start();
    EXPECT_EQ(again->Image1().pixelColor(0, 0), QColor(Qt::blue));
    Soc298* reopened = open(again);
    EXPECT_EQ(reopened->Ficheiro(), pictures + "/azul.bmp");
    EXPECT_EQ(reopened->pasta(), pictures);
    EXPECT_EQ(reopened->previsao().pixelColor(0, 0), QColor(Qt::blue));

    messages.clear();
    reopened->Eliminar();
    EXPECT_EQ(QFileInfo(CaminhoFundo::Ficheiro()).size(), 2);
    EXPECT_TRUE(again->Image1().isNull());
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Information,
                                         "Fundo eliminado do sistema. Deverá sair e reentrar no sistema..."}}));
}

TEST_F(BackgroundTest, PathThatDoesNotFitIsRefusedAndThePictureKept)
{
    const QString deep = pictures + "/" + QString(130, u'p');
    QDir().mkpath(deep);
    ASSERT_TRUE(solid(Qt::red).save(deep + "/vermelho.bmp"));
    ASSERT_TRUE(CaminhoFundo::Gravar(pictures + "/azul.bmp"));
    soc* w = start();
    const QImage before = w->Image1();
    Soc298* f = open(w);
    f->mudarPasta(deep);
    f->escolherFicheiro("vermelho.bmp");
    f->Gravar();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages[0].text.contains("126"));
    EXPECT_EQ(CaminhoFundo::Ler(), pictures + "/azul.bmp");
    EXPECT_EQ(w->Image1(), before);
    EXPECT_TRUE(f->botao("Gravar")->isEnabled());
}

TEST_F(BackgroundTest, FileInTheRootGetsOneSeparator)
{
    Soc298* f = open(start());
    f->mudarPasta(QDir::rootPath());
    f->escolherFicheiro("nada.bmp");
    EXPECT_EQ(f->Ficheiro(), QDir::rootPath() + "nada.bmp");
}
