// The mass printing's member selection: the selection file, the print
// counters, the lookups, the ledger columns and the filter, on built folders.
#include "core/server/Servidor.h"
#include "layouts/model/ContadorImpressao.h"
#include "layouts/model/PacoteCartoes.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "layouts/model/SeleccaoSocios.h"
#include "platform/fs/Paths.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/support/ValoresDanificados.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace SeleccaoImpressao;

TEST(ContadorImpressaoTest, LayoutFileNamesAndTheCap)
{
    using namespace layout;
    expectLayout(ContadorImpressao{"2026-03-05", 7}, {{0, text("2026-03-05", 10)}, {10, i16(7)}});
    const struct {
        const char* modo;
        const char* ficheiro;
    } nomes[] = {{"SocCrd", "SocuCrd.db_"}, {"soccrd", "SocuCrd.db_"}, {"SocCardVerso", "SocCardVerso_Cont.db_"},
                 {"soceti", "soceti_Cont.db_"}};
    for (const auto& n : nomes)
        EXPECT_EQ(ContadoresImpressao::Ficheiro(n.modo), n.ficheiro);
    const QDate dia(2026, 3, 5);
    EXPECT_EQ(ContadoresImpressao::Somado({}, 2, dia), (ContadorImpressao{"2026-03-05", 2}));
    EXPECT_EQ(ContadoresImpressao::Somado({"2020-01-01", 32766}, 5, dia).NumImpressoes, 32767);
}

TEST(ContadorImpressaoTest, ApplyWritesOnlyTheMembersCounted)
{
    TempDataFolder pasta;
    const ContadoresImpressao::Aplicados a =
        ContadoresImpressao::Aplicar("soceti", {{3, 2}, {5, 1}}, QDate(2026, 3, 5));
    ASSERT_FALSE(a.falha) << a.falha.text.toStdString();
    const RecordFile f("soceti_Cont.db_", ContadorImpressao::length);
    EXPECT_EQ(f.recordCount(), 5);
    EXPECT_EQ(f.read<ContadorImpressao>(3), (ContadorImpressao{"2026-03-05", 2}));
    EXPECT_EQ(f.read<ContadorImpressao>(4), ContadorImpressao{});
    EXPECT_EQ(a.contadores.value(5).NumImpressoes, 1);

    // Another workstation holds the lock: nothing is counted, and the lock is not taken over.
    ASSERT_TRUE(Servidor::ReservarServidor());
    const ContadoresImpressao::Aplicados ocupado = ContadoresImpressao::Aplicar("soceti", {{3, 1}}, QDate(2026, 3, 6));
    Servidor::LibertarServidor();
    EXPECT_EQ(ocupado.falha.text, Servidor::TextoOcupado);
    EXPECT_EQ(f.read<ContadorImpressao>(3), (ContadorImpressao{"2026-03-05", 2}));
    EXPECT_FALSE(ContadoresImpressao::Aplicar("soceti", {{3, 1}}, QDate(2026, 3, 6)).falha);
    EXPECT_EQ(f.read<ContadorImpressao>(3), (ContadorImpressao{"2026-03-06", 3}));
}

TEST(SeleccaoSociosTest, LinesWrittenAppendedAndReadBack)
{
    TempDataFolder pasta;
    EXPECT_EQ(SeleccaoSocios::Linhas({137, 5}), QByteArray("\"137\"\r\n\"5\"\r\n"));
    ASSERT_FALSE(SeleccaoSocios::Acrescentar("sel.crv", {1, 2, 3}));
    ASSERT_FALSE(SeleccaoSocios::Acrescentar("sel.crv", {1, 2, 3}));
    const SeleccaoSocios::Lidos l = SeleccaoSocios::LerFicheiro("sel.crv", 10);
    EXPECT_EQ(l.codigos, (QList<qint64>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(l.ignorados, 0);

    const struct {
        const char* bytes;
        QList<qint64> codigos;
        int ignorados;
    } casos[] = {
        {"7\r\n  \"8\"\r\n", {7, 8}, 0},               // unquoted, blanks before a quoted item
        {"1,2\r\n\"3\",4\n", {1, 2, 3, 4}, 0},         // commas part items
        {"\r\n\r\n5\r\n", {5}, 0},                     // blank lines
        {"0\r\n-1\r\n11\r\nabc\r\n2.5\r\n\"\"\r\n", {}, 6},  // no member record: skipped and counted
        {"\"9", {9}, 0},                               // an unclosed quote runs to the end
    };
    for (const auto& c : casos) {
        const SeleccaoSocios::Lidos r = SeleccaoSocios::Ler(QByteArray(c.bytes), 10);
        EXPECT_EQ(r.codigos, c.codigos) << c.bytes;
        EXPECT_EQ(r.ignorados, c.ignorados) << c.bytes;
    }
}

// Two accounts of a group take turns at the card package in a data folder
// they share (a folder that gives its group, a umask that keeps the group from
// writing what an account makes): the staging folder the first package makes
// is the group's, and the second account's package holds the data files too. A
// data file that account cannot read is no package: it is named, and the
// archive made before stays as it was.
TEST(PacoteCartoesTest, EachAccountOfTheGroupPacksTheDataFiles)
{
    const int turno = UnprivilegedUser::inTurns(
        [] {
            DataFolderBuilder b;
            b.member(QStringLiteral("Ana Silva"));
            b.write();
        },
        2, true, 022);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    if (turno == UnprivilegedUser::TurnsDone) {
        EXPECT_EQ(UnprivilegedUser::notTheGroups(UnprivilegedUser::preparedFolder(), true), QStringList());
        return;
    }
    ASSERT_TRUE(Paths::setCurrent(UnprivilegedUser::preparedFolder()));
    const QString dia = PacoteCartoes::FicheiroDoDia(QDate(2026, 3, 5));
    ASSERT_FALSE(SeleccaoSocios::Acrescentar(dia, {1}));
    const QString arquivo = QDir::current().filePath(QStringLiteral("cartoes.zip"));
    const PacoteCartoes::Resultado r = PacoteCartoes::Criar(arquivo, dia, {});
    EXPECT_EQ(r.falha.text.toStdString(), "");
    for (const char* entrada : {"CopiaZip/socsave.dbf", "Soc_Cartoes_a_imprimir_05-03-2026.crv"})
        EXPECT_TRUE(r.entradas.contains(QString::fromLatin1(entrada)))
            << entrada << " in " << r.entradas.join(", ").toStdString();
    if (turno == 1) {
        const auto bytesOf = [](const QString& caminho) {
            QFile f(caminho);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QFile semAcesso(QStringLiteral("socsemacesso.db_"));
        ASSERT_TRUE(semAcesso.open(QIODevice::WriteOnly));
        semAcesso.close();
        ASSERT_TRUE(semAcesso.setPermissions({}));
        const QByteArray antes = bytesOf(arquivo);
        const PacoteCartoes::Resultado recusado = PacoteCartoes::Criar(arquivo, dia, {});
        EXPECT_TRUE(recusado.falha.text.contains("\"socsemacesso.db_\": permissão de acesso negada"))
            << recusado.falha.text.toStdString();
        EXPECT_EQ(bytesOf(arquivo), antes);
        ASSERT_TRUE(semAcesso.remove());
    }
    Paths::setCurrent(QDir::tempPath());
}

TEST(SeleccaoSociosTest, AFullDiskLeavesTheFileAsItWas)
{
    TempDataFolder pasta;
    ASSERT_FALSE(SeleccaoSocios::Acrescentar("sel.crv", {1, 2}));
    const QByteArray antes = pasta.bytes("sel.crv");
    QList<qint64> muitos;
    for (int i = 1; i <= 5000; ++i)
        muitos << i;
    Failure f;
    {
        FileSizeLimit limite(4096);
        ASSERT_TRUE(limite.active());
        f = SeleccaoSocios::Acrescentar("sel.crv", muitos);
    }
    EXPECT_TRUE(f);
    EXPECT_EQ(pasta.bytes("sel.crv"), antes);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
}

namespace {

struct SeleccaoImpressaoTest : ::testing::Test {
    SeleccaoImpressaoTest()
    {
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60).category(2, "Juvenil", 30);
        b.collector(1, "Zé").collector(2, "Rui");
        ana = b.member("Ana Silva", "10");
        FichaSocio& a = b.ficha(ana);
        a.NumBI = "1234567";
        a.NIF = "123456789";
        a.Telefone = "253000111";
        a.Telemovel = "912000111";
        a.Morada = "Rua A  ";
        rui = b.member("Rui Costa", "9");
        b.ficha(rui).Categoria = 2;
        anulado = b.member("Anulado", "11");
        b.ficha(anulado).NumBI = "7654321";
        b.cancel(anulado);
        eva = b.member("Eva Sá", "12");
        b.email(ana, "ana@x.pt").email(rui, "sem arroba", FichaSocio2::Mensal);
        b.assignCollector(rui, 2);
        b.photo(ana, "fotos/ana.jpg").photo(eva, "fotos/falta.jpg");
        const int q1 = b.debit(ana, "01-01-2026", 50);
        b.debit(ana, "01-01-2027", 20);  // future: not in the balance
        b.payment(ana, "10-01-2026", {q1});
        const int q2 = b.debit(rui, "01-02-2026", 5);
        b.payment(rui, "05-06-2027", {q2});  // future payment: still the last one
        b.debit(eva, "01-01-2026", 2000);
        b.write();
        QDir().mkpath("fotos");
        QImage foto(4, 4, QImage::Format_RGB32);
        foto.fill(Qt::green);
        EXPECT_TRUE(foto.save(pasta.file("fotos/ana.jpg")));
    }
    static QStringList coluna(const QList<QStringList>& linhas, int c)
    {
        QStringList r;
        for (const QStringList& l : linhas)
            r << l[c];
        return r;
    }
    Filtro todos() const
    {
        Filtro f;
        f.socioDe = 1, f.socioAte = 99, f.categoriaDe = 1, f.categoriaAte = 30, f.saldoDe = -999,
        f.saldoAte = 999.99, f.cobradorDe = 0, f.cobradorAte = 2;
        return f;
    }

    TempDataFolder pasta;
    const QDate hoje{2026, 3, 5};
    int ana = 0, rui = 0, anulado = 0, eva = 0;
};

}  // namespace

TEST_F(SeleccaoImpressaoTest, ExactLookups)
{
    const struct {
        Procura p;
        const char* texto;
        int socio;  // 0: not found
    } casos[] = {{Procura::NumSocio, "10", ana},       {Procura::NumSocio, "010", 0}, {Procura::NumSocio, "11", 0},
                 {Procura::BI, "1234567", ana},        {Procura::BI, "7654321", 0},   {Procura::NIF, "123456789", ana},
                 {Procura::Telefone, "253000111", ana}, {Procura::Telemovel, "912000111", ana}};
    for (const auto& c : casos) {
        const auto f = Procurar(c.p, c.texto);
        EXPECT_EQ(f ? int(f->CodInt) : 0, c.socio) << c.texto;
    }
    EXPECT_EQ(NaoEncontrado(Procura::Telemovel), "Nº de Telemóvel não atribuido.");
}

TEST_F(SeleccaoImpressaoTest, RowOfOneMember)
{
    ASSERT_FALSE(ContadoresImpressao::Aplicar("SocCrd", {{ana, 3}}, hoje).falha);
    const QStringList l = Linha(ana, "SocCrd", TabelasConta::Ler(hoje, ana));
    EXPECT_EQ(l, (QStringList{QString::number(ana), "10", "Ana Silva", "Rua A", "", "0,00", "0", "2026-03-05", "3",
                              "Sim", "2026-01-10", "fotos/ana.jpg", "912000111", ""}));
    // A member missing from every per-member file; a photo path whose file is missing.
    const QStringList e = Linha(eva, "SocCardVerso", TabelasConta::Ler(hoje));
    EXPECT_EQ(e.mid(5, 6), (QStringList{"2000,00", "0", "", "0", "Não", ""}));
    EXPECT_EQ(TabelasConta::Ler(hoje).ultimoPagamento(rui), "2027-06-05");
    EXPECT_EQ(TabelasConta::Ler(hoje).saldo(rui).centimos(), 500);  // the future payment does not count

    // A photo that is there but cannot be read is no photo to print.
    for (const QByteArray& ilegivel : {QByteArray("x"), QByteArray(4096, '\0')}) {
        pasta.writeBytes("fotos/ana.jpg", ilegivel);
        EXPECT_EQ(Linha(ana, "SocCrd", TabelasConta::Ler(hoje, ana))[9], "Não") << ilegivel.size();
    }
    QFile::remove(pasta.file("fotos/ana.jpg"));
    ASSERT_TRUE(QDir().mkpath(pasta.file("fotos/ana.jpg")));
    EXPECT_EQ(Linha(ana, "SocCrd", TabelasConta::Ler(hoje, ana))[9], "Não") << "a folder";
}

TEST_F(SeleccaoImpressaoTest, TheFilter)
{
    auto nomes = [&](const Filtro& f, const QString& modo = "soceti") { return coluna(Todos(f, modo, hoje), 2); };
    EXPECT_EQ(nomes(todos()), (QStringList{"Ana Silva", "Rui Costa"}));  // Eva's balance is out of range
    Filtro f = todos();
    f.saldoAte = 5000;
    EXPECT_EQ(nomes(f), (QStringList{"Ana Silva", "Rui Costa", "Eva Sá"}));
    f.categoriaDe = 2;
    EXPECT_EQ(nomes(f), QStringList{"Rui Costa"});
    f = todos();
    f.saldoAte = 5000;
    f.cobradorDe = 1;
    EXPECT_EQ(nomes(f), QStringList{"Rui Costa"});
    f.cobradorDe = 0;
    f.socioAte = 9.5;
    EXPECT_EQ(nomes(f), QStringList{"Rui Costa"});
    // Photo and no e-mail together take either.
    f = todos();
    f.saldoAte = 5000;
    f.comFoto = true;
    EXPECT_EQ(nomes(f), QStringList{"Ana Silva"});
    f.semEmail = true;
    EXPECT_EQ(nomes(f), (QStringList{"Ana Silva", "Rui Costa", "Eva Sá"}));
    // A quota mode takes the periodicity and ignores the photo and e-mail ticks.
    EXPECT_EQ(nomes(f, "SocQuotaMensal"), QStringList{"Rui Costa"});
    EXPECT_EQ(nomes(f, "SocQuotaAnual"), (QStringList{"Ana Silva", "Eva Sá"}));
    EXPECT_TRUE(nomes(f, "SocQuotaTrimestral").isEmpty());
    EXPECT_EQ(SemQuota("SocQuotaTrimestral"), "Não existem sócios com quota Trimestral definidas na ficha.");
    // The filter keeps leading blanks of the texts and fills the e-mail.
    const QList<QStringList> l = Todos(todos(), "soceti", hoje);
    EXPECT_EQ(l[0][ColEmail], "ana@x.pt");
    EXPECT_EQ(l[0][ColMorada], "Rua A");
}

// "socsave2.dbf" cut inside Eva's record: where her e-mail or quota
// periodicity decides, she is left out and that is told; elsewhere she is
// listed as before.
TEST_F(SeleccaoImpressaoTest, AMemberWhoseSecondRecordIsCutIsLeftOutWhereItDecidesAndTold)
{
    ASSERT_TRUE(QFile::resize(pasta.file(FichaSocio2::fileName), (eva - 1) * FichaSocio2::length + 30));
    Filtro f = todos();
    f.saldoAte = 5000;
    const auto correr = [&](const Filtro& filtro, const QString& modo, QString& aviso) {
        aviso.clear();
        return coluna(Todos(filtro, modo, hoje, {}, nullptr, &aviso), 2);
    };
    QString aviso;
    EXPECT_EQ(correr(f, "soceti", aviso), (QStringList{"Ana Silva", "Rui Costa", "Eva Sá"}));
    EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
    const QString dito = QStringLiteral("sócio Nº 12: o seu registo nº %1 do ficheiro \"socsave2.dbf\"").arg(eva);
    f.semEmail = true;
    EXPECT_EQ(correr(f, "soceti", aviso), QStringList{"Rui Costa"});
    EXPECT_TRUE(aviso.contains(dito)) << aviso.toStdString();
    f.comFoto = true;  // her photo cannot be read: the e-mail still decides
    EXPECT_EQ(correr(f, "soceti", aviso), (QStringList{"Ana Silva", "Rui Costa"}));
    EXPECT_TRUE(aviso.contains(dito)) << aviso.toStdString();
    EXPECT_EQ(correr(todos(), "SocQuotaAnual", aviso), QStringList{"Ana Silva"});
    EXPECT_TRUE(aviso.isEmpty()) << "out of the balance range, unsaid: " << aviso.toStdString();
    EXPECT_EQ(correr(f, "SocQuotaAnual", aviso), QStringList{"Ana Silva"});
    EXPECT_TRUE(aviso.contains(dito)) << aviso.toStdString();
}

TEST_F(SeleccaoImpressaoTest, RowsOfASelectionFileTakeEachMemberOnce)
{
    const QList<QStringList> l = DoFicheiro({rui, ana, rui, anulado}, "soceti", hoje);
    EXPECT_EQ(coluna(l, 1), (QStringList{"9", "10", "11"}));
}

// Eva's 2000,00 damaged where it lies: her balance cannot be known, so she is
// in no range of balances; who passes every other test is named, in member
// file order, for the window to tell. Rui's account totals are damaged: the
// selection states the ledger's balance to today, which they do not touch.
TEST_F(SeleccaoImpressaoTest, AMemberWhoseBalanceCannotBeKnownIsInNoRangeAndIsNamed)
{
    LogCapture log{"ledora.codes"};  // the damaged amount is logged as skipped
    for (const qint64 n : ValoresDanificados::MovimentosDe(eva))
        ASSERT_TRUE(ValoresDanificados::Movimento(n));
    ASSERT_TRUE(ValoresDanificados::Totais(rui));

    const struct {
        double saldoDe, saldoAte;
        int categoriaAte;
        QStringList nomes, semSaldo;
    } casos[] = {
        // Rui's damaged totals no longer confirm his movements: no balance either.
        {-999, 5000, 30, {"Ana Silva"}, {"9", "12"}},
        {-5000, 5000, 30, {"Ana Silva"}, {"9", "12"}},  // not even in the widest range
        {-999, 5000, 1, {"Ana Silva"}, {"12"}},         // Rui's category leaves him out first
        {-999, -1, 1, {}, {"12"}},
    };
    for (const auto& c : casos) {
        Filtro f = todos();
        f.saldoDe = c.saldoDe;
        f.saldoAte = c.saldoAte;
        f.categoriaAte = c.categoriaAte;
        QStringList semSaldo;
        EXPECT_EQ(coluna(Todos(f, "soceti", hoje, {}, &semSaldo), 2), c.nomes) << c.saldoDe << ' ' << c.categoriaAte;
        EXPECT_EQ(semSaldo, c.semSaldo) << c.saldoDe << ' ' << c.categoriaAte;
    }
    // Added by number or from a selection file, their rows' balance says so.
    EXPECT_EQ(Linha(eva, "soceti", TabelasConta::Ler(hoje, eva))[ColSaldo], "danificado");
    EXPECT_EQ(coluna(DoFicheiro({ana, rui, eva}, "soceti", hoje), ColSaldo),
              (QStringList{"0,00", "danificado", "danificado"}));
}
