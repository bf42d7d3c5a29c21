#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowBase.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "tests/support/MessageRecorder.h"

#include <QKeyEvent>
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
