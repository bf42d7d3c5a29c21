// The mass-printing window, the proposals and the authorisation forms as a
// user meets them: opened from the main window's menu, driven by mouse and
// keyboard, checked on screen, in the spools they hand to the preview, in the
// printed PDF and in the counter files.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "layouts/model/ContadorImpressao.h"
#include "layouts/windows/SocList.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "platform/zip/ComponenteZip.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ImagemCortada.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NumerosMostrados.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

ItemModelo documento()
{
    ItemModelo i;
    i.Tipo = "MED";
    i.Left = 1;
    i.top = 1;
    i.Width = 9;
    i.Height = 6;
    i.NcardH = 2;
    i.NcardV = 4;
    i.Backcolor = 0xFFFFFF;
    return i;
}

ItemModelo texto(const QString& t, double top, double altura = 0.6, double largura = 8)
{
    ItemModelo i;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.Left = 0.3;
    i.top = top;
    i.Width = largura;
    i.Height = altura;
    i.FontName = "Arial";
    i.FontSize = 10;
    i.ForeColor = 0;
    i.Backcolor = 0xFFFFFF;
    return i;
}

// The member's photo, right of the card's texts.
ItemModelo fotoDoSocio()
{
    ItemModelo i;
    i.Tipo = "FOTO";
    i.Tag = ModelosDesenho::FotoSocio;
    i.Left = 6;
    i.Width = 2;
    i.Height = 2.5;
    i.Visible = -1;
    return i;
}

struct Janelas : ::testing::Test {
    Janelas()
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        Clock::pin(QDateTime(QDate(2026, 7, 9), QTime(10, 0)));
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pasta.file("impresso.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        ana = b.member("Ana Silva", "10");
        b.ficha(ana).Morada = "Rua das Flores";
        rui = b.member("Rui Costa", "9");
        eva = b.member("Eva Sá", "12");
        b.photo(ana, "fotos\\ana.jpg").photo(rui, "../fora.jpg").photo(eva, "/etc/passwd");
        ItemModelo qr = texto("CD61CD05", 3.6, 2.2, 2.2);
        qr.Left = 5.5;
        b.design("SocCrd1.inf", {documento(), texto("CD05", 0.3), texto("CD50", 1.2, 2.2, 5),
                                 texto("CD49", 3.6, 2.2, 4), qr});
        b.write();
        QDir().mkpath("fotos");
        pasta.writeBytes("fotos/ana.jpg", "jpg");
        SocList::setDialogos({[this](QWidget*, const QString&, const QString&, bool) { return escolhido; }});
    }
    ~Janelas() override
    {
        SocList::setDialogos({});
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    // The three members' cards printed from the selection, two a row `distHor` apart.
    WindowBase* imprimirCartoes(double distHor)
    {
        ItemModelo largo = documento();
        largo.DistHor = distHor;
        pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({largo, texto("CD05", 0.3)}));
        WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
        if (!w)
            return nullptr;
        clicar(w, "Botao5");
        clicar(w, "Botao8");
        EXPECT_EQ(coluna(w, 2), (QStringList{"Rui Costa", "Ana Silva", "Eva Sá"}));
        clicar(w, "Botao2");
        clicar(w, "Botao7");
        return w;
    }
    WindowBase* abrirPeloMenu(const QString& legenda)
    {
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
        QAction* comando = nullptr;
        for (QAction* a : principal->findChildren<QAction*>())
            if (a->text() == legenda)
                comando = a;
        if (!comando || !comando->isEnabled())
            return nullptr;
        comando->trigger();
        return WindowRegistry::instance().find(WindowRegistry::instance().loaded().last());
    }
    static void clicar(const WindowBase* w, const char* nome, int i = -1)
    {
        QWidget* c = Controlo(*w, nome, i);
        ASSERT_TRUE(c) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    static QString legenda(const WindowBase* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString();
    }
    static Txt* caixa(const WindowBase* w, const char* nome) { return Controlo<Txt>(*w, nome); }
    static void escrever(const WindowBase* w, const char* nome, const QString& t, bool enter = false)
    {
        Txt* c = caixa(w, nome);
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), t);
        if (enter)
            QTest::keyClick(c->box(), Qt::Key_Return);
    }
    static QStringList coluna(const WindowBase* w, int c)
    {
        const auto* g = Controlo<MSFlexGrid>(*w, "Grid2");
        QStringList r;
        for (int i = 1; i < g->Rows(); ++i)
            r << g->TextMatrix(i, c);
        return r;
    }
    static VaCrv* previsao()
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        return v && v->isVisible() ? v : nullptr;
    }
    static QList<CxTxt> caixasPrevisao()
    {
        VaCrv* v = previsao();
        if (!v)
            return {};
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(v->Directorio()->caption());
    }
    static ContadorImpressao contador(const QString& ficheiro, int codInt)
    {
        return RecordFile(ficheiro, ContadorImpressao::length).read<ContadorImpressao>(codInt);
    }
    // The spools left in the private temporary folder.
    static QStringList spools()
    {
        return QDir(GerirFicheiros::PastaTemporaria()).entryList({"CRV*"}, QDir::Files);
    }

    TempDataFolder pasta;
    MessageRecorder mensagens;
    QString escolhido;
    int ana = 0, rui = 0, eva = 0;
};

}  // namespace

TEST_F(Janelas, CardsSelectedPrintedAndCountedOnlyWhenPrinted)
{
    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->name(), "SocList");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Controlo(*w, "BtImg10")->isVisible());

    // A number found: the boxes show the member, Confirmar adds him.
    escrever(w, "Nsoc", "10", true);
    EXPECT_EQ(caixa(w, "Nome")->Texto(), "Ana Silva");
    EXPECT_EQ(caixa(w, "Txt2")->Texto(), "Rua das Flores");
    clicar(w, "BtImg2");
    EXPECT_EQ(coluna(w, 2), QStringList{"Ana Silva"});
    EXPECT_EQ(legenda(w, "Label3"), "Sócios Seleccionados para Impressão (1)");
    // Again: the question, answered No.
    escrever(w, "Nsoc", "10", true);
    mensagens.answers = {QMessageBox::No};
    clicar(w, "BtImg2");
    EXPECT_EQ(mensagens.texts().value(0), "O sócio já foi seleccionado...\nDeseja adicionar novamente?");
    EXPECT_EQ(coluna(w, 2).size(), 1);
    escrever(w, "Nsoc", "77", true);
    EXPECT_EQ(mensagens.texts().value(1), "Nº de Sócio não atribuido.");

    // Everyone through the filter panel, in number order; one removed by number.
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    EXPECT_EQ(coluna(w, 1), (QStringList{"9", "10", "12"}));
    escrever(w, "Txt1", "012", true);
    EXPECT_EQ(coluna(w, 1), (QStringList{"9", "10"}));
    EXPECT_EQ(legenda(w, "Label3"), "Sócios Seleccionados para Impressão (2)");

    // The preview counts nothing.
    clicar(w, "Botao2");
    EXPECT_TRUE(Controlo(*w, "Frame4")->isVisible());
    EXPECT_TRUE(Controlo(*w, "ChBx3")->isVisible());
    clicar(w, "Botao10");
    ASSERT_TRUE(previsao());
    QStringList nomes;
    for (const CxTxt& c : caixasPrevisao())
        if (c.Texto.contains(u'a') && c.Tipo.isEmpty())
            nomes << c.Texto;
    EXPECT_EQ(nomes, (QStringList{"Rui Costa", "Ana Silva"}));
    EXPECT_EQ(contador("SocuCrd.db_", ana), ContadorImpressao{});
    EXPECT_EQ(coluna(w, 8), (QStringList{"0", "0"}));
    previsao()->Voltar();

    // Printed: two copies each, counted in the file and shown in the grid.
    escrever(w, "Txt3", "2");
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    EXPECT_EQ(contador("SocuCrd.db_", ana), (ContadorImpressao{"2026-07-09", 2}));
    EXPECT_EQ(contador("SocuCrd.db_", eva), ContadorImpressao{});
    EXPECT_EQ(coluna(w, 8), (QStringList{"2", "2"}));
    EXPECT_EQ(coluna(w, 7), (QStringList{"2026-07-09", "2026-07-09"}));
    EXPECT_FALSE(Controlo(*w, "Frame4")->isVisible());
    QProcess texto;
    texto.start("pdftotext", {pasta.file("impresso.pdf"), "-"});
    ASSERT_TRUE(texto.waitForFinished());
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_EQ(pdf.count("Ana Silva"), 2);
    EXPECT_EQ(pdf.count("Rui Costa"), 2);

    // The codes decode from the printed page.
    QProcess imagem;
    imagem.start("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", pasta.file("impresso.pdf"),
                              pasta.file("pagina")});
    ASSERT_TRUE(imagem.waitForFinished(60000));
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", pasta.file("pagina-1.png")});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    const QString lidos = QString::fromUtf8(zbar.readAllStandardOutput());
    EXPECT_TRUE(lidos.contains("QR-Code:Rui Costa")) << lidos.toStdString();
    EXPECT_TRUE(lidos.contains("EAN-13:")) << lidos.toStdString();
    EXPECT_TRUE(lidos.contains("EAN-8:")) << lidos.toStdString();

    // The back of the card counts in a file of its own; turning again shows the fronts' counts.
    clicar(w, "BtImg10");
    EXPECT_EQ(w->hiddenLabel("FileInf")->caption(), "SocCardVerso");
    EXPECT_EQ(legenda(w, "BtImg10"), "Imprimir Frente do Cartão");
    EXPECT_EQ(coluna(w, 8), (QStringList{"0", "0"}));
    EXPECT_FALSE(Controlo(*w, "ChBx3")->isVisibleTo(w));
    mensagens.shown.clear();
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    EXPECT_EQ(mensagens.texts(), QStringList{"Ainda não foi definido o Modelo 1 do verso do cartão.\nDefina o verso "
                                             "do cartão e volte a efectuar a impressão..."});
    EXPECT_FALSE(QFileInfo::exists(pasta.file("soccardverso1.inf")));
    clicar(w, "BtImg10");
    EXPECT_EQ(coluna(w, 8), (QStringList{"2", "2"}));
}

// A design whose second column runs past the right edge of the paper: those
// cards are neither printed nor counted, and the user is told how many.
TEST_F(Janelas, CardsOffThePaperAreNeitherPrintedNorCountedAndTheUserIsTold)
{
    WindowBase* w = imprimirCartoes(12);  // the second card from 22 cm on: off the A4 sheet
    ASSERT_TRUE(w);
    EXPECT_EQ(mensagens.texts(), QStringList{"1 documento(s) ficariam fora da folha de papel e não foram colocados nem "
                                             "contados como impressos. Confira as medidas do modelo e o papel da "
                                             "impressora."});
    EXPECT_EQ(contador("SocuCrd.db_", rui).NumImpressoes, 1);
    EXPECT_EQ(contador("SocuCrd.db_", ana), ContadorImpressao{});
    EXPECT_EQ(contador("SocuCrd.db_", eva).NumImpressoes, 1);
    EXPECT_EQ(coluna(w, 8), (QStringList{"1", "0", "1"}));
    QProcess texto;
    texto.start("pdftotext", {pasta.file("impresso.pdf"), "-"});
    ASSERT_TRUE(texto.waitForFinished());
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains("Rui Costa") && pdf.contains("Eva Sá")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("Ana Silva")) << pdf.toStdString();
}

// Ana's photo is there but is no picture, Eva's names a file that is no
// picture either, Rui's is missing: the cards of Ana and Eva would go out
// without their photo, so they are neither printed nor counted, and the user
// is told which file, in one message, before the job prints; Rui's card
// prints as before.
TEST_F(Janelas, CardsWhosePhotoCannotBeReadAreNeitherPrintedNorCountedAndTheUserIsToldFirst)
{
    pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({documento(), texto("CD05", 0.3), fotoDoSocio()}));
    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    ASSERT_EQ(coluna(w, 2), (QStringList{"Rui Costa", "Ana Silva", "Eva Sá"}));
    EXPECT_EQ(coluna(w, 9), (QStringList{"Não", "Não", "Não"})) << "no photo that can be printed";
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    const QStringList t = mensagens.texts();
    ASSERT_EQ(t.size(), 1) << t.join('|').toStdString();  // one message for all the members left out
    EXPECT_TRUE(t[0].contains("\nNº 10: A imagem \"fotos\\ana.jpg\"")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("\nNº 12: ") && t[0].contains("/etc/passwd")) << t[0].toStdString();
    EXPECT_EQ(contador("SocuCrd.db_", rui).NumImpressoes, 1);
    EXPECT_EQ(contador("SocuCrd.db_", ana), ContadorImpressao{});
    EXPECT_EQ(contador("SocuCrd.db_", eva), ContadorImpressao{});
    QProcess texto;
    texto.start("pdftotext", {pasta.file("impresso.pdf"), "-"});
    ASSERT_TRUE(texto.waitForFinished());
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains("Rui Costa")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("Ana Silva") || pdf.contains("Eva Sá")) << pdf.toStdString();
}

// Forty members whose photos were cut short (a copy that stopped half way:
// Qt still decodes them, grey at the end) and two whose photos are whole. The
// front job prints the two and tells the forty once, in one real message that
// names the first twenty and counts the rest. One photo is mended before the
// back job: the backs are still exactly those of the two fronts, behind them,
// and nothing is told again.
TEST_F(Janelas, PhotosCutShortAreToldOnceAndTheBacksFollowTheFronts)
{
    const auto nome = [](int i) {
        return QStringLiteral("Sócio %1%2").arg(QChar(u'A' + i / 26), QChar(u'A' + i % 26));
    };
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (int i = 1; i <= 42; ++i)
        b.photo(b.member(nome(i), QString::number(i)), QStringLiteral("fotos\\%1.jpg").arg(i));
    b.design("SocCrd1.inf", {documento(), texto("CD05", 0.3), fotoDoSocio()});
    b.design("SocCardVerso1.inf", {documento(), texto("Verso CD05", 0.3)});
    b.write();
    QDir().mkpath("fotos");
    for (int i = 1; i <= 42; ++i)
        pasta.writeBytes(QStringLiteral("fotos/%1.jpg").arg(i), i <= 40 ? JpegCortado() : JpegInteiro());
    const auto impresso = [&] {
        QProcess texto;
        texto.start("pdftotext", {"-layout", pasta.file("impresso.pdf"), "-"});
        EXPECT_TRUE(texto.waitForFinished());
        const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
        QStringList nomes;
        for (int i = 1; i <= 42; ++i)
            if (pdf.contains(nome(i)))
                nomes << nome(i);
        return nomes;
    };
    RealMessageBoxes caixas;
    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    ASSERT_EQ(coluna(w, 2).size(), 42);
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    ASSERT_EQ(caixas.texts.size(), 1) << caixas.texts.join('|').toStdString();
    const QString t = caixas.texts[0];
    EXPECT_TRUE(t.startsWith("Não foram impressos nem contados os documentos de 40 sócio(s)")) << t.toStdString();
    EXPECT_TRUE(t.contains("Nº 20: A imagem \"fotos\\20.jpg\" não pode ser lida")) << t.toStdString();
    EXPECT_FALSE(t.contains("Nº 21:")) << t.toStdString();
    EXPECT_TRUE(t.endsWith("… e mais 20")) << t.toStdString();
    EXPECT_EQ(impresso(), (QStringList{nome(41), nome(42)}));

    pasta.writeBytes("fotos/1.jpg", JpegInteiro());
    clicar(w, "BtImg10");
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    EXPECT_EQ(caixas.texts.size(), 1) << caixas.texts.join('|').toStdString();
    EXPECT_EQ(impresso(), (QStringList{nome(41), nome(42)})) << "the backs of the fronts printed, no other";
    EXPECT_EQ(coluna(w, 8).count("1"), 2) << "the two backs counted";
}

TEST_F(Janelas, AFailedCompositionLeavesNoSpoolAndCountsNothing)
{
    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    const QStringList antes = spools();
    escrever(w, "Txt3", "400");
    clicar(w, "Botao2");
    {
        FileSizeLimit limite(64 * 1024);
        ASSERT_TRUE(limite.active());
        clicar(w, "Botao7");
    }
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(spools(), antes);
    EXPECT_FALSE(QFileInfo::exists(pasta.file("socucrd.db_")) && contador("SocuCrd.db_", ana).NumImpressoes);
    EXPECT_EQ(coluna(w, 8), (QStringList{"0", "0", "0"}));
    EXPECT_FALSE(previsao());
}

// A card design holding numbers that are none, infinite or absurd (places,
// sizes, font sizes, documents across and down) previews: the members' cards are
// drawn one to a page, nothing shown reads "nan" or "inf", every box of the spool
// is finite, and the design is not written.
TEST_F(Janelas, ADamagedDesignPreviewsWithNoNanOrInfAndIsLeftAsItIs)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    ItemModelo doc = documento();
    doc.DistVert = nan;
    doc.DistHor = 1e300;
    doc.NcardH = 32767;
    doc.NcardV = -4;
    ItemModelo enorme = texto("CD05", 1.2);
    enorme.FontSize = 1e300;
    ItemModelo semLugar = texto("CD50", 2);
    semLugar.Left = nan;
    semLugar.Width = -inf;
    ItemModelo semLetra = texto("CD49", 3);
    semLetra.FontSize = nan;
    pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({doc, texto("CD05", 0.3), enorme, semLugar, semLetra}));
    const QByteArray desenho = pasta.bytes("SocCrd1.inf");

    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    ASSERT_EQ(coluna(w, 1).size(), 3);
    clicar(w, "Botao2");
    clicar(w, "Botao10");
    VaCrv* v = previsao();
    ASSERT_TRUE(v);
    EXPECT_EQ(mensagens.texts(), QStringList{});
    EXPECT_EQ(v->Combo1()->count(), 3) << "none across or down reads one: a card a page";
    EXPECT_EQ(NaoNumerosMostrados(*v).join(" | ").toStdString(), "");
    EXPECT_EQ(NaoNumerosMostrados(*w).join(" | ").toStdString(), "");
    ASSERT_FALSE(v->P1().isNull());
    int escuros = 0;
    for (int y = 0; y < v->P1().height(); ++y)
        for (int x = 0; x < v->P1().width(); ++x)
            escuros += qGray(v->P1().pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(escuros, 0) << "the member's name is drawn";
    const QList<CxTxt> caixas = caixasPrevisao();
    ASSERT_FALSE(caixas.isEmpty());
    QStringList tamanhos;
    for (const CxTxt& c : caixas) {
        for (double x : {c.Esquerda, c.Direita, c.Topo, c.Baixo})
            EXPECT_TRUE(std::isfinite(x) && std::abs(x) <= 1e4) << c.Texto.toStdString() << ": " << x;
        if (c.Pagina == 1 && !c.Texto.isEmpty())
            tamanhos << c.Texto + ":" + QString::number(c.FontSize);
    }
    // A font size that is none or absurd prints at a new text's 10 points, as the designer shows it.
    EXPECT_EQ(tamanhos.join(" | ").toStdString(), "Rui Costa:10 | Rui Costa:10 | 0000000000093:10 | 00000093:10");
    EXPECT_EQ(pasta.bytes("SocCrd1.inf"), desenho);
}

TEST_F(Janelas, SelectionFilesSavedReopenedAndPackedForTheCards)
{
    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    // An empty selection is not packed.
    clicar(w, "BtImg13");
    EXPECT_EQ(mensagens.texts().value(0),
              "Não tem Sócios na tabela.\nFaça uma selecção de sócios para os cartões a imprimir.");
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    escolhido = pasta.file("lista.crv");
    clicar(w, "BtImg12");
    clicar(w, "BtImg12");
    EXPECT_EQ(pasta.bytes("lista.crv"), QByteArray("\"2\"\r\n\"1\"\r\n\"3\"\r\n").repeated(2));
    clicar(w, "Botao14");
    EXPECT_TRUE(coluna(w, 1).isEmpty());
    pasta.writeBytes("outra.crv", "\"3\"\r\n1\r\nxx\r\n99\r\n\"3\"\r\n");
    escolhido = pasta.file("outra.crv");
    mensagens.shown.clear();
    clicar(w, "BtImg11");
    EXPECT_EQ(coluna(w, 1), (QStringList{"12", "10"}));
    EXPECT_EQ(mensagens.texts(),
              QStringList{"2 linhas do ficheiro de selecção não indicam nenhum sócio e foram ignoradas."});

    // The package: the day file, the data files, Ana's photo under its folder; the hostile paths left out.
    escolhido = pasta.file("cartoes.zip");
    mensagens.shown.clear();
    clicar(w, "BtImg13");
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_TRUE(mensagens.shown[0].text.startsWith("Ficheiro criado com sucesso.\nO ficheiro encontra-se em:\n\n"));
    EXPECT_TRUE(QFileInfo::exists(pasta.file("Soc_Cartoes_a_imprimir_09-07-2026.crv")));
    const QString destino = pasta.file("aberto");
    QDir().mkpath(destino);
    const ComponenteZip::Resultado r = ComponenteZip::DescompactarZip(pasta.file("cartoes.zip"), destino);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QStringList entradas;
    for (QDirIterator it(destino, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        entradas << QDir(destino).relativeFilePath(it.next());
    EXPECT_TRUE(entradas.contains("Soc_Cartoes_a_imprimir_09-07-2026.crv"));
    EXPECT_TRUE(entradas.contains("CopiaZip/socsave.dbf"));
    EXPECT_TRUE(entradas.contains("CopiaZip/soccrd1.inf") || entradas.contains("CopiaZip/SocCrd1.inf"));
    EXPECT_TRUE(entradas.contains("CopiaZip/fotos/ana.jpg"));
    for (const QString& e : entradas)
        EXPECT_FALSE(e.contains("passwd") || e.contains("fora")) << e.toStdString();
}

namespace {

// How far from the left a progress bar is green each time it is painted.
struct PinturasDaBarra : QObject {
    QList<int> verdes;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            if (auto* barra = qobject_cast<ProgressPicture*>(o)) {
                const QImage& img = barra->image();
                int x = 0;
                while (x < img.width() && img.pixelColor(x, img.height() / 2) == QColor(0, 255, 0))
                    ++x;
                if (x > 0 && (verdes.isEmpty() || verdes.last() != x))
                    verdes << x;
            }
        return false;
    }
};

}  // namespace

TEST_F(Janelas, TheProposalsBarFillsProposalByProposalWhileTheyAreComposed)
{
    DataFolderBuilder b;
    b.design("socprop.inf", {documento(), texto("Proposta", 1)});
    b.write();
    WindowBase* p = abrirPeloMenu("Impressão de Propostas de Sócio");
    ASSERT_TRUE(p);
    auto* barra = p->findChild<ProgressPicture*>("Picture1");
    ASSERT_TRUE(barra);
    PinturasDaBarra pinturas;
    barra->installEventFilter(&pinturas);
    escrever(p, "Txt1", "3");
    clicar(p, "Botao3");
    ASSERT_TRUE(previsao());
    // The bar's scale is the number asked: a third, two thirds, then all of it,
    // each shown as its proposal is placed.
    const int w = barra->image().width();
    EXPECT_EQ(pinturas.verdes, (QList<int>{w / 3, w * 2 / 3, w}));
}

TEST_F(Janelas, ProposalsAndAuthorisationFormsFromTheirMenuCommands)
{
    WindowBase* p = abrirPeloMenu("Impressão de Propostas de Sócio");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->name(), "SOC591");
    clicar(p, "Botao3");
    EXPECT_EQ(mensagens.texts(), QStringList{"Ainda não foi definido o modelo da propósta. Defina o modelo da "
                                             "propósta e volte a tentar a impressão..."});
    ItemModelo d = documento();
    d.NcardH = 1;
    d.NcardV = 2;
    DataFolderBuilder b;
    b.design("socprop.inf", {d, texto("CD05", 1)});
    b.write();
    escrever(p, "Txt1", "3");
    clicar(p, "Botao3");
    ASSERT_TRUE(previsao());
    EXPECT_EQ(previsao()->Combo1()->count(), 2);
    int cd05 = 0;
    for (const CxTxt& c : caixasPrevisao())
        cd05 += c.Texto == u"CD05";
    EXPECT_EQ(cd05, 3);
    previsao()->Voltar();
    clicar(p, "BOtao1");

    WindowBase* f = abrirPeloMenu("Impressão de Impressos para Transferência Bancária");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->name(), "SocAk2");
    escrever(f, "Txt1", "3");
    clicar(f, "ChBx1");
    EXPECT_EQ(legenda(f, "ChBx1"), "Sim");
    clicar(f, "Botao4");
    ASSERT_TRUE(previsao());
    EXPECT_EQ(previsao()->Combo1()->count(), 2);
}

// A design whose second column runs past the paper's right edge with its
// centre still on it: those cards print cut and count as printed, and the
// user is told how many before they are wasted.
TEST_F(Janelas, CardsThePapersEdgeCutsArePrintedAndTheUserIsToldHowMany)
{
    WindowBase* w = imprimirCartoes(3);  // the second card from 13 cm to 22 cm: its centre on the A4 sheet
    ASSERT_TRUE(w);
    EXPECT_EQ(mensagens.texts(), QStringList{"1 documento(s) passam da margem do papel e sairão cortados. Confira as "
                                             "medidas do modelo e o papel da impressora."});
    EXPECT_EQ(coluna(w, 8), (QStringList{"1", "1", "1"}));
}

// Rui's 5,00 was posted sound and damaged since; Eva's account totals are
// damaged, so they no longer agree with her ledger. Neither balance can be
// known: the selection by balance leaves both out and names them. Added by
// number, a card design stating "Saldo c/c" prints no card for either and the
// user is told who and why (real boxes, closed with Enter); a design without
// the balance prints them all.
TEST_F(Janelas, CardsStatingTheBalanceLeaveOutWhoseBalanceCannotBeKnownAndTellWho)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    ana = b.member("Ana Silva", "10");
    rui = b.member("Rui Costa", "9");
    eva = b.member("Eva Sá", "12");
    b.debit(ana, "01-01-2026", 10);
    b.debit(rui, "01-01-2026", 20);
    const int estragado = b.debit(rui, "01-02-2026", 5);
    b.debit(eva, "01-01-2026", 3);
    b.design("SocCrd1.inf", {documento(), texto("CD05", 0.3), texto("Saldo CD23", 1.2)});
    b.write();
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
    ASSERT_TRUE(ValoresDanificados::Totais(eva));
    LogCapture log{"ledora.codes"};  // the damaged amount is logged as skipped
    RealMessageBoxes caixas;
    const QString porque =
        QStringLiteral(": o seu saldo não pode ser conhecido, pois um dos seus movimentos ou os totais da sua "
                       "conta estão danificados ou em falta.");

    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    EXPECT_EQ(coluna(w, 2), (QStringList{"Ana Silva"}));
    EXPECT_EQ(caixas.texts, QStringList{"Ficaram de fora da selecção os sócios Nº 9, 12" + porque})
        << caixas.texts.join('|').toStdString();

    escrever(w, "Nsoc", "12", true);
    clicar(w, "BtImg2");
    escrever(w, "Nsoc", "9", true);
    clicar(w, "BtImg2");
    ASSERT_EQ(coluna(w, 2), (QStringList{"Ana Silva", "Eva Sá", "Rui Costa"}));
    EXPECT_EQ(coluna(w, 5), (QStringList{"10,00", "danificado", "danificado"}));
    caixas.texts.clear();
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    EXPECT_EQ(caixas.texts,
              QStringList{"Ficaram de fora da impressão, cujo modelo indica o saldo, os sócios Nº 12, 9" + porque});
    auto impresso = [&] {
        QProcess texto;
        texto.start("pdftotext", {pasta.file("impresso.pdf"), "-"});
        EXPECT_TRUE(texto.waitForFinished());
        return QString::fromUtf8(texto.readAllStandardOutput());
    };
    QString pdf = impresso();
    EXPECT_TRUE(pdf.contains("Ana Silva") && pdf.contains("Saldo 10,00 €")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("Rui Costa") || pdf.contains("Eva Sá") || pdf.contains("danificado"))
        << pdf.toStdString();
    EXPECT_EQ(coluna(w, 8), (QStringList{"1", "0", "0"}));

    // The design without the balance: every card, nothing said.
    pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({documento(), texto("CD05", 0.3)}));
    caixas.texts.clear();
    clicar(w, "Botao2");
    clicar(w, "Botao7");
    EXPECT_TRUE(caixas.texts.isEmpty()) << caixas.texts.join('|').toStdString();
    pdf = impresso();
    EXPECT_TRUE(pdf.contains("Ana Silva") && pdf.contains("Rui Costa") && pdf.contains("Eva Sá")) << pdf.toStdString();
    EXPECT_EQ(coluna(w, 8), (QStringList{"2", "1", "1"}));

    // Only Rui, and the balance again: told, and no blank page shown.
    pasta.writeBytes("SocCrd1.inf",
                     ModelosDesenho::BytesModelo({documento(), texto("CD05", 0.3), texto("Saldo CD23", 1.2)}));
    clicar(w, "Botao14");
    escrever(w, "Nsoc", "9", true);
    clicar(w, "BtImg2");
    ASSERT_EQ(coluna(w, 2), QStringList{"Rui Costa"});
    const QStringList antes = spools();
    caixas.texts.clear();
    clicar(w, "Botao2");
    clicar(w, "Botao10");
    EXPECT_EQ(caixas.texts,
              QStringList{"Ficaram de fora da impressão, cujo modelo indica o saldo, os sócios Nº 9" + porque});
    EXPECT_FALSE(previsao());
    EXPECT_EQ(spools(), antes);
}

// 3,000 members whose balance cannot be known left out of a selection: the
// one message names the first twenty and counts the rest, and its real box,
// measured as it shows, fits a screen 1,024 pixels high with its button on it.
TEST_F(Janelas, TheMessageNamingThousandsLeftOutFitsTheScreen)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (int i = 1; i <= 3000; ++i)
        b.debit(b.member(QStringLiteral("Sócio %1").arg(i), QString::number(i)), "01-01-2026",
                std::numeric_limits<double>::quiet_NaN());
    b.write();
    LogCapture log{"ledora.codes"};
    MsgBox::setSink({});
    QStringList textos;
    int altura = 0;
    QList<QPointer<QMessageBox>> vistas;
    QTimer fechar;
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* caixa = qobject_cast<QMessageBox*>(janela);
            if (!caixa || !caixa->isVisible() || vistas.contains(caixa))
                continue;
            vistas << caixa;
            textos << caixa->text();
            altura = std::max({altura, caixa->height(), caixa->sizeHint().height()});
            QTest::keyClick(caixa, Qt::Key_Return);
            return;
        }
    });
    fechar.start(10);

    WindowBase* w = abrirPeloMenu("Cartões de Sócio c/Foto - Selecção");
    ASSERT_TRUE(w);
    clicar(w, "Botao5");
    clicar(w, "Botao8");
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith("Ficaram de fora da selecção os sócios Nº 1, 2, 3,")) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains("19, 20 … e mais 2980:")) << textos[0].toStdString();
    EXPECT_GT(altura, 0);
    EXPECT_LE(altura, 1024);
}
