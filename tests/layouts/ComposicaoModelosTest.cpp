// Laying designs out for a selection, read back from the spool: slots, pages,
// copies, the card backs (after each front, or mirrored), what is counted,
// the designer's test sheet and the blank proposals.
#include "core/print/ImpreCxTxt.h"
#include "layouts/model/ComposicaoModelos.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/ImagemCortada.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace ComposicaoModelos;

ItemModelo documento(double left, double top, double w, double h, qint16 porLinha, qint16 linhas,
                     double distHor = 0, double distVert = 0)
{
    ItemModelo i;
    i.Tipo = "MED";
    i.Left = left;
    i.top = top;
    i.Width = w;
    i.Height = h;
    i.NcardH = porLinha;
    i.NcardV = linhas;
    i.DistHor = distHor;
    i.DistVert = distVert;
    i.Backcolor = 0xC0C0C0;
    return i;
}

ItemModelo texto(const QString& t, double left = 0.5, double top = 0.5, double fontSize = 10)
{
    ItemModelo i;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.Left = left;
    i.top = top;
    i.Width = 3;
    i.Height = 0.6;
    i.FontName = "Arial";
    i.FontSize = fontSize;
    return i;
}

ItemModelo imagem(const QString& tag, const QString& caminho = {})
{
    ItemModelo i;
    i.Tipo = "FOTO";
    i.Tag = tag;
    i.ToolTipText = caminho;
    i.Width = 2;
    i.Height = 2.5;
    return i;
}

struct ComposicaoModelosTest : ::testing::Test {
    ComposicaoModelosTest()
    {
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        for (int n = 1; n <= 12; ++n)
            socios << b.member(QStringLiteral("Sócio %1").arg(n), QString::number(100 + n));
        b.cancel(socios[2]);
        b.photo(socios[0], "fotos\\1.jpg");
        b.write();
        spool = pasta.file("CRVteste.tmp");
    }
    ~ComposicaoModelosTest() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    QList<CxTxt> caixas()
    {
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(spool);
    }
    // The boxes holding a text, in order.
    QList<CxTxt> textos()
    {
        QList<CxTxt> r;
        for (const CxTxt& c : caixas())
            if (!c.Texto.isEmpty())
                r << c;
        return r;
    }

    TempDataFolder pasta;
    QList<qint64> socios;
    QString spool;
};

}  // namespace

TEST_F(ComposicaoModelosTest, SlotsRowsAndPagesOfTheFrontJob)
{
    // Three a row, two rows a page: the seventh card opens page 2 where the first stood.
    const QList<ItemModelo> cartao{documento(1, 2, 5, 3, 3, 2, 0.5, 0.25), texto("CD04")};
    const QList<qint64> sete{socios[0], socios[1], socios[3], socios[4], socios[5], socios[6], socios[7]};
    const Trabalho t = ComporFrente(sete, 1, {cartao}, false, spool);
    const QList<CxTxt> l = textos();
    ASSERT_EQ(l.size(), 7);
    const struct {
        const char* texto;
        double esquerda, topo;
        int pagina;
    } esperado[] = {{"101", 1.5, 2.5, 1},  {"102", 7, 2.5, 1},  {"104", 12.5, 2.5, 1}, {"105", 1.5, 5.75, 1},
                    {"106", 7, 5.75, 1},   {"107", 12.5, 5.75, 1}, {"108", 1.5, 2.5, 2}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(l[i].Texto, esperado[i].texto) << i;
        EXPECT_DOUBLE_EQ(l[i].Esquerda, esperado[i].esquerda) << i;
        EXPECT_DOUBLE_EQ(l[i].Topo, esperado[i].topo) << i;
        EXPECT_EQ(l[i].Pagina, esperado[i].pagina) << i;
    }
    EXPECT_EQ(t.paginas, 2);

    // Six cards fill page 1 exactly: no empty page after it.
    EXPECT_EQ(ComporFrente(sete.mid(0, 6), 1, {cartao}, false, pasta.file("CRVseis.tmp")).paginas, 1);
}

TEST_F(ComposicaoModelosTest, CopiesCancelledMembersAndWhatIsCounted)
{
    const QList<ItemModelo> cartao{documento(0, 0, 5, 3, 2, 5), texto("CD05")};
    // Two copies of the first, a cancelled member, a code past the file, a code of 0.
    const Trabalho t = ComporFrente({socios[0], socios[2], 999, 0, socios[1]}, 2, {cartao}, false, spool);
    QStringList nomes;
    for (const CxTxt& c : textos())
        nomes << c.Texto;
    EXPECT_EQ(nomes, (QStringList{"Sócio 1", "Sócio 1", "Sócio 2", "Sócio 2"}));
    EXPECT_EQ(t.contagens, (ContadoresImpressao::Contagens{{socios[0], 2}, {socios[1], 2}}));

    // No valid member: nothing written, one page, nothing counted; no copies at all: the same.
    const QString vazio = pasta.file("CRVvazio.tmp");
    EXPECT_EQ(ComporFrente({socios[2]}, 1, {cartao}, false, vazio).paginas, 1);
    EXPECT_EQ(ComporFrente({socios[0]}, 0, {cartao}, false, vazio).contagens.size(), 0);
    EXPECT_EQ(ComporFrente({socios[0]}, -3, {cartao}, false, vazio).paginas, 1);
    ImpreCxTxt::closeSpool();
    EXPECT_FALSE(QFile::exists(vazio));
}

// On a sheet of A4 (a printable area 0.5 cm in), a card whose centre is off
// the paper is not placed: no box, no count, and the job says how many; the
// slot moves on all the same. A design whose size is no number is read at a
// new design's size, so every card has a place of its own.
TEST_F(ComposicaoModelosTest, OnlyTheCardsOnTheSheetArePlacedAndCounted)
{
    const PapelCm a4 = QRectF(-0.5, -0.5, 21, 29.7);
    // Three across, 12 cm apart: the second column runs 0.5 cm past the
    // paper's right edge and prints cut as before; the third lies beyond it.
    const QList<ItemModelo> largo{documento(0, 0, 9, 5, 3, 5, 3), texto("CD05")};
    const QList<qint64> tres{socios[0], socios[1], socios[3]};
    const Trabalho t = ComporFrente(tres, 1, {largo}, false, spool, {}, a4);
    QStringList nomes;
    for (const CxTxt& c : textos())
        nomes << c.Texto + QStringLiteral("@%1,%2").arg(c.Esquerda).arg(c.Topo);
    EXPECT_EQ(nomes, (QStringList{"Sócio 1@0.5,0.5", "Sócio 2@12.5,0.5"}));
    EXPECT_EQ(t.contagens, (ContadoresImpressao::Contagens{{socios[0], 1}, {socios[1], 1}}));
    EXPECT_EQ(t.naoColocados, 1);
    EXPECT_EQ(t.cortados, 1);  // the second, told before the cards are wasted
    EXPECT_EQ(t.paginas, 1);
    // A card ending at the paper's edge lies on it, whole.
    const QList<ItemModelo> justo{documento(-0.5, -0.5, 10.5, 29.7, 2, 1), texto("CD05")};
    const Trabalho j = ComporFrente(tres, 1, {justo}, false, pasta.file("CRVjusto.tmp"), {}, a4);
    EXPECT_EQ(j.naoColocados, 0);
    EXPECT_EQ(j.cortados, 0);

    // No number for the card's size: the new design's 5.4 x 8.6, two by five, every card in its slot.
    ItemModelo semTamanho = documento(1, 1, std::nan(""), std::nan(""), 2, 5, 0.5);
    pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({semTamanho, texto("CD05")}));
    QList<qint64> onze = socios;
    onze.removeAt(2);  // the cancelled member
    const QString outro = pasta.file("CRVsem.tmp");
    const Trabalho s = ComporFrente(onze, 1, {ModelosDesenho::LerModelo("SocCrd1.inf")}, false, outro, {}, a4);
    ImpreCxTxt::closeSpool();
    QSet<QString> lugares;
    for (const CxTxt& c : ImpreCxTxt::readSpool(outro))
        if (!c.Texto.isEmpty())
            lugares << QStringLiteral("%1:%2,%3").arg(c.Pagina).arg(c.Esquerda).arg(c.Topo);
    EXPECT_EQ(lugares.size(), 11);
    EXPECT_TRUE(lugares.contains("1:10.6,23.1")) << "the tenth: column 2, row 5";
    EXPECT_TRUE(lugares.contains("2:1.5,1.5")) << "the eleventh opens page 2";
    EXPECT_EQ(s.contagens.size(), 11);
    EXPECT_EQ(s.paginas, 2);
}

TEST_F(ComposicaoModelosTest, BacksAfterEachFront)
{
    const QList<ItemModelo> frente{documento(1, 1, 8.6, 5.4, 1, 1), texto("F CD04")};
    const QList<ItemModelo> verso{documento(1, 1, 8.6, 5.4, 1, 1), texto("V CD04")};
    // One card a page: front, back, front on pages 1, 2, 3.
    const Trabalho t = ComporFrente({socios[0], socios[1]}, 1, {frente, verso}, true, spool);
    QStringList vistos;
    for (const CxTxt& c : textos())
        vistos << QStringLiteral("%1@%2").arg(c.Texto).arg(c.Pagina);
    EXPECT_EQ(vistos, (QStringList{"F 101@1", "V 101@2", "F 102@3", "V 102@4"}));
    EXPECT_EQ(t.paginas, 4);
    EXPECT_EQ(t.contagens.value(socios[0]), 1);

    // Several a page: the back takes the slot next to its front. A missing back
    // design leaves an empty slot after every front.
    const QList<ItemModelo> dois{documento(1, 1, 8.6, 5.4, 2, 5), texto("F CD04")};
    const QList<ItemModelo> nenhum;
    const QString outro = pasta.file("CRVdois.tmp");
    ComporFrente({socios[0], socios[1]}, 1, {dois, nenhum}, true, outro);
    ImpreCxTxt::closeSpool();
    QList<double> esquerdas, topos;
    for (const CxTxt& c : ImpreCxTxt::readSpool(outro))
        if (!c.Texto.isEmpty())
            esquerdas << c.Esquerda, topos << c.Topo;
    EXPECT_EQ(esquerdas, (QList<double>{1.5, 1.5}));
    EXPECT_EQ(topos, (QList<double>{1.5, 6.9}));
}

TEST_F(ComposicaoModelosTest, MirroredBacksFromThePrintableWidth)
{
    const QList<ItemModelo> verso{documento(1, 1, 8.6, 5.4, 2, 1, 0.4), texto("CD04", 0, 0)};
    ComporVerso({socios[0], socios[1], socios[3]}, 1, {{}, verso}, 20, spool);
    QList<CxTxt> cartoes;
    for (const CxTxt& c : caixas())
        if (c.Texto.isEmpty() && c.Borda == -1 && c.BackColor == 0xC0C0C0)
            cartoes << c;
    ASSERT_EQ(cartoes.size(), 3);
    EXPECT_DOUBLE_EQ(cartoes[0].Esquerda, 10.4);
    EXPECT_DOUBLE_EQ(cartoes[0].Direita, 19.0);
    EXPECT_NEAR(cartoes[1].Esquerda, 10.4 - 9.0, 1e-9);
    EXPECT_DOUBLE_EQ(cartoes[2].Esquerda, 10.4);  // page 2 starts at the right again
    EXPECT_EQ(cartoes[2].Pagina, 2);
}

TEST_F(ComposicaoModelosTest, WhatEachItemPrints)
{
    ItemModelo cartao = documento(1, 1, 8.6, 5.4, 1, 1);
    cartao.ToolTipText = "fundo.jpg  ";
    cartao.BorderStyle = -1;
    cartao.BorderColor = 0xFF;
    ItemModelo codigo = texto("CD50");
    codigo.BackStile = 0;
    codigo.BorderStyle = 1;
    const QList<ItemModelo> itens{cartao,          imagem("F0", "logo.png "), imagem("F1"),
                                  texto("CD05", 0, 0, 4.5), texto("CD05", 0, 0, 3.5), codigo, texto("CD99")};
    ComporFrente({socios[0], socios[1]}, 1, {itens}, false, spool);
    const QList<CxTxt> l = caixas();
    // First member: background, colour, frame, logo, photo, four texts; the second has no photo.
    ASSERT_EQ(l.size(), 9 + 8);
    EXPECT_EQ(l[0].Tipo, "fundo.jpg");
    EXPECT_EQ(l[0].Transparente, 0);
    EXPECT_EQ(l[1].BackColor, 0xC0C0C0);
    EXPECT_EQ(l[2].BorderColor, 0xFF);
    EXPECT_EQ(l[3].Tipo, "logo.png");
    EXPECT_EQ(l[4].Tipo, "fotos\\1.jpg");
    EXPECT_EQ(l[5].FontSize, 4);
    EXPECT_EQ(l[6].FontSize, 4);
    EXPECT_EQ(l[7].Tipo, "CodBar");
    EXPECT_EQ(l[7].Borda, -1);
    EXPECT_EQ(l[7].Transparente, 0);
    EXPECT_EQ(l[8].Texto, "");  // an unknown code gives nothing, the box is still written
    EXPECT_EQ(l[13].Texto, "Sócio 2");
}

TEST_F(ComposicaoModelosTest, TheDesignersTestSheet)
{
    // 2 across, 5 down: the first ten valid members, page 1 only.
    const QList<ItemModelo> itens{documento(0, 0, 9, 5, 2, 5), texto("CD05")};
    EXPECT_EQ(ComporTeste(itens, {}, spool), 1);
    const QList<CxTxt> l = textos();
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l.front().Texto, "Sócio 1");
    EXPECT_EQ(l.back().Texto, "Sócio 11");  // the cancelled third member takes no place

    // 0 across: one document.
    EXPECT_EQ(ComporTeste({documento(0, 0, 9, 5, 0, 5), texto("CD05")}, {}, pasta.file("CRVum.tmp")), 1);
    ImpreCxTxt::closeSpool();
    int n = 0;
    for (const CxTxt& c : ImpreCxTxt::readSpool(pasta.file("CRVum.tmp")))
        n += !c.Texto.isEmpty();
    EXPECT_EQ(n, 1);
}

TEST_F(ComposicaoModelosTest, BlankProposals)
{
    const QList<ItemModelo> proposta{documento(1, 1, 18, 12, 1, 2), texto("CD05"), imagem("F1"),
                                     imagem("F2", "x.png")};
    const struct {
        int quantas, paginas, textos;
    } casos[] = {{3, 2, 3}, {2, 1, 2}, {4, 2, 4}, {0, 1, 0}, {-2, 1, 0}};
    for (const auto& c : casos) {
        const QString s = pasta.file(QStringLiteral("CRVp%1.tmp").arg(c.quantas + 10));
        EXPECT_EQ(ComporPropostas(proposta, c.quantas, s), c.paginas) << c.quantas;
        ImpreCxTxt::closeSpool();
        const QList<CxTxt> l = ImpreCxTxt::readSpool(s);
        int textos = 0;
        for (const CxTxt& x : l) {
            textos += x.Texto == u"CD05";
            EXPECT_NE(x.BackColor, 0xC0C0C0) << "the design's colour is not printed";
        }
        EXPECT_EQ(textos, c.textos) << c.quantas;
        EXPECT_EQ(l.size(), c.textos * 2) << "text and F2 picture, no member photo";
    }
}

// A picture the cards print that is there but cannot be read (a block of
// zeros, a folder in its place) leaves out, on both sides, every member whose
// card would go out without it, named with the file; a missing one prints
// nothing, as before. Blank proposals are all the same: the run stops first.
TEST_F(ComposicaoModelosTest, APictureThatCannotBeReadLeavesOutTheCardsThatWouldPrintWithoutIt)
{
    QImage verde(8, 8, QImage::Format_RGB32);
    verde.fill(Qt::green);
    QDir().mkpath(pasta.file("fotos"));
    ASSERT_TRUE(verde.save(pasta.file("logo.png")));
    ASSERT_TRUE(verde.save(pasta.file("fotos/1.jpg"), "JPG"));
    const QList<ItemModelo> frente{documento(1, 1, 8.6, 5.4, 1, 5), imagem("F0", "logo.png"), imagem("F1"),
                                   texto("CD05")};
    const QList<ItemModelo> verso{documento(1, 1, 8.6, 5.4, 1, 5), texto("CD05")};
    const QByteArray zeros(4096, '\0');
    const struct {
        const char* caso;
        QString ficheiro;  // made unreadable
        bool pasta;
        QStringList deFora;
        QByteArray bytes = {};  // written in its place: none, a block of zeros
    } casos[] = {
        {"the member's photo", "fotos/1.jpg", false, {"101"}},
        {"the member's photo cut short", "fotos/1.jpg", false, {"101"}, JpegCortado()},
        {"the design's logo", "logo.png", false, {"101", "102"}},
        {"the design's logo, a GIF cut short", "logo.png", false, {"101", "102"}, GifCortado()},
        {"a folder for the logo", "logo.png", true, {"101", "102"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray boa = pasta.bytes(c.ficheiro);
        if (c.pasta) {
            QFile::remove(pasta.file(c.ficheiro));
            ASSERT_TRUE(QDir().mkpath(pasta.file(c.ficheiro)));
        } else {
            pasta.writeBytes(c.ficheiro, c.bytes.isEmpty() ? zeros : c.bytes);
        }
        for (bool doVerso : {false, true}) {
            const QString s = pasta.file(QStringLiteral("CRV%1%2.tmp").arg(c.caso).arg(doVerso));
            const Trabalho t = doVerso ? ComporVerso({socios[0], socios[1]}, 1, {frente, verso}, 20, s)
                                       : ComporFrente({socios[0], socios[1]}, 1, {frente, verso}, true, s);
            QStringList fora;
            for (const auto& [numero, falha] : t.semImagem) {
                fora << numero;
                EXPECT_TRUE(falha.contains(QFileInfo(c.ficheiro).fileName())) << falha.toStdString();
            }
            EXPECT_EQ(fora, c.deFora) << doVerso;
            EXPECT_EQ(t.contagens.size(), 2 - c.deFora.size()) << "only the cards printed count";
            ImpreCxTxt::closeSpool();
            int textos = 0;
            for (const CxTxt& x : ImpreCxTxt::readSpool(s))
                textos += !x.Texto.isEmpty();
            EXPECT_EQ(textos, (doVerso ? 1 : 2) * (2 - int(c.deFora.size()))) << doVerso;
        }
        if (c.pasta)
            QDir(pasta.file(c.ficheiro)).removeRecursively();
        pasta.writeBytes(c.ficheiro, boa);
    }

    // A missing photo prints as before: nothing for it, the card counted.
    QFile::remove(pasta.file("fotos/1.jpg"));
    EXPECT_TRUE(ComporFrente({socios[0]}, 1, {frente}, false, spool).semImagem.isEmpty());

    pasta.writeBytes("x.png", zeros);
    const QList<ItemModelo> proposta{documento(1, 1, 18, 12, 1, 2), texto("CD05"), imagem("F2", "x.png")};
    EXPECT_THROW(ComporPropostas(proposta, 3, pasta.file("CRVp.tmp")), RaisedFailure);
}

// Bruno's 5,00 was posted sound and damaged since; Carla's account totals are
// damaged: neither balance can be known. A design that states the balance
// ("CD23"), on the front or on the back, gives them no card and no slot and
// names them; the others' cards state their balance; no card reads
// "danificado". A design that states no balance prints them all.
TEST(CartoesSemSaldo, ADesignStatingTheBalanceLeavesOutWhoseBalanceCannotBeKnownAndNamesThem)
{
    TempDataFolder pasta;
    LogCapture log{"ledora.codes"};  // the damaged amount is logged as skipped
    DataFolderBuilder b;
    const int ana = b.member("Ana", "1"), bruno = b.member("Bruno", "2"), carla = b.member("Carla", "3"),
              duarte = b.member("Duarte", "4");
    b.debit(ana, "01-01-2026", 10);
    b.debit(bruno, "01-01-2026", 20);
    const int estragado = b.debit(bruno, "01-02-2026", 5);
    b.debit(carla, "01-01-2026", 3);
    b.debit(duarte, "01-01-2026", 7);
    b.write();
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
    ASSERT_TRUE(ValoresDanificados::Totais(carla));

    const ItemModelo doc = documento(0, 0, 9, 5, 2, 5);
    const QList<ItemModelo> comSaldo{doc, texto("CD05"), texto("Saldo: CD23", 0.5, 1.5)}, semSaldo{doc, texto("CD05")};
    const QList<qint64> todos{ana, bruno, carla, duarte};
    const QStringList sabidos{"Ana", "Saldo: 10,00 €", "Duarte", "Saldo: 7,00 €"};
    const struct {
        const char* caso;
        std::function<Trabalho(const QString&)> compor;
        QStringList textos, deFora;
    } casos[] = {
        {"front", [&](const QString& s) { return ComporFrente(todos, 1, {comSaldo}, false, s); }, sabidos, {"2", "3"}},
        {"two copies",
         [&](const QString& s) { return ComporFrente(todos, 2, {comSaldo}, false, s); },
         sabidos + sabidos,
         {"2", "3"}},  // copies of a card lie side by side: sort below
        {"on the back after each front",
         [&](const QString& s) {
             return ComporFrente(todos, 1, {semSaldo, comSaldo}, true, s);
         },
         {"Ana", "Ana", "Saldo: 10,00 €", "Duarte", "Duarte", "Saldo: 7,00 €"},
         {"2", "3"}},
        {"the back alone",
         [&](const QString& s) {
             return ComporVerso(todos, 1, {{}, comSaldo}, 19, s);
         },
         sabidos,
         {"2", "3"}},
        {"no balance",
         [&](const QString& s) { return ComporFrente(todos, 1, {semSaldo}, false, s); },
         {"Ana", "Bruno", "Carla", "Duarte"},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString spool = pasta.file(QStringLiteral("CRV%1.tmp").arg(qHash(QString::fromUtf8(c.caso))));
        const Trabalho r = c.compor(spool);
        ImpreCxTxt::closeSpool();
        QStringList textos;
        for (const CxTxt& x : ImpreCxTxt::readSpool(spool))
            if (!x.Texto.isEmpty())
                textos << x.Texto;
        QStringList esperados = c.textos;
        std::sort(textos.begin(), textos.end());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(textos, esperados);
        EXPECT_EQ(r.semSaldo, c.deFora);
        EXPECT_EQ(r.contagens.size(), c.deFora.isEmpty() ? 4 : 2);
        EXPECT_EQ(r.contagens.contains(bruno) || r.contagens.contains(carla), c.deFora.isEmpty());
    }

    // The designer's test sheet: the first members whose balance can be known.
    const QString teste = pasta.file("CRVteste.tmp");
    ComporTeste(comSaldo, {}, teste);
    ImpreCxTxt::closeSpool();
    QStringList textos;
    for (const CxTxt& x : ImpreCxTxt::readSpool(teste))
        if (!x.Texto.isEmpty())
            textos << x.Texto;
    EXPECT_EQ(textos, sabidos);
}

// One model printed front and back as two jobs over six members added by
// number, the third with one damaged ledger amount. Whichever side states the
// balance, both jobs and the test sheet leave out the same member, every back
// lies behind its own front (the same page, row and mirrored column), and the
// balance beside a name is that member's.
TEST(CartoesFrenteVerso, BothJobsLeaveOutTheSameMembersAndEachBackStaysBehindItsFront)
{
    TempDataFolder pasta;
    LogCapture log{"ledora.codes"};
    DataFolderBuilder b;
    const QStringList nomes{"Ana", "Bruno", "Carla", "Duarte", "Eva", "Filipe"};
    QList<qint64> seis;
    for (int i = 0; i < nomes.size(); ++i) {
        seis << b.member(nomes[i], QString::number(i + 1));
        b.debit(int(seis.last()), "01-01-2026", i + 1);
    }
    const int estragado = b.debit(int(seis[2]), "01-02-2026", 5);
    b.write();
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));

    constexpr double Largura = 19, Cartao = 9;  // two cards a row, three rows a page
    const ItemModelo doc = documento(0, 0, Cartao, 5, 2, 3);
    const auto lado = [&](const QString& t) { return QList<ItemModelo>{doc, texto(t)}; };
    struct Lugar {
        int pagina, coluna;
        double topo;
        bool operator==(const Lugar&) const = default;
    };
    // Each text of a spool and where its card lies; the back's columns counted from the right.
    const auto lugares = [](const QString& spool, bool verso) {
        ImpreCxTxt::closeSpool();
        QMap<QString, Lugar> r;
        for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
            if (!c.Texto.isEmpty()) {
                const double x = verso ? Largura - Cartao + 0.5 - c.Esquerda : c.Esquerda - 0.5;
                r.insert(c.Texto, {c.Pagina, int(std::lround(x / Cartao)), c.Topo});
            }
        return r;
    };
    const struct {
        const char* caso;
        QString frente, verso;
    } casos[] = {{"the balance on the front", "CD05 CD23", "Verso CD05"},
                 {"the balance on the back", "CD05", "Verso CD05 CD23"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Modelo modelo{lado(c.frente), lado(c.verso)};
        const QString frente = pasta.file("CRVfrente.tmp"), verso = pasta.file("CRVverso.tmp");
        QFile::remove(frente);
        QFile::remove(verso);
        const Trabalho f = ComporFrente(seis, 1, modelo, false, frente);
        const Trabalho v = ComporVerso(seis, 1, modelo, Largura, verso);
        EXPECT_EQ(f.semSaldo, QStringList{"3"});
        EXPECT_EQ(v.semSaldo, QStringList{"3"});
        const QMap<QString, Lugar> frentes = lugares(frente, false), versos = lugares(verso, true);
        ASSERT_EQ(frentes.size(), 5);
        ASSERT_EQ(versos.size(), 5);
        const bool naFrente = c.frente.contains("CD23");
        for (int i : {0, 1, 3, 4, 5}) {
            const QString saldo = QStringLiteral(" %1,00 €").arg(i + 1);
            const QString n = nomes[i], nf = naFrente ? n + saldo : n, nv = "Verso " + n + (naFrente ? "" : saldo);
            ASSERT_TRUE(frentes.contains(nf) && versos.contains(nv)) << nf.toStdString() << " | " << nv.toStdString();
            EXPECT_TRUE(frentes[nf] == versos[nv]) << n.toStdString();
        }
        EXPECT_EQ(f.contagens.keys(), v.contagens.keys());
    }

    // The designer's test sheet of the side without the balance leaves him out too.
    const QString teste = pasta.file("CRVteste.tmp");
    ComporTeste(lado("CD05"), lado("Verso CD05 CD23"), teste);
    ImpreCxTxt::closeSpool();
    QStringList textos;
    for (const CxTxt& x : ImpreCxTxt::readSpool(teste))
        textos << x.Texto;
    EXPECT_FALSE(textos.contains("Carla"));
    EXPECT_TRUE(textos.contains("Duarte"));
}

// The back job of a front places exactly the members the front placed, in
// its slots: a member the front left out stays out though his photo was
// mended since, and a member the front placed whose photo can no longer be
// read refuses the backs, named, since every later back would stand behind
// another member's front.
TEST_F(ComposicaoModelosTest, TheBacksOfAFrontAreThoseOfTheMembersItPlaced)
{
    QDir().mkpath(pasta.file("fotos"));
    const QList<ItemModelo> frente{documento(1, 1, 8.6, 5.4, 1, 1), imagem("F1"), texto("F CD04")};
    const QList<ItemModelo> verso{documento(1, 1, 8.6, 5.4, 1, 1), texto("V CD04")};
    const QList<qint64> tres{socios[0], socios[1], socios[3]};
    const auto vistos = [](const QString& s) {
        ImpreCxTxt::closeSpool();
        QStringList r;
        for (const CxTxt& c : ImpreCxTxt::readSpool(s))
            if (!c.Texto.isEmpty())
                r << QStringLiteral("%1@%2").arg(c.Texto).arg(c.Pagina);
        return r;
    };
    pasta.writeBytes("fotos/1.jpg", JpegCortado());
    const Trabalho f = ComporFrente(tres, 1, {frente, verso}, false, spool);
    EXPECT_EQ(vistos(spool), (QStringList{"F 102@1", "F 104@2"}));
    pasta.writeBytes("fotos/1.jpg", JpegInteiro());
    const QString versos = pasta.file("CRVversos.tmp");
    const Trabalho v = ComporVersoDaFrente(f, 1, {frente, verso}, 20, versos);
    EXPECT_EQ(vistos(versos), (QStringList{"V 102@1", "V 104@2"}));
    EXPECT_TRUE(v.semImagem.isEmpty()) << "told by the front, not again";
    EXPECT_EQ(v.contagens.keys(), f.contagens.keys());

    const Trabalho todos = ComporFrente(tres, 1, {frente, verso}, false, pasta.file("CRVtodos.tmp"));
    pasta.writeBytes("fotos/1.jpg", JpegCortado());
    try {
        ComporVersoDaFrente(todos, 1, {frente, verso}, 20, pasta.file("CRVrecusa.tmp"));
        ADD_FAILURE() << "composed";
    } catch (const RaisedFailure& e) {
        EXPECT_TRUE(e.failure.text.contains("sócio Nº 101") && e.failure.text.contains("fotos\\1.jpg"))
            << e.failure.text.toStdString();
    }
}

// The members left out for their pictures in one message: each failure with
// its members, the first twenty named, then how many more.
TEST_F(ComposicaoModelosTest, MembersLeftOutForTheirPicturesInOneMessage)
{
    QList<std::pair<QString, QString>> fora;
    for (int i = 1; i <= 25; ++i)
        fora.append({QString::number(i), i <= 3 ? QStringLiteral("logo.") : QStringLiteral("foto %1.").arg(i)});
    const QStringList linhas = MensagemSemImagem(fora).split(u'\n');
    ASSERT_EQ(linhas.size(), 1 + 18 + 1);
    EXPECT_EQ(linhas[0], "Não foram impressos nem contados os documentos de 25 sócio(s), pois uma imagem que imprimem "
                         "não pode ser lida:");
    EXPECT_EQ(linhas[1], "Nº 1, 2, 3: logo.");
    EXPECT_EQ(linhas[18], "Nº 20: foto 20.");
    EXPECT_EQ(linhas[19], "… e mais 5");
    EXPECT_TRUE(MensagemSemImagem({}).isEmpty());
}
