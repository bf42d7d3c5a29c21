// The model under the photo album and the photo listing: who is chosen (number
// table, filters, counts, balances), and what the printouts put where (spools
// read back box by box).
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "members/model/AlbumFotografias.h"
#include "members/model/ListagemFotografias.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Expected ages and balances are worked out from this day, so moving it breaks them: someone born
// on 13-12-1990 is 36, someone born on 14-12-1990 still 35, and a debit dated 14-12-2026 does not
// count yet. It serves both as the pinned clock and as the date handed to the queries.
const QDate Hoje(2026, 12, 13);

// A file with a photo's name: the queries only ask whether it exists.
void ficheiro(const TempDataFolder& pasta, const QString& nome)
{
    // The name may carry a subfolder, as fotos/a.jpg does, so that folder has to exist before the
    // file is written into it.
    QDir(pasta.path()).mkpath(QFileInfo(pasta.file(nome)).path());
    pasta.writeBytes(nome, QByteArray("x", 1));
}

// Keeps the rows in the order the query gave them, so comparing the result checks the sorting as
// well as the choice of members.
QStringList numeros(const std::vector<ListagemFotografias::Linha>& linhas)
{
    QStringList t;
    for (const auto& l : linhas)
        t << l.numero;
    return t;
}

QList<CxTxt> spoolDe(const QString& caminho)
{
    // The spool is closed before it is read, so that no test reads it while it is still open for
    // writing.
    ImpreCxTxt::closeSpool();
    return ImpreCxTxt::readSpool(caminho);
}

// Finds the box number ordem, counted from 0, among those whose text starts with inicio, or null.
// The countdown sits after the &&, so boxes with other text do not use it up. The result points
// into caixas: keep that list in a variable while the pointer is in use, never pass a temporary.
// As only the start is compared, "Sócio Nº 2" would also find number 20.
const CxTxt* caixaCom(const QList<CxTxt>& caixas, const QString& inicio, int ordem = 0)
{
    for (const CxTxt& c : caixas)
        if (c.Texto.startsWith(inicio) && ordem-- == 0)
            return &c;
    return nullptr;
}

// Each test gets its own folder and a clock stopped at 10:00 on Hoje. The folder is a member, so
// it outlives TearDown, and the spool is closed while its folder is still there.
class Fotografias : public ::testing::Test {
protected:
    void SetUp() override { Clock::pin(QDateTime(Hoje, QTime(10, 0))); }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    TempDataFolder pasta;
    QString spool() const { return pasta.file(QStringLiteral("CRV1.tmp")); }
};

}  // namespace

TEST_F(Fotografias, TheListingBalancesLeaveOutTomorrowAnnulledAndCodesBeyondTheCounter)
{
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    b.debit(ana, QStringLiteral("13-12-2026"), 20);   // today: counts
    b.debit(ana, QStringLiteral("14-12-2026"), 500);  // tomorrow: not yet
    b.credit(ana, QStringLiteral("01-01-2020"), 5);
    b.annul(b.debit(rui, QStringLiteral("01-02-2026"), 40));
    b.debit(rui, QStringLiteral("01-02-2026"), 7.5);
    b.write();
    const Saldos s = Saldos::DoDiario(Hoje);
    ASSERT_EQ(s.entradas(), 3);  // 0 to the counter, 2
    // 20 of today less the credit of 5 gives 15,00, or 1500 cents. Had tomorrow's 500 counted, it
    // would be 51500.
    EXPECT_EQ(s.de(ana).centimos(), 1500);
    EXPECT_EQ(s.de(rui).centimos(), 750);

    // A counter behind the ledger, or none at all, drops no balance.
    ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(1));
    // With the counter at 1, Rui's code 2 lies beyond it, and his 7,50 must come out all the same.
    EXPECT_EQ(Saldos::DoDiario(Hoje).de(rui).centimos(), 750);
    QFile::remove(pasta.file(QStringLiteral("soccod.dbf")));
    EXPECT_EQ(Saldos::DoDiario(Hoje).de(rui).centimos(), 750);
}

// The pass sums each movement a few movements after it reads it: every
// movement must still count, at every length of the ledger around that delay.
TEST_F(Fotografias, TheListingBalancesCountEveryMovementOfALongLedger)
{
    // 15, 16 and 17 lie on both sides of 16, and 33 is one past its double. The single movement
    // and the 200 cover a ledger far shorter and far longer than that.
    for (const int movimentos : {1, 15, 16, 17, 33, 200}) {
        SCOPED_TRACE(movimentos);
        // A new folder for each length, so that the movements of one round are not in the ledger
        // of the next. It is declared before the builder and so destroyed after it.
        TempDataFolder outra;
        DataFolderBuilder b;
        std::vector<int> socios;
        for (int i = 0; i < 5; ++i)
            socios.push_back(b.member(QStringLiteral("Sócio %1").arg(i)));
        // Indexed by member code, with slot 0 left at zero because the codes start at 1: five
        // members make six entries, the same count expected of entradas(). Whole cents keep the
        // expected sums free of the rounding that adding doubles would bring.
        std::vector<qint64> esperado(socios.size() + 1, 0);  // cents
        for (int m = 0; m < movimentos; ++m) {
            // The step of 3 visits the members in the order 0, 3, 1, 4, 2, so neighbouring
            // movements belong to different members and any five in a row touch all of them.
            const int s = socios[size_t((m * 3) % 5)];
            const double v = 0.01 * (m + 1);
            // Every fourth movement is a credit. The first is m = 3, which falls on index 4 (9 %
            // 5): a credit of 0,04, so that member's expected balance drops by 4 cents.
            if (m % 4 == 3) {
                b.credit(s, QStringLiteral("01-03-2026"), v);
                esperado[size_t(s)] -= m + 1;
            } else {
                b.debit(s, QStringLiteral("01-03-2026"), v);
                esperado[size_t(s)] += m + 1;
            }
        }
        b.write();
        const Saldos saldos = Saldos::DoDiario(Hoje);
        ASSERT_EQ(saldos.entradas(), qint64(esperado.size()));
        for (const int s : socios)
            EXPECT_EQ(saldos.de(s).centimos(), esperado[size_t(s)]) << s;
    }
}

TEST_F(Fotografias, TheListingOptionsAndTheDefaultBalanceRange)
{
    DataFolderBuilder b;
    // Members are created in an order unlike that of their numbers, and sorting as text would give
    // 10, 3, 9. Only a numeric sort gives the expected 3, 9, 10.
    const int comFoto = b.member(QStringLiteral("Com Foto"), QStringLiteral("10"));
    const int semCaminho = b.member(QStringLiteral("Sem Caminho"), QStringLiteral("9"));
    const int ficheiroEmFalta = b.member(QStringLiteral("Em Falta"), QStringLiteral("3"));
    const int credor = b.member(QStringLiteral("Credor"), QStringLiteral("4"));
    const int devedor = b.member(QStringLiteral("Devedor"), QStringLiteral("5"));
    const int anulado = b.member(QStringLiteral("Anulado"), QStringLiteral("6"));
    // The record holds a backslash path while the file is created below as fotos/a.jpg. Number 10
    // appears under ComFoto only if the query matches the two.
    b.photo(comFoto, QStringLiteral("fotos\\a.jpg"));
    b.photo(ficheiroEmFalta, QStringLiteral("fotos\\nao_existe.jpg"));
    // These two sit just outside the balance range that holds when the criteria set none: the loop
    // below leaves out both -1,00 and 999,01, and the wider range after it brings them back.
    b.credit(credor, QStringLiteral("01-01-2026"), 1);
    b.debit(devedor, QStringLiteral("01-01-2026"), 999.01);
    // The photo exists, so only the cancelling keeps number 6 out of the lists.
    b.photo(anulado, QStringLiteral("fotos\\a.jpg"));
    b.cancel(anulado);
    b.ficha(comFoto).DataAdmissao = QStringLiteral("02-03-2001");
    b.ficha(semCaminho).DataAdmissao = QStringLiteral("02-03-2001");
    b.write();
    ficheiro(pasta, QStringLiteral("fotos/a.jpg"));

    struct Caso {
        ListagemFotografias::Opcao opcao;
        QStringList numeros;
    };
    using O = ListagemFotografias::Opcao;
    // By number as numbers; a missing file is a member without photo.
    for (const Caso& caso :
         {Caso{O::Todos, {"3", "9", "10"}}, Caso{O::ComFoto, {"10"}}, Caso{O::SemFoto, {"3", "9"}}}) {
        ListagemFotografias::Criterios c;
        c.socioAte = 999;
        c.opcao = caso.opcao;
        c.hoje = Hoje;
        EXPECT_EQ(numeros(ListagemFotografias::Consultar(c)), caso.numeros) << int(caso.opcao);
    }
    ListagemFotografias::Criterios c;
    c.socioAte = 999;
    c.saldoDe = -10;
    c.saldoAte = 1000;
    c.opcao = O::Todos;
    c.hoje = Hoje;
    const auto linhas = ListagemFotografias::Consultar(c);
    EXPECT_EQ(numeros(linhas), (QStringList{"3", "4", "5", "9", "10"}));
    // The indices follow the sorted numbers 3, 4, 5, 9, 10: row 1 is the creditor, row 2 the
    // debtor and row 4 the member with the photo.
    EXPECT_EQ(linhas[1].saldo, QStringLiteral("-1,00"));
    EXPECT_EQ(linhas[2].saldo, QStringLiteral("999,01"));
    EXPECT_EQ(linhas[4].admissao, QStringLiteral("2001-03-02"));
    EXPECT_EQ(linhas[4].caminho, QStringLiteral("fotos\\a.jpg"));
    EXPECT_TRUE(linhas[0].caminho.isEmpty());
    EXPECT_EQ(linhas[4].socio.count(QStringLiteral("\r\n")), 2);
    c.opcao = O::SemFoto;
    c.socioDe = 9;
    EXPECT_EQ(ListagemFotografias::Consultar(c).front().admissao, QStringLiteral("02-03-2001"));
}

TEST_F(Fotografias, AMemberWhoseBalanceCannotBeKnownIsInNoRangeAndIsNamed)
{
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana"), QStringLiteral("1"));
    const int rui = b.member(QStringLiteral("Rui"), QStringLiteral("2"));
    b.debit(ana, QStringLiteral("01-01-2026"), 5);
    const qint64 danificado = b.debit(rui, QStringLiteral("01-01-2026"), 5);
    b.debit(rui, QStringLiteral("01-02-2026"), 2.5);
    b.write();
    // Done after write(), since the damage is made to the stored movement, found by the value
    // debit() returned.
    ASSERT_TRUE(ValoresDanificados::Movimento(danificado));
    ListagemFotografias::Criterios c;
    c.socioAte = 999;
    // Wide enough for whatever sum might be made of Rui's movements, 2,50 or 7,50, so his absence
    // can only come from the damaged value and not from the range.
    c.saldoDe = -1000;
    c.saldoAte = 1000;
    c.opcao = ListagemFotografias::Opcao::Todos;
    c.hoje = Hoje;
    QStringList semSaldo;
    const auto linhas = ListagemFotografias::Consultar(c, {}, &semSaldo);
    EXPECT_EQ(numeros(linhas), QStringList{"1"}) << "2,50 is no balance of Rui's: a quota of his is damaged";
    EXPECT_EQ(semSaldo, QStringList{"2"});
}

TEST_F(Fotografias, TheListingPrintsSevenEntriesAPageWithThePhotoAtEitherSide)
{
    DataFolderBuilder b;
    std::vector<double> cods;
    // The codes come out as 1 to 7, which is why the photo below can be given to member 1
    // directly.
    for (int i = 1; i <= 7; ++i)
        cods.push_back(b.member(QStringLiteral("Sócio %1").arg(i)));
    // No file of this name is created here: the printout puts the stored path in the box without
    // needing the photo to exist.
    b.photo(1, QStringLiteral("fotos\\um.jpg"));
    b.write();

    struct Caso {
        // Positions are in centimetres. The last field is how many "Linha" boxes each entry adds,
        // so 2 means 14 for the seven entries.
        bool esquerda, linhas;
        double fotoX1, fotoX2, numeroX1, admX1;
        float admAlinhamento;
        int linhasPorEntrada;
    };
    // Moving the photo to the left shifts the texts 2.5 to the right, aligns the admission box
    // differently and leaves one line per entry instead of two. The third case is the first
    // without lines: every position must stay as it was.
    for (const Caso& caso : {Caso{false, true, 16, 18, 2, 10, 0, 2}, Caso{true, true, 2, 4, 4.5, 12.5, 1, 1},
                             Caso{false, false, 16, 18, 2, 10, 0, 0}}) {
        // Without this, boxes left by the previous case could enter the counts.
        QFile::remove(spool());
        ListagemFotografias::Impressao o;
        o.titulo = QStringLiteral("Listagem de Sócios com Fotografia");
        o.fotoEsquerda = caso.esquerda;
        o.linhas = caso.linhas;
        o.cabecalho = false;
        EXPECT_EQ(ListagemFotografias::Compor(cods, o, CoresListagem{}, spool()), 2);
        const QList<CxTxt> caixas = spoolDe(spool());
        // The second page holds only the title.
        int pagina2 = 0, linhas = 0;
        for (const CxTxt& c : caixas) {
            pagina2 += c.Pagina == 2;
            linhas += c.Tipo == u"Linha";
        }
        EXPECT_EQ(pagina2, 1);
        EXPECT_EQ(linhas, 7 * caso.linhasPorEntrada);
        // The first entry at y = 0, the second 3.2 cm lower.
        const CxTxt* foto = nullptr;
        for (const CxTxt& c : caixas)
            if (c.Borda == -1 && c.Texto.isEmpty() && !foto)
                foto = &c;
        // An ASSERT, because the checks after it dereference the pointer; an EXPECT would carry on
        // with null.
        ASSERT_TRUE(foto);
        EXPECT_EQ(foto->Tipo, QStringLiteral("fotos\\um.jpg"));
        EXPECT_DOUBLE_EQ(foto->Esquerda, caso.fotoX1);
        EXPECT_DOUBLE_EQ(foto->Direita, caso.fotoX2);
        EXPECT_DOUBLE_EQ(foto->Topo, 5.5);
        const CxTxt* n2 = caixaCom(caixas, QStringLiteral("Sócio Nº 2"));
        ASSERT_TRUE(n2);
        EXPECT_DOUBLE_EQ(n2->Esquerda, caso.numeroX1);
        // Compared with a tolerance because 5.4 + 3.2 is a sum of doubles and need not equal 8.6
        // to the last bit.
        EXPECT_NEAR(n2->Topo, 5.4 + 3.2, 1e-9);
        const CxTxt* adm = caixaCom(caixas, QStringLiteral("Admitido em.:"));
        ASSERT_TRUE(adm);
        EXPECT_DOUBLE_EQ(adm->Esquerda, caso.admX1);
        EXPECT_EQ(adm->Alinhamento, caso.admAlinhamento);
        const CxTxt* titulo = caixaCom(caixas, o.titulo);
        ASSERT_TRUE(titulo);
        EXPECT_EQ(titulo->FontSize, 14);
    }
}

TEST_F(Fotografias, TheAlbumTableKeepsTheLaterOfTwoMembersAndLeavesOutNoNumbers)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Primeiro Sete"), QStringLiteral("7"));
    const int segundo = b.member(QStringLiteral("Segundo Sete"), QStringLiteral("7"));
    b.member(QStringLiteral("Sem Número"), QStringLiteral(" "));
    b.member(QStringLiteral("Zero"), QStringLiteral("0"));
    b.member(QStringLiteral("Texto"), QStringLiteral("abc"));
    // Larger than a signed 32-bit integer can hold (2147483647), but exact in a double, the type
    // the table uses for numbers and codes.
    const int longo = b.member(QStringLiteral("Número Longo"), QStringLiteral("4000000123"));
    const int anulado = b.member(QStringLiteral("Anulado"), QStringLiteral("8"));
    b.cancel(anulado);
    b.write();
    const std::map<double, double> t = AlbumFotografias::TabelaNumeros();
    // Comparing the whole map also proves that the blank, the zero, the text and the cancelled
    // member left no entry of their own.
    EXPECT_EQ(t, (std::map<double, double>{{7, segundo}, {4000000123.0, longo}}));
    EXPECT_DOUBLE_EQ(AlbumFotografias::NumeroDoSocio(longo), 4000000123.0);
}

TEST_F(Fotografias, TheAlbumFiltersCountWhomTheOptionLeavesOut)
{
    DataFolderBuilder b;
    const int a = b.member(QStringLiteral("Ana Maria Silva"), QStringLiteral("1"));
    const int c = b.member(QStringLiteral("Carla Costa"), QStringLiteral("2"));
    const int d = b.member(QStringLiteral("Duarte Dias"), QStringLiteral("3"));
    const int e = b.member(QStringLiteral("Eva Esteves"), QStringLiteral("4"));
    b.ficha(a).Sexo = QStringLiteral("Feminino");
    b.ficha(c).Sexo = QStringLiteral("Feminino");
    b.ficha(d).Sexo = QStringLiteral("Masculino");
    b.ficha(e).Sexo = QStringLiteral("Feminino");
    b.ficha(a).EstadoCivil = QStringLiteral("Casada");
    b.ficha(c).EstadoCivil = QStringLiteral("divorciada");  // small letters, sorted between the others
    b.ficha(d).EstadoCivil = QStringLiteral("Solteiro");
    b.ficha(e).EstadoCivil = QStringLiteral("Casada");
    b.ficha(a).DataNascimento = QStringLiteral("13-12-1990");  // 36 today
    b.ficha(c).DataNascimento = QStringLiteral("14-12-1990");  // 35
    b.ficha(d).DataNascimento = QStringLiteral("01-01-2000");  // 26
    // Eva has no date of birth: age 0.
    b.photo(a, QStringLiteral("a.png"));
    // This file is never created, so Duarte counts as a member without photo.
    b.photo(d, QStringLiteral("falta.png"));
    b.write();
    ficheiro(pasta, QStringLiteral("a.png"));

    const AlbumFotografias::Escolhas esc = AlbumFotografias::LerEscolhas(Hoje);
    EXPECT_EQ(esc.maiorNumero, 4);
    EXPECT_EQ(esc.maiorIdade, 36);
    EXPECT_EQ(esc.sexos, (QStringList{"Feminino", "Masculino"}));
    // In plain character order the small d would come after the capital S and "divorciada" would
    // be last; the list is expected to ignore case.
    EXPECT_EQ(esc.estadosCivis, (QStringList{"Casada", "divorciada", "Solteiro"}));

    // Builds new criteria for each case, so one case's change cannot reach the next. The upper
    // limits come from the choices just read; the lower ones for code, number and age stay at
    // their defaults, which must let in Eva's age 0.
    const auto base = [&] {
        AlbumFotografias::Criterios k;
        k.socioAte = k.numeroAte = 4;
        k.sexoDe = esc.sexos.front();
        k.sexoAte = esc.sexos.back();
        k.civilDe = esc.estadosCivis.front();
        k.civilAte = esc.estadosCivis.back();
        k.idadeAte = esc.maiorIdade;
        k.hoje = Hoje;
        return k;
    };
    // The cells are the members handed to the callback, in order. The two counts cover everyone
    // within the ranges whatever the option, which is why the first three cases all expect 1 and 3
    // with different cells.
    struct Caso {
        const char* nome;
        std::function<void(AlbumFotografias::Criterios&)> mudar;
        QList<double> cells;
        int com, sem;
    };
    const QList<Caso> casos = {
        // The default ranges cover everyone; only Ana has a photo to show.
        {"defaults", [](auto&) {}, {double(a)}, 1, 3},
        {"all",
         [](auto& k) { k.opcao = AlbumFotografias::Opcao::Todos; },
         {double(a), double(c), double(d), double(e)},
         1,
         3},
        {"without",
         [](auto& k) { k.opcao = AlbumFotografias::Opcao::SemFoto; },
         {double(c), double(d), double(e)},
         1,
         3},
        {"age from 1",
         [](auto& k) {
             // Drops Eva, whose age is 0, and the count without photo goes from 3 to 2.
             k.idadeDe = 1;
             k.opcao = AlbumFotografias::Opcao::Todos;
         },
         {double(a), double(c), double(d)},
         1,
         2},
        {"age 35..35",
         [](auto& k) {
             // Both ends are inclusive: Carla, who turns 36 tomorrow, is the only one aged 35.
             k.idadeDe = k.idadeAte = 35;
             k.opcao = AlbumFotografias::Opcao::Todos;
         },
         {double(c)},
         0,
         1},
        {"sex",
         [](auto& k) {
             k.sexoAte = QStringLiteral("Feminino");
             k.opcao = AlbumFotografias::Opcao::Todos;
         },
         {double(a), double(c), double(e)},
         1,
         2},
        {"numbers",
         [](auto& k) {
             // Leaves Carla and Duarte. The option is still the default one, which hands out only
             // members with a photo, so there are no cells but both are counted.
             k.numeroDe = 2;
             k.numeroAte = 3;
         },
         {},
         0,
         2},
        {"print range", [](auto& k) { k.socioDe = 2; }, {}, 0, 3},
    };
    for (const Caso& caso : casos) {
        AlbumFotografias::Criterios k = base();
        caso.mudar(k);
        QList<double> cells;
        const auto n =
            AlbumFotografias::Consultar(k, [&](const AlbumFotografias::Celula& cel) { cells << cel.codInt; });
        EXPECT_EQ(cells, caso.cells) << caso.nome;
        EXPECT_EQ(n.comFoto, caso.com) << caso.nome;
        EXPECT_EQ(n.semFoto, caso.sem) << caso.nome;
    }
    // A stop request keeps what was handed out.
    AlbumFotografias::Criterios k = base();
    k.opcao = AlbumFotografias::Opcao::Todos;
    QList<double> cells;
    // The last function is asked whether to go on and answers no once two members are done, so
    // Duarte and Eva are never handed out.
    AlbumFotografias::Consultar(
        k, [&](const AlbumFotografias::Celula& cel) { cells << cel.codInt; },
        [](qint64 feitos, qint64) { return feitos < 2; });
    EXPECT_EQ(cells, (QList<double>{double(a), double(c)}));
}

TEST_F(Fotografias, ThirtyPhotosMakeTwoAlbumPagesAtTheirPlaces)
{
    DataFolderBuilder b;
    std::vector<double> cods;
    // The numbers are ten times the codes, so a mix-up of the two would show: the 8th member is
    // number 80.
    for (int i = 1; i <= 30; ++i)
        cods.push_back(b.member(QStringLiteral("Nome%1 Apelido").arg(i), QString::number(i * 10)));
    b.photo(8, QStringLiteral("f8.jpg"));
    b.write();
    // It stands before the fourth member. If it took up a place, the 8th photo would move to the
    // third column and the 30th to the second page.
    cods.insert(cods.begin() + 3, 0);  // an empty cell is passed over
    EXPECT_EQ(AlbumFotografias::ComporAlbum(cods, 1, 1000, CoresListagem{}, spool()), 2);
    const QList<CxTxt> caixas = spoolDe(spool());
    int fotos = 0, pagina2 = 0;
    for (const CxTxt& c : caixas) {
        fotos += c.Borda == -1;
        pagina2 += c.Pagina == 2;
    }
    // Only member 8 has a photo, yet every member gets a photo box; the empty cell gets none.
    EXPECT_EQ(fotos, 30);
    EXPECT_EQ(pagina2, 1);  // the title alone
    // The 8th photo: second row, second column (x 3.15, y 6).
    const CxTxt* n8 = caixaCom(caixas, QStringLiteral("Sócio Nº 080"));
    // The number is expected padded to three digits, 80 as 080, unlike in the listing, where
    // number 2 is printed plain.
    ASSERT_TRUE(n8);
    EXPECT_NEAR(n8->Esquerda, 1 + 3.15, 1e-9);
    EXPECT_NEAR(n8->Topo, 7.3 + 6, 1e-9);
    const CxTxt* nome8 = caixaCom(caixas, QStringLiteral("Nome8 Apelido"));
    ASSERT_TRUE(nome8);
    EXPECT_NEAR(nome8->Topo, 13, 1e-9);
    // The 30th: sixth column of the fifth row.
    const CxTxt* n30 = caixaCom(caixas, QStringLiteral("Sócio Nº 300"));
    ASSERT_TRUE(n30);
    EXPECT_NEAR(n30->Esquerda, 1 + 15.75, 1e-9);
    // Columns are 3.15 apart, so the sixth is at 5 × 3.15 = 15.75. The rows are not evenly spaced:
    // the second is 6 below the first, the fifth 19.5 and not 24.
    EXPECT_NEAR(n30->Topo, 7.3 + 19.5, 1e-9);
    bool comCaminho = false;
    for (const CxTxt& c : caixas)
        comCaminho |= c.Tipo == u"f8.jpg" && std::abs(c.Esquerda - 4.15) < 1e-9;
    EXPECT_TRUE(comCaminho);

    // The range of the print panel: numbers 50 to 100 only.
    QFile::remove(spool());
    // The limits apply to the numbers, not the codes, and both are included: 50, 60, 70, 80, 90
    // and 100 make six photos. They do not fill the page, so no second one is begun.
    EXPECT_EQ(AlbumFotografias::ComporAlbum(cods, 50, 100, CoresListagem{}, spool()), 1);
    int n = 0;
    for (const CxTxt& c : spoolDe(spool()))
        n += c.Texto.startsWith(QStringLiteral("Sócio Nº "));
    EXPECT_EQ(n, 6);
}

TEST_F(Fotografias, ThePosterOfAMemberAndOfAnEmptyCell)
{
    DataFolderBuilder b;
    b.category(2, QStringLiteral("Juvenil"), 12);
    const int a = b.member(QStringLiteral("Ana Maria Silva"), QStringLiteral("4000000123"));
    b.ficha(a).Categoria = 2;
    b.ficha(a).DataAdmissao = QStringLiteral("05-06-2019");
    b.photo(a, QStringLiteral("ana.jpg"));
    b.write();
    AlbumFotografias::ComporPoster(a, CoresListagem{}, spool());
    const QList<CxTxt> caixas = spoolDe(spool());
    QStringList textos;
    for (const CxTxt& c : caixas)
        textos << c.Texto;
    // The boxes in the order they were printed, the first being the photo, which has no text. The
    // name keeps only its first and last words, and category code 2 is printed by its name.
    EXPECT_EQ(textos, (QStringList{"", "SÓCIO Nº 4000000123", "Nome.: Ana Silva", "Categoria.: Juvenil",
                                   "Admitido em.: 05-06-2019"}));
    EXPECT_EQ(caixas[0].Tipo, QStringLiteral("ana.jpg"));
    EXPECT_DOUBLE_EQ(caixas[0].Direita, 19.3);
    EXPECT_DOUBLE_EQ(caixas[0].Baixo, 27.16);
    EXPECT_EQ(caixas[1].FontSize, 32);
    EXPECT_EQ(caixas[1].FontItalic, -1);
    EXPECT_EQ(caixas[1].Alinhamento, 1);

    // Ana's poster would otherwise still be in the spool and hide that code 0, the empty cell,
    // prints nothing.
    QFile::remove(spool());
    AlbumFotografias::ComporPoster(0, CoresListagem{}, spool());
    EXPECT_TRUE(spoolDe(spool()).isEmpty());
}
