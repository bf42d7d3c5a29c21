// The payment-request letter read back from its spool: salutation, places of
// the table, lines a page, the carried line, the heading lines, the total, the
// signature, and the payment blocks with a Multibanco reference checked
// against check digits worked out apart (python: 98 - int(digits + "00") % 97).
#include "collection/model/LetterComposer.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/Cobrador.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace LetterComposer;

// Holds the settings, options, member and collector that Compor takes; a test changes them,
// composes, and looks at the boxes read back from the spool. Places are in centimetres. GoogleTest
// builds a new fixture for each test, so changes last only within one test, but there they carry
// over from one compor() call to the next.
struct LetterComposerTest : ::testing::Test {
    LetterComposerTest()
    {
        d.Introducao = QStringLiteral("Vimos pedir a liquidação:");
        o.hoje = QDate(2026, 3, 15);
        socio = {QStringLiteral("7"), QStringLiteral("Maria Alves"), QStringLiteral("Rua Direita, 5"),
                 QStringLiteral("1000-001 LISBOA"), 0};
        d.EntidadeMB = QStringLiteral("12345");
        // One prefix for each thousand of member numbers: "1234" serves 0 to 999, "5678" serves
        // 1000 to 1999, and the fifth and last ends at 4999.
        d.PrefixoRef = {QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0")};
    }
    // A destructor's body runs before the members are destroyed, so the spool is closed while the
    // temporary folder still exists.
    ~LetterComposerTest() override { ImpreCxTxt::closeSpool(); }

    // Composes and reads the boxes back.
    QList<CxTxt> compor(const std::vector<QStringList>& linhas, qint16* ultima = nullptr)
    {
        // The counter gives every call its own file, so a second letter in the same test is never
        // read together with the first.
        const QString spool = folder.file(QStringLiteral("CRV%1.tmp").arg(++n));
        const qint16 p = Compor(spool, 1, d, socio, linhas, o, CoresListagem::Padrao(), cobrador);
        if (ultima)
            *ultima = p;
        // Closed before it is read back, so that readSpool opens a finished file.
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(spool);
    }
    static std::vector<QStringList> linhas(int n, const QString& debito = QStringLiteral("1,00"))
    {
        std::vector<QStringList> l;
        // The columns are date, description, document, debit, credit and balance. The date column
        // holds L1, L2 and so on, a mark by which the paging test counts the printed rows; the
        // balance stays empty.
        for (int i = 1; i <= n; ++i)
            l.push_back({QStringLiteral("L%1").arg(i), "Quota", "", debito, "0,00", ""});
        return l;
    }
    // Finds the first box whose whole text is equal, or null. The pointer goes into the caller's
    // list, so it is good only while that list lives and is not changed.
    static const CxTxt* caixa(const QList<CxTxt>& c, const QString& texto)
    {
        for (const CxTxt& b : c)
            if (b.Texto == texto)
                return &b;
        return nullptr;
    }
    static QStringList textos(const QList<CxTxt>& c)
    {
        QStringList t;
        for (const CxTxt& b : c)
            t << b.Texto;
        return t;
    }
    // The empty framed box from 2 to 9 that comes after `depois` in the spool.
    static const CxTxt* moldura(const QList<CxTxt>& c, const CxTxt* depois)
    {
        // Boxes are compared by address, so `depois` must point into this same list; an equal box
        // from another list, or null, gives null. The box `depois` itself is never the answer,
        // even when it is such a frame.
        bool visto = false;
        for (const CxTxt& b : c) {
            if (&b == depois)
                visto = true;
            else if (visto && b.Texto.isEmpty() && b.Borda == -1 && b.Esquerda == 2 && b.Direita == 9)
                return &b;
        }
        return nullptr;
    }

    TempDataFolder folder;
    DefinicoesPedidoLiq d;
    Opcoes o;
    Socio socio;
    Cobrador cobrador;
    int n = 0;
};

}  // namespace

TEST_F(LetterComposerTest, SalutationByTheFirstName)
{
    // The cases fit a rule on the last letter of the first word, in either case: "Rui Sá" is
    // judged by "Rui", and an empty name gets the masculine form. "Ana's" shows that an apostrophe
    // does not end the word, for "Ana" alone would give "Exmª Srª".
    const std::pair<const char*, const char*> casos[] = {
        {"Maria Alves", "Exmª Srª"}, {"ANA COSTA", "Exmª Srª"}, {"Luísa", "Exmª Srª"},
        {"Rui Sá", "Exmº Sr."},      {"", "Exmº Sr."},          {"Joana-Rita Sousa", "Exmª Srª"},
        {"Ana's", "Exmº Sr."},
    };
    for (const auto& [nome, saudacao] : casos)
        EXPECT_EQ(Saudacao(QString::fromUtf8(nome)), QString::fromUtf8(saudacao)) << nome;
    socio.nome = QStringLiteral("Rui Sá");
    const QList<CxTxt> c = compor({});
    ASSERT_TRUE(caixa(c, "Exmº Sr."));
    EXPECT_EQ(caixa(c, "Exmº Sr.")->Topo, 4.5);
    EXPECT_EQ(caixa(c, "Rui Sá")->Esquerda, 10.5);
}

TEST_F(LetterComposerTest, TableHeadingFollowsTheIntroductionAndFreeLines)
{
    const QList<CxTxt> uma = compor({});
    // The heading starts at 11.2 and each printed line above it adds 0.5: the introduction alone
    // gives 11.7, and four free lines more give 11.7 + 4 * 0.5 = 13.7. The sums are doubles, hence
    // the tolerance.
    EXPECT_NEAR(caixa(uma, "Data Mov.")->Topo, 11.7, 1e-9);
    d.LinhaLivre1 = d.LinhaLivre2 = d.LinhaLivre3 = d.LinhaLivre4 = QStringLiteral("linha");
    const QList<CxTxt> todas = compor({});
    EXPECT_NEAR(caixa(todas, "Data Mov.")->Topo, 13.7, 1e-9);
    EXPECT_NEAR(caixa(todas, "Data Mov.")->Baixo, 14.2, 1e-9);
    // This empties the introduction too, so the one line left is the blank one, and the heading
    // must stand at 11.2 as if nothing were there.
    d = {};
    d.LinhaLivre3 = QStringLiteral("   ");  // blanks only: not printed
    const QList<CxTxt> nenhuma = compor({});
    EXPECT_NEAR(caixa(nenhuma, "Data Mov.")->Topo, 11.2, 1e-9);
    EXPECT_NEAR(caixa(nenhuma, "Data Mov.")->Baixo, 11.7, 1e-9);
}

TEST_F(LetterComposerTest, LinesAPageCarriedLineAndRepeatedHeading)
{
    struct Caso {
        Janela janela;
        int linhas;
        QList<int> porPagina;
    };
    // The first page takes 31 rows in the batch window and 22 in the one-member window, and a
    // later page takes 42: 70 rows give 22 + 42 + 6. A page filled exactly by the last row still
    // opens another, which has no rows but holds the total.
    const Caso casos[] = {
        {Janela::Lote, 31, {31, 0}},  // the 31st line ends the first page
        {Janela::Lote, 40, {31, 9}},
        {Janela::UmSocio, 22, {22, 0}},  // the last line ends the page: total on the next
        {Janela::UmSocio, 70, {22, 42, 6}},
    };
    for (const Caso& c : casos) {
        o.janela = c.janela;
        qint16 ultima = 0;
        const QList<CxTxt> boxes = compor(linhas(c.linhas), &ultima);
        QList<int> contagem(c.porPagina.size(), 0);
        // Pages count from 1. The test on the page keeps the index inside the list if more pages
        // come out than expected; the check of `ultima` then reports the difference.
        for (const CxTxt& b : boxes)
            if (b.Texto.startsWith(u'L') && b.Esquerda == 2 && b.Pagina <= contagem.size())
                ++contagem[b.Pagina - 1];
        EXPECT_EQ(contagem, c.porPagina) << c.linhas;
        EXPECT_EQ(ultima, c.porPagina.size()) << c.linhas;
        // Each page but the last ends with the carried sums; each next page starts with the heading at 1 cm.
        QList<int> transporte, cabecas;
        for (const CxTxt& b : boxes) {
            if (b.Texto == u"A Transportar")
                transporte << b.Pagina;
            // The place tells a repeated heading from the first page's own, which stands below the
            // introduction.
            if (b.Texto == u"Data Mov." && b.Topo == 1)
                cabecas << b.Pagina;
        }
        // For three pages this gives 1 and 2, the pages that end with carried sums; adding one to
        // each gives 2 and 3, the pages that start with a repeated heading.
        QList<int> esperado;
        for (int p = 1; p < c.porPagina.size(); ++p)
            esperado << p;
        EXPECT_EQ(transporte, esperado) << c.linhas;
        for (int& p : esperado)
            ++p;
        EXPECT_EQ(cabecas, esperado) << c.linhas;
        EXPECT_EQ(caixa(boxes, "Total por Liquidar")->Pagina, c.porPagina.size()) << c.linhas;
    }
    // The carried sums of the one-member page: 22 debits of 1,00.
    o.janela = Janela::UmSocio;
    std::vector<QStringList> l = linhas(22);
    // linhas() leaves the balance empty, so the last row is given the balance that 22 debits of
    // 1,00 lead to.
    l.back()[5] = QStringLiteral("22,00");
    const QList<CxTxt> boxes = compor(l);
    const CxTxt* t = caixa(boxes, "A Transportar");
    ASSERT_TRUE(t);
    // The rows start at 12.7 and take 0.5 each, so the carried line stands right under the 22nd,
    // at 23.7.
    EXPECT_NEAR(t->Topo, 12 + 0.7 + 22 * 0.5, 1e-9);
    // The pointer lies inside `boxes`, so the difference is its index. From there the sums are
    // found by their order in the spool: the carried debits come next and the carried balance two
    // boxes later.
    const int i = int(t - boxes.data());
    EXPECT_EQ(boxes[i + 1].Texto, QStringLiteral("22,00"));
    EXPECT_EQ(boxes[i + 1].Borda, -1);
    EXPECT_EQ(boxes[i + 3].Texto, QStringLiteral("22,00"));
}

TEST_F(LetterComposerTest, PlaceReferenceNegativeTotalAndSignature)
{
    d.Local = QStringLiteral("Lisboa");
    // The member's number is put straight after this text with no blank between, so "Nº" and 7
    // must print as "Nº7".
    d.Referencia = QStringLiteral("N/Ref....: Sócio Nº");
    d.Assunto = QStringLiteral("   ");
    o.assinatura = QSizeF(400, 200);
    // A single credit and no debit: the total is 0,00 - 12,50, and the minus sign must reach the
    // printed amount.
    const QList<CxTxt> c = compor({{"01-01-2026", "Nota de Crédito", "", "0,00", "12,50", "-12,50"}});
    EXPECT_TRUE(caixa(c, "Lisboa, 15 de Março de 2026"));
    EXPECT_TRUE(caixa(c, "N/Ref....: Sócio Nº7"));
    EXPECT_EQ(caixa(c, "N/Ref....: Sócio Nº7")->Topo, 9.5);
    EXPECT_FALSE(caixa(c, "   "));
    ASSERT_TRUE(caixa(c, "-12,50 €")) << textos(c).join(u'|').toStdString();
    EXPECT_EQ(caixa(c, "-12,50 €")->Esquerda, 16.5);
    for (const CxTxt& b : c)
        if (b.Tipo == Assinatura) {
            EXPECT_NEAR(b.Baixo - b.Topo, 2.0, 1e-9);
            EXPECT_EQ(b.Esquerda, 12.5);
        }
    // The date is printed on the same line as the place, so a blank place must take the date away
    // with it.
    d.Local = QStringLiteral("  ");
    // With no picture size the signature box is 1 cm high, against 2 cm for the 400 by 200 picture
    // above.
    o.assinatura = QSizeF();
    const QList<CxTxt> sem = compor({});
    for (const CxTxt& b : sem) {
        EXPECT_FALSE(b.Texto.contains(QStringLiteral("de Março"))) << b.Texto.toStdString();
        if (b.Tipo == Assinatura) {
            EXPECT_NEAR(b.Baixo - b.Topo, 1.0, 1e-9);
        }
    }
}

TEST_F(LetterComposerTest, MultibancoReferenceOfTheBandsAndAmounts)
{
    struct Caso {
        const char* numero;
        double valor;
        const char* digitos;     // the 20 digits
        const char* referencia;  // printed
    };
    // The 20 digits are the entity (5), the prefix of the band (4), the last three digits of the
    // member number (3) and the amount in cents (8). Member 7 with 12.50 gives 12345, 1234, 007
    // and 00001250; the remainder is 20, so the check digits are 98 - 20 = 78. The printed
    // reference is the prefix, the three digits and the check digits. An amount of zero still gets
    // one.
    const Caso casos[] = {
        {"7", 12.5, "12345123400700001250", "123 400 778"},
        {"7", 0, "12345123400700000000", "123 400 745"},
        {"1234", 20, "12345567823400002000", "567 823 470"},
        {"999", 20, "12345123499900002000", "123 499 948"},
    };
    for (const Caso& c : casos) {
        const std::optional<Referencia> r = ReferenciaMultibanco(d, QString::fromLatin1(c.numero), c.valor);
        // Stops the test here when there is no reference, since reading through an empty optional
        // is undefined.
        ASSERT_TRUE(r) << c.numero;
        EXPECT_EQ(r->digitos, QString::fromLatin1(c.digitos));
        EXPECT_EQ(EmGrupos(r->referencia), QString::fromLatin1(c.referencia));
    }
    // No band, an amount that does not fit, a prefix too long: no reference that cannot be paid.
    EXPECT_FALSE(ReferenciaMultibanco(d, "5000", 10));
    EXPECT_FALSE(ReferenciaMultibanco(d, "7", -0.01));
    EXPECT_FALSE(ReferenciaMultibanco(d, "7", 1000000));
    // The largest amount that fits: 99999999 cents fill the eight places, and one cent more would
    // need nine.
    EXPECT_TRUE(ReferenciaMultibanco(d, "7", 999999.99));
    // A prefix of five digits would make 21 digits instead of 20.
    d.PrefixoRef[0] = QStringLiteral("12345");
    EXPECT_FALSE(ReferenciaMultibanco(d, "7", 10));

    // The block of the example, in the one-member window.
    d.PrefixoRef[0] = QStringLiteral("1234");
    d.EntidadeCobradora = QStringLiteral("Clube");
    o.multibanco = true;
    // The debit of 12,50 becomes the total, so the block must print the reference worked out above
    // for member 7 and 12.5.
    const QList<CxTxt> c = compor({{"01-01-2026", "Quota", "", "12,50", "0,00", "12,50"}});
    ASSERT_TRUE(caixa(c, "Pagamento por Multibanco"));
    EXPECT_EQ(caixa(c, "12 345")->Esquerda, 6.2);
    EXPECT_EQ(caixa(c, "12 345")->FontBold, -1);
    EXPECT_EQ(caixa(c, "123 400 778")->Topo, caixa(c, "Referência......:")->Topo);
    EXPECT_TRUE(caixa(c, "Clube"));
    // The amount shows twice: the total and the block.
    EXPECT_EQ(textos(c).count("12,50 €"), 2);
    // The option is still on, but number 5000 has no band, so the whole block goes, not just its
    // reference.
    socio.numero = QStringLiteral("5000");
    EXPECT_FALSE(caixa(compor({}), "Pagamento por Multibanco"));
}

TEST_F(LetterComposerTest, BlockPlacesInBothWindows)
{
    d.Subscritor = QStringLiteral("A direcção");
    // Gives how far the text after the table has moved from its base place of 14 cm. The expected
    // places add this shift, so they do not depend on the height of the table.
    const auto subscritor = [](const QList<CxTxt>& c) { return caixa(c, "A direcção")->Topo - 14; };
    o.janela = Janela::Lote;
    o.localCobranca = o.multibanco = true;
    // Collector 0 in the batch window: the Multibanco title at 12.5 + d - 1.9.
    QList<CxTxt> c = compor({});
    EXPECT_NEAR(caixa(c, "Pagamento por Multibanco")->Topo, 12.5 + subscritor(c) - 1.9, 1e-9);
    EXPECT_FALSE(caixa(c, "Local de Pagamento / Cobrador"));

    // All three with a collector: each block 0.1 cm under the frame above.
    socio.cobrador = 4;
    cobrador.Nome = QStringLiteral("Zé Cobrador");
    cobrador.Morada = QStringLiteral("Rua A");
    cobrador.Localidade = QStringLiteral("Porto");
    o.transferencia = true;
    for (Janela janela : {Janela::Lote, Janela::UmSocio}) {
        o.janela = janela;
        c = compor({});
        const CxTxt* titulo = caixa(c, "Local de Pagamento / Cobrador");
        ASSERT_TRUE(titulo);
        // The collector's locality is the text searched from, so the first empty frame after it is
        // the collector's own and not that of a later block.
        const CxTxt* frame = moldura(c, caixa(c, "Porto"));
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->Topo, titulo->Baixo, 1e-9);
        const CxTxt* mb = caixa(c, "Pagamento por Multibanco");
        EXPECT_NEAR(mb->Topo, frame->Baixo + 0.1, 1e-9);
        const CxTxt* mbFrame = moldura(c, mb);
        // The one-member window keeps its own wider spacing before the transfer.
        const double espaco = janela == Janela::Lote ? 0.1 : 0.9;
        EXPECT_NEAR(caixa(c, "Transferência por Multibanco")->Topo, mbFrame->Baixo + espaco, 1e-9);
    }

    // The batch window without the collector box: the transfer block still under the Multibanco frame.
    o.janela = Janela::Lote;
    o.localCobranca = false;
    c = compor({});
    const CxTxt* mb = caixa(c, "Pagamento por Multibanco");
    // The title stands 2.5 above the shifted base here, not 1.9 as in the first letter, which had
    // collector 0 and no transfer block.
    EXPECT_NEAR(mb->Topo, 12.5 + subscritor(c) - 2.5, 1e-9);
    EXPECT_NEAR(caixa(c, "Transferência por Multibanco")->Topo, moldura(c, mb)->Baixo + 0.1, 1e-9);

    // A collector without a name in the one-member window: the frame starts under the title.
    o.janela = Janela::UmSocio;
    o.localCobranca = true;
    o.multibanco = o.transferencia = false;
    // Three null characters make a string that is not empty by length, yet it must count as no
    // name.
    cobrador.Nome = QString(3, QChar(0));
    c = compor({});
    const CxTxt* titulo = caixa(c, "Local de Pagamento / Cobrador");
    EXPECT_NEAR(titulo->Topo, 12.5 + subscritor(c) - 3, 1e-9);
    EXPECT_NEAR(moldura(c, caixa(c, "Porto"))->Topo, titulo->Baixo, 1e-9);
    EXPECT_GE(caixa(c, "Rua A")->Topo, titulo->Baixo - 1e-9);
}
