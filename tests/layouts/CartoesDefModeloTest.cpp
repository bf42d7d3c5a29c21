// The layout designer's document without a screen: the start document, loading
// (items off the document kept and counted), saving (the bytes at their
// offsets, the carry-over of the record buffer, skipped rows, the lock, a full
// disk, a kill mid-save), importing, the header copy, "Novo Projecto", the
// unsaved-changes flag, the document panel's pictures and the zoom.
#include "core/files/RecordIO.h"
#include "core/headers/ItemCabecalho.h"
#include "layouts/model/CartoesDefModelo.h"
#include "platform/fs/SaveWholeFile.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace layout;

namespace {

constexpr int R = 572;

ItemModelo documento(double altura = 5.4, double largura = 8.6)
{
    ItemModelo m;
    m.Tipo = "MED";
    m.Height = altura;
    m.Width = largura;
    m.Left = 0.5;
    m.top = 1.25;
    m.DistVert = 0.2;
    m.DistHor = 0.3;
    m.NcardH = 3;
    m.NcardV = 7;
    m.Backcolor = 0xE0FFFF;
    m.BorderStyle = -1;
    m.BorderColor = 255;
    return m;
}

ItemModelo texto(const QString& t, double left, double top, double w = 3, double h = 0.6)
{
    ItemModelo i;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.Left = left;
    i.top = top;
    i.Width = w;
    i.Height = h;
    i.FontName = "Arial";
    i.FontSize = 10;
    i.Tag = "3";
    i.Visible = -1;
    i.ForeColor = 0x112233;
    i.Backcolor = 0xFFFFFF;
    return i;
}

ItemModelo foto(const QString& tag, double left, double top, double w = 2, double h = 2.5)
{
    ItemModelo i;
    i.Tipo = "FOTO";
    i.Tag = tag;
    i.Left = left;
    i.top = top;
    i.Width = w;
    i.Height = h;
    i.Visible = -1;
    i.ToolTipText = tag == "F0" ? "Logo.jpg" : "";
    return i;
}

QByteArray em(const QByteArray& f, int registo, int offset, int n) { return f.mid((registo - 1) * R + offset, n); }

struct CartoesDefModeloTest : ::testing::Test {
    TempDataFolder pasta;
    const ServerLock::Take livre = [] { return true; };

    void gravarDesenho(const QString& nome, const QList<ItemModelo>& itens)
    {
        ASSERT_FALSE(ModelosDesenho::GravarModelo(nome, itens));
    }
};

TEST_F(CartoesDefModeloTest, AMissingFileOpensTheStartDocumentAndTheFirstSaveWritesOneRecord)
{
    DataFolderBuilder b;
    b.extraField(3, "Clube");
    b.write();
    CartoesDefModelo m(pasta.path());
    EXPECT_EQ(m.mudarOpFile("SocCrd1.inf"), 0);
    EXPECT_TRUE(m.PrimeiraCarga());
    EXPECT_EQ(m.Txt1(), "5,4");
    EXPECT_EQ(m.Txt2(), "8,6");
    for (int t : {6, 7, 8, 9})
        EXPECT_EQ(m.medida(t), "1,00") << t;
    EXPECT_EQ(m.medida(10), "2");
    EXPECT_EQ(m.medida(12), "5");
    EXPECT_EQ(m.DivT(), "1,1");
    EXPECT_EQ(m.maximoHS1(), 49);
    EXPECT_EQ(m.maximoVS1(), 31);
    EXPECT_TRUE(m.grelha().isEmpty());
    EXPECT_FALSE(m.alterado());
    // The kind list: 62 entries, the extra fields' own titles or their free captions.
    const QStringList& k = m.Combo1Lista();
    ASSERT_EQ(k.size(), 62);
    EXPECT_EQ(k[0], "Logotipo");
    EXPECT_EQ(k[4], "NºSócio");
    EXPECT_EQ(k[23], "Saldo c/c");
    EXPECT_EQ(k[24], "Campo Livre 1");
    EXPECT_EQ(k[26], "Clube");
    EXPECT_EQ(k[38], "Campo Livre 15");
    EXPECT_EQ(k[39], "Estado Civil");
    EXPECT_EQ(k[61], "QrCode");
    EXPECT_EQ(CartoesDefModelo::TamanhosLetra.first(), "2");
    EXPECT_EQ(CartoesDefModelo::TamanhosLetra[7], "5,5");

    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    const QByteArray f = pasta.bytes("SocCrd1.inf");
    ASSERT_EQ(f.size(), R);
    EXPECT_EQ(em(f, 1, 0, 8), zeros(8));  // Nreg
    EXPECT_EQ(em(f, 1, 8, 10), text("MED", 10));
    EXPECT_EQ(em(f, 1, 22, 8), f64(-2147483643));  // the window colour
    EXPECT_EQ(em(f, 1, 34, 4), f32(0));            // no frame
    EXPECT_EQ(em(f, 1, 38, 8), f64(0x800000));
    EXPECT_EQ(em(f, 1, 46, 200), zeros(200));  // Texto never assigned
    EXPECT_EQ(em(f, 1, 246, 50), zeros(50));   // FontName
    EXPECT_EQ(em(f, 1, 318, 8), f64(5.4));
    EXPECT_EQ(em(f, 1, 326, 8), f64(8.6));
    EXPECT_EQ(em(f, 1, 334, 8), f64(1));
    EXPECT_EQ(em(f, 1, 342, 8), f64(1));
    EXPECT_EQ(em(f, 1, 350, 8), f64(1));
    EXPECT_EQ(em(f, 1, 358, 2), i16(2));
    EXPECT_EQ(em(f, 1, 360, 2), i16(5));
    EXPECT_EQ(em(f, 1, 362, 100), zeros(100));  // Tag
    EXPECT_EQ(em(f, 1, 462, 8), f64(1));
    EXPECT_EQ(em(f, 1, 470, 2), zeros(2));         // Visible
    EXPECT_EQ(em(f, 1, 472, 100), text("", 100));  // no background picture
    EXPECT_FALSE(m.alterado());
}

TEST_F(CartoesDefModeloTest, LoadKeepsItemsOffTheDocumentAndSkipsWhatIsNoItem)
{
    ItemModelo abaixo = texto("abaixo", 1, 4.85);  // bottom 0.05 below: within the text allowance
    ItemModelo fotoAbaixo = foto("F2", 1, 2.95);   // bottom 0.05 below: off the document
    ItemModelo esquerda = texto("esquerda", -0.2, 1);
    ItemModelo estranho = texto("estranho", 1, 1);
    estranho.Tipo = "OUTRO";
    ItemModelo semImagem = texto("sem imagem", 1, 2);
    semImagem.ToolTipText = "nao_existe.jpg";
    QByteArray bytes = ModelosDesenho::BytesModelo({documento(), abaixo, fotoAbaixo, esquerda});
    bytes += QByteArray(R, '\0');  // a record of zero bytes
    bytes += recordBytes(estranho) + recordBytes(semImagem);
    bytes += QByteArray(100, 'x');  // a cut tail
    pasta.writeBytes("SocCrd2.inf", bytes);

    CartoesDefModelo m(pasta.path());
    EXPECT_EQ(m.mudarOpFile("SocCrd2.inf"), 2);  // the picture and the item left of the page
    EXPECT_FALSE(m.PrimeiraCarga());
    EXPECT_EQ(m.Txt1(), "5,4");
    EXPECT_EQ(m.medida(6), "1,25");
    EXPECT_EQ(m.medida(10), "3");
    EXPECT_EQ(m.medida(12), "7");
    EXPECT_TRUE(m.ChBx7());
    EXPECT_EQ(m.Txt4(), 255u);
    EXPECT_EQ(m.corPagina(), 0xE0FFFFu);
    ASSERT_EQ(m.grelha().size(), 4);
    EXPECT_EQ(m.NumCampos(), 3);
    EXPECT_EQ(m.NumFotos(), 1);
    EXPECT_EQ(m.textos()[1].x.lugar.Left, -0.2);
    EXPECT_EQ(m.textos()[2].x.Caption, "sem imagem");
    EXPECT_EQ(m.textos()[2].x.ToolTipText, "");  // a missing picture loses its path
    EXPECT_FALSE(m.alterado());
    // A later change of OpFile loads nothing by itself.
    EXPECT_EQ(m.mudarOpFile("SocCrd2.inf"), 0);
    EXPECT_EQ(m.grelha().size(), 4);
}

TEST_F(CartoesDefModeloTest, SaveWritesGridRowsInOrderWithTheBufferCarriedOver)
{
    ItemModelo z = texto("Nome: CD05", 0.5, 2.5);  // no outline: element 0 keeps outline colour 0
    ItemModelo a = texto("Sócio nº CD04", 0.5, 0.5);
    a.BorderStyle = 1;
    a.BorderColor = 0x0000FF;
    ItemModelo b = foto("F0", 5, 0.5);
    b.Visible = 0;  // column 5 "False": left out, its record zero bytes
    ItemModelo c = foto("F1", 5, 2);
    ItemModelo d = texto("CD05", 0.5, 1.5);
    gravarDesenho("SocCrd3.inf", {documento(), z, a, b, c, d});

    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd3.inf");
    ASSERT_EQ(m.grelha().size(), 5);
    EXPECT_FALSE(m.grelha()[2].gravar);
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    const QByteArray f = pasta.bytes("SocCrd3.inf");
    ASSERT_EQ(f.size(), 6 * R);
    EXPECT_EQ(f.mid(3 * R, R), zeros(R));  // record 4: the row left out
    EXPECT_EQ(em(f, 2, 38, 8), f64(255));  // no outline: the frame colour of record 1
    EXPECT_EQ(em(f, 3, 8, 10), text("TEXTO", 10));
    EXPECT_EQ(em(f, 3, 38, 8), f64(0x0000FF));  // the outline's colour
    EXPECT_EQ(em(f, 3, 46, 200), text("S\xf3"
                                      "cio n\xba CD04",
                                      200));
    EXPECT_EQ(em(f, 5, 8, 10), text("FOTO", 10));
    EXPECT_EQ(em(f, 5, 0, 8), f64(1));  // Nreg: its index among pictures
    EXPECT_EQ(em(f, 5, 46, 200), text("S\xf3"
                                      "cio n\xba CD04",
                                      200));  // carried from the text before
    EXPECT_EQ(em(f, 5, 38, 8), f64(0x0000FF));
    EXPECT_EQ(em(f, 5, 246, 50), text("Arial", 50));
    EXPECT_EQ(em(f, 5, 362, 100), text("F1", 100));
    EXPECT_EQ(em(f, 5, 342, 8), f64(0.2));  // the document's gaps carried on
    EXPECT_EQ(em(f, 5, 358, 2), i16(3));
    EXPECT_EQ(em(f, 6, 46, 200), text("CD05", 200));
    EXPECT_EQ(em(f, 6, 38, 8), f64(0x0000FF));  // no outline: the buffer's value stays
    EXPECT_EQ(em(f, 6, 0, 8), f64(2));
    EXPECT_EQ(em(f, 6, 470, 2), i16(-1));

    // Saved twice: the same bytes.
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    EXPECT_EQ(pasta.bytes("SocCrd3.inf"), f);
}

TEST_F(CartoesDefModeloTest, AFailedSaveLeavesTheOldDesignAndTheFlag)
{
    gravarDesenho("SocCrd4.inf", {documento(), texto("velho", 1, 1)});
    const QByteArray antigo = pasta.bytes("SocCrd4.inf");
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd4.inf");
    for (int i = 0; i < 30; ++i) {
        m.escolherCombo1(3);
        m.Adicionar();
    }
    ASSERT_TRUE(m.alterado());

    {  // a full disk
        const FileSizeLimit cheio(1000);
        ASSERT_TRUE(cheio.active());
        const auto r = m.Gravar(livre);
        EXPECT_EQ(r.estado, CartoesDefModelo::Gravacao::Falhou);
        EXPECT_FALSE(r.falha.text.isEmpty());
    }
    EXPECT_EQ(pasta.bytes("SocCrd4.inf"), antigo);
    EXPECT_TRUE(m.alterado());

    // The lock held elsewhere: nothing written.
    EXPECT_EQ(m.Gravar([] { return false; }).estado, CartoesDefModelo::Gravacao::Ocupado);
    EXPECT_EQ(pasta.bytes("SocCrd4.inf"), antigo);
    EXPECT_TRUE(m.alterado());

    // No file name: refused with a reason.
    CartoesDefModelo semNome(pasta.path());
    const auto r = semNome.Gravar(livre);
    EXPECT_EQ(r.estado, CartoesDefModelo::Gravacao::Falhou);
    EXPECT_TRUE(r.falha.text.contains("nome de ficheiro"));
}

TEST_F(CartoesDefModeloTest, ASaveOverADesignSavedElsewhereSinceItWasLoadedWritesNothing)
{
    gravarDesenho("SocCrd6.inf", {documento(), texto("velho", 1, 1)});
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd6.inf");
    m.escolherCombo1(3);
    m.Adicionar();
    QProcess outro;
    outro.start(QStringLiteral(OTHER_WORKSTATION), {pasta.path(), "acrescentar", "SocCrd6.inf", "x"});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    const QByteArray deles = pasta.bytes("SocCrd6.inf");

    const auto r = m.Gravar(livre);
    EXPECT_EQ(r.estado, CartoesDefModelo::Gravacao::Alterado);
    EXPECT_EQ(r.falha.text, "Entretanto, outro posto de trabalho alterou o ficheiro SocCrd6.inf.\nNada foi gravado.");
    EXPECT_EQ(pasta.bytes("SocCrd6.inf"), deles);
    EXPECT_TRUE(m.alterado());
    // Read again, the design saves over what was read; and then again over its own save.
    m.Carregar();
    EXPECT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    EXPECT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
}

TEST_F(CartoesDefModeloTest, ASaveKilledMidWayLeavesTheOldDesignOrTheNewOne)
{
    gravarDesenho("SocCrd5.inf", {documento(), texto("velho", 1, 1)});
    const QByteArray antigo = pasta.bytes("SocCrd5.inf");
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd5.inf");
    for (int i = 0; i < 60; ++i) {
        m.escolherCombo1(i % 2 ? 5 : 3);
        m.Adicionar();
    }
    const QByteArray novo = m.bytesGravacao();
    for (int espera : {0, 200, 1000, 3000, 8000}) {
        const pid_t filho = fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            for (;;)
                (void)saveWholeFile("SocCrd5.inf", novo);
        }
        usleep(useconds_t(espera));
        kill(filho, SIGKILL);
        waitpid(filho, nullptr, 0);
        const QByteArray agora = pasta.bytes("SocCrd5.inf");
        EXPECT_TRUE(agora == antigo || agora == novo) << "after " << espera << " us: " << agora.size() << " bytes";
    }
}

TEST_F(CartoesDefModeloTest, ImportCancelledChangesNothingAndImportedContentSavesUnderTheOwnName)
{
    gravarDesenho("SocCrd6.inf", {documento(), texto("próprio", 1, 1)});
    QTemporaryDir outra;
    const QString importado = outra.filePath("Outro.inf");
    ASSERT_FALSE(
        ModelosDesenho::GravarModelo(importado, {documento(6, 9), texto("importado", 1, 1), foto("F1", 4, 1)}));
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd6.inf");
    m.escolherCombo1(4);
    m.Adicionar();
    const int antes = int(m.grelha().size());
    m.Importar({});
    EXPECT_EQ(m.grelha().size(), antes);  // a cancelled dialog keeps the unsaved work

    EXPECT_EQ(m.Importar(importado), 0);
    EXPECT_EQ(m.OpFile(), "SocCrd6.inf");
    EXPECT_TRUE(m.alterado());
    EXPECT_EQ(m.Txt1(), "6");
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    const auto lidos = ModelosDesenho::LerModelo("SocCrd6.inf");
    ASSERT_EQ(lidos.size(), 3);
    EXPECT_EQ(lidos[1].Texto.trimmed(), "importado");
    EXPECT_EQ(lidos[2].Tag.trimmed(), "F1");
}

// A design that is there but cannot be read (mode 000, as another
// workstation's account leaves it) is never taken for a missing one: the first
// load raises and leaves the document without a file, so a save writes no
// blank design over it; an import or a page header that cannot be read leaves
// the document as it was.
TEST_F(CartoesDefModeloTest, ADesignThatCannotBeReadIsNeverSavedOverNorClearsTheDocument)
{
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    gravarDesenho("SocCrd1.inf", {documento(), texto("guardado", 1, 1)});
    const QByteArray guardado = pasta.bytes("SocCrd1.inf");
    ASSERT_TRUE(QFile::setPermissions(pasta.file("SocCrd1.inf"), {}));
    CartoesDefModelo m(pasta.path());
    EXPECT_THROW(m.mudarOpFile("SocCrd1.inf"), RaisedFailure);
    EXPECT_EQ(m.OpFile(), "");
    EXPECT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Falhou);

    gravarDesenho("SocCrd2.inf", {documento(), texto("próprio", 1, 1)});
    CartoesDefModelo d(pasta.path());
    d.mudarOpFile("SocCrd2.inf");
    const QByteArray antes = d.bytesGravacao();
    EXPECT_THROW(d.Importar(pasta.file("SocCrd1.inf")), RaisedFailure);
    EXPECT_EQ(d.OpFile(), "SocCrd2.inf");
    EXPECT_EQ(d.bytesGravacao(), antes);
    pasta.writeBytes("soccab.inf", QByteArray(ItemCabecalho::length, ' '));
    ASSERT_TRUE(QFile::setPermissions(pasta.file("soccab.inf"), {}));
    EXPECT_THROW(d.AplicarCabecalho(), RaisedFailure);
    EXPECT_FALSE(d.alterado());
    EXPECT_EQ(d.bytesGravacao(), antes);
    ASSERT_TRUE(QFile::setPermissions(pasta.file("SocCrd1.inf"), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(pasta.bytes("SocCrd1.inf"), guardado);
}

TEST_F(CartoesDefModeloTest, TheHeaderCopyAddsItsItemsAsOtherPicturesAndFixedTextsWithItsDropRules)
{
    ItemCabecalho med;
    med.Tipo = "MED";
    med.ToolTipText = "fundo.bmp";
    ItemCabecalho t;
    t.Tipo = "TEXTO";
    t.Texto = "Associação";
    t.Left = 0.5;
    t.top = 0.5;
    t.Width = 3;
    t.Height = 0.5;
    t.Tag = "9";
    t.Visible = -1;
    ItemCabecalho fora = t;
    fora.Left = 7;  // beyond the card's right edge
    ItemCabecalho f;
    f.Tipo = "FOTO";
    f.Tag = "F0";
    f.ToolTipText = "logo.jpg";
    f.Left = 6;
    f.top = 0.2;
    f.Width = 2;
    f.Height = 2;
    f.Visible = -1;
    pasta.writeBytes("soccab.inf", recordBytes(med) + recordBytes(t) + recordBytes(fora) + recordBytes(f));

    CartoesDefModelo m(pasta.path());
    m.AplicarCabecalho();
    m.AplicarCabecalho();
    EXPECT_TRUE(m.alterado());
    EXPECT_EQ(m.Txt5Tag(), "fundo.bmp");
    ASSERT_EQ(m.grelha().size(), 4);
    EXPECT_EQ(m.NumCampos(), 2);
    EXPECT_EQ(m.NumFotos(), 2);
    for (const TextoCartao& x : m.textos())
        EXPECT_EQ(x.x.Tag, "3");
    for (const ItemFoto& p : m.fotos())
        EXPECT_EQ(p.Tag, "F2");
    EXPECT_EQ(m.grelha()[3].obj, "4");

    // Without a header file nothing is added.
    QFile::remove("soccab.inf");
    m.AplicarCabecalho();
    EXPECT_EQ(m.grelha().size(), 4);
}

// An item whose stored width or height is negative takes the size its slot
// has (a new slot copies the first item's), and the check of whether it lies
// on the card sees that size: the count of items off the card told at the
// first load is the one told after a save, and the design reads back the same.
// The header copy drops a header item by the same place.
TEST_F(CartoesDefModeloTest, ANegativeSizeIsCheckedAsTheItemTakesItSoASaveChangesNothing)
{
    const QList<ItemModelo> itens = {documento(), texto("primeiro", 1, 1), texto("estreito", 7, 1, -1, -0.5),
                                     foto("F0", 1, 2), foto("F0", 7.5, 2, -2, -1)};
    gravarDesenho("SocCrd3.inf", itens);
    const auto estado = [](const CartoesDefModelo& m) {
        QList<LugarCm> lugares;
        for (const TextoCartao& t : m.textos())
            lugares << t.x.lugar;
        for (const ItemFoto& f : m.fotos())
            lugares << f.lugar;
        return lugares;
    };
    CartoesDefModelo m(pasta.path());
    EXPECT_EQ(m.mudarOpFile("SocCrd3.inf"), 2) << "both take 3 and 2 cm from their first: beyond 8.6";
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    const QByteArray gravado = pasta.bytes("SocCrd3.inf");
    CartoesDefModelo outro(pasta.path());
    EXPECT_EQ(outro.mudarOpFile("SocCrd3.inf"), 2);
    EXPECT_EQ(estado(outro), estado(m));
    EXPECT_EQ(outro.bytesGravacao(), gravado);

    // The header copy onto a card of the header's size: what the header designer finds on the document, no more.
    ItemCabecalho med;
    med.Tipo = "MED";
    med.Height = 5.4;
    med.Width = 8.6;
    ItemCabecalho t;
    t.Tipo = "TEXTO";
    t.Left = 0.5;
    t.top = 0.5;
    t.Width = 4;
    t.Height = 0.5;
    t.Visible = -1;
    ItemCabecalho estreito = t;
    estreito.Left = 7.5;
    estreito.Width = -1;  // whichever size it takes (1.72 cm at least) ends beyond 8.6
    ItemCabecalho f = t;
    f.Tipo = "FOTO";
    f.Tag = "F0";
    f.Width = f.Height = 2;
    ItemCabecalho baixa = f;
    baixa.top = 4;
    baixa.Height = -3;  // whichever size it takes (2 cm at least) ends beyond 5.4
    pasta.writeBytes("soccab.inf",
                     recordBytes(med) + recordBytes(t) + recordBytes(estreito) + recordBytes(f) + recordBytes(baixa));
    CabDesignerModelo cabecalho(pasta.path());
    cabecalho.abrirFicheiro("soccab.inf");
    CartoesDefModelo cartao(pasta.path());
    cartao.AplicarCabecalho();
    EXPECT_EQ(cabecalho.foraDoDocumento(), 2);
    EXPECT_EQ(cartao.grelha().size(), cabecalho.lista().size() - cabecalho.foraDoDocumento());
    EXPECT_EQ(cartao.grelha().size(), 2);
}

TEST_F(CartoesDefModeloTest, NovoProjectoKeepsTheDocumentAndTheFlagTracksEveryChange)
{
    gravarDesenho("SocCrd7.inf", {documento(6, 9), texto("a", 1, 1), foto("F0", 4, 1)});
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd7.inf");
    EXPECT_FALSE(m.alterado());
    m.clicar({u'T', 0});  // a click on an item
    EXPECT_TRUE(m.alterado());
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    EXPECT_FALSE(m.alterado());

    struct Caso {
        const char* nome;
        std::function<void(CartoesDefModelo&)> mudar;
    };
    const Caso casos[] = {
        {"add",
         [](CartoesDefModelo& d) {
             d.escolherCombo1(3);
             d.Adicionar();
         }},
        {"height", [](CartoesDefModelo& d) { d.escreverTxt1("7"); }},
        {"measures", [](CartoesDefModelo& d) { d.escreverMedida(10, "4"); }},
        {"frame", [](CartoesDefModelo& d) { d.clicarChBx7(false); }},
        {"zoom", [](CartoesDefModelo& d) { (void)d.zoom(true); }},
        {"header", [](CartoesDefModelo& d) { d.AplicarCabecalho(); }},
        {"novo", [](CartoesDefModelo& d) { d.NovoProjecto(); }},
    };
    for (const Caso& c : casos) {
        CartoesDefModelo d(pasta.path());
        d.mudarOpFile("SocCrd7.inf");
        c.mudar(d);
        EXPECT_TRUE(d.alterado()) << c.nome;
    }

    m.NovoProjecto();
    EXPECT_TRUE(m.grelha().isEmpty());
    EXPECT_EQ(m.Txt1(), "6");
    EXPECT_EQ(m.medida(10), "3");
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    const QByteArray f = pasta.bytes("SocCrd7.inf");
    ASSERT_EQ(f.size(), R);
    EXPECT_EQ(em(f, 1, 318, 8), f64(6));
    EXPECT_EQ(em(f, 1, 472, 100), text("", 100));
    // After "Novo Projecto" indexes start again at 0.
    m.escolherCombo1(3);
    m.Adicionar();
    EXPECT_EQ(m.grelha()[0].n, 0);
}

TEST_F(CartoesDefModeloTest, ZoomScalesTheDocumentAndItsItemsBothWaysAndRefusesABadFactor)
{
    ItemModelo t = texto("CD05", 1, 1, 2, 0.5);
    t.BorderStyle = 1;
    gravarDesenho("SocCrd8.inf", {documento(), t, foto("F1", 1, 2)});
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd8.inf");
    ASSERT_EQ(m.zoom(true), CartoesDefModelo::Zoom::Feito);
    EXPECT_EQ(m.Txt1(), "5,94");
    EXPECT_EQ(m.Txt2(), "9,46");
    const ItemTexto& x = m.textos()[0].x;
    EXPECT_DOUBLE_EQ(x.lugar.Left, 1.1);
    EXPECT_DOUBLE_EQ(x.lugar.Top, 1.1);
    EXPECT_DOUBLE_EQ(x.FontSize, 11);
    EXPECT_EQ(x.moldura, x.lugar);
    EXPECT_DOUBLE_EQ(m.fotos()[0].lugar.Top, 2.2);
    EXPECT_EQ(m.maximoHS1(), 54);  // 9.46 cm = 5363.82 twips
    ASSERT_EQ(m.zoom(false), CartoesDefModelo::Zoom::Feito);
    EXPECT_EQ(m.Txt1(), "5,4");
    EXPECT_NEAR(m.textos()[0].x.lugar.Left, 1, 1e-12);
    EXPECT_NEAR(m.textos()[0].x.FontSize, 10, 1e-12);
    // The zoomed geometry is what a save writes.
    ASSERT_EQ(m.zoom(true), CartoesDefModelo::Zoom::Feito);
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    EXPECT_EQ(ModelosDesenho::LerModelo("SocCrd8.inf")[0].Height, 5.94);

    for (const char* factor : {"0", "-1", "abc", ""}) {
        m.escreverDivT(QString::fromLatin1(factor));
        const QString antes = m.Txt1();
        EXPECT_EQ(m.zoom(true), CartoesDefModelo::Zoom::FactorInvalido) << factor;
        EXPECT_EQ(m.Txt1(), antes) << factor;
    }
}

TEST_F(CartoesDefModeloTest, PicturesOfThePageAndOfTextItems)
{
    QImage i(8, 8, QImage::Format_RGB32);
    i.fill(Qt::red);
    ASSERT_TRUE(i.save(pasta.file("fundo.png")));
    QTemporaryDir fora;
    ASSERT_TRUE(i.save(fora.filePath("longe.png")));
    gravarDesenho("SocCrd9.inf", {documento(), texto("a", 1, 1)});
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd9.inf");

    m.escolherImagem({});  // cancelled: the page keeps its colour and picture
    EXPECT_EQ(m.corPagina(), 0xE0FFFFu);
    m.escolherImagem(pasta.file("fundo.png"));
    EXPECT_EQ(m.Txt5Tag(), "fundo.png");  // from the data folder: the bare name
    EXPECT_EQ(m.corPagina(), 0xFFFFFFu);
    EXPECT_EQ(m.LabelEscuro1(), 0xFFFFFFu);
    EXPECT_FALSE(m.imagemPagina().isNull());
    m.escolherImagem(fora.filePath("longe.png"));
    EXPECT_EQ(m.Txt5Tag(), QDir::toNativeSeparators(fora.filePath("longe.png")));

    // A text item current: its own picture, under the label, the outline on top.
    m.clicar({u'T', 0});
    m.escolherImagem(pasta.file("fundo.png"));
    const TextoCartao& t = m.textos()[0];
    EXPECT_EQ(t.x.ToolTipText, "fundo.png");
    EXPECT_TRUE(t.x.transparente);
    EXPECT_TRUE(t.imgCpVisivel);
    const auto onde = [&](ObjectoPagina::Tipo tipo) { return m.ordem().indexOf(ObjectoPagina{tipo, 0}); };
    EXPECT_LT(onde(ObjectoPagina::Imagem), onde(ObjectoPagina::Rotulo));
    EXPECT_LT(onde(ObjectoPagina::Rotulo), onde(ObjectoPagina::Moldura));
    EXPECT_EQ(m.CampoActual(), 1);
    m.deleteTxt5();
    EXPECT_FALSE(m.textos()[0].imgCpVisivel);
    EXPECT_EQ(m.textos()[0].x.ToolTipText, "");
    EXPECT_EQ(m.Txt5Tag(), QDir::toNativeSeparators(fora.filePath("longe.png")));

    // The page clicked: Delete in Txt5 removes the page's picture.
    m.clicarPagina();
    EXPECT_EQ(m.Txt5(), m.Txt5Tag());
    m.deleteTxt5();
    EXPECT_EQ(m.Txt5Tag(), "");
    EXPECT_TRUE(m.imagemPagina().isNull());
}

TEST_F(CartoesDefModeloTest, SizeBoxesWithoutANumberAndMissingPicturesChangeNothing)
{
    gravarDesenho("SocCrd10.inf", {documento(), foto("F0", 1, 1)});  // "Logo.jpg" is not in the folder
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd10.inf");
    ASSERT_EQ(m.NumFotos(), 1);
    EXPECT_TRUE(m.fotos()[0].imagem.isNull());
    EXPECT_EQ(m.fotos()[0].caminho, "Logo.jpg");
    const double largura = m.larguraPagina(), altura = m.alturaPagina();
    m.escreverTxt1("abc");
    m.escreverTxt2("");
    EXPECT_EQ(m.larguraPagina(), largura);
    EXPECT_EQ(m.alturaPagina(), altura);
    EXPECT_EQ(m.maximoHS1(), 49);
    m.escreverTxt1("5,4");
    m.escreverTxt2("8,6");
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    EXPECT_EQ(em(pasta.bytes("SocCrd10.inf"), 2, 472, 100), text("Logo.jpg", 100));  // the path is kept
}

}  // namespace

// A design holding numbers that are none, infinite or absurd loads with them
// corrected and the designer told; nothing reads "nan" or "inf", the printing
// reader gets the same corrected numbers, and a save writes them back finite.
TEST_F(CartoesDefModeloTest, DamagedNumbersAreCorrectedAtLoadToldAndNeverWrittenBack)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    ItemModelo doc = documento(nan, inf);
    doc.top = -1e300;
    ItemModelo t = texto("estragado", nan, 1e300, -inf, 1);
    t.FontSize = nan;
    ItemModelo grande = texto("letra enorme", 1, 1);
    grande.FontSize = 1e300;
    pasta.writeBytes("SocCrd5.inf", ModelosDesenho::BytesModelo({doc, t, grande}));

    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd5.inf");
    EXPECT_TRUE(m.medidasDanificadas());
    EXPECT_EQ(AvisoMedidasDanificadas(m.OpFile()),
              "O modelo \"SocCrd5.inf\" tinha medidas ou tamanhos de letra inválidos, que foram corrigidos. Confira "
              "o modelo antes de o gravar.");
    QStringList mostrados{m.Txt1(), m.Txt2()};
    for (int i = 6; i <= 12; ++i)
        mostrados << m.medida(i);
    for (const QString& v : mostrados) {
        EXPECT_FALSE(v.contains("nan", Qt::CaseInsensitive)) << v.toStdString();
        EXPECT_FALSE(v.contains("inf", Qt::CaseInsensitive)) << v.toStdString();
    }
    for (const ItemModelo& i : ModelosDesenho::LerModelo("SocCrd5.inf"))
        for (double v : {i.Left, i.top, i.Width, i.Height, i.DistVert, i.DistHor, i.FontSize})
            EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 2160) << v;

    m.escolherCombo1(3);
    m.Adicionar();
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    const QByteArray gravado = pasta.bytes("SocCrd5.inf");
    for (int r = 1; r * R <= gravado.size(); ++r) {
        const ItemModelo i = recordFromBytes<ItemModelo>(em(gravado, r, 0, R));
        for (double v : {i.Left, i.top, i.Width, i.Height, i.DistVert, i.DistHor, i.FontSize})
            EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 2160) << "record " << r << ": " << v;
    }
    // A whole design is no damage.
    gravarDesenho("SocCrd6.inf", {documento(), texto("bom", 1, 1)});
    CartoesDefModelo bom(pasta.path());
    bom.mudarOpFile("SocCrd6.inf");
    EXPECT_FALSE(bom.medidasDanificadas());
}

// A card design whose document size is no number, or negative, opens at the
// size of a new design and says so; every card then has its own slot.
TEST_F(CartoesDefModeloTest, ADocumentOfNoSizeOpensAtTheSizeOfANewDesign)
{
    gravarDesenho("SocCrd4.inf", {documento(std::nan(""), -3), texto("CD05", 1, 1)});
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd4.inf");
    EXPECT_TRUE(m.medidasDanificadas());
    EXPECT_EQ(m.Txt1(), "5,4");
    EXPECT_EQ(m.Txt2(), "8,6");
    const QList<ItemModelo> lidos = ModelosDesenho::LerModelo("SocCrd4.inf");
    EXPECT_EQ(std::pair(lidos[0].Height, lidos[0].Width), std::pair(5.4, 8.6));
}

// Zoomed in step after step, the design stops growing before a load would
// call it damaged (the card beyond the largest sheet, a letter beyond 2160
// points): load, zoom, save and load again says nothing.
TEST_F(CartoesDefModeloTest, NoZoomSavesADesignTheNextLoadCallsDamaged)
{
    gravarDesenho("SocCrd5.inf", {documento(), texto("CD05", 1, 1)});
    CartoesDefModelo m(pasta.path());
    m.mudarOpFile("SocCrd5.inf");
    ASSERT_FALSE(m.medidasDanificadas());
    m.escreverDivT("1,5");
    for (int i = 0; i < 20; ++i)
        (void)m.zoom(true);
    EXPECT_EQ(m.Txt2(), CartoesDefModelo::textoNumero(8.6 * std::pow(1.5, 6)));  // 97,96: a seventh step passes A0
    EXPECT_NEAR(m.textos()[0].x.lugar.Left, std::pow(1.5, 6), 1e-9);
    ASSERT_EQ(m.Gravar(livre).estado, CartoesDefModelo::Gravacao::Gravado);
    CartoesDefModelo lido(pasta.path());
    lido.mudarOpFile("SocCrd5.inf");
    EXPECT_FALSE(lido.medidasDanificadas());
    EXPECT_EQ(lido.Txt2(), "97,96");

    // One step too far at once: nothing moves.
    const QByteArray antes = m.bytesGravacao();
    const QString largura = m.Txt2();
    m.escreverDivT("100");
    EXPECT_EQ(m.zoom(true), CartoesDefModelo::Zoom::ForaDosLimites);
    EXPECT_EQ(m.Txt2(), largura);
    EXPECT_EQ(m.bytesGravacao(), antes);
}
