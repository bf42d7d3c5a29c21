// The layout design file: the 572-byte record, the carry-over of the writer,
// and readers that take only the three kinds of record.
#include "core/sheets/ItemModelo.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace layout;

namespace {

ItemModelo documento()
{
    ItemModelo m;
    m.Tipo = "MED";
    m.Height = 5.4;
    m.Width = 8.6;
    m.Left = 1;
    m.top = 1.5;
    m.DistVert = 0.2;
    m.DistHor = 0.3;
    m.NcardH = 2;
    m.NcardV = 5;
    m.Backcolor = 0xFFFFFF;
    m.BorderStyle = -1;
    m.BorderColor = 255;
    m.ToolTipText = "fundo.jpg";
    return m;
}

ItemModelo foto(double nreg, const QString& tag, const QString& caminho)
{
    ItemModelo f;
    f.Nreg = nreg;
    f.Tipo = "FOTO";
    f.Height = 3;
    f.Width = 2.5;
    f.Left = 0.2;
    f.top = 0.4;
    f.FontName = "Arial";
    f.FontSize = 10;
    f.Tag = tag;
    f.ToolTipText = caminho;
    f.Visible = -1;
    return f;
}

ItemModelo texto(double nreg, const QString& t)
{
    ItemModelo i;
    i.Nreg = nreg;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.Alinhamento = 2;
    i.Backcolor = 0xC0FFC0;
    i.BackStile = -1;
    i.BorderStyle = 1;
    i.BorderColor = 0x808080;
    i.FontName = "Verdana";
    i.FontSize = 9.75;
    i.FontBold = -1;
    i.ForeColor = 0x0000FF;
    i.Height = 0.6;
    i.Width = 4;
    i.Left = 3;
    i.top = 0.5;
    i.Tag = "5";
    i.Visible = -1;
    return i;
}

}  // namespace

TEST(ItemModelo, FieldsLieAt572ByteOffsets)
{
    ItemModelo i = texto(3, "CD05");
    i.DistVert = 0.25;
    i.DistHor = 0.5;
    i.NcardH = 2;
    i.NcardV = 4;
    i.Backcolor = -2147483643;  // the window background, a system colour
    i.ToolTipText = "caixa.jpg";
    expectLayout(i, {{0, f64(3)},        {8, text("TEXTO", 10)},  {18, f32(2)},        {22, f64(-2147483643)},
                     {30, f32(-1)},      {34, f32(1)},            {38, f64(0x808080)}, {46, text("CD05", 200)},
                     {246, text("Verdana", 50)}, {296, f64(9.75)}, {304, i16(-1)},     {306, i16(0)},
                     {308, i16(0)},      {310, f64(0x0000FF)},    {318, f64(0.6)},     {326, f64(4)},
                     {334, f64(3)},      {342, f64(0.25)},        {350, f64(0.5)},     {358, i16(2)},
                     {360, i16(4)},      {362, text("5", 100)},   {462, f64(0.5)},     {470, i16(-1)},
                     {472, text("caixa.jpg", 100)}});
}

TEST(ItemModelo, ADocumentAloneIsOneRecordWithItsOwnFieldsOnly)
{
    const QByteArray b = ModelosDesenho::BytesModelo({documento()});
    ASSERT_EQ(b.size(), 572);
    EXPECT_EQ(b.mid(8, 10), text("MED", 10));
    EXPECT_EQ(b.mid(318, 8), f64(5.4));
    EXPECT_EQ(b.mid(358, 4), i16(2) + i16(5));
    EXPECT_EQ(b.mid(34, 4), f32(-1));
    EXPECT_EQ(b.mid(472, 9), "fundo.jpg");
    const struct {
        const char* campo;
        int offset, size;
    } zeros[] = {{"Nreg", 0, 8}, {"Texto", 46, 200}, {"FontName", 246, 50}, {"Tag", 362, 100}, {"Visible", 470, 2}};
    for (const auto& z : zeros)
        EXPECT_EQ(b.mid(z.offset, z.size), layout::zeros(z.size)) << z.campo;
}

TEST(ItemModelo, FieldsAKindLeavesAloneCarryTheRecordBeforeAndRoundTrip)
{
    TempDataFolder pasta;
    const QList<ItemModelo> itens = {documento(), texto(0, "Sócio CD05"), foto(0, "F1", {}), texto(1, "CD04")};
    ASSERT_FALSE(ModelosDesenho::GravarModelo("SocFicha1.inf", itens));
    const QByteArray b = pasta.bytes("SocFicha1.inf");
    ASSERT_EQ(b.size(), 4 * 572);
    auto registo = [&](int n) { return b.mid((n - 1) * 572, 572); };
    // The picture keeps the text, colours and flags of the text saved before it;
    // every item keeps the document's places on the paper.
    EXPECT_EQ(registo(3).mid(46, 200), text("S\xf3" "cio CD05", 200));
    EXPECT_EQ(registo(3).mid(22, 24), registo(2).mid(22, 24));
    for (int n = 2; n <= 4; ++n)
        EXPECT_EQ(registo(n).mid(342, 20), registo(1).mid(342, 20)) << n;
    // The text after the picture has its own values in every text field.
    EXPECT_EQ(registo(4).mid(46, 4), "CD04");
    EXPECT_EQ(registo(4).mid(362, 100), text("5", 100));

    // Read back ("socficha1.inf" is the same file) and written again: the same bytes.
    const QList<ItemModelo> lidos = ModelosDesenho::LerModelo("socficha1.inf");
    ASSERT_EQ(lidos.size(), 4);
    EXPECT_EQ(lidos[2].Texto, "Sócio CD05") << "a reader sees what the record carries";
    EXPECT_EQ(ModelosDesenho::BytesModelo(lidos), b);
}

TEST(ItemModelo, ReadersSkipRecordsOfAnotherKindAndACutEnd)
{
    TempDataFolder pasta;
    const QByteArray tres = ModelosDesenho::BytesModelo({documento(), texto(0, "um"), texto(1, "dois"), texto(2, "tres")});
    QByteArray b = tres.left(2 * 572) + zeros(572) + tres.mid(3 * 572);
    ItemModelo outro = texto(3, "quatro");
    outro.Tipo = "texto";  // kinds compare exactly
    b += recordBytes(outro) + recordBytes(texto(4, "cinco")).left(300);
    pasta.writeBytes("modelo.inf", b);
    QStringList lidos;
    for (const ItemModelo& i : ModelosDesenho::LerModelo("modelo.inf"))
        lidos << i.Tipo + ":" + i.Texto;
    EXPECT_EQ(lidos, (QStringList{"MED:", "TEXTO:um", "TEXTO:tres"}));
    EXPECT_TRUE(ModelosDesenho::LerModelo("nenhum.inf").isEmpty());
    EXPECT_FALSE(QFile::exists(pasta.file("nenhum.inf"))) << "reading makes no design";
}

// The documents across and down of a damaged design are brought within what
// paper holds, and told; 0 (one document) and the counts of real sheets are kept.
// Only the document's counts are read: a text record's copy of them is left alone.
TEST(ItemModelo, CountsOfDocumentsAreReadWithinAPage)
{
    const struct {
        qint16 guardado, lido;
        bool danificado;
    } casos[] = {{2, 2, false},      {0, 0, false}, {100, 100, false}, {101, 100, true},
                 {32767, 100, true}, {-1, 0, true}, {-32768, 0, true}};
    for (const auto& c : casos) {
        ItemModelo d = documento();
        d.NcardH = c.guardado;
        d.NcardV = 5;
        EXPECT_EQ(ModelosDesenho::SanearModelo(d), c.danificado) << c.guardado;
        EXPECT_EQ(d.NcardH, c.lido) << c.guardado;
        d = documento();
        d.NcardV = c.guardado;
        EXPECT_EQ(ModelosDesenho::SanearModelo(d), c.danificado) << c.guardado;
        EXPECT_EQ(d.NcardV, c.lido) << c.guardado;
        ItemModelo t = texto(0, "CD05");
        t.NcardH = t.NcardV = c.guardado;
        EXPECT_FALSE(ModelosDesenho::SanearModelo(t)) << c.guardado;
    }

    TempDataFolder pasta;
    ItemModelo d = documento();
    d.NcardH = 32767;
    d.NcardV = -7;
    pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({d, texto(0, "CD05")}));
    const QList<ItemModelo> lidos = ModelosDesenho::LerModelo("SocCrd1.inf");
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(std::pair(lidos[0].NcardH, lidos[0].NcardV), std::pair(qint16(100), qint16(0)));
}

// What no sheet holds is replaced at reading by what a new design or item
// gets: a document of no size (below 0,01 cm), a negative or giant one, takes 5.4 x 8.6 cm; an
// item whose place is no number or beyond the largest sheet stands at the
// document's corner, one of no size or a negative or giant one takes a new
// item's size. Each is told; what lies on a sheet, off the document or not,
// is left as it is.
TEST(ItemModelo, WhatNoSheetHoldsTakesWhatANewDesignOrItemGets)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        const char* caso;
        ItemModelo item;
        double ItemModelo::*campo;
        double guardado, lido;
    } casos[] = {
        {"height none", documento(), &ItemModelo::Height, nan, 5.4},
        {"height negative", documento(), &ItemModelo::Height, -5.4, 5.4},
        {"height 0", documento(), &ItemModelo::Height, 0, 5.4},
        {"height below a hundredth", documento(), &ItemModelo::Height, 0.004, 5.4},
        {"height of a hundredth", documento(), &ItemModelo::Height, 0.01, 0.01},
        {"width infinite", documento(), &ItemModelo::Width, inf, 8.6},
        {"width beyond A0", documento(), &ItemModelo::Width, 119, 8.6},
        {"width of A0", documento(), &ItemModelo::Width, 118.9, 118.9},
        {"a sheet of A4", documento(), &ItemModelo::Height, 29.7, 29.7},
        {"text at -1000 cm", texto(0, "CD05"), &ItemModelo::Left, -1000, 0},
        {"text top none", texto(0, "CD05"), &ItemModelo::top, nan, 0},
        {"text far below", texto(0, "CD05"), &ItemModelo::top, 500, 0},
        {"text off the card", texto(0, "CD05"), &ItemModelo::Left, 40, 40},
        {"text left of the card", texto(0, "CD05"), &ItemModelo::Left, -118.9, -118.9},
        {"text width negative", texto(0, "CD05"), &ItemModelo::Width, -1, 975 / 567.0},
        {"text height none", texto(0, "CD05"), &ItemModelo::Height, nan, 255 / 567.0},
        {"text of no width", texto(0, "CD05"), &ItemModelo::Width, 0, 0},
        {"picture width giant", foto(0, "F1", {}), &ItemModelo::Width, 1e300, 2.5},
        {"picture height negative", foto(0, "F1", {}), &ItemModelo::Height, -3, 2.8},
        {"picture at -inf", foto(0, "F1", {}), &ItemModelo::Left, -inf, 0},
    };
    TempDataFolder pasta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ItemModelo i = c.item;
        i.*c.campo = c.guardado;
        ItemModelo lido = i;
        EXPECT_EQ(ModelosDesenho::SanearModelo(lido), c.lido != c.guardado);
        EXPECT_EQ(lido.*c.campo, c.lido);
        // The printing reads the same.
        const bool documentoSo = i.Tipo == "MED";
        pasta.writeBytes("SocCrd2.inf", ModelosDesenho::BytesModelo(documentoSo ? QList{i} : QList{documento(), i}));
        EXPECT_EQ(ModelosDesenho::LerModelo("SocCrd2.inf").constLast().*c.campo, c.lido);
    }
}
