// The member sheets as their callers meet them: composed for a member of a
// built data folder, shown in the preview (the spool read back) or printed to
// PDF (its words and codes read back), and what is left when composing fails.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/sheets/SociosFichas.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/SociosFichasImpressao.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/codes/CodeSymbol.h"
#include "platform/fs/WriteFaults.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/core/print/PdfReader.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Stands for the document itself. The left and top given here are added to the place of each
// picture and text of the design. A borda of -1 makes the frame a box of its own in the spool;
// with 0 no box is written, so the box counts below change with it.
ItemModelo documento(double left, double top, float borda)
{
    ItemModelo m;
    m.Tipo = "MED";
    m.Left = left;
    m.top = top;
    m.Width = 12;
    m.Height = 8;
    m.BorderStyle = borda;
    m.BorderColor = 255;
    return m;
}

// The tag decides where the path comes from: F1 with an empty path prints the member's own photo,
// F0 prints the path carried in ToolTipText, and F2 with no path leaves Tipo empty.
ItemModelo foto(const QString& tag, const QString& caminho, double left)
{
    ItemModelo f;
    f.Tipo = "FOTO";
    f.Tag = tag;
    f.ToolTipText = caminho;
    f.Left = left;
    f.top = 0.2;
    f.Width = 2;
    f.Height = 2.5;
    return f;
}

// The size is fractional so that the cut to whole points shows (9.75 becomes 9). The tipo travels
// in ToolTipText and comes back as the Tipo of the composed box.
ItemModelo texto(const QString& t, double top, const QString& tipo = {})
{
    ItemModelo i;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.FontName = "Arial";
    i.FontSize = 9.75;
    i.Left = 3;
    i.top = top;
    i.Width = 5;
    i.Height = 1.2;
    i.Backcolor = 0xFFFFFF;
    i.BackStile = -1;
    i.BorderStyle = 1;
    i.ToolTipText = tipo;
    return i;
}

// Member 7 carries the data the sheets print, member 3 is cancelled and the others are plain. The
// builder only gathers data: each test adds its own changes and then calls b.write() before
// printing.
struct Fichas : ::testing::Test {
    Fichas()
    {
        VaCrv::Registar(WindowRegistry::instance());
        // The printer is shared with the code under test, so pointing it at a PDF in the temporary
        // folder is what lets a printed sheet be read back.
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));

        // The 120 is what CD18 prints for a member of this category.
        b.category(1, "Efectivo", 120);
        for (int n = 1; n <= 7; ++n)
            b.member(QStringLiteral("Sócio %1").arg(n));
        FichaSocio& s = b.ficha(7);
        s.Nome = "Alfa Beta Gama";
        s.Telefone = "253 000 111";
        s.Localidade = "4700-321 Braga";
        // Day and month have no leading zeros on purpose: the designed sheet prints the text as
        // typed, while the fixed sheet prints it as a date with both padded.
        s.DataAdmissao = "1-2-2003";
        b.photo(7, "fotos/7.jpg").extraValue(7, 1, "A+");
        // A debit of 50 and a credit of 80 leave 50 - 80 = -30, the "-30,00 €" expected of CD23.
        b.debit(7, "01-01-2026", 50);
        b.credit(7, "02-01-2026", 80);
        b.cancel(3);
    }
    ~Fichas() override
    {
        // Runs before the members are destroyed, so the windows go while the temporary folder
        // still exists.
        WindowRegistry::instance().unloadAll();
        // No event loop runs between tests, so deletions left pending by deleteLater are carried
        // out here; otherwise an old window could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shared printer outlives the fixture and must not keep a path inside a folder about
        // to be removed.
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
    }

    void desenho(const QList<ItemModelo>& itens) { b.design("SocFicha1.inf", itens); }
    // Shows the sheet in the preview and reads its spool back.
    QList<CxTxt> previsao(double codInt, bool fixa = false)
    {
        // Mode -1 asks for the preview; the tests that print pass 0 instead.
        fixa ? SociosFichas::ImprimirFichaSocio(codInt, -1) : SociosFichas::ImprimirFichaModelo(codInt, -1);
        auto* w = qobject_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        if (!w)
            return {};
        EXPECT_TRUE(w->isVisible());
        QStringList paginas;
        for (int i = 0; i < w->Combo1()->count(); ++i)
            paginas << w->Combo1()->itemText(i);
        EXPECT_EQ(paginas, QStringList{"1"});
        EXPECT_EQ(w->Info()->readMember("Caption").toString(),
                  fixa ? SociosFichas::TituloFichaSocio : SociosFichas::TituloFichaModelo);
        // The window's Directorio label holds the path of the spool it shows, so the boxes read
        // are those of this very preview.
        return ImpreCxTxt::readSpool(w->Directorio()->caption());
    }
    // Callers compare this list before and after a print instead of expecting it to be empty, so
    // spools already lying in the folder do no harm.
    static QStringList spools()
    {
        return QDir(GerirFicheiros::PastaTemporaria()).entryList({"CRV*.tmp"}, QDir::Files);
    }

    TempDataFolder pasta;
    // Built from pasta, so it must stay declared after it: members are initialised in order of
    // declaration.
    const QString pdf = pasta.file("ficha.pdf");
    DataFolderBuilder b;
    MessageRecorder mensagens;
};

}  // namespace

// Composes one design that mixes codes, fixed texts and pictures, then checks the spool box by
// box. The boxes keep the order of the design's items, which is what lets the checks go by index.
TEST_F(Fichas, TheDesignedSheetReplacesWholeTextsByTheirCodes)
{
    // The opposite of the other texts in background, border and size, to show that these settings
    // are taken from each item.
    ItemModelo legenda = texto("Sócio CD05", 6);
    legenda.BackStile = 0;
    legenda.BorderStyle = 0;
    legenda.FontSize = 14;
    // A text that begins with a code is replaced whole, even with words after it; a code further
    // in is left alone, and an unknown one prints empty. The bar codes are the member number
    // padded with zeros plus a check digit: for 7 the weighted sum is 7 x 3 = 21, and 9 more
    // reaches 30, hence the final 79.
    const struct {
        const char* texto;
        const char* impresso;
        const char* tipo;
    } esperados[] = {
        {"CD04", "Nº 007", ""},
        {"CD05 e mais", "Alfa Beta Gama", ""},
        {"Sócio CD05", "Sócio CD05", ""},
        {"CD23", "-30,00 €", ""},
        {"CD18", "120,00 €", ""},
        {"CD50", "0000000000079", "CodBar"},
        {"CD49", "00000079", "CodBar8"},
        {"CDXY", "", ""},
        {"CD24", "A+", ""},
        {"CD38", "", ""},
        {"CD46", "253 000 111", ""},
        {"CD54", "", ""},
        {"CD09", "1-2-2003", ""},
        {"   fixo   ", "fixo", "caixa.jpg"},
    };
    QList<ItemModelo> itens = {documento(1, 2, -1), foto("F1", {}, 0.2), foto("F0", "Logo.jpg", 9), foto("F2", {}, 6)};
    for (const auto& e : esperados)
        itens << texto(QString::fromUtf8(e.texto), 0.5, QString::fromUtf8(e.tipo));
    itens << legenda;
    desenho(itens);
    b.write();

    const QList<CxTxt> caixas = previsao(7);
    // One frame, three pictures, the fourteen texts of the table and the caption make 19. It is an
    // ASSERT because the indexes below would otherwise run past the end.
    ASSERT_EQ(caixas.size(), 4 + int(std::size(esperados)) + 1);
    // The document's frame where the document lies; the pictures moved by its offset.
    EXPECT_EQ(caixas[0].Transparente, -1);
    EXPECT_EQ(caixas[0].Borda, -1);
    EXPECT_EQ(caixas[0].BorderColor, 255);
    EXPECT_EQ(QRectF(QPointF(caixas[0].Esquerda, caixas[0].Topo), QPointF(caixas[0].Direita, caixas[0].Baixo)),
              QRectF(1, 2, 12, 8));
    EXPECT_EQ(caixas[1].Tipo, "fotos/7.jpg");
    // With the document at 1, 2 the left edge is 0.2 + 1 = 1.2, and the bottom is the top 0.2,
    // plus the height 2.5, plus 2, which gives 4.7.
    EXPECT_DOUBLE_EQ(caixas[1].Esquerda, 1.2);
    EXPECT_DOUBLE_EQ(caixas[1].Baixo, 4.7);
    EXPECT_EQ(caixas[2].Tipo, "Logo.jpg");
    EXPECT_EQ(caixas[3].Tipo, "") << "a picture without a path is still a box";
    for (size_t i = 0; i < std::size(esperados); ++i) {
        const CxTxt& c = caixas[4 + int(i)];
        EXPECT_EQ(c.Texto, QString::fromUtf8(esperados[i].impresso)) << esperados[i].texto;
        EXPECT_EQ(c.Tipo, QString::fromUtf8(esperados[i].tipo)) << esperados[i].texto;
        EXPECT_EQ(c.FontSize, 9) << "9,75 points print at 9";
        EXPECT_EQ(c.Transparente, -1);
        EXPECT_EQ(c.Borda, -1);
        // The same offset for texts: 3 + 1 = 4 across and 0.5 + 2 = 2.5 down.
        EXPECT_DOUBLE_EQ(c.Esquerda, 4);
        EXPECT_DOUBLE_EQ(c.Topo, 2.5);
    }
    const CxTxt& ultima = caixas.last();
    EXPECT_EQ(ultima.FontSize, 14);
    EXPECT_EQ(ultima.Transparente, 0);
    EXPECT_EQ(ultima.Borda, 0);
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(Fichas, PrintedTheCodesScanAndTheSpoolIsGone)
{
    // Tipo stays empty on both codes, unlike in the test above, and they must still come out as
    // bars that scan.
    ItemModelo ean13 = texto("CD50", 1), ean8 = texto("CD49", 4), nome = texto("CD05", 7);
    ean13.Width = ean8.Width = 5;
    ean13.Height = ean8.Height = 2;
    desenho({documento(2, 2, 0), ean13, ean8, nome});
    b.write();
    const QStringList antes = spools();
    SociosFichas::ImprimirFichaModelo(7, 0);
    EXPECT_EQ(PdfReader::pages(pdf), 1);
    EXPECT_TRUE(PdfReader::words(pdf, 1).contains("Alfa"));
    EXPECT_EQ(PdfReader::codes(PdfReader::picture(pdf, 1, 300)),
              (QStringList{"EAN-13:0000000000079", "EAN-8:00000079"}));
    EXPECT_EQ(spools(), antes);
    EXPECT_FALSE(BusyPointer::isSet());
}

// No call to desenho here, so the folder is written without a design.
TEST_F(Fichas, WithoutADesignTheUserIsToldAndNothingIsComposed)
{
    b.write();
    const QStringList antes = spools();
    SociosFichas::ImprimirFichaModelo(7, -1);
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].text, SociosFichas::SemModelo);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(mensagens.shown[0].buttons, QMessageBox::Ok);
    EXPECT_FALSE(WindowRegistry::instance().find("VaCrv"));
    EXPECT_EQ(spools(), antes);
    EXPECT_FALSE(BusyPointer::isSet());
}

TEST_F(Fichas, BadMembersGiveEmptyOrUnchangedValues)
{
    desenho({documento(0, 0, 0), foto("F1", {}, 0), texto("CD04", 1), texto("CD50", 2), texto("CD18", 3),
             texto("CD23", 4), texto("CD24", 5)});
    // Neither a number nor a known category: only category 1 is defined, so CD18 has no amount to
    // print and gives an empty text.
    b.ficha(5).NumSocio = "abc";
    b.ficha(5).Categoria = 31;
    b.photo(5, "nao-existe.jpg");
    b.write();
    // Must follow b.write(), which would put the file back. With no totals to read, the balance
    // prints as 0,00 €.
    QFile::resize(pasta.file("socccr.db_"), 0);  // no account totals at all

    const QList<CxTxt> anulado = previsao(3);
    EXPECT_TRUE(anulado.isEmpty()) << "a cancelled member gets an empty page";
    EXPECT_TRUE(previsao(0).isEmpty());
    EXPECT_TRUE(previsao(99).isEmpty()) << "beyond the member file";

    const QList<CxTxt> caixas = previsao(5);
    QStringList textos;
    for (const CxTxt& c : caixas.mid(1))
        textos << c.Texto;
    // The picture and five texts; the frame has no border and so gives no box.
    ASSERT_EQ(caixas.size(), 6);
    EXPECT_EQ(caixas[0].Tipo, "nao-existe.jpg");
    // The text of CD50 is compared with itself because its exact form does not matter here; the
    // next check only asks that no bar code can be made of it.
    EXPECT_EQ(textos, (QStringList{"Nº abc", caixas[2].Texto, "", "0,00 €", ""}));
    EXPECT_TRUE(CodeSymbol::ean(caixas[2].Texto).isNull()) << "no bar code for a number that is no number";
    // The picture that does not load costs only itself.
    QImage pagina(800, 1100, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    auto* w = qobject_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    // Prints the spool of the preview still open for member 5 onto an image; one sheet counted
    // shows that the missing photo did not stop the page.
    EXPECT_EQ(ImpreCxTxt::ImprimirCxTxt(pagina, 1, 1, w->Directorio()->caption(), -1).folhas, 1);
}

TEST_F(Fichas, AFailedCompositionLeavesNoSpoolAndTellsWhy)
{
    QList<ItemModelo> itens = {documento(0, 0, -1)};
    // Twenty texts and the frame need 21 records, far more than the three that the size limits
    // below leave room for, so writing fails with the spool already begun.
    for (int i = 0; i < 20; ++i)
        itens << texto("CD05", i);
    desenho(itens);
    b.write();
    const struct {
        const char* falha;
        std::function<void()> imprimir;
        const char* dito;  // how the message begins
    } casos[] = {
        {"a read error",
         [] {
             const WriteFaults fault({.read = 1});
             SociosFichas::ImprimirFichaModelo(7, -1);
         },
         "Não foi possível ler o ficheiro \"socficha1.inf\": "},
        {"a full disk",
         [] {
             // Lives only inside the lambda, so the limit is lifted again before the checks run.
             FileSizeLimit cheio(3 * CxTxt::length);
             SociosFichas::ImprimirFichaModelo(7, -1);
         },
         "Erro Nº "},
        {"a full disk, fixed sheet",
         [] {
             FileSizeLimit cheio(3 * CxTxt::length);
             SociosFichas::ImprimirFichaSocio(7, -1);
         },
         "Erro Nº "},
    };
    const QStringList antes = spools();
    for (const auto& c : casos) {
        // The recorder keeps adding to its list, and each case expects exactly one message.
        mensagens.shown.clear();
        c.imprimir();
        ASSERT_EQ(mensagens.shown.size(), 1) << c.falha;
        EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
        // Only the beginning is compared, as the rest depends on the error the system reports.
        EXPECT_TRUE(mensagens.shown[0].text.startsWith(QString::fromUtf8(c.dito)))
            << mensagens.shown[0].text.toStdString();
        EXPECT_EQ(spools(), antes) << c.falha;
        EXPECT_FALSE(WindowRegistry::instance().find("VaCrv")) << c.falha;
        EXPECT_FALSE(BusyPointer::isSet()) << c.falha;
    }
}

TEST_F(Fichas, TheFixedSheetListsTheExtraFieldsInUse)
{
    b.extraField(3, "Clube");
    b.extraField(9, "Observação");
    // The wide field's value box ends at 15.5, where the box of field 3, left at its default
    // width, ends at 7.5.
    b.extraFieldDefinition(9).Largura = 100;
    // The 0 keeps this field off the sheet although member 7 has a value for it.
    b.extraField(5, "Escondido", 0);
    b.extraValue(7, 3, "Benfica").extraValue(7, 9, "Sócio desde sempre").extraValue(7, 5, "não se vê");
    b.write();
    const QList<CxTxt> caixas = previsao(7, true);
    // Finds a box by its exact text. A missing one is reported by name and an empty box returned,
    // so the remaining checks still run.
    auto caixa = [&](const QString& t) {
        for (const CxTxt& c : caixas)
            if (c.Texto == t)
                return c;
        ADD_FAILURE() << "no box " << t.toStdString();
        return CxTxt{};
    };
    EXPECT_EQ(caixa("007").FontSize, 18);
    EXPECT_EQ(caixa("007").FontBold, -1);
    EXPECT_EQ(caixa("Efectivo").Topo, 4.7);
    EXPECT_EQ(caixa("01-02-2003").Esquerda, 1.5) << "the admission date as a date";
    EXPECT_EQ(caixa("253 000 111").Esquerda, 8.7);
    EXPECT_DOUBLE_EQ(caixa("Clube").Topo, 13.75);
    EXPECT_DOUBLE_EQ(caixa("Benfica").Direita, 7.5);
    EXPECT_DOUBLE_EQ(caixa("Observação").Topo, 14.65);
    EXPECT_DOUBLE_EQ(caixa("Sócio desde sempre").Direita, 15.5);
    for (const CxTxt& c : caixas)
        EXPECT_NE(c.Texto, "Escondido");
    const auto foto = std::find_if(caixas.begin(), caixas.end(), [](const CxTxt& c) { return c.Tipo == "fotos/7.jpg"; });
    // Must stop the test here, since the next line reads through the iterator.
    ASSERT_NE(foto, caixas.end());
    EXPECT_DOUBLE_EQ(foto->Esquerda, 16.6);
    EXPECT_EQ(std::count_if(caixas.begin(), caixas.end(), [](const CxTxt& c) { return c.Pagina != 1; }), 0);
}

// Member 7's e-mail in a record "socsave2.dbf" ends inside, and his extra
// values in a record a block of zeros begins in: the sheet on the screen names
// them and shows neither, and the printed sheet, designed or fixed, prints
// neither ("hugo.figueir", "Benfi" read as whole).
TEST_F(Fichas, AFieldTheScreenRefusesToShowIsNotPrinted)
{
    b.email(7, "hugo.figueiredo300@exemplo.pt");
    // Replaces the value the fixture gave field 1, so CD24 now stands for "Benfica".
    b.extraField(1, "Grupo").extraValue(7, 1, "Benfica");
    desenho({documento(1, 2, -1), texto("CD05", 0.5), texto("CD53", 1.5), texto("CD24", 2.5)});
    b.write();
    const struct {
        const char* caso;
        QString ficheiro;
        qint64 de, ate;  // made zeros; past the file's end: the file cut at `de`
        const char* valor;
    } casos[] = {
        {"the e-mail's record cut at the file's end", FichaSocio2::fileName, 6 * FichaSocio2::length + 12, -1,
         "hugo.figueiredo300@exemplo.pt"},
        {"a block of zeros from inside the extra values", SubFichaSocio::fileName, 6 * SubFichaSocio::length + 7,
         7 * SubFichaSocio::length, "Benfica"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray inteiro = pasta.bytes(c.ficheiro);
        // Six whole records come before member 7's, so the cut leaves those and the first 12 bytes
        // of his own. In the other case the zeros run from byte 7 of his record to its end, and
        // the file keeps its length.
        QByteArray danificado = c.ate < 0 ? inteiro.first(c.de) : inteiro;
        if (c.ate >= 0)
            danificado.replace(c.de, c.ate - c.de, QByteArray(c.ate - c.de, '\0'));
        pasta.writeBytes(c.ficheiro, danificado);
        for (const bool fixa : {false, true}) {
            QStringList impresso;
            for (const CxTxt& x : previsao(7, fixa))
                impresso << x.Texto;
            // Guards against passing on an empty page: the undamaged name must still be on the
            // designed sheet.
            EXPECT_TRUE(fixa || impresso.contains("Alfa Beta Gama")) << impresso.join(u'|').toStdString();
            // Five letters are enough to catch a value printed in part: "hugo.figueir" fails
            // because "hugo." begins the whole value. Empty texts are let through, since any
            // string starts with an empty one.
            for (const QString& t : impresso)
                EXPECT_FALSE(QString::fromUtf8(c.valor).startsWith(t.left(5)) && !t.isEmpty()) << t.toStdString();
            // Closes this preview so that the next round reads a window of its own and not the one
            // left from before.
            WindowRegistry::instance().unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Put back whole, so each case has just one damaged file.
        pasta.writeBytes(c.ficheiro, inteiro);
    }
    // Whole again, both print.
    QStringList impresso;
    for (const CxTxt& x : previsao(7))
        impresso << x.Texto;
    EXPECT_TRUE(impresso.contains("hugo.figueiredo300@exemplo.pt") && impresso.contains("Benfica"))
        << impresso.join(u'|').toStdString();
}

// Member 7's credit of 80,00 damaged where it lies, member 6's account totals
// damaged: neither balance can be known. A sheet whose design states the
// balance is refused for them, on the preview and on the printer, and the
// user is told why (a real box, closed with Enter); a sound member's sheet
// and a design without the balance print as ever.
TEST_F(Fichas, ASheetStatingTheBalanceIsRefusedWhereTheBalanceCannotBeKnown)
{
    desenho({documento(0, 0, 0), texto("CD05", 1), texto("CD23", 2)});
    b.write();
    LogCapture log{"ledora.codes"};  // the damaged amount is logged as skipped
    // The positions come in the order the fixture entered them: the debit first, then the credit.
    const QList<qint64> movimentos = ValoresDanificados::MovimentosDe(7);
    ASSERT_EQ(movimentos.size(), 2);
    const qint64 estragado = movimentos[1];  // the credit of 80,00
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
    ASSERT_TRUE(ValoresDanificados::Totais(6));

    RealMessageBoxes caixas;
    const QStringList antes = spools();
    const struct {
        int codInt;
        qint16 modo;
        QString porque;
    } casos[] = {
        {7, -1,
         QStringLiteral("A ficha do sócio Nº 007 não é impressa, pois o modelo da ficha indica o saldo. Saldo "
                        "desconhecido: o movimento nº %1 do diário tem o valor danificado.")
             .arg(estragado)},
        {6, 0,
         "A ficha do sócio Nº 006 não é impressa, pois o modelo da ficha indica o saldo. Saldo desconhecido: os "
         "totais da conta estão danificados."},
    };
    for (const auto& c : casos) {
        caixas.texts.clear();
        SociosFichas::ImprimirFichaModelo(c.codInt, c.modo);
        EXPECT_EQ(caixas.texts, QStringList{c.porque});
        EXPECT_FALSE(WindowRegistry::instance().find("VaCrv")) << c.codInt;
        // The refusal comes before anything is printed, so not even an empty PDF is left.
        EXPECT_FALSE(QFileInfo::exists(pdf)) << c.codInt;
        EXPECT_EQ(spools(), antes);
    }

    caixas.texts.clear();
    QStringList textos;
    for (const CxTxt& x : previsao(5))
        textos << x.Texto;
    EXPECT_EQ(textos, (QStringList{"Sócio 5", "0,00 €"}));
    // Same damaged data, but a design without CD23: member 7, refused above, now prints.
    pasta.writeBytes("SocFicha1.inf", ModelosDesenho::BytesModelo({documento(0, 0, 0), texto("CD05", 1)}));
    textos.clear();
    for (const CxTxt& x : previsao(7))
        textos << x.Texto;
    EXPECT_EQ(textos, QStringList{"Alfa Beta Gama"});
    EXPECT_TRUE(caixas.texts.isEmpty());
}
