// The listing colours window: the built-in colours on a fresh folder, one
// 356-byte record in its own field order, textures saved as "BarrasLst.jpg",
// the sample drawn through the spool, and saves that fail.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/files/GerirFicheiros.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Cores2010.h"
#include "core/windows/WindowRegistry.h"
#include "platform/color/OleColor.h"
#include "platform/widgets/MsgBox.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace layout;

namespace {

constexpr quint32 Rgb(int r, int g, int b) { return OleColor::fromRgb(r, g, b); }

struct Cores : ::testing::Test {
    Cores()
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        MsgBox::setSink([this](QMessageBox::Icon, const QString& t, QMessageBox::StandardButtons) {
            mensagens << t;
            return resposta;
        });
        Cores2010::setDialogos({[this](QWidget*, quint32 inicial) -> std::optional<quint32> {
                                    iniciais << inicial;
                                    return cores.isEmpty() ? std::nullopt : std::optional(cores.takeFirst());
                                },
                                [this](QWidget*) { return ficheiro; }});
    }
    ~Cores() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MsgBox::setSink({});
        Cores2010::setDialogos({});
    }

    Cores2010* abrir()
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<Cores2010*>(WindowRegistry::instance().show("Cores2010"));
    }
    static quint32 face(Cores2010* w, int i) { return w->Cor(i)->readMember("Backcolor").toUInt(); }
    static void clicar(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    TempDataFolder pasta;
    QMessageBox::StandardButton resposta = QMessageBox::Ok;
    QStringList mensagens;
    QList<quint32> cores, iniciais;
    QString ficheiro;
};

}  // namespace

TEST_F(Cores, AFreshFolderShowsTheBuiltInColoursAndSavesOneRecord)
{
    Cores2010* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Definir Cores nas Listagens"));
    const quint32 predefinidas[] = {Rgb(67, 152, 222), Rgb(224, 247, 254), Rgb(0, 0, 128), Rgb(0, 0, 128),
                                    Rgb(255, 255, 255), Rgb(0, 0, 128), Rgb(0, 0, 128)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(face(w, i), predefinidas[i]) << i + 1;
    EXPECT_FALSE(QFile::exists(pasta.file("soccoreslst.db_")));  // opening writes nothing

    // A different colour for every swatch, through the dialog.
    for (int i = 0; i < 7; ++i) {
        cores = {Rgb(10 * (i + 1), 0, 0)};
        clicar(w->Cor(i));
        EXPECT_EQ(iniciais.last(), predefinidas[i]);  // preselected
    }
    ficheiro = pasta.file("fundo.bmp");
    clicar(w->botao("Outra Imagem"));
    clicar(w->botao("Gravar"));
    EXPECT_TRUE(mensagens.isEmpty());
    ASSERT_TRUE(w->botao("Gravado"));
    EXPECT_FALSE(w->botao("Gravado")->isEnabled());

    const QByteArray esperado = compose(356, {{0, f64(Rgb(30, 0, 0))},   // swatch 3
                                              {8, f64(Rgb(20, 0, 0))},   // swatch 2
                                              {16, f64(Rgb(60, 0, 0))},  // swatch 6
                                              {24, f64(Rgb(50, 0, 0))},  // swatch 5
                                              {32, f64(Rgb(70, 0, 0))},  // swatch 7
                                              {40, f64(Rgb(40, 0, 0))},  // swatch 4
                                              {48, f64(Rgb(10, 0, 0))},  // swatch 1
                                              {56, text(pasta.file("fundo.bmp").toLatin1(), 300)}});
    EXPECT_EQ(pasta.bytes("soccoreslst.db_").toHex(' '), esperado.toHex(' '));

    // Opening again shows what was saved, each in its own swatch.
    w = abrir();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(face(w, i), Rgb(10 * (i + 1), 0, 0)) << i + 1;
    EXPECT_EQ(w->definicao().imagem, pasta.file("fundo.bmp"));
    EXPECT_TRUE(w->botao("Gravar")->isEnabled());
}

TEST_F(Cores, CancelledDialogsChangeNothingAndVoltarSavesNothing)
{
    Cores2010* w = abrir();
    const CoresListagens::Definicao antes = w->definicao();
    clicar(w->Cor(0));  // no colour returned: cancelled
    ficheiro.clear();
    clicar(w->botao("Outra Imagem"));
    EXPECT_EQ(w->definicao(), antes);
    cores = {Rgb(1, 2, 3)};
    clicar(w->Cor(0));
    clicar(w->botao("Voltar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(WindowRegistry::instance().find("Cores2010"));
    EXPECT_FALSE(QFile::exists(pasta.file("soccoreslst.db_")));
}

TEST_F(Cores, APresetTextureIsSavedAsBarrasLstAndNamedBare)
{
    Cores2010* w = abrir();
    clicar(w->Image1(3));
    const QByteArray primeira = pasta.bytes("BarrasLst.jpg");
    EXPECT_TRUE(primeira.startsWith("\xFF\xD8"));
    EXPECT_EQ(w->definicao().imagem, QStringLiteral("BarrasLst.jpg"));
    clicar(w->Image1(17));
    EXPECT_NE(pasta.bytes("BarrasLst.jpg"), primeira);  // replaced
    EXPECT_EQ(QDir(pasta.path()).entryList({"*.jpg"}, QDir::Files), QStringList{"BarrasLst.jpg"});
    clicar(w->botao("Gravar"));
    EXPECT_EQ(pasta.bytes("soccoreslst.db_").mid(56), text("BarrasLst.jpg", 300));
    // "Não usar imagem" empties the path; a path longer than its 300 places is
    // refused whole, never cut, and nothing is written.
    w = abrir();
    clicar(w->botao("Não usar imagem"));
    EXPECT_TRUE(w->definicao().imagem.isEmpty());
    const QByteArray gravado = pasta.bytes("soccoreslst.db_");
    ficheiro = pasta.file(QString(320, u'p'));
    clicar(w->botao("Outra Imagem"));
    resposta = QMessageBox::Yes;
    mensagens.clear();
    clicar(w->botao("Gravar"));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(
        QStringLiteral("Imagem de fundo: tem %1 caracteres e cabem 300.").arg(pasta.file(QString(320, u'p')).size())))
        << mensagens[0].toStdString();
    EXPECT_EQ(pasta.bytes("soccoreslst.db_"), gravado);
    // A picture whose name the file cannot hold: refused the same way, even
    // when the user would say "Sim" to a question.
    w = abrir();
    ficheiro = pasta.file(QStringLiteral("fundo ŵ.jpg"));
    clicar(w->botao("Outra Imagem"));
    mensagens.clear();
    clicar(w->botao("Gravar"));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Imagem de fundo: tem caracteres que os ficheiros não podem "
                                                     "guardar (ŵ).")))
        << mensagens[0].toStdString();
    EXPECT_EQ(pasta.bytes("soccoreslst.db_"), gravado);
}

TEST_F(Cores, TheSampleIsDrawnInTheChosenColours)
{
    Cores2010* w = abrir();
    cores = {Rgb(255, 0, 0)};
    clicar(w->Cor(1));  // background of fixed texts
    cores = {Rgb(0, 200, 0)};
    clicar(w->Cor(4));  // background of data texts
    const QImage a = w->amostra();
    // Boxes 0.3 cm right of their place, at 96 dots to the inch; away from the texts.
    auto px = [](double cm) { return int(cm / 2.54 * 96); };
    EXPECT_EQ(a.pixelColor(px(0.3 + 0.4), px(4.75)), QColor(255, 0, 0));
    EXPECT_EQ(a.pixelColor(px(0.3 + 0.4), px(5.25)), QColor(0, 200, 0));
    EXPECT_EQ(a.pixelColor(px(0.3 + 0.4), px(7.25)), QColor(0, 200, 0));  // the fifth data text
    EXPECT_EQ(a.pixelColor(px(0.3 + 0.4), px(7.75)), QColor(Qt::white));  // below them
    EXPECT_EQ(a.pixelColor(px(10.45), px(4.75)), QColor(Qt::white));  // right of them
    // The sample's spool is deleted each time.
    EXPECT_TRUE(QDir(GerirFicheiros::PastaTemporaria()).entryList({"CRV*.tmp"}).isEmpty());
}

// Another account's colours (mode 644; here this account's own file made
// read-only): the refusal names the file and says why.
TEST_F(Cores, AFileThisAccountMayNotWriteIsRefusedNamingIt)
{
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    pasta.writeBytes("SocCoresLst.db_", zeros(356));
    ASSERT_TRUE(
        QFile::setPermissions(pasta.file("SocCoresLst.db_"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Cores2010* w = abrir();
    clicar(w->botao("Gravar"));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Não foi possível gravar o ficheiro \"") &&
                mensagens[0].endsWith("SocCoresLst.db_\": permissão de acesso negada."))
        << mensagens[0].toStdString();
    EXPECT_EQ(pasta.bytes("SocCoresLst.db_"), zeros(356));
}

TEST_F(Cores, ShortOrStrangeRecordsOpenAndFailedSavesSaySo)
{
    // A record cut after two colours: those two, zeros after them, as every listing reads it.
    pasta.writeBytes("SocCoresLst.db_", f64(Rgb(1, 1, 1)) + f64(Rgb(2, 2, 2)) + "\x01\x02\x03\x04");
    Cores2010* w = abrir();
    EXPECT_EQ(face(w, 2), Rgb(1, 1, 1));
    EXPECT_EQ(face(w, 1), Rgb(2, 2, 2));
    EXPECT_EQ(face(w, 0), 0u);
    // A colour no 32-bit number holds keeps the built-in one.
    pasta.writeBytes("SocCoresLst.db_", compose(356, {{0, f64(1e12)}, {8, zeros(348)}}));
    w = abrir();
    EXPECT_EQ(face(w, 2), Rgb(0, 0, 128));

    // A full disk: the message, the old record, no "Gravado".
    const QByteArray antes = pasta.bytes("SocCoresLst.db_");
    {
        FileSizeLimit cheio(64);
        clicar(w->botao("Gravar"));
    }
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Não foi possível gravar o ficheiro \"") &&
                mensagens[0].endsWith("SocCoresLst.db_\": o disco está cheio."))
        << mensagens[0].toStdString();
    EXPECT_FALSE(w->botao("Gravado"));
    EXPECT_TRUE(w->botao("Gravar")->isEnabled());
    EXPECT_EQ(pasta.bytes("SocCoresLst.db_"), antes);

    // A texture that cannot be saved: told why, and the picture path stays.
    const QString imagem = w->definicao().imagem;
    const struct {
        const char* caso;
        std::function<void()> gravar;
        QString razao;
    } texturas[] = {
        {"full disk",
         [&] {
             FileSizeLimit cheio(64);
             clicar(w->Image1(0));
         },
         "Erro Nº 61 - O disco está cheio..."},
        {"a folder of that name",
         [&] {
             QDir().mkdir(pasta.file("BarrasLst.jpg"));
             clicar(w->Image1(0));
         },
         "Erro Nº 70 - Permissão de acesso negada..."},
    };
    for (const auto& t : texturas) {
        SCOPED_TRACE(t.caso);
        mensagens.clear();
        t.gravar();
        EXPECT_EQ(mensagens, QStringList{"Não foi possível gravar a imagem \"BarrasLst.jpg\".\n" + t.razao});
        EXPECT_EQ(w->definicao().imagem, imagem);
    }
    EXPECT_TRUE(QDir(pasta.path()).entryList({"BarrasLst.jpg*"}, QDir::Files | QDir::Hidden).isEmpty());
}
