// The windows that check what the user types as the focus leaves a box, each
// opened on a folder that makes it tell something while it is being built. The
// message is a real box, closed with a key on its button as a user closes it:
// the box's buttons are destroyed while the window hears of focus changes.
// The program goes on, and the window's own check still works after it.
#include "OCX/Quilla/Txt.h"
#include "app/Registration.h"
#include "bank/model/DefinicoesPS2.h"
#include "core/records/FichaSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/time/Clock.h"
#include "platform/widgets/MsgBox.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* janela;
    std::function<void(DataFolderBuilder&, TempDataFolder&)> pasta;  // what makes it tell something
    std::function<void(soc&)> abrir;                                 // the user's way in
    const char* mensagem;                                            // the start of what it tells
    const char* caixa;                                               // a box the window checks as the focus leaves it
    const char* escrito;                                             // typed there
    const char* depois;                                              // what the box holds once the focus left it
    const char* painel = nullptr;  // a panel the window opens by itself as it shows, the message closed
};

void comando(soc& principal, const char* nome, int indice = -1)
{
    QAction* a = principal.comando(QString::fromLatin1(nome), indice);
    ASSERT_TRUE(a && a->isEnabled()) << nome;
    a->trigger();
}

void escrever(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

template <class Parametro> class ComPasta : public ::testing::TestWithParam<Parametro> {
protected:
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        pasta.writeBytes(QStringLiteral("socsave.dbf"), {});  // not a first run
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::unpin();
    }

    TempDataFolder pasta;
    DataFolderBuilder b;
};

class MensagemAoAbrir : public ComPasta<Caso> {};

TEST_P(MensagemAoAbrir, TheBoxClosedByAKeyLeavesTheWindowWorking)
{
    const Caso& c = GetParam();
    b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    c.pasta(b, pasta);
    b.write();
    RealMessageBoxes caixas;
    auto* principal = static_cast<soc*>(WindowRegistry::instance().load(QStringLiteral("soc")));
    ASSERT_TRUE(principal);
    caixas.texts.clear();  // what the start may have said is not this window's
    c.abrir(*principal);
    QCoreApplication::processEvents();
    QTest::qWait(50);

    WindowBase* w = WindowRegistry::instance().find(QString::fromLatin1(c.janela));
    ASSERT_TRUE(w && w->isVisible()) << c.janela;
    ASSERT_FALSE(caixas.texts.isEmpty()) << c.janela << ": nothing was told";
    EXPECT_TRUE(caixas.texts.constFirst().startsWith(QString::fromUtf8(c.mensagem)))
        << caixas.texts.constFirst().toStdString();

    if (c.painel) {
        EXPECT_TRUE(Controlo(*w, QString::fromLatin1(c.painel))->isVisible()) << c.painel;
    }

    // The window goes on hearing of its own boxes.
    QApplication::setActiveWindow(w);
    auto* caixa = Controlo<Txt>(*w, QString::fromLatin1(c.caixa));
    ASSERT_TRUE(caixa) << c.caixa;
    escrever(caixa->box(), QString::fromUtf8(c.escrito));
    caixa->box()->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(caixa->Texto(), QString::fromUtf8(c.depois)) << c.janela;
}

QByteArray definicoesDanificadas()
{
    // Record 2 holds a text longer than its slot.
    QByteArray d(28 * 128, '\0');
    d.replace(128, 4, QByteArray("\x08\x00\x7D\x00", 4));
    return d;
}

const Caso Casos[] = {
    {"SocExtra",
     [](DataFolderBuilder& b, TempDataFolder&) {
         b.extraField(1, QStringLiteral("Peso"));
         b.extraFieldDefinition(1).TipoCampo = qint16(CampoSubFicha::Numero);
         b.extraFieldDefinition(1).Largura = 32767;
     },
     [](soc& p) { comando(p, "MNUEXTRA", 0); }, "O ficheiro \"subficha.par\" tinha uma largura inválida", "Txt5", "x",
     "0", "CS0"},
    {"Soc5903b",
     [](DataFolderBuilder&, TempDataFolder& t) {
         t.writeBytes(QStringLiteral("soc5903.dbf"), definicoesDanificadas());
     },
     [](soc& p) { comando(p, "mnu0408"); }, "O ficheiro das definições das cartas \"soc5903.dbf\" está danificado",
     "Socio1", "x", "1"},
};

INSTANTIATE_TEST_SUITE_P(JanelasComFoco, MensagemAoAbrir, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.janela); });

// The other windows that check their boxes as the focus leaves them tell
// nothing of a sound folder as they open: each is told something as it opens,
// with the focus in one of its boxes, as any of its messages would come (a
// refusal, a question), and the box is closed with Enter on its button. Each
// then takes the user's typing and focus changes as before.
class MensagemSobreAJanela : public ComPasta<const char*> {};

TEST_P(MensagemSobreAJanela, TheBoxClosedByAKeyLeavesTheWindowWorking)
{
    const QString nome = QString::fromLatin1(GetParam());
    b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    DefinicoesPS2 ps2;
    ps2.CodEntidadeCredora = QStringLiteral("012345");  // the bank data window asks for it otherwise
    b.ps2Settings(ps2);
    b.extraField(1, QStringLiteral("Peso")).extraField(2, QStringLiteral("Clube"));  // the extra-field editor's boxes
    b.write();
    RealMessageBoxes caixas;
    auto* principal = static_cast<soc*>(WindowRegistry::instance().load(QStringLiteral("soc")));
    ASSERT_TRUE(principal);
    principal->Nivel()->setCaption(QStringLiteral("9"));
    WindowRegistry& registo = WindowRegistry::instance();
    WindowBase* w = registo.load(nome);
    ASSERT_TRUE(w) << GetParam();
    for (const char* rotulo : {"interno", "vAICOD"})  // the member the editors open on
        if (HiddenLabel* l = w->hiddenLabel(QString::fromLatin1(rotulo)))
            l->setCaption(QStringLiteral("1"));
    registo.show(nome);
    // Told as it opens, before the platform has made it the active window.
    caixas.texts.clear();
    MsgBox::exclamation(w, QStringLiteral("Aviso ao abrir."));
    QTest::qWait(50);
    EXPECT_EQ(caixas.texts, QStringList{"Aviso ao abrir."});
    ASSERT_TRUE(WindowRegistry::instance().find(nome) == w && w->isVisible());

    QList<QLineEdit*> caixasDaJanela;
    for (Txt* t : w->findChildren<Txt*>())
        if (t->isVisible() && t->isEnabled())
            caixasDaJanela << t->box();
    ASSERT_GE(caixasDaJanela.size(), 2) << GetParam();
    QApplication::setActiveWindow(w);
    escrever(caixasDaJanela[0], QStringLiteral("1"));
    caixasDaJanela[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));  // where the window's own checks put it
}

const char* const Outras[] = {"Soc040811", "soc341",  "soc141", "Soc814", "soc16",
                              "soc151",    "SocAniv", "Soc92",  "soc313", "soc3192"};

INSTANTIATE_TEST_SUITE_P(JanelasComFoco, MensagemSobreAJanela, ::testing::ValuesIn(Outras),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
