// The header designer's file side: the bytes "Gravar" writes (fields of each
// kind, carried and unset fields), what a load keeps, "Abrir", the field list,
// "Ver Teste" against the printed header, and a save on a full disk.
#include "core/files/GerirFicheiros.h"
#include "core/headers/CabDesignerModelo.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "tests/core/cabdesigner/Desenhos.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace layout;
using namespace desenhos;

namespace {

constexpr int Esquerdo = 1;

// Drives the designer model as a user would, through clicks and typing, over a temporary folder.
// Members are built in order of declaration, so data must stay above m, which takes its path.
struct Ficheiro : ::testing::Test {
    // The body runs after every member is built, so medidor already exists when its address is
    // handed over.
    Ficheiro() { m.setMedidor(&medidor); }
    // Runs before the members are destroyed, so the spool is closed while the data folder still
    // exists.
    ~Ficheiro() override { ImpreCxTxt::closeSpool(); }

    // Combo entry 0 adds a text and the tests use 1 for a picture. The new item is the last of its
    // kind, so its index is the counter less one: the third text added gives {T, 2}.
    RefItem adicionar(int tipo)
    {
        m.escolherCombo1(tipo);
        m.Adicionar();
        return tipo == 0 ? RefItem{u'T', m.contadorTextos() - 1} : RefItem{u'F', m.contadorFotos() - 1};
    }
    // The order matters: press the item, double click to open its editor, type, then click the
    // canvas to finish. A test that goes on to change the same item clicks it again first.
    void escrever(RefItem r, const QString& legenda)
    {
        m.premir(r, Esquerdo, {5, 5});
        m.duploClique(r);
        m.escreverEditor(legenda);
        m.clicarCanvas();
    }
    QList<int> numeros() const
    {
        QList<int> n;
        for (const LinhaLista& l : m.lista())
            n << l.n;
        return n;
    }
    // Counts records from 1, at 472 bytes each: n = 2 starts at byte 472. Past the end of the file
    // the result is empty or short, so a missing record fails the comparison.
    QByteArray registo(const QString& nome, int n) const { return data.bytes(nome).mid((n - 1) * 472, 472); }

    TempDataFolder data;
    CabDesignerModelo m{data.path()};
    FakeMeasurer medidor;
};

}  // namespace

TEST_F(Ficheiro, NovoThenGravarWritesTheDocumentRecordAlone)
{
    // The file begins with a text in it, so that Novo has something to clear and the save
    // something to replace.
    data.writeBytes("soccab2.inf", desenho({med(3, 19), texto(1, 1, 2, 1)}));
    m.abrirFicheiro("soccab2.inf");
    ASSERT_EQ(numeros(), QList<int>{0});
    m.Novo();
    EXPECT_TRUE(m.lista().isEmpty());
    // Both choices belong to the document: the tick is expected as -1 at offset 34 and the colour
    // as 255 at offset 38.
    m.clicarChBx7(true);
    m.escolherTxt4(0x0000FF);
    // Gravar returns a Failure that tests false when the save went well.
    EXPECT_FALSE(m.Gravar());
    // Each pair is an offset and the bytes expected there. The whole file is compared with this
    // one record, so a text record left from the old design would fail the test as well.
    const QByteArray esperado = compose(472, {{0, f64(0)},
                                              {8, text("MED", 10)},
                                              {18, f32(0)},
                                              {22, f64(0)},
                                              {30, f32(0)},
                                              {34, f32(-1)},
                                              {38, f64(0x0000FF)},
                                              {46, zeros(100)},  // never assigned
                                              {146, zeros(50)},
                                              {196, f64(0)},
                                              {204, zeros(6)},
                                              {210, f64(0)},
                                              {218, f64(3)},
                                              {226, f64(19)},
                                              {234, zeros(28)},
                                              {262, zeros(100)},
                                              {362, f64(0)},
                                              {370, i16(0)},
                                              {372, text("", 100)}});
    EXPECT_EQ(data.bytes("soccab2.inf").toHex(' '), esperado.toHex(' '));
}

TEST_F(Ficheiro, AFileSavedElsewhereSinceItWasLoadedIsSeenBeforeASave)
{
    // The test has not written this file, so the save that follows is what creates it.
    m.abrirFicheiro("soccab2.inf");
    ASSERT_FALSE(m.Gravar());
    EXPECT_FALSE(m.AlteradoNoutroPosto());  // its own save is what it holds
    QProcess outro;
    // A separate program changes the file in the same folder, so the model can learn of it from
    // the disk alone.
    outro.start(QStringLiteral(OTHER_WORKSTATION), {data.path(), "acrescentar", "soccab2.inf", "x"});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    EXPECT_TRUE(m.AlteradoNoutroPosto());
    // Loading takes in the other program's change, and what is on disk is again what the model
    // knows.
    m.Carregar();
    EXPECT_FALSE(m.AlteradoNoutroPosto());
}

TEST_F(Ficheiro, EachKindWritesItsFieldsAndCarriesTheRecordBefore)
{
    m.abrirFicheiro("soccab2.inf");
    // A framed, bold, centred red text on yellow; a picture; an unframed text.
    m.clicarChBx10(true);
    // Choices made before an item is added apply to it. These three are expected in the text's
    // record at offsets 38 (frame), 210 (letters) and 22 (background).
    m.escolherBorda(0x00FF00);
    m.escolherLetra(0x0000FF);
    m.escolherFundo(0x00FFFF);
    m.clicarChBx(1, true);
    const RefItem t = adicionar(0);
    // 120 characters overrun the 100 bytes of the caption field, to show that the rest is cut off
    // and does not spill into the font name at offset 146.
    escrever(t, QString(120, u'x'));
    m.clicar(t);
    m.clicarChBx(5, true);
    // Numbers are typed with a decimal comma; this one must be stored as 0.5 at offset 362.
    m.escreverCaixa(CabDesignerModelo::Topo, "0,5");
    const RefItem f = adicionar(1);
    // The full path goes in, but the record is expected to hold the bare name emblema.bmp at
    // offset 372.
    m.escolherImagem(f.n, data.path() + "/emblema.bmp");
    m.clicarChBx10(false);
    m.clicarCanvas();
    const RefItem t2 = adicionar(0);
    m.clicar(t2);
    m.clicarChBx10(false);
    ASSERT_FALSE(m.Gravar());
    const QByteArray ficheiro = data.bytes("soccab2.inf");
    // One document record, two texts and a picture: 4 * 472 = 1888 bytes.
    ASSERT_EQ(ficheiro.size(), 4 * 472);

    const QByteArray texto1 = compose(472, {{0, f64(0)},
                                            {8, text("TEXTO", 10)},
                                            {18, f32(2)},
                                            {22, f64(0x00FFFF)},
                                            {30, f32(0)},
                                            {34, f32(1)},
                                            {38, f64(0x00FF00)},
                                            {46, text(QByteArray(100, 'x'), 100)},  // 120 typed, 100 kept
                                            {146, text("Arial", 50)},
                                            {196, f64(10)},
                                            {204, i16(-1)},
                                            {206, i16(0)},
                                            {208, i16(0)},
                                            {210, f64(0x0000FF)},
                                            {218, f64(0.45)},
                                            {226, f64(1.72)},
                                            {234, f64(0)},
                                            {242, zeros(20)},
                                            {262, text("0", 100)},
                                            {362, f64(0.5)},
                                            {370, i16(-1)},
                                            {372, text("", 100)}});
    EXPECT_EQ(registo("soccab2.inf", 2).toHex(' '), texto1.toHex(' '));

    // The picture assigns its own fields; the text's colours, caption and styles carry over.
    const QByteArray r3 = registo("soccab2.inf", 3);
    // The slice from 18 takes 128 bytes, up to offset 146: alignment, background, frame and
    // caption. The one from 204 takes 14, up to 218: styles and letter colour. Both come from the
    // text record just before, so changing the order of the items changes these bytes.
    const QByteArray fotoEsperada = compose(472, {{0, f64(0)},
                                                  {8, text("FOTO", 10)},
                                                  {18, texto1.mid(18, 128)},
                                                  {146, text("Arial", 50)},
                                                  {196, f64(10)},
                                                  {204, texto1.mid(204, 14)},
                                                  {218, f64(2.8)},
                                                  {226, f64(2.5)},
                                                  {234, f64(0)},
                                                  {242, zeros(20)},
                                                  {262, text("F1", 100)},
                                                  {362, f64(0)},
                                                  {370, i16(-1)},
                                                  {372, text("emblema.bmp", 100)}});
    EXPECT_EQ(r3.toHex(' '), fotoEsperada.toHex(' '));

    // A text without a frame keeps the frame colour of the record before.
    const QByteArray r4 = registo("soccab2.inf", 4);
    // Texts and pictures are numbered apart, each from 0, so the second text has number 1 although
    // it is the third item saved.
    EXPECT_EQ(r4.mid(0, 8), f64(1));
    EXPECT_EQ(r4.mid(34, 4), f32(0));
    EXPECT_EQ(r4.mid(38, 8), f64(0x00FF00));
    EXPECT_EQ(r4.mid(46, 100), text(QByteArray(100, 'x'), 100)) << "the caption of the text before it";

    // Saving again without a change writes the same file.
    ASSERT_FALSE(m.Gravar());
    // Fields carried from one record to the next must start afresh at each save, or the second
    // file would differ from the first.
    EXPECT_EQ(data.bytes("soccab2.inf"), ficheiro);
    // And what it loads saves the same again.
    m.Carregar();
    // This time the records come from a load and not from the clicks above, so a field lost in
    // reading would show here.
    ASSERT_FALSE(m.Gravar());
    EXPECT_EQ(data.bytes("soccab2.inf"), ficheiro);
}

TEST_F(Ficheiro, DeletedItemsLeaveGapsInNregAndLoadNumberedAfresh)
{
    m.abrirFicheiro("soccab4.inf");
    adicionar(0);
    const RefItem segundo = adicionar(0);
    adicionar(0);
    // Eliminar takes no argument: it acts on the item pressed just before.
    m.premir(segundo, Esquerdo, {5, 5});
    m.Eliminar();
    ASSERT_FALSE(m.Gravar());
    // Record 1 is the document, so the texts numbered 0 and 2 are in records 2 and 3. Number 1
    // went with the deleted text and is not given out again by the save.
    EXPECT_EQ(registo("soccab4.inf", 2).mid(0, 8), f64(0));
    EXPECT_EQ(registo("soccab4.inf", 3).mid(0, 8), f64(2));
    m.Carregar();
    // After the load the numbers close up: the text saved as 2 is now number 1, and the counter
    // falls from 3 to 2.
    EXPECT_EQ(m.lista(), (QList<LinhaLista>{{1, 0, u'T'}, {2, 1, u'T'}}));
    EXPECT_EQ(m.contadorTextos(), 2);
}

// Items off the document are kept where they are, counted at load and saved
// with the design: a header made shorter keeps what lay below its new edge.
TEST_F(Ficheiro, ItemsOutsideTheDocumentAreKeptCountedAndSaved)
{
    // The document is 8.6 wide and 5.4 high. A text may pass the right or bottom edge by 0.1: 7 +
    // 1.7 = 8.7 is still inside and 7 + 1.71 = 8.71 is outside. A picture has no such margin: 6.1
    // + 2.5 = 8.6 is inside and 8.61 is outside. On the left neither has a margin, so -0.01 is
    // outside for both.
    const struct {
        const char* caso;
        ItemCabecalho item;
        bool fora;
    } casos[] = {
        {"text 0.1 beyond the right edge", texto(7, 1, 1.7, 1), false},
        {"text 0.11 beyond the right edge", texto(7, 1, 1.71, 1), true},
        {"text 0.1 below the bottom", texto(1, 4.4, 2, 1.1), false},
        {"text 0.11 below the bottom", texto(1, 4.4, 2, 1.11), true},
        {"text left of the document", texto(-0.01, 0, 1, 1), true},
        {"picture at the right edge", foto(6.1, 0, 2.5, 2.8), false},
        {"picture 0.01 beyond the right edge", foto(6.11, 0, 2.5, 2.8), true},
        {"picture 0.01 left of the document", foto(-0.01, 0, 2.5, 2.8), true},
        {"picture 0.01 above the document", foto(0, -0.01, 2.5, 2.8), true},
        {"picture with no number for a place (at the corner)", foto(qQNaN(), 0, 2.5, 2.8), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        data.writeBytes("soccab.inf", desenho({med(5.4, 8.6), c.item}));
        // Another name is opened in between, so that each case opens soccab.inf anew and not as
        // the file already in the window.
        m.abrirFicheiro("outro.inf");
        m.abrirFicheiro("soccab.inf");
        EXPECT_EQ(m.lista().size(), 1);
        EXPECT_EQ(m.foraDoDocumento(), c.fora ? 1 : 0);
    }
    // The bounds are those of the document in force when the item is read.
    data.writeBytes("soccab.inf", desenho({texto(9, 1, 1, 1), med(5.4, 8.6), texto(9, 1, 1, 1)}));
    m.escreverTxt2("12");
    m.abrirFicheiro("outro.inf");
    m.abrirFicheiro("soccab.inf");
    EXPECT_EQ(m.lista().size(), 2);
    EXPECT_EQ(m.foraDoDocumento(), 1);
    EXPECT_EQ(m.Txt2(), "8,6");

    // Made shorter, saved, loaded again: every item is there, where it was.
    data.writeBytes("soccab.inf", desenho({med(4, 19), texto(1, 0.5, 5, 0.6, "Clube"), texto(1, 3, 5, 0.6, "Sede"),
                                           foto(15, 1, 2.5, 2.8)}));
    m.abrirFicheiro("outro.inf");
    m.abrirFicheiro("soccab.inf");
    ASSERT_EQ(m.foraDoDocumento(), 0);
    // Changes the height from 4 to 2. The first text ends at 0.5 + 0.6 = 1.1 and stays inside; the
    // second ends at 3.6 and the picture at 3.8, hence the count of 2 after loading again.
    m.escreverTxt1("2");
    ASSERT_FALSE(m.Gravar());
    m.abrirFicheiro("outro.inf");
    m.abrirFicheiro("soccab.inf");
    EXPECT_EQ(m.lista().size(), 3);
    EXPECT_EQ(m.foraDoDocumento(), 2);
    EXPECT_EQ(m.textos()[1].Caption, "Sede");
    // The place is given as left, top, width and height, and the shorter document must not have
    // moved or trimmed it.
    EXPECT_EQ(m.textos()[1].lugar, (LugarCm{1, 3, 5, 0.6}));
    EXPECT_EQ(m.fotos()[0].lugar, (LugarCm{15, 1, 2.5, 2.8}));
    EXPECT_FALSE(m.medidasDanificadas());
}

TEST_F(Ficheiro, DamagedFilesLoadWhatTheyCan)
{
    ItemCabecalho desconhecido = texto(1, 1, 1, 1);
    // The kind is compared with its case: "Texto" is not "TEXTO", so the load skips this record
    // but the field list still shows it.
    desconhecido.Tipo = "Texto";
    ItemCabecalho campo = texto(0, 0, 2, 1, "Nome");
    campo.Tag = "3";
    campo.ToolTipText = "campo";
    ItemCabecalho semImagem = foto(0, 0, 1, 1);
    // The picture file does not exist. The item must load all the same, with a null image.
    semImagem.ToolTipText = "nao_existe.jpg";
    QByteArray b = desenho({med(4, 10), desconhecido, campo, semImagem, texto(2, 2, 1, 1)});
    // Leaves 372 of the last 472 bytes, so that record is no longer whole and is dropped by both
    // the load and the field list.
    b.chop(100);  // the last record cut short
    data.writeBytes("soccab.inf", b);
    m.abrirFicheiro("soccab.inf");
    // One text and one picture remain, each numbered 0 within its own kind.
    EXPECT_EQ(numeros(), (QList<int>{0, 0}));
    EXPECT_EQ(m.textos()[0].Caption, "Nome");
    EXPECT_TRUE(m.fotos()[0].imagem.isNull());
    // A text whose Tag names a field is not edited in place.
    m.premir({u'T', 0}, Esquerdo, {5, 5});
    m.duploClique({u'T', 0});
    EXPECT_FALSE(m.editor().visivel);

    // F12 lists every whole record, those the load skipped too; twice hides the list.
    m.tecla(CabDesignerModelo::TeclaF12);
    ASSERT_TRUE(m.listaCamposVisivel());
    const QList<QStringList>& l = m.listaCampos();
    // Five records were written and the last was cut, which leaves four rows: the document, the
    // unknown kind, the field text and the picture.
    ASSERT_EQ(l.size(), 4);
    // Columns are found by name, so the checks do not depend on their order. A name that is not
    // there gives -1, which is no valid index.
    const auto coluna = [](const char* nome) { return CabDesignerModelo::ColunasCampos.indexOf(nome); };
    // Strings are listed at their full stored width: Tipo is padded to 10 characters, and Tag
    // further down to 100.
    EXPECT_EQ(l[0][coluna("Tipo")], "MED       ");
    EXPECT_EQ(l[1][coluna("Tipo")], "Texto     ");
    // Truth values are shown as words: the -1 set in Visible becomes Verdadeiro and the bold left
    // unset becomes Falso.
    EXPECT_EQ(l[2][coluna("Visible")], "Verdadeiro");
    EXPECT_EQ(l[2][coluna("FontBold")], "Falso");
    EXPECT_EQ(l[0][coluna("Height")], "4");
    EXPECT_EQ(l[2][coluna("Tag")], "3" + QString(99, u' '));
    for (const QStringList& linha : l)
        EXPECT_EQ(linha.size(), 25);
    m.tecla(CabDesignerModelo::TeclaF12);
    EXPECT_FALSE(m.listaCamposVisivel());
}

TEST_F(Ficheiro, AbrirTakesAnotherDesignIntoTheWindowsOwnFile)
{
    const QByteArray proprio = desenho({med(3, 19), texto(1, 1, 2, 1, "Recibos")});
    const QByteArray outro = desenho({med(4, 18), texto(1, 1, 3, 1, "Listagens"), foto(5, 0, 2, 2)});
    data.writeBytes("soccab2.inf", proprio);
    data.writeBytes("soccab.inf", outro);
    m.abrirFicheiro("soccab2.inf");

    // Cancelled: the window's own design comes back, unsaved changes dropped.
    adicionar(0);
    // An empty path stands for a cancelled dialog. The text added above is gone afterwards because
    // the window's file is loaded again.
    m.Abrir({});
    EXPECT_EQ(m.lista().size(), 1);
    EXPECT_EQ(m.textos()[0].Caption, "Recibos");
    EXPECT_EQ(m.OpFile(), "soccab2.inf");

    m.Abrir(data.file("soccab.inf"));
    EXPECT_EQ(m.textos()[0].Caption, "Listagens");
    EXPECT_EQ(m.Txt1(), "4");
    // Both names still point at the window's own file, so the next save goes there and not to the
    // file picked. Ripa at "1" marks a design brought in by Abrir; a plain opening leaves it at
    // "0".
    EXPECT_EQ(std::tuple(m.OpFile(), m.LastFile(), m.Ripa()), std::tuple(QString("soccab2.inf"),
                                                                          QString("soccab2.inf"), QString("1")));
    EXPECT_EQ(data.bytes("soccab2.inf"), proprio) << "nothing is written before Gravar";
    ASSERT_FALSE(m.Gravar());
    // The design came from soccab.inf but was saved into soccab2.inf, so the source must be
    // unchanged.
    EXPECT_EQ(data.bytes("soccab.inf"), outro);
    m.Carregar();
    EXPECT_EQ(m.textos()[0].Caption, "Listagens");
    EXPECT_EQ(m.lista().size(), 2);

    // A file that is no design: nothing usable loads and it stays as it was.
    data.writeBytes("notas.txt", "nada de cabecalho aqui");
    m.Abrir(data.file("notas.txt"));
    EXPECT_TRUE(m.lista().isEmpty());
    EXPECT_EQ(data.bytes("notas.txt"), "nada de cabecalho aqui");
}

TEST_F(Ficheiro, AnOpenerStartsAFreshOpeningOfItsFile)
{
    data.writeBytes("soccab4.inf", desenho({med(3, 19), texto(1, 1, 2, 1, "Extracto")}));
    data.writeBytes("soccab2.inf", desenho({med(3, 19), texto(1, 1, 2, 1, "Recibos")}));
    data.writeBytes("soccab.inf", desenho({med(3, 19), texto(1, 1, 2, 1, "Listagens")}));
    const QByteArray extracto = data.bytes("soccab4.inf"), listagens = data.bytes("soccab.inf");
    m.abrirFicheiro("soccab4.inf");
    // Leaves the window holding a design from another file, which is the state the next opening
    // has to clear.
    m.Abrir(data.file("soccab.inf"));
    m.abrirFicheiro("soccab2.inf");
    // LastFile and Ripa are back at "0", so nothing of the earlier Abrir can direct the save that
    // follows.
    EXPECT_EQ(std::tuple(m.OpFile(), m.LastFile(), m.Ripa()), std::tuple(QString("soccab2.inf"), QString("0"),
                                                                          QString("0")));
    EXPECT_EQ(m.textos()[0].Caption, "Recibos");
    ASSERT_FALSE(m.Gravar());
    EXPECT_EQ(data.bytes("soccab4.inf"), extracto);
    EXPECT_EQ(data.bytes("soccab.inf"), listagens);
    // The caption starts at offset 46 of the record, and "Recibos" is 7 bytes long.
    EXPECT_EQ(registo("soccab2.inf", 2).mid(46, 7), "Recibos");
}

// A header that is there but cannot be read, named by "Abrir" or by an opener,
// changes nothing on the canvas: the next "Gravar" writes the design still shown.
TEST_F(Ficheiro, AHeaderThatCannotBeReadChangesNothingAndTheNextSaveKeepsTheFile)
{
    // Permission bits do not stop a privileged user from reading, so the unreadable file below
    // needs an ordinary one.
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    data.writeBytes("soccab.inf", desenho({med(3, 19), texto(1, 1, 4, 1, "Listagens"), foto(5, 0, 2, 2)}));
    data.writeBytes("soccab2.inf", desenho({med(3, 19), texto(1, 1, 2, 1, "Recibos")}));
    // Two ways to be there and yet unreadable: a file without permissions, and on the next line a
    // folder that bears the name of a header.
    ASSERT_TRUE(QFile::setPermissions(data.file("soccab2.inf"), {}));
    ASSERT_TRUE(QDir(data.path()).mkdir("soccab4.inf"));
    m.abrirFicheiro("soccab.inf");
    for (const QString ilegivel : {"soccab2.inf", "soccab4.inf"}) {
        SCOPED_TRACE(ilegivel.toStdString());
        // Both ways in must raise the failure before touching the model, since the checks below
        // expect the name, the items and the captions of soccab.inf unchanged.
        EXPECT_THROW(m.Abrir(data.file(ilegivel)), RaisedFailure);
        EXPECT_THROW(m.abrirFicheiro(ilegivel), RaisedFailure);
        EXPECT_EQ(m.OpFile(), "soccab.inf");
        EXPECT_EQ(m.lista().size(), 2);
        EXPECT_EQ(m.textos()[0].Caption, "Listagens");
        ASSERT_FALSE(m.Gravar());
        // The document, a text and a picture make three records, 1416 bytes.
        EXPECT_EQ(data.bytes("soccab.inf").size(), 3 * 472) << "the header shown, never an empty one";
        EXPECT_EQ(registo("soccab.inf", 2).mid(46, 9), "Listagens");
    }
}

TEST_F(Ficheiro, AFullDiskKeepsTheOldDesign)
{
    const QByteArray antigo = desenho({med(3, 19), texto(1, 1, 2, 1, "Antigo")});
    data.writeBytes("soccab2.inf", antigo);
    m.abrirFicheiro("soccab2.inf");
    // Five more items make 7 records, 3304 bytes against a limit of 1000. The old design takes
    // 944, so two records would fit and the save fails part of the way through.
    for (int i = 0; i < 5; ++i)
        adicionar(0);
    Failure f;
    {
        FileSizeLimit disco(1000);
        ASSERT_TRUE(disco.active());
        // The result is kept in a variable from outside the block, so it can be examined once the
        // limit is gone.
        f = m.Gravar();
    }
    EXPECT_EQ(f.number, 61);
    EXPECT_TRUE(f.text.contains("cheio"));
    EXPECT_EQ(data.bytes("soccab2.inf"), antigo);
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList{"soccab2.inf"}) << "no temporary file left";
}

TEST_F(Ficheiro, VerTesteIsTheDesignAsItPrints)
{
    QImage azul(20, 20, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    ASSERT_TRUE(azul.save(data.file("azul.bmp")));
    m.abrirFicheiro("soccab2.inf");
    m.clicarChBx10(true);
    m.escolherLetra(0x0000FF);
    const RefItem t = adicionar(0);
    escrever(t, "Clube Desportivo");
    m.clicar(t);
    m.escolherCombo2("14");
    m.escreverCaixa(CabDesignerModelo::Esq, "2");
    const RefItem f = adicionar(1);
    m.escolherImagem(f.n, data.file("azul.bmp"));
    m.escreverCaixa(CabDesignerModelo::Esq, "5");
    // The same picture serves as background and as item, so the checks at the end tell the two
    // apart by how the name is stored.
    m.escolherImagemFundo(data.file("azul.bmp"));
    ASSERT_FALSE(m.Gravar());

    // The spool is closed before it is read back, so that what was printed is in the file.
    // Ficheiro is blanked because the two runs go to different temporary files, and equality
    // should rest on the other fields.
    const auto boxes = [](const QString& spool) {
        ImpreCxTxt::closeSpool();
        QList<CxTxt> r = ImpreCxTxt::readSpool(spool);
        for (CxTxt& c : r)
            c.Ficheiro.clear();
        return r;
    };
    // Draws a spool on a white page of fixed size, so that two spools can be compared pixel by
    // pixel.
    const auto pagina = [](const QString& spool) {
        QImage imagem(800, 300, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        ImpreCxTxt::ImprimirCxTxt(imagem, 1, 1, spool, -1);
        return imagem;
    };
    for (bool moldura : {false, true}) {
        m.clicarChBx7(moldura);
        // The header is printed from soccab2.inf, so the frame just changed must be on disk before
        // the test view and the print are compared.
        ASSERT_FALSE(m.Gravar());
        const QString teste = GerirFicheiros::FicheiroTemporario();
        m.VerTeste(teste);
        const QString impresso = GerirFicheiros::FicheiroTemporario();
        Cabecos_Func::ImprimirCabecalho("soccab2.inf", impresso, 1);
        const QList<CxTxt> caixas = boxes(teste);
        EXPECT_EQ(caixas, boxes(impresso));
        // Background, text and picture make three boxes, and the document's frame adds a fourth.
        ASSERT_EQ(caixas.size(), moldura ? 4 : 3);
        for (const CxTxt& c : caixas)
            EXPECT_EQ(c.Pagina, 1);
        // The order is part of the result: boxes are drawn in turn, and a background placed later
        // would cover the text.
        EXPECT_EQ(caixas[0].Tipo, data.file("azul.bmp")) << "the background first";
        EXPECT_EQ(caixas.last().Tipo, "azul.bmp") << "the picture, by its bare name";
        EXPECT_EQ(pagina(teste), pagina(impresso));
    }
}
