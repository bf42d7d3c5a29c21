#include "core/text/ErrosNomes.h"
#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowBase.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "tests/support/MessageRecorder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// A shown window with two buttons wired the way every window wires them: the
// first runs whatever the test puts in `falhar`, the second counts its clicks.
// A key F9 on the window runs `falhar` too, through the window's own handler.
class JanelaTeste : public WindowBase {
public:
    JanelaTeste() : WindowBase(QStringLiteral("JanelaTeste"), QStringLiteral("Teste"), {4000, 2000})
    {
        ConstruirControlos(
            *this,
            {{"Kestrin.BtImg", "Falhar", {120, 120, 1500, 495}, BotoesImagem::Botao(QStringLiteral("Falhar")), -1, {}},
             {"Kestrin.BtImg",
              "Contar",
              {1800, 120, 1500, 495},
              BotoesImagem::Botao(QStringLiteral("Contar")),
              -1,
              {}}});
        AoClicar(*this, QStringLiteral("Falhar"), this, [this] { falhar(); });
        AoClicar(*this, QStringLiteral("Contar"), this, [this] { ++cliques; });
    }
    std::function<void()> falhar;
    int cliques = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F9)
            falhar();
    }
};

void clicar(QWidget& janela, const char* nome)
{
    QWidget* botao = Controlo(janela, QString::fromLatin1(nome));
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
}

}  // namespace

TEST(EventBoundary, AFailureEscapingAHandlerIsShownAndTheWindowGoesOn)
{
    struct Caso {
        const char* qual;
        std::function<void()> lancar;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {"VbError", [] { throw VbError(61, QStringLiteral("disco")); },
         QStringLiteral("Erro Nº 61 - O disco está cheio...")},
        {"VbError unlisted", [] { throw VbError(20, QStringLiteral("Sem texto")); },
         QStringLiteral("Erro Nº 20 Sem texto")},
        {"Failure",
         [] {
             throw Failure{0, QStringLiteral("Não foi possível ler o ficheiro.")};
         },
         QStringLiteral("Não foi possível ler o ficheiro.")},
        {"bad_alloc", [] { throw std::bad_alloc(); }, QStringLiteral("Erro Nº 7 - Memória Insuficiente...")},
        {"length_error", [] { throw std::length_error("vector"); }, QStringLiteral("Erro Nº 51 - Erro Interno...")},
        {"runtime_error", [] { throw std::runtime_error("x"); }, QStringLiteral("Erro Nº 51 - Erro Interno...")},
    };
    JanelaTeste janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        MessageRecorder mensagens;
        janela.falhar = [&] {
            BusyPointer::set();  // a query that fails half way leaves no hourglass behind
            c.lancar();
        };
        clicar(janela, "Falhar");
        ASSERT_EQ(mensagens.shown.size(), 1);
        EXPECT_EQ(mensagens.shown[0].text, c.mensagem);
        EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(BusyPointer::isSet());

        // The same failure from a key the window handles itself.
        QTest::keyClick(&janela, Qt::Key_F9);
        ASSERT_EQ(mensagens.shown.size(), 2);
        EXPECT_EQ(mensagens.shown[1].text, c.mensagem);
    }
    // The window and the event loop go on: the other button works, a timer fires.
    bool disparou = false;
    QTimer::singleShot(0, &janela, [&] { disparou = true; });
    clicar(janela, "Contar");
    QTest::qWait(20);
    EXPECT_EQ(janela.cliques, 1);
    EXPECT_TRUE(disparou);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.isEnabled());
}

// A failure of a file that a handler caught is never lost: when the event
// ends, the boundary shows any that no message told and that was not
// declared tolerated, and a test is told too.
TEST(EventBoundary, AFileFailureCaughtAndLeftUntoldIsShownWhenTheEventEnds)
{
    const Failure ilegivel{VbErrors::PermissionDenied,
                           QStringLiteral("Não foi possível ler o ficheiro \"socccr.db_\": permissão de acesso negada.")};
    struct Caso {
        const char* qual;
        std::function<void()> tratar;  // what the handler does with the failure it caught
        QStringList mostrado;
        bool naoDita;  // the boundary found it untold
    };
    static QStringList naoDitas;
    const QList<Caso> casos = {
        {"swallowed", [] {}, {ilegivel.text}, true},
        {"worded by its number alone",
         [] { MsgBox::critical(nullptr, ErrosNomes::NomeErro(VbErrors::PermissionDenied)); },
         {ErrosNomes::NomeErro(VbErrors::PermissionDenied), ilegivel.text},
         true},
        {"told", [&] { MsgBox::critical(nullptr, ilegivel.text + QStringLiteral("\nNada foi gravado.")); },
         {ilegivel.text + QStringLiteral("\nNada foi gravado.")},
         false},
        {"tolerated", [&] { FailureLog::tolerate(ilegivel); }, {}, false},
    };
    JanelaTeste janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EventBoundary::setUntoldHook([](const QString& texto) { naoDitas << texto; });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        MessageRecorder mensagens;
        naoDitas.clear();
        janela.falhar = [&] {
            try {
                throw RaisedFailure(ilegivel);
            } catch (const VbError&) {
                c.tratar();
            }
        };
        clicar(janela, "Falhar");
        EXPECT_EQ(mensagens.texts(), c.mostrado);
        EXPECT_EQ(naoDitas, c.naoDita ? QStringList{ilegivel.text} : QStringList{});
    }
    // One that escapes the handler is shown once, by the boundary's own catch.
    MessageRecorder mensagens;
    janela.falhar = [&] { throw RaisedFailure(ilegivel); };
    clicar(janela, "Falhar");
    EXPECT_EQ(mensagens.texts(), QStringList{ilegivel.text});
    EventBoundary::setUntoldHook(
        [](const QString& texto) { ADD_FAILURE() << "a failure of a file was caught and not told: " << texto.toStdString(); });
}

// What a loop takes from its window (a grid hidden behind a wait panel, a
// button disabled, a caption's own state) comes back when the loop throws half
// way, as it was before; a loop that ends normally keeps what it did.
TEST(RestoreOnThrow, ALoopThatThrowsHalfWayGivesTheWindowBack)
{
    JanelaTeste janela;
    QWidget grelha(&janela), painel(&janela);
    painel.hide();
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QWidget* contar = Controlo(janela, QStringLiteral("Contar"));
    QLabel total(QStringLiteral("0,00"), &janela);
    int desfeitos = 0;
    const auto ciclo = [&](bool lancar) {
        RestoreOnThrow repor;
        repor.blank(&total);
        total.setText(QStringLiteral("12,50"));  // a figure of this query, stated half way
        repor.hide(&grelha);
        repor.show(&painel);
        repor.disable(contar);
        repor.onThrow([&] { ++desfeitos; });
        repor.onThrow([] { throw std::runtime_error("undo"); });  // let go: the others still run
        if (lancar)
            throw std::bad_alloc();
    };
    MessageRecorder mensagens;
    janela.falhar = [&] { ciclo(true); };
    clicar(janela, "Falhar");
    EXPECT_EQ(mensagens.texts(), QStringList{"Erro Nº 7 - Memória Insuficiente..."});
    EXPECT_TRUE(grelha.isVisible());
    EXPECT_FALSE(painel.isVisible());
    EXPECT_TRUE(contar->isEnabled());
    EXPECT_EQ(total.text(), QString());  // no figure of a query that did not end
    EXPECT_EQ(desfeitos, 1);
    clicar(janela, "Contar");
    EXPECT_EQ(janela.cliques, 1);

    // A disabled button stays disabled, a shown panel shown: the state before is what comes back.
    painel.show();
    contar->setEnabled(false);
    clicar(janela, "Falhar");
    EXPECT_TRUE(painel.isVisible());
    EXPECT_FALSE(contar->isEnabled());
    contar->setEnabled(true);

    // A normal end gives nothing back.
    painel.hide();
    janela.falhar = [&] { ciclo(false); };
    clicar(janela, "Falhar");
    EXPECT_FALSE(grelha.isVisible());
    EXPECT_TRUE(painel.isVisible());
    EXPECT_FALSE(contar->isEnabled());
    EXPECT_EQ(total.text(), QStringLiteral("12,50"));
    EXPECT_EQ(desfeitos, 2);
    EXPECT_EQ(mensagens.shown.size(), 2);
}
