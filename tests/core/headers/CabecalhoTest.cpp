// Page-header designs: the record layout for both text widths, the writer's
// carried-over fields, and the boxes a design puts into a spool.
#include "core/files/GerirFicheiros.h"
#include "core/headers/Cabecos_Func.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/ItemCabecalho.h"
#include "core/print/ImpreCxTxt.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace layout;

namespace {

// Neighbouring fields of one type mostly get different values, such as NcardH 1 and NcardV 2, so
// that two swapped fields show up in the layout test. The accented text shows how letters beyond
// ASCII are stored.
ItemCabecalho exemplo()
{
    ItemCabecalho i;
    i.Nreg = 3;
    i.Tipo = "TEXTO";
    i.Alinhamento = 2;
    i.Backcolor = 16777215;
    i.BackStile = -1;
    i.BorderStyle = 1;
    i.BorderColor = 255;
    i.Texto = "Associação";
    i.FontName = "Arial";
    i.FontSize = 9.75;
    i.FontBold = -1;
    i.FontItalic = 0;
    i.FontUnderline = -1;
    i.ForeColor = 128;
    i.Height = 0.6;
    i.Width = 8.5;
    i.Left = 1.25;
    i.NcardH = 1;
    i.NcardV = 2;
    i.Tag = "0";
    i.top = 0.75;
    i.Visible = -1;
    i.ToolTipText = "Nome";
    return i;
}

}  // namespace

TEST(ItemCabecalho, FieldsLieAt472ByteOffsets)
{
    // The fields are packed without padding: the float at 18 ends at 22, where a double follows at
    // once. The accented letters take one byte each. The doubles at 242 and 250 are fields the
    // sample leaves unset, hence zero. The last text starts at 372 and is 100 long, which makes
    // 472 bytes.
    expectLayout(exemplo(), {{0, f64(3)},
                             {8, text("TEXTO", 10)},
                             {18, f32(2)},
                             {22, f64(16777215)},
                             {30, f32(-1)},
                             {34, f32(1)},
                             {38, f64(255)},
                             {46, text("Associa\xE7\xE3o", 100)},
                             {146, text("Arial", 50)},
                             {196, f64(9.75)},
                             {204, i16(-1)},
                             {206, i16(0)},
                             {208, i16(-1)},
                             {210, f64(128)},
                             {218, f64(0.6)},
                             {226, f64(8.5)},
                             {234, f64(1.25)},
                             {242, f64(0)},
                             {250, f64(0)},
                             {258, i16(1)},
                             {260, i16(2)},
                             {262, text("0", 100)},
                             {362, f64(0.75)},
                             {370, i16(-1)},
                             {372, text("Nome", 100)}});
}

TEST(ItemCabecalho, TheLayoutDesignIsTheSameListWithTextsOf200)
{
    ItemDesenho<200> i;
    // 150 letters would not fit the 100 bytes of the smaller design, so a text still cut at 100
    // fails here. Only this text is longer: FontName moves from 146 to 246 and ToolTipText from
    // 372 to 472, itself still 100 long.
    i.Texto = QString(150, u't');
    i.FontName = "Arial";
    i.ToolTipText = "dica";
    const QByteArray b = recordBytes(i);
    ASSERT_EQ(b.size(), 572);
    EXPECT_EQ(b.mid(46, 200), text(QByteArray(150, 't'), 200));
    EXPECT_EQ(b.mid(246, 5), "Arial");
    EXPECT_EQ(b.mid(472, 4), "dica");
}

TEST(EscritorDesenho, FieldsARecordLeavesAloneCarryTheRecordBefore)
{
    EscritorDesenho<ItemCabecalho> w;
    ItemCabecalho med;
    med.Tipo = "MED";
    med.Width = 19;
    med.BorderStyle = -1;
    // atribuir copies just the named members into the writer's current record. acrescentar then
    // appends that record without clearing it, which is what lets values carry over.
    w.atribuir(med, &ItemCabecalho::Tipo, &ItemCabecalho::Width, &ItemCabecalho::BorderStyle);
    w.acrescentar();
    ItemCabecalho texto = exemplo();
    texto.BorderStyle = 0;
    // The sample's Width 8.5 and the BorderStyle 0 set above are not named here, so they must not
    // reach the record.
    w.atribuir(texto, &ItemCabecalho::Tipo, &ItemCabecalho::Texto, &ItemCabecalho::FontName);
    w.acrescentar();
    const QByteArray b = w.bytes();
    ASSERT_EQ(b.size(), 2 * 472);
    // Record 1: what MED did not assign is zero, its texts NUL characters.
    EXPECT_EQ(b.mid(8, 10), text("MED", 10));
    EXPECT_EQ(b.mid(46, 100), zeros(100));
    EXPECT_EQ(b.mid(226, 8), f64(19));
    EXPECT_EQ(b.mid(34, 4), f32(-1));
    // Record 2 keeps record 1's width and frame, which it did not assign.
    const QByteArray r2 = b.mid(472);
    EXPECT_EQ(r2.mid(8, 10), text("TEXTO", 10));
    EXPECT_EQ(r2.mid(46, 100), text("Associa\xE7\xE3o", 100));
    EXPECT_EQ(r2.mid(226, 8), f64(19));
    EXPECT_EQ(r2.mid(34, 4), f32(-1));
    // The sample has "Nome" here, but neither record assigned the field, so it is still zero.
    EXPECT_EQ(r2.mid(372, 100), zeros(100));
}

TEST(ItemCabecalho, NumbersReadBackWithAFullStopKeepOnlyTheirWholePart)
{
    const struct {
        // The number is written with a decimal comma and the reading stops there: 9.75 becomes
        // "9,75" and then 9. 1e20 is too large for a 64-bit integer, so a shortcut that cuts
        // through an integer type would fail on it.
        double escrito, lido;
    } casos[] = {{9.75, 9}, {8.25, 8}, {10, 10}, {-1, -1}, {0.5, 0}, {1e20, 1e20}, {0, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(relidoComPonto(c.escrito), c.lido) << c.escrito;
}

namespace {

struct Cabecalho : ::testing::Test {
    // Closes the spool even when an ASSERT has left the test early. This body runs before the
    // member data is destroyed, so the spool is closed while the folder object still exists.
    ~Cabecalho() override { ImpreCxTxt::closeSpool(); }

    // Writes the design, prints it into a fresh spool and returns the boxes, without their spool path.
    QList<CxTxt> caixas(const QList<ItemCabecalho>& itens, double dy = 0, double dx = 0)
    {
        EscritorDesenho<ItemCabecalho> w;
        for (const ItemCabecalho& i : itens) {
            // Each field that the items of these tests set is named, apart from NcardH and NcardV,
            // so nothing carries over from the item before and each item prints by its own values.
            w.atribuir(i, &ItemCabecalho::Nreg, &ItemCabecalho::Tipo, &ItemCabecalho::Alinhamento,
                       &ItemCabecalho::Backcolor, &ItemCabecalho::BackStile, &ItemCabecalho::BorderStyle,
                       &ItemCabecalho::BorderColor, &ItemCabecalho::Texto, &ItemCabecalho::FontName,
                       &ItemCabecalho::FontSize, &ItemCabecalho::FontBold, &ItemCabecalho::FontItalic,
                       &ItemCabecalho::FontUnderline, &ItemCabecalho::ForeColor, &ItemCabecalho::Height,
                       &ItemCabecalho::Width, &ItemCabecalho::Left, &ItemCabecalho::Tag, &ItemCabecalho::top,
                       &ItemCabecalho::Visible, &ItemCabecalho::ToolTipText);
            w.acrescentar();
        }
        EXPECT_FALSE(w.gravar("soccab.inf"));
        const QString spool = GerirFicheiros::FicheiroTemporario();
        // Picks the routine by which shifts are non-zero: (10, -1) takes the XY one, (0, 2.5) the
        // X one, and (14.7, 0) the last. A design without any shift also takes the last, with dy
        // 0.
        if (dy != 0 && dx != 0)
            Cabecos_Func::ImprimirCabecalhoDeslocXY("soccab.inf", spool, 2, dy, dx);
        else if (dx != 0)
            Cabecos_Func::ImprimirCabecalhoDeslocX("soccab.inf", spool, 2, dx);
        else
            Cabecos_Func::ImprimirCabecalhoDesloc("soccab.inf", spool, 2, dy);
        ImpreCxTxt::closeSpool();
        QList<CxTxt> r = ImpreCxTxt::readSpool(spool);
        // The path is a new temporary name for each call, so it is emptied to let whole boxes be
        // compared with expected ones.
        for (CxTxt& c : r)
            c.Ficheiro.clear();
        return r;
    }
    TempDataFolder data;
};

// The document box, 19 by 4 from the corner 0, 0. Its ToolTipText holds the path of the background
// picture, and an empty one means no picture.
ItemCabecalho med(const QString& fundo, float borda)
{
    ItemCabecalho i;
    i.Tipo = "MED";
    i.Width = 19;
    i.Height = 4;
    i.BorderStyle = borda;
    i.BorderColor = 32768;
    i.ToolTipText = fundo;
    return i;
}

// Tag decides whether the picture is printed, and ToolTipText holds its path. The box runs from
// 0.5 to 3.5 both ways.
ItemCabecalho foto(const QString& tag, const QString& caminho)
{
    ItemCabecalho i;
    i.Tipo = "FOTO";
    i.Tag = tag;
    i.ToolTipText = caminho;
    i.Left = 0.5;
    i.top = 0.5;
    i.Width = 3;
    i.Height = 3;
    i.FontName = "Arial";
    i.FontSize = 10;
    return i;
}

ItemCabecalho texto(const QString& tipo = "TEXTO")
{
    ItemCabecalho i = exemplo();
    i.Tipo = tipo;
    return i;
}

// A header box as the routines make it: alignment 2, white, "Arial" 10, page 2.
CxTxt caixa(double l, double r, double b, double t, qint16 transparente, qint16 borda, double moldura,
            const QString& tipo)
{
    // The edges come in the order left, right, bottom, top, so the 19 by 4 document box is 0, 19,
    // 4, 0. The picture's path sits in the last field, where a text box has its ToolTipText.
    return CxTxt{{}, 2, l, r, b, t, 16777215, 16777215, moldura, "Arial", 10, 0, 0, 0, transparente, borda, 2, {},
                 tipo};
}

}  // namespace

TEST_F(Cabecalho, ADesignGivesExactlyTheBoxesOfItsItems)
{
    // Worked from the sample: right is 1.25 + 8.5 = 9.75 and bottom 0.75 + 0.6 = 1.35. The border
    // style 1 becomes the flag -1, and the size 9.75 becomes 9.
    const CxTxt textoImpresso{"Associação", 2, 1.25, 9.75, 1.35, 0.75, 128, 16777215, 255, "Arial", 9, -1, 0, -1, -1,
                              -1, 2, {}, "Nome"};
    // The order of the boxes counts too: the picture comes first and opaque, the frame after it
    // and transparent, so the picture stays visible. A border style of 1 frames a text but not the
    // document box.
    const struct {
        const char* caso;
        QList<ItemCabecalho> itens;
        QList<CxTxt> esperadas;
    } casos[] = {
        {"a bare document box adds nothing", {med("", 0)}, {}},
        {"picture, then the frame over it",
         {med("fundo.jpg", -1)},
         {caixa(0, 19, 4, 0, 0, 0, 16777215, "fundo.jpg"), caixa(0, 19, 4, 0, -1, -1, 32768, "")}},
        {"only -1 frames the document box", {med("", 1)}, {}},
        {"pictures print for F1 only, an empty path too",
         {med("", 0), foto("F0", "emblema.bmp"), foto("F1", "emblema.bmp"), foto("F1", "")},
         {caixa(0.5, 3.5, 3.5, 0.5, -1, 0, 16777215, "emblema.bmp"), caixa(0.5, 3.5, 3.5, 0.5, -1, 0, 16777215, "")}},
        {"Tipo compares exactly; 9.75 points print at 9",
         {med("", 0), texto("med"), texto("Foto"), texto(" TEXTO"), texto("TEXTO")},
         {textoImpresso}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(caixas(c.itens), c.esperadas) << c.caso;
}

TEST_F(Cabecalho, TextFlagsAndSizesAreReadAsWrittenText)
{
    // The flags go by the whole part that is read back: a border of 2 gives -1, while -0.25 is cut
    // to zero and gives no frame.
    const struct {
        float backStile, borderStyle;
        double fontSize;
        qint16 transparente, borda, tamanho;
    } casos[] = {
        {-1, 1, 9.75, -1, -1, 9},
        {0, 0, 8.25, 0, 0, 8},
        {0.5, 2, 12, 0, -1, 12},  // 0.5 is written "0,5" and read back as 0
        {-1, -0.25, 10.5, -1, 0, 10},
    };
    for (const auto& c : casos) {
        ItemCabecalho t = texto();
        t.BackStile = c.backStile;
        t.BorderStyle = c.borderStyle;
        t.FontSize = c.fontSize;
        t.Visible = 0;  // printed all the same
        // The unframed document box adds no box of its own, so r[0] is the text.
        const QList<CxTxt> r = caixas({med("", 0), t});
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].Transparente, c.transparente) << c.backStile;
        EXPECT_EQ(r[0].Borda, c.borda) << c.borderStyle;
        EXPECT_EQ(r[0].FontSize, c.tamanho) << c.fontSize;
    }
}

TEST_F(Cabecalho, ShiftsMoveEveryBoxTheDocumentBoxIncluded)
{
    // The document box is framed here because without a frame or picture it would leave no box to
    // measure.
    const QList<ItemCabecalho> itens = {med("", -1), texto()};
    const struct {
        // One case for each of the three shifting routines. With dy 14.7 the text's top goes from
        // 0.75 to 15.45; with dx 2.5 its right edge goes from 9.75 to 12.25.
        double dy, dx;
    } casos[] = {{14.7, 0}, {0, 2.5}, {10, -1}};
    for (const auto& c : casos) {
        const QList<CxTxt> r = caixas(itens, c.dy, c.dx);
        ASSERT_EQ(r.size(), 2);
        EXPECT_DOUBLE_EQ(r[0].Topo, 0 + c.dy);
        EXPECT_DOUBLE_EQ(r[0].Baixo, 4 + c.dy);
        EXPECT_DOUBLE_EQ(r[0].Esquerda, 0 + c.dx);
        EXPECT_DOUBLE_EQ(r[1].Topo, 0.75 + c.dy);
        EXPECT_DOUBLE_EQ(r[1].Baixo, 1.35 + c.dy);
        EXPECT_DOUBLE_EQ(r[1].Direita, 9.75 + c.dx);
    }
}

TEST_F(Cabecalho, ADamagedOrMissingDesignGivesItsGoodRecordsOnly)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    Cabecos_Func::ImprimirCabecalho("soccab3.inf", spool, 1);
    EXPECT_TRUE(QFile::exists(data.file("soccab3.inf"))) << "a missing design is made empty";
    EXPECT_TRUE(ImpreCxTxt::readSpool(spool).isEmpty());

    EscritorDesenho<ItemCabecalho> w;
    for (const ItemCabecalho& i : {med("", -1), texto()}) {
        // Left and top are not named, so both boxes start at 0, 0; this test looks at how many
        // boxes come out, not where they lie.
        w.atribuir(i, &ItemCabecalho::Tipo, &ItemCabecalho::Width, &ItemCabecalho::Height,
                   &ItemCabecalho::BorderStyle, &ItemCabecalho::FontSize, &ItemCabecalho::Texto);
        w.acrescentar();
    }
    QByteArray bytes = w.bytes();
    bytes += QByteArray(472, '\0');                // a record never written
    // The 300 bytes include the type "TEXTO" and the whole text field, which ends at 146. A reader
    // that accepted a short record would therefore print a third box.
    bytes += w.bytes().mid(472, 300);              // a text record cut short
    data.writeBytes("soccab4.inf", bytes);
    Cabecos_Func::ImprimirCabecalho("soccab4.inf", spool, 1);
    ImpreCxTxt::closeSpool();
    const QList<CxTxt> r = ImpreCxTxt::readSpool(spool);
    // The frame of the document box and the one whole text. The zero record and the cut one add
    // nothing.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].Texto, "Associação");
}
