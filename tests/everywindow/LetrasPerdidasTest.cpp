// The windows that save what the user types into the data folder's
// Windows-1252 fields, each given a letter the code page lacks: each asks
// before it writes, and "Não" leaves the file as it was.
#include "OCX/Quilla/Txt.h"
#include "app/Registration.h"
#include "bank/model/DefinicoesPS2.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

void clicar(WindowBase* w, const QString& nome)
{
    QWidget* b = Controlo(*w, nome);
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
}

// Typed as a keyboard types it, over what the box held.
void escrever(Txt* caixa, const QString& texto)
{
    caixa->box()->setFocus();
    caixa->box()->selectAll();
    QTest::keyClick(caixa->box(), Qt::Key_Backspace);
    for (const QChar ch : texto) {
        QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(caixa->box(), &prima);
    }
}

}  // namespace

TEST(LetrasPerdidas, EachWriterOfTypedTextsAsksBeforeALetterBecomesAQuestionMark)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana"));
    DefinicoesPS2 ps2;
    ps2.CodEntidadeCredora = QStringLiteral("012345");  // the bank data window asks for it otherwise
    b.ps2Settings(ps2);
    b.write();
    MessageRecorder mensagens;
    WindowRegistry& registo = WindowRegistry::instance();
    Registration::RegistarJanelas(registo);
    const struct {
        const char* janela;
        std::function<void(WindowBase*)> preparar;  // what the user does before typing
        const char* caixa;
        int indice;
        const char* gravar;
        const char* ficheiro;
        const char* campo;  // as the question names it
    } casos[] = {
        {"SocCrit", {}, "Txt1", 0, "Botao2", "soc_crit.dbf", "Critério 1"},
        {"SocCob1", [](WindowBase* w) { clicar(w, QStringLiteral("Botao3")); }, "Txt1", 0, "Botao2", "soccobra.db_",
         "Nome"},
        {"soc141", {}, "Banco", -1, "Grava", "socbnk.dbf", "Banco"},
        {"Soc39",
         [](WindowBase* w) {
             clicar(w, QStringLiteral("Botao2"));  // a new situation, its text edited in place
             auto* g = Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1"));
             const QPoint celula = g->visualRect(g->model()->index(1, 1)).center();
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula);
             QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula);
             QCoreApplication::processEvents();
         },
         "Txt1", -1, "Botao3", "socbnkdef.db_", "Situação 0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        WindowBase* w = registo.load(QString::fromLatin1(c.janela));
        if (QString::fromLatin1(c.janela) == u"soc141")
            w->hiddenLabel(QStringLiteral("vAICOD"))->setCaption(QStringLiteral("1"));  // the member's bank data
        registo.show(QString::fromLatin1(c.janela));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        if (c.preparar)
            c.preparar(w);
        const QString ficheiro = pasta.file(QString::fromLatin1(c.ficheiro));
        const bool existia = QFile::exists(ficheiro);
        const QByteArray antes = existia ? pasta.bytes(QString::fromLatin1(c.ficheiro)) : QByteArray();
        escrever(Controlo<Txt>(*w, QString::fromLatin1(c.caixa), c.indice), QStringLiteral("Gŵen"));
        mensagens.shown.clear();
        mensagens.answers = {QMessageBox::No};
        clicar(w, QString::fromLatin1(c.gravar));
        ASSERT_EQ(mensagens.shown.size(), 1);
        EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(mensagens.shown[0].text.contains(
            QStringLiteral("ficarão como \"?\":\nŵ\nEm: %1\n").arg(QString::fromUtf8(c.campo))))
            << mensagens.shown[0].text.toStdString();
        EXPECT_EQ(QFile::exists(ficheiro), existia);
        if (existia) {
            EXPECT_EQ(pasta.bytes(QString::fromLatin1(c.ficheiro)), antes);
        }
        registo.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A name pasted with its accent as a separate mark ("e" and U+0301, as some
// programs hand text over) is the code page's "é": saved with no question.
// A letter the page lacks brings the question, a real box whose default is
// "Não": Enter keeps the file as it was.
TEST(LetrasPerdidas, ALetterGivenAsTwoCharactersIsSavedAndEnterOnTheQuestionWritesNothing)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana"));
    b.write();
    WindowRegistry& registo = WindowRegistry::instance();
    Registration::RegistarJanelas(registo);
    RealMessageBoxes caixas;
    WindowBase* w = registo.load(QStringLiteral("SocCrit"));
    registo.show(QStringLiteral("SocCrit"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    Txt* caixa = Controlo<Txt>(*w, QStringLiteral("Txt1"), 0);

    const QString ficheiro = QStringLiteral("soc_crit.dbf");
    const bool existia = QFile::exists(pasta.file(ficheiro));
    const QByteArray antes = existia ? pasta.bytes(ficheiro) : QByteArray();
    escrever(caixa, QStringLiteral("Gŵen"));
    clicar(w, QStringLiteral("Botao2"));
    QTest::qWait(50);
    ASSERT_EQ(caixas.texts.size(), 1);
    EXPECT_TRUE(caixas.texts[0].contains(QStringLiteral("ficarão como \"?\":\nŵ\n"))) << caixas.texts[0].toStdString();
    EXPECT_EQ(caixas.defaults, QList<QMessageBox::StandardButton>{QMessageBox::No});
    EXPECT_EQ(QFile::exists(pasta.file(ficheiro)), existia);
    if (existia) {
        EXPECT_EQ(pasta.bytes(ficheiro), antes);
    }

    caixas.texts.clear();
    escrever(caixa, QStringLiteral("Jose\u0301"));
    clicar(w, QStringLiteral("Botao2"));
    QTest::qWait(50);
    EXPECT_EQ(caixas.texts, QStringList{});
    const QByteArray gravado = pasta.bytes(ficheiro);
    EXPECT_TRUE(gravado.contains("Jos\xE9")) << gravado.toStdString();
    registo.unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
