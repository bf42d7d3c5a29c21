// The print step the listing windows share: a document composed into a new
// spool goes to the preview or to the printer (a PDF here); one that cannot be
// composed is told, and nothing of it is shown, printed or left behind.
#include "OCX/frame/ControlBase.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/core/print/PdfReader.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Sends the printer's output to a PDF in the temporary data folder and registers the preview
// window, so a test can tell the two destinations apart by a visible window or an existing file.
struct Spool : ::testing::Test {
    Spool()
    {
        VaCrv::Registar(WindowRegistry::instance());
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
    }
    ~Spool() override
    {
        // Windows go first, while the data folder and the recorder still exist. Objects released
        // with deleteLater are destroyed only when their DeferredDelete events are delivered, and
        // no event loop runs here to do it. The printer is shared between tests, so the file name
        // and the orientation are put back.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        currentPrinter().setOutputFileName(QString());
        currentPrinter().setPageOrientation(QPageLayout::Portrait);
        ImpreCxTxt::closeSpool();
    }

    // A composer of `n` pages ("pagina1", "pagina2", ...) that remembers its spool.
    std::function<int(const QString&)> paginas(int n)
    {
        // The returned function keeps `this`, so it must not outlive the fixture. With n = 0 it
        // records the spool's name and writes nothing to it, which is how the empty list is made.
        return [this, n](const QString& spool) {
            usado = spool;
            for (qint16 p = 1; p <= n; ++p)
                ImpreCxTxt::GravarCxTxt(QStringLiteral("pagina%1").arg(p), 0, 1, 10, 2, 1, 0, 0xFFFFFF, 0,
                                        "Liberation Sans", 12, 0, 0, 0, -1, 0, p, spool, "");
            return n;
        };
    }
    static VaCrv* previsaoMostrada()
    {
        // Null covers both a preview that is not loaded and one that is loaded but hidden, so a
        // test can read it as "the user sees none".
        auto* v = qobject_cast<VaCrv*>(WindowRegistry::instance().find(QStringLiteral("VaCrv")));
        return v && v->isVisible() ? v : nullptr;
    }

    // Must stay declared before `pdf`, whose initialiser calls data.file(); members are built in
    // the order of their declaration.
    TempDataFolder data;
    const QString pdf = data.file("lista.pdf");
    QString usado;
    MessageRecorder mensagens;
};

}  // namespace

TEST_F(Spool, AListThatCannotBeComposedIsToldAndNothingIsShownPrintedOrKept)
{
    // `falha` is the text put in front of the error's own description. The last row leaves it
    // empty and expects the bare error.
    const struct {
        bool previsao;
        QString falha;
        int erro;
        QString mensagem;
    } casos[] = {
        {true, ImpressaoSpool::FalhaListagem, VbErrors::DiskFull,
         "Não foi possível preparar a listagem: Erro Nº 61 - O disco está cheio..."},
        {false, "Não foi possível preparar a autorização: ", VbErrors::PathNotFound,
         "Não foi possível preparar a autorização: Erro Nº 76 - Caminho não encontrado..."},
        {false, {}, VbErrors::DiskFull, "Erro Nº 61 - O disco está cheio..."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        mensagens.shown.clear();
        QFile::remove(pdf);
        bool avisadoAntes = false;
        ImpressaoSpool::Saida saida(c.previsao);
        saida.falha = c.falha;
        // Ends up true only if the hook ran and no message had been recorded by then; a hook that
        // is never called leaves it false.
        saida.antesDaMensagem = [&] { avisadoAntes = mensagens.shown.isEmpty(); };
        const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
            nullptr,
            [&](const QString& spool) {
                paginas(2)(spool);  // two pages written, then the disk fails
                throw VbError(c.erro);
                // Not reached, but it gives the lambda the int result that a composer has to
                // return.
                return 2;
            },
            saida);
        EXPECT_EQ(r.fim, ImpressaoSpool::Fim::NaoComposto);
        ASSERT_EQ(mensagens.shown.size(), 1);
        EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
        EXPECT_EQ(mensagens.shown[0].text, c.mensagem);
        EXPECT_TRUE(avisadoAntes) << "the window hides its wait panel before the message";
        EXPECT_EQ(previsaoMostrada(), nullptr);
        EXPECT_FALSE(QFile::exists(pdf));
        // The composer never closes its spool and is cut short by the exception, so closing the
        // file and deleting it both fall to Imprimir.
        EXPECT_FALSE(QFile::exists(usado));
        EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty()) << "the spool is released";
    }
}

// A document whose picture (a header's emblem, a member's photo) is there but
// cannot be read is told with the file before its first page, and nothing of
// it is shown or printed; a missing picture prints nothing, as before.
TEST_F(Spool, APictureThatCannotBeReadIsToldBeforeAnythingIsShownOrPrinted)
{
    // 1024 zero bytes under a picture's name: the file exists but cannot be decoded. "falta.png"
    // is never written, which makes it the missing one.
    data.writeBytes("emblema.png", QByteArray(1024, '\0'));
    for (const QString& imagem : {QStringLiteral("emblema.png"), QStringLiteral("falta.png")}) {
        for (bool previsao : {true, false}) {
            SCOPED_TRACE(imagem.toStdString() + (previsao ? " preview" : " printer"));
            mensagens.shown.clear();
            QFile::remove(pdf);
            const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
                nullptr,
                [&](const QString& spool) {
                    paginas(1)(spool);
                    ImpreCxTxt::GravarCxTxt("", 0, 1, 3, 5, 1, 0, 0xFFFFFF, 0, "Liberation Sans", 12, 0, 0, 0, -1, 0, 1,
                                            spool, imagem);
                    // The text and the picture are two records on the same page, so the document
                    // counts one page, not two.
                    return 1;
                },
                ImpressaoSpool::Saida(previsao));
            // A missing picture is no failure: the document goes on to its destination without a
            // message. The `continue` skips only the checks for the unreadable file.
            if (imagem == u"falta.png") {
                EXPECT_TRUE(mensagens.shown.isEmpty());
                EXPECT_NE(r.fim, ImpressaoSpool::Fim::NaoComposto);
                continue;
            }
            EXPECT_EQ(r.fim, ImpressaoSpool::Fim::NaoComposto);
            ASSERT_EQ(mensagens.shown.size(), 1);
            EXPECT_TRUE(mensagens.shown[0].text.contains("emblema.png")) << mensagens.shown[0].text.toStdString();
            EXPECT_EQ(previsaoMostrada(), nullptr);
            EXPECT_FALSE(QFile::exists(pdf));
            EXPECT_FALSE(QFile::exists(usado));
        }
        // Runs once per picture, after both destinations. It takes away the preview opened for a
        // document that could be shown, so that it cannot be mistaken for one belonging to a later
        // picture.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Spool, TheDocumentGoesToThePreviewOrToThePrinter)
{
    // The range is fitted to the three pages: -4 to 40 prints them all, and the reversed 2 to 1
    // prints page 2 alone. In the preview `primeira` only chooses the page it opens on, 9 becoming
    // 3, and all three pages stay on offer.
    const struct {
        bool previsao;
        int primeira, ultima;
        QStringList impressas;  // the PDF's pages, by their words
        QString abertaEm;       // the preview's first page shown
    } casos[] = {
        {true, 1, INT_MAX, {}, "1"},
        {true, 3, INT_MAX, {}, "3"},
        {true, 9, 9, {}, "3"},
        {false, 1, INT_MAX, {"pagina1", "pagina2", "pagina3"}, {}},
        {false, 2, 2, {"pagina2"}, {}},
        {false, 2, 1, {"pagina2"}, {}},
        {false, -4, 40, {"pagina1", "pagina2", "pagina3"}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.previsao << " " << c.primeira << "-" << c.ultima);
        // A preview left by the row before would still be visible in the printer rows, which
        // expect none, and an old PDF would upset the preview rows.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(pdf);
        ImpressaoSpool::Saida saida(c.previsao, "Listagem de Sócios");
        saida.primeira = c.primeira;
        saida.ultima = c.ultima;
        const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(nullptr, paginas(3), saida);
        EXPECT_EQ(r.paginas, 3);
        EXPECT_TRUE(mensagens.shown.isEmpty());
        VaCrv* v = previsaoMostrada();
        if (c.previsao) {
            EXPECT_EQ(r.fim, ImpressaoSpool::Fim::Previsao);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->Directorio()->caption(), usado);
            EXPECT_EQ(v->Info()->readMember("Caption").toString(), "Listagem de Sócios");
            EXPECT_EQ(v->Combo1()->count(), 3);
            EXPECT_EQ(v->Combo1()->currentText(), c.abertaEm);
            EXPECT_TRUE(QFile::exists(usado)) << "the preview reads it";
            EXPECT_FALSE(QFile::exists(pdf));
        } else {
            EXPECT_EQ(r.fim, ImpressaoSpool::Fim::Impressora);
            EXPECT_TRUE(r.imprimiu());
            EXPECT_EQ(v, nullptr);
            ASSERT_EQ(PdfReader::pages(pdf), c.impressas.size());
            // PdfReader counts pages from 1 and the list from 0. These are the PDF's own pages:
            // for the range 2 to 2, its page 1 holds "pagina2".
            for (int p = 0; p < c.impressas.size(); ++p)
                EXPECT_EQ(PdfReader::words(pdf, p + 1), QStringList{c.impressas[p]});
        }
    }
}

TEST_F(Spool, APrintedOrEmptyListLeavesNoSpoolAndThePreviewKeepsItsOwn)
{
    // The preview already shows another document: the renderer keeps a spool
    // then, but the list's own is of no use to anyone once printed.
    ASSERT_EQ(ImpressaoSpool::Imprimir(nullptr, paginas(2), ImpressaoSpool::Saida(true)).fim,
              ImpressaoSpool::Fim::Previsao);
    // Copied now, because the next composer overwrites `usado` with its own spool.
    const QString mostrado = usado;
    // With no printer the outcome is still Impressora, but with 0 sheets, so imprimiu() is what
    // tells whether paper came out. An empty list has an outcome of its own, SemPaginas.
    const struct {
        int paginas;
        bool impressora;  // false: none installed
        ImpressaoSpool::Fim fim;
        int folhas;
    } casos[] = {
        {2, true, ImpressaoSpool::Fim::Impressora, 2},
        {2, false, ImpressaoSpool::Fim::Impressora, 0},
        {0, true, ImpressaoSpool::Fim::SemPaginas, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.paginas << " " << c.impressora);
        // An empty output name plays the part of having no printer installed.
        currentPrinter().setOutputFileName(c.impressora ? pdf : QString());
        const ImpressaoSpool::Resultado r =
            ImpressaoSpool::Imprimir(nullptr, paginas(c.paginas), ImpressaoSpool::Saida(false));
        EXPECT_EQ(r.fim, c.fim);
        EXPECT_EQ(r.impressao.folhas, c.folhas);
        EXPECT_EQ(r.imprimiu(), c.folhas > 0);
        // The list needs a spool of its own: it is deleted after printing, and sharing the file
        // would take it away from the open preview.
        EXPECT_NE(usado, mostrado);
        EXPECT_FALSE(QFile::exists(usado));
        EXPECT_TRUE(QFile::exists(mostrado)) << "the preview still reads its own";
        ASSERT_NE(previsaoMostrada(), nullptr);
        EXPECT_EQ(previsaoMostrada()->Directorio()->caption(), mostrado);
    }
}

TEST_F(Spool, ALandscapeListTurnsThePrinterAndTellsThePreview)
{
    ImpressaoSpool::Saida saida(true);
    saida.orientacao = QPageLayout::Landscape;
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(nullptr, paginas(1), saida);
    ASSERT_EQ(r.fim, ImpressaoSpool::Fim::Previsao);
    // The printer is turned although nothing is printed yet. The fixture had set it to portrait,
    // so the landscape can only come from this call.
    EXPECT_EQ(currentPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    ASSERT_NE(previsaoMostrada(), nullptr);
    EXPECT_EQ(previsaoMostrada()->Portrait()->caption(), "1");
}

TEST_F(Spool, AWindowClosedWhileItsListWasComposedIsShownNothing)
{
    // Both endings of the composer are tried once its window is gone: returning its two pages
    // normally, and failing on a full disk.
    for (const bool falha : {false, true}) {
        auto* janela = new QWidget;
        const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
            janela,
            [&](const QString& spool) {
                paginas(2)(spool);
                // The composer itself deletes the window, so from here on the pointer given to
                // Imprimir dangles, and Imprimir has to notice that without using it.
                delete janela;
                if (falha)
                    throw VbError(VbErrors::DiskFull);
                return 2;
            },
            ImpressaoSpool::Saida(true));
        // Counts as not composed even when the composer returned 2 pages. The disk error is not
        // told either, since the window that asked for the list no longer exists, but the spool
        // must still be removed.
        EXPECT_EQ(r.fim, ImpressaoSpool::Fim::NaoComposto);
        EXPECT_TRUE(mensagens.shown.isEmpty());
        EXPECT_EQ(previsaoMostrada(), nullptr);
        EXPECT_FALSE(QFile::exists(usado));
    }
}
