// The special listings' queries and prints on builder-made folders: the
// observation listings (who is listed, row heights, the wrapped blocks across a
// page) and the bank-payer listings (bank lists, the three windows' rules, the
// NIB as stored, the pages of 41 rows).
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/ObservacoesSocio.h"
#include "listings/model/ListagensEspeciais.h"
#include "platform/time/Clock.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace ListagensEspeciais;

namespace {

struct Especiais : ::testing::Test {
    TempDataFolder folder;
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    static void observacao(int codInt, const QString& louvor)
    {
        RecordFile f(ObservacoesSocio::fileName, ObservacoesSocio::length);
        ObservacoesSocio o;
        o.CodInt = codInt;
        o.Louvores = louvor;
        ASSERT_TRUE(f.write(codInt, o));
    }
    static QStringList colunaDe(const Linhas& l, int c)
    {
        QStringList t;
        for (const QStringList& r : l)
            t << r.value(c);
        return t;
    }
    static GridRules::CellText celulas(const Linhas& l)
    {
        return [&l](int r, int c) { return l.at(size_t(r - 1)).value(c); };
    }
    QList<CxTxt> spool(const QString& nome) const
    {
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(folder.file(nome));
    }
    static const CxTxt* caixa(const QList<CxTxt>& cs, const QString& texto)
    {
        for (const CxTxt& c : cs)
            if (c.Texto == texto)
                return &c;
        return nullptr;
    }
};

}  // namespace

TEST_F(Especiais, ObservationListingKeepsOnlyTextsAboveABlankInTheRangeSortedByNumber)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana", "10");
    const int rui = b.member("Rui", "9");
    const int brancos = b.member("Só Brancos", "3");
    const int quebra = b.member("Quebra", "4");
    const int anulado = b.member("Anulado", "5");
    const int fora = b.member("Fora", "40");
    const int nunca = b.member("Nunca escrito", "6");
    b.cancel(anulado);
    b.ficha(ana).Morada = "Rua A";
    b.ficha(ana).Localidade = "1000-001 Lisboa";
    b.write();
    observacao(ana, "Medalha de ouro   ");
    observacao(rui, "Louvor");
    observacao(brancos, "     ");
    observacao(quebra, "\r\nDepois da quebra");
    observacao(anulado, "Louvado");
    observacao(fora, "Longe");
    Q_UNUSED(nunca);

    const Linhas l = ConsultarObservacoes(Observacao::Louvores, "1", "20");
    // "10" after "9": the number sorts by value.
    EXPECT_EQ(colunaDe(l, 0), (QStringList{"9", "10"}));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1][1], "Ana\r\nRua A\r\n1000-001 Lisboa");
    EXPECT_EQ(l[1][2], "Medalha de ouro");
    EXPECT_EQ(l[1][3], QString::number(ana));
    EXPECT_TRUE(ConsultarObservacoes(Observacao::Louvores, "20", "1").empty());
    // The other fields are empty for everyone.
    EXPECT_TRUE(ConsultarObservacoes(Observacao::Castigos, "1", "99").empty());
}

TEST_F(Especiais, ObservationRowHeightGrowsBy285TwipsEvery45Characters)
{
    const struct {
        int caracteres;
        double altura;
    } casos[] = {{0, 1140}, {180, 1140}, {181, 1146}, {450, 2850}};
    for (const auto& c : casos)
        EXPECT_EQ(AlturaLinhaObservacao(QString(c.caracteres, u'x')), c.altura) << c.caracteres;
}

TEST_F(Especiais, ObservationPrintWrapsAt14CmAndCarriesATextOverThePageBreak)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana", "1");
    const int rui = b.member("Rui", "2");
    b.photo(rui, "fotos/rui.jpg");
    b.write();
    // 0.2 cm a character: 70 characters reach 14 cm.
    const QString longa = QString(20, u'a') + u' ' + QString(60, u'b');
    const QString palavra = QString(80, u'w');
    Linhas l = {{"1", "Ana", longa + "\r\n\r\nfim", QString::number(ana)}, {"2", "Rui", palavra, QString::number(rui)}};
    FakeMeasurer m;
    const int paginas = ImprimirObservacoes("Título", 2, celulas(l), folder.file("obs.tmp"), m);
    EXPECT_EQ(paginas, 1);
    const QList<CxTxt> cs = spool("obs.tmp");
    const CxTxt* titulo = caixa(cs, "Título");
    ASSERT_TRUE(titulo);
    EXPECT_DOUBLE_EQ(titulo->Topo, 3.5);
    const CxTxt* numero = caixa(cs, "Nº Sócio.....: 1");
    ASSERT_TRUE(numero);
    EXPECT_DOUBLE_EQ(numero->Topo, 5.5);
    // Cut after the last blank; the blank stays on the first line.
    // The blank ends the line; the spool keeps no trailing blanks.
    const CxTxt* l1 = caixa(cs, QString(20, u'a'));
    ASSERT_TRUE(l1);
    EXPECT_DOUBLE_EQ(l1->Topo, 8.1);
    EXPECT_EQ(l1->Tipo, "Ndiminui");
    ASSERT_TRUE(caixa(cs, QString(60, u'b')));
    // The empty paragraph is an empty line; "fim" the last one.
    const CxTxt* fim = caixa(cs, "fim");
    ASSERT_TRUE(fim);
    EXPECT_DOUBLE_EQ(fim->Topo, 9.6);
    // A word wider than the line is cut where it stops fitting: no line passes 14 cm.
    ASSERT_TRUE(caixa(cs, QString(69, u'w')));
    ASSERT_TRUE(caixa(cs, QString(11, u'w')));
    // The photo box: framed, its kind the picture's path; empty without a photo.
    int fotos = 0;
    for (const CxTxt& c : cs)
        if (c.Esquerda == 16 && c.Direita == 18) {
            ++fotos;
            EXPECT_EQ(c.Borda, -1);
            EXPECT_EQ(c.Tipo, fotos == 1 ? QString() : QStringLiteral("fotos/rui.jpg"));
        }
    EXPECT_EQ(fotos, 2);

    // A text running past 22 cm goes on at the top of the next page, the left rule there only.
    QString muitas;
    for (int i = 0; i < 40; ++i)
        muitas += QStringLiteral("linha %1\r\n").arg(i);
    l = {{"1", "Ana", muitas, QString::number(ana)}};
    EXPECT_EQ(ImprimirObservacoes("Título", 1, celulas(l), folder.file("obs2.tmp"), m), 2);
    const QList<CxTxt> cs2 = spool("obs2.tmp");
    const CxTxt* ultimaPagina1 = nullptr;
    const CxTxt* primeiraPagina2 = nullptr;
    for (const CxTxt& c : cs2) {
        if (c.Tipo == u"Ndiminui" && c.Pagina == 1)
            ultimaPagina1 = &c;
        if (c.Tipo == u"Ndiminui" && c.Pagina == 2 && !primeiraPagina2)
            primeiraPagina2 = &c;
    }
    ASSERT_TRUE(ultimaPagina1 && primeiraPagina2);
    EXPECT_LT(ultimaPagina1->Baixo, 28.0);
    EXPECT_DOUBLE_EQ(primeiraPagina2->Topo, 3.5);
    int regrasEsquerdas = 0;
    for (const CxTxt& c : cs2)
        if (c.Tipo == u"Linha" && c.Esquerda == 2.1) {
            ++regrasEsquerdas;
            EXPECT_EQ(c.Pagina, 2);
            EXPECT_DOUBLE_EQ(c.Topo, 3.2);
        }
    EXPECT_EQ(regrasEsquerdas, 1);
    // No page number anywhere.
    for (const CxTxt& c : cs2)
        EXPECT_FALSE(c.Texto.startsWith("Página")) << qPrintable(c.Texto);
}

TEST_F(Especiais, BankListsNameEachBankOnceAndTheThreeWindowsApplyTheirOwnRules)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana", "1");
    const int rui = b.member("Rui", "2");
    const int eva = b.member("Eva", "03");
    const int semConta = b.member("Sem Conta", "4");
    const int anulado = b.member("Anulado", "5");
    const int outro = b.member("Outro", "6");
    b.cancel(anulado);
    b.bankData(ana, "Caixa Geral", "003500000000012345678");
    b.bankData(rui, "CAIXA GERAL", "0035000000000222233");
    b.bankData(eva, "Banco Norte", "001000000000033333344");
    b.bankData(semConta, "Banco Norte", "");
    b.bankData(anulado, "Banco Sul", "001800000000044444455");
    b.bankData(outro, "Banco Norte", "001000000000055555566");
    b.bankRecord(outro).SituacaoUltMov = 4;
    b.situationText(0, "Cobrado");
    b.situationText(4, "Sem saldo");
    b.write();

    EXPECT_EQ(NomesBancos(), (QStringList{"Banco Norte", "Banco Sul", "Caixa Geral"}));
    const QStringList situacoes = EntradasSituacao();
    EXPECT_EQ(situacoes, (QStringList{"00-Cobrado", "04-Sem saldo"}));

    CriteriosBanco c{"1", "99", "Banco Norte", "Caixa Geral", situacoes.first(), situacoes.first()};
    Linhas l = ConsultarBancos(TipoBanco::Todos, c);
    // Eva's "03" reads as 3; the member without an account and the cancelled one are left out.
    EXPECT_EQ(colunaDe(l, 0), (QStringList{"1", "2", "03"}));
    // The NIB as stored: 4, 4, 11 and 2 characters, a short account padded with blanks.
    EXPECT_EQ(l[1][2], "0035.0000.00000222233.  ");
    EXPECT_EQ(l[1][2].size(), 24);
    EXPECT_EQ(l[0][4], "0,00 €");

    // One bank, compared in capitals: both spellings.
    c.bancoDe = "caixa geral";
    EXPECT_EQ(colunaDe(ConsultarBancos(TipoBanco::UmBanco, c), 0), (QStringList{"1", "2"}));
    // The situation window: any account, within the situation range, with its text.
    c.situacaoAte = situacoes.last();
    l = ConsultarBancos(TipoBanco::Situacao, c);
    EXPECT_EQ(colunaDe(l, 0), (QStringList{"1", "2", "03", "6"}));
    EXPECT_EQ(l[3].mid(2, 3), (QStringList{"Banco Norte", "04", "Sem saldo"}));
    c.de = "7";
    EXPECT_TRUE(ConsultarBancos(TipoBanco::Situacao, c).empty());
}

TEST_F(Especiais, BankTitleTakesPelaWhenTheFirstWordEndsInA)
{
    const struct {
        const char* banco;
        const char* titulo;
    } casos[] = {{"Caixa Geral", "Sócios que pagam pela Caixa Geral"},
                 {"CAIXA", "Sócios que pagam pela CAIXA"},
                 {"caixa agrícola", "Sócios que pagam pela caixa agrícola"},
                 {"Banco Norte", "Sócios que pagam pelo Banco Norte"},
                 {"Montepio", "Sócios que pagam pelo Montepio"},
                 {"", "Sócios que pagam pelo "}};
    for (const auto& c : casos)
        EXPECT_EQ(TituloBanco(QString::fromUtf8(c.banco)), QString::fromUtf8(c.titulo)) << c.banco;
}

TEST_F(Especiais, BankPrintHolds41RowsAPageAndNamesAMemberOnce)
{
    const auto paginasDe = [&](int n) {
        Linhas l;
        for (int i = 1; i <= n; ++i)
            l.push_back({QString::number(i), "Nome", "NIB", "Banco", "1,00 €", QString::number(i)});
        const QString nome = QStringLiteral("b%1.tmp").arg(n);
        const int p = ImprimirBancos(TipoBanco::Todos, "T", n, celulas(l), {}, folder.file(nome));
        QStringList rodapes;
        for (const CxTxt& c : spool(nome))
            if (c.Texto.startsWith("Página"))
                rodapes << c.Texto;
        return std::pair{p, rodapes};
    };
    EXPECT_EQ(paginasDe(82), std::pair(2, QStringList{"Página Nº 1 de 2", "Página Nº 2 de 2"}));
    EXPECT_EQ(paginasDe(83).first, 3);
    EXPECT_EQ(paginasDe(0), std::pair(1, QStringList{"Página Nº 1 de 1"}));

    // Two accounts of one member: the number and name once; soc312bw's third
    // cell, headed "Sit. Mov.", holds the situation code and text.
    Linhas l = {{"7", "Ana", "Banco", "04", "Sem saldo", "1,00 €", "7"},
                {"7", "Ana", "Banco", "04", "Sem saldo", "1,00 €", "7"}};
    ImprimirBancos(TipoBanco::Situacao, "T", 2, celulas(l), {}, folder.file("w.tmp"));
    const QList<CxTxt> cs = spool("w.tmp");
    int nomes = 0, situacoes = 0;
    bool cabecalho = false;
    for (const CxTxt& c : cs) {
        nomes += c.Texto == u"Ana";
        situacoes += c.Texto == u"04 Sem saldo" && c.Esquerda == 8.5;
        cabecalho = cabecalho || (c.Texto == u"Sit. Mov." && c.Esquerda == 8.5);
    }
    EXPECT_EQ(nomes, 1);
    EXPECT_EQ(situacoes, 2);
    EXPECT_TRUE(cabecalho);
}
