// The posting of an imported return list into the current accounts and the
// charge of the refused debits: the matching of the three passes, receipts,
// extra credits, the marks and checks that keep anything from posting twice,
// and a posting killed at each of its record writes or run by two processes
// at once.
#include "accounts/model/LedgerCheck.h"
#include "accounts/model/PaymentPosting.h"
#include "bank/model/ImportacaoRetorno.h"
#include "bank/model/LancamentoRetorno.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaBancaria.h"
#include "core/records/LedgerRecords.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/ReturnFile.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace LancamentoRetorno;

const QString Entidade = QStringLiteral("012345");

std::vector<MovimentoConta> razao()
{
    std::vector<MovimentoConta> m;
    RecordFile(MovimentoConta::fileName, MovimentoConta::length)
        .scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& r) {
            m.push_back(r);
            return true;
        });
    return m;
}

Opcoes opcoes(bool recibos = false)
{
    return {QStringLiteral("05-04-2026"), 35, QStringLiteral("Débito Directo"), recibos, 3};
}

struct Banco : ::testing::Test {
    TempDataFolder pasta;
    DataFolderBuilder b;
    void SetUp() override
    {
        Clock::pin(QDateTime(QDate(2026, 4, 5), QTime(10, 0)));
        b.category(1, QStringLiteral("Efectivo"), 60.0);
        DefinicoesPS2 d;
        d.CodEntidadeCredora = Entidade;
        b.ps2Settings(d);
    }
    void TearDown() override { Clock::unpin(); }

    std::vector<LinhaRetorno> importar(const std::vector<ReturnFile::Debit>& debitos)
    {
        pasta.writeBytes(QStringLiteral("r.ps2"), ReturnFile::write(debitos, Entidade));
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
        EXPECT_EQ(i.recusa, QString());
        return i.linhas;
    }
};

TEST(Emparelhar, ThePassesInTheirOrder)
{
    struct Caso {
        const char* nome;
        std::vector<qint64> abertos;  // cents, oldest first
        qint64 valor;
        std::optional<std::vector<size_t>> escolha;
    };
    const Caso casos[] = {
        {"pass 1 reaches the amount with the older two", {1000, 2000, 3000}, 3000, std::vector<size_t>{0, 1}},
        {"pass 2: one document of the amount", {2500, 3000}, 3000, std::vector<size_t>{1}},
        {"pass 3 from the newest", {1000, 1500, 2000}, 3500, std::vector<size_t>{2, 1}},
        {"no pass matches", {1000, 1500}, 1200, std::nullopt},
        {"no documents", {}, 1200, std::nullopt},
        {"a credit counts against the debits", {1000, -400, 2000}, 600, std::vector<size_t>{0, 1}},
        {"cents compare whole: 0,10 + 0,20 is 0,30", {10, 20}, 30, std::vector<size_t>{0, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<Aberto> a;
        for (size_t i = 0; i < c.abertos.size(); ++i)
            a.push_back({double(i + 1), c.abertos[i], std::max<qint64>(c.abertos[i], 0)});
        EXPECT_EQ(Emparelhar(a, c.valor), c.escolha);
    }
}

TEST_F(Banco, MatchingEdgeCasesPostAsTheirPassSays)
{
    struct Caso {
        const char* nome;
        std::vector<double> documentos;
        double valor;
        std::vector<int> liquidados;  // indexes into documentos
        bool creditoExtra;
    };
    const Caso casos[] = {
        {"10, 20, 30 and 30: the two older", {10, 20, 30}, 30, {0, 1}, false},
        {"25, 30 and 30: the one of 30", {25, 30}, 30, {1}, false},
        {"10, 15, 20 and 35: the two newest", {10, 15, 20}, 35, {1, 2}, false},
        {"10, 15 and 12: an extra credit", {10, 15}, 12, {}, true},
        {"no movements: an extra credit that opens the account", {}, 7.5, {}, true},
    };
    std::vector<std::vector<int>> docs;
    std::vector<int> membros;
    for (const Caso& c : casos) {
        const int m = b.member(QString::fromUtf8(c.nome).left(40));
        membros.push_back(m);
        b.bankData(m, QStringLiteral("Banco Azul"), QStringLiteral("003502340012345678988"));
        std::vector<int> d;
        for (double v : c.documentos)
            d.push_back(b.debit(m, QStringLiteral("01-03-2026"), v));
        docs.push_back(d);
    }
    b.write();
    std::vector<ReturnFile::Debit> debitos;
    for (size_t i = 0; i < std::size(casos); ++i)
        debitos.push_back({double(membros[i]), std::llround(casos[i].valor * 100)});
    std::vector<LinhaRetorno> linhas = importar(debitos);
    const Resultado r = Gravar(linhas, opcoes());
    ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
    EXPECT_EQ(r.Efectuados, 5);
    EXPECT_EQ(r.CreditosExtra, 2);
    EXPECT_EQ(r.Abatidos, 5);
    const std::vector<MovimentoConta> m = razao();
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        for (size_t k = 0; k < docs[i].size(); ++k) {
            const bool pago = std::find(c.liquidados.begin(), c.liquidados.end(), int(k)) != c.liquidados.end();
            EXPECT_EQ(m[size_t(docs[i][k]) - 1].Pago, pago ? 1 : 0) << "document " << k;
        }
        EXPECT_EQ(linhas[i].Creditado, std::llround(c.valor * 100));
        EXPECT_EQ(linhas[i].Lancamento, c.creditoExtra ? LinhaRetorno::CreditoExtra : LinhaRetorno::Lancada);
        // The new movement of the member: a payment by mode 35 or an extra credit (22).
        const auto novo =
            std::find_if(m.rbegin(), m.rend(), [&](const MovimentoConta& x) { return x.CodInt == membros[i]; });
        ASSERT_NE(novo, m.rend());
        EXPECT_EQ(novo->CodDescricao, c.creditoExtra ? 22 : 35);
        EXPECT_EQ(novo->Credito, c.valor);
        EXPECT_EQ(novo->NumDoc.trimmed(), QStringLiteral("ABR2026N%1").arg(membros[i], 4, 10, QLatin1Char('0')));
        EXPECT_EQ(novo->Data, QStringLiteral("05-04-2026"));
        EXPECT_EQ(novo->CodOperador, 3);
        const ContaCorrente conta =
            RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(membros[i]);
        EXPECT_EQ(conta.UltReg, novo->NumReg);
        EXPECT_GT(conta.PrimReg, 0);
    }
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    // No receipt was asked for.
    EXPECT_EQ(QFile(pasta.file(QStringLiteral("socreccab.db_"))).size(), 0);
}

TEST_F(Banco, AnnulledAndSettledDocumentsAreNotOpen)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int q1 = b.debit(ana, QStringLiteral("01-01-2026"), 10);
    const int q2 = b.debit(ana, QStringLiteral("01-02-2026"), 10);
    const int q3 = b.debit(ana, QStringLiteral("01-03-2026"), 20);
    b.payment(ana, QStringLiteral("10-01-2026"), {q1});
    b.annul(q2);
    b.write();
    std::vector<LinhaRetorno> linhas = importar({{double(ana), 2000}});
    ASSERT_FALSE(Gravar(linhas, opcoes()).falha);
    EXPECT_EQ(razao()[size_t(q3) - 1].Pago, 1);
    EXPECT_EQ(razao()[size_t(q2) - 1].Pago, 0);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Banco, ReceiptsWhenTicked)
{
    b.receiptNumbering(41);
    const int ana = b.member(QStringLiteral("Ana"));
    b.debit(ana, QStringLiteral("01-02-2026"), 5, 1, QStringLiteral("2026/02"));
    b.debit(ana, QStringLiteral("01-03-2026"), 5, 1, QStringLiteral("2026/03"));
    b.write();
    std::vector<LinhaRetorno> linhas = importar({{double(ana), 1000}});
    ASSERT_FALSE(Gravar(linhas, opcoes(true)).falha);
    const auto cab = RecordFile(CabecalhoRecibo::fileName, CabecalhoRecibo::length).read<CabecalhoRecibo>(1);
    EXPECT_EQ(cab.NumRecibo.trimmed(), QStringLiteral("042"));
    EXPECT_EQ(cab.Valor, 10);
    EXPECT_EQ(cab.ModoPagamento.trimmed(), QStringLiteral("Débito Directo"));
    EXPECT_EQ(cab.PrimLinha, 1);
    EXPECT_EQ(cab.UltLinha, 2);
    EXPECT_EQ(RecordFile(LinhaRecibo::fileName, LinhaRecibo::length).recordCount(), 2);
    EXPECT_EQ(RecordFile(DocPagamentoRecibo::fileName, DocPagamentoRecibo::length)
                  .read<DocPagamentoRecibo>(1)
                  .NumDocPag.trimmed(),
              QStringLiteral("ABR2026N00"));  // the reference in the 10 characters of the field
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Banco, NothingPostsTwice)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    b.debit(ana, QStringLiteral("01-03-2026"), 10);
    b.debit(rui, QStringLiteral("01-03-2026"), 10);
    b.bankData(ana, QStringLiteral("Banco Azul"), QStringLiteral("003502340012345678988"));
    b.write();
    std::vector<LinhaRetorno> linhas =
        importar({{double(ana), 1000}, {double(rui), 1000, 4}, {99, 500}, {double(ana), 0}});
    const Resultado r = Gravar(linhas, opcoes());
    ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
    EXPECT_EQ(r.Efectuados, 1);
    // Rows not posted are listed: no member, amount 0.
    ASSERT_EQ(r.NaoLancadas.size(), 2);
    EXPECT_TRUE(r.NaoLancadas[0].endsWith(QStringLiteral("não existe no ficheiro de sócios")));
    EXPECT_TRUE(r.NaoLancadas[1].endsWith(QStringLiteral("valor 0")));
    // The refused row changed only the member's situation code.
    EXPECT_EQ(FichasBancarias::Ler(rui).SituacaoUltMov, 4);
    EXPECT_EQ(FichasBancarias::Ler(ana).SituacaoUltMov, 0);
    EXPECT_EQ(FichasBancarias::Ler(ana).NomeBanco.trimmed(), QStringLiteral("Banco Azul"));
    const qint64 movimentos = qint64(razao().size());

    // The same list again: its marks pass over the posted row.
    EXPECT_EQ(Gravar(linhas, opcoes()).Efectuados, 0);
    // The same file imported again: the payment of that reference and amount is found.
    std::vector<LinhaRetorno> outra = importar({{double(ana), 1000}, {double(rui), 1000, 4}});
    const Resultado r2 = Gravar(outra, opcoes());
    EXPECT_EQ(r2.Efectuados, 0);
    ASSERT_EQ(r2.NaoLancadas.size(), 1);
    EXPECT_TRUE(r2.NaoLancadas[0].endsWith(QStringLiteral("já lançado anteriormente")));
    EXPECT_EQ(qint64(razao().size()), movimentos);

    // Charges: 2,50 to each refused row, once.
    OpcoesDebito d{QStringLiteral("06-04-2026"), 4, QStringLiteral("DD-ABR"), 250, 3};
    std::vector<LinhaRetorno> tres = importar({{double(rui), 1000, 4}, {double(ana), 500, 6}, {double(rui), 300, 8}});
    ResultadoDebito c = Debitar(tres, d);
    ASSERT_FALSE(c.falha) << c.falha.text.toStdString();
    EXPECT_EQ(c.Efectuados, 2);  // the second row of Rui is the same charge
    EXPECT_EQ(c.TotalDebitado, 500);
    EXPECT_EQ(Debitar(tres, d).Efectuados, 0);
    std::vector<LinhaRetorno> denovo = importar({{double(rui), 1000, 4}});
    EXPECT_EQ(Debitar(denovo, d).Efectuados, 0);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Banco, RefusedBeforeWriting)
{
    const int ana = b.member(QStringLiteral("Ana"));
    b.debit(ana, QStringLiteral("01-03-2026"), 10);
    b.write();
    std::vector<LinhaRetorno> linhas = importar({{double(ana), 1000}, {double(ana), 500, 4}});
    const QByteArray antes = pasta.bytes(QStringLiteral("sochis.db_"));
    Opcoes semModo = opcoes();
    semModo.CodigoModo = 0;
    Opcoes semData = opcoes();
    semData.Data = QStringLiteral("31-02-2026");
    for (const Opcoes& o : {semModo, semData})
        EXPECT_TRUE(Gravar(linhas, o).falha);
    const struct {
        OpcoesDebito o;
        const char* texto;
    } debitos[] = {
        {{QStringLiteral("06-04-2026"), 4, {}, 0, 0}, "Ainda não definiu o valor a debitar"},
        {{QStringLiteral("06-04-2026"), 4, {}, -250, 0}, "Ainda não definiu o valor a debitar"},
        {{QStringLiteral("06-04-2026"), 0, {}, 250, 0}, "descrição"},
        {{QStringLiteral("06-04-2026"), 22, {}, 250, 0}, "descrição"},
        {{QStringLiteral("xx"), 4, {}, 250, 0}, "data"},
    };
    for (const auto& c : debitos) {
        const ResultadoDebito r = Debitar(linhas, c.o);
        EXPECT_TRUE(r.falha.text.contains(QString::fromUtf8(c.texto))) << r.falha.text.toStdString();
    }
    EXPECT_EQ(pasta.bytes(QStringLiteral("sochis.db_")), antes);
    EXPECT_EQ(linhas[0].Lancamento, LinhaRetorno::PorLancar);
}

// The rows of the crash and contention tests: four members, six collected
// rows (payments, extra credits, a receipt each) and a refused one.
struct Lote {
    std::vector<ReturnFile::Debit> debitos;
    void construir(DataFolderBuilder& b)
    {
        for (int i = 0; i < 4; ++i) {
            const int m = b.member(QStringLiteral("Sócio %1").arg(i));
            b.debit(m, QStringLiteral("01-02-2026"), 10);
            b.debit(m, QStringLiteral("01-03-2026"), 10);
            debitos.push_back({double(m), i == 3 ? 700 : 1000});
        }
        b.write();
        debitos.push_back({1, 500});  // no match for the first member: an extra credit
        debitos.push_back({2, 2000, 4});
        debitos.push_back({2, 1500});  // no match: an extra credit
    }
};

int posted(const std::vector<MovimentoConta>& m)
{
    int n = 0;
    for (const MovimentoConta& x : m)
        n += x.CodDescricao == 35 || x.CodDescricao == 22;
    return n;
}

// Runs `f` in a child process and returns its wait status.
template <class F> int filho(F&& f)
{
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        f();
        _exit(0);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    return estado;
}

int g_escritas = 0, g_morrerEm = 0;
void contarEscrita()
{
    if (++g_escritas == g_morrerEm)
        ::kill(::getpid(), SIGKILL);
}

TEST_F(Banco, KilledAtEachWriteThenPostedAgainPostsEachRowOnce)
{
    Lote lote;
    lote.construir(b);
    const QString modelo = pasta.path() + QStringLiteral("-modelo");
    QDir().mkpath(modelo);
    for (const QString& n : QDir(pasta.path()).entryList(QDir::Files))
        QFile::copy(pasta.file(n), modelo + u'/' + n);
    const auto repor = [&] {
        for (const QString& n : QDir(pasta.path()).entryList(QDir::Files))
            QFile::remove(pasta.file(n));
        for (const QString& n : QDir(modelo).entryList(QDir::Files))
            QFile::copy(modelo + u'/' + n, pasta.file(n));
    };
    // How many record writes a whole run makes.
    int total = 0;
    {
        std::vector<LinhaRetorno> linhas = importar(lote.debitos);
        g_escritas = 0;
        g_morrerEm = 0;
        WriteFaults::setRecordWriteHook(&contarEscrita);
        ASSERT_FALSE(Gravar(linhas, opcoes(true)).falha);
        WriteFaults::setRecordWriteHook(nullptr);
        total = g_escritas;
        EXPECT_EQ(posted(razao()), 6);
    }
    ASSERT_GT(total, 20);
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        repor();
        const int estado = filho([&] {
            std::vector<LinhaRetorno> linhas = importar(lote.debitos);
            g_escritas = 0;
            g_morrerEm = n;
            WriteFaults::setRecordWriteHook(&contarEscrita);
            (void)Gravar(linhas, opcoes(true));
        });
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
        std::vector<LinhaRetorno> linhas = importar(lote.debitos);
        const Resultado r = Gravar(linhas, opcoes(true));
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_EQ(posted(razao()), 6);
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }
    QDir(modelo).removeRecursively();
}

TEST_F(Banco, TwoProcessesPostingOneFilePostEachRowOnce)
{
    Lote lote;
    lote.construir(b);
    const auto postar = [&] {
        std::vector<LinhaRetorno> linhas = importar(lote.debitos);
        for (int i = 0; i < 2000; ++i) {
            if (i > 0)
                QThread::msleep(20);  // the other workstation holds the lock
            const Resultado r = Gravar(linhas, opcoes(true));
            if (!r.falha)
                _exit(0);
            if (r.falha.text != Servidor::TextoOcupado) {
                std::fprintf(stderr, "%s\n", qPrintable(r.falha.text));
                _exit(3);
            }
        }
        _exit(4);
    };
    fflush(nullptr);
    const pid_t a = fork();
    if (a == 0)
        postar();
    const pid_t c = fork();
    if (c == 0)
        postar();
    int ea = 0, ec = 0;
    waitpid(a, &ea, 0);
    waitpid(c, &ec, 0);
    EXPECT_TRUE(WIFEXITED(ea) && WEXITSTATUS(ea) == 0) << ea;
    EXPECT_TRUE(WIFEXITED(ec) && WEXITSTATUS(ec) == 0) << ec;
    EXPECT_EQ(posted(razao()), 6);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

}  // namespace

namespace {

// Credits (payments by mode 35 and extra credits) of each member.
std::map<double, int> creditosPorSocio()
{
    std::map<double, int> n;
    for (const MovimentoConta& m : razao())
        if (m.Estado == 1 && (m.CodDescricao == 35 || m.CodDescricao == 22))
            ++n[m.CodInt];
    return n;
}

// Ana twice on the payroll for 10,00 (two quotas), Rui once for 7,50.
struct Folha : Banco {
    int ana = 0, rui = 0;
    const QByteArray ficheiro = "Num;Nome;Sec;Valor\r\n501;Ana;A;10,00\r\n502;Rui;B;7,50\r\n501;Ana;A;10,00\r\n";
    void SetUp() override
    {
        Banco::SetUp();
        ana = b.member(QStringLiteral("Ana"));
        rui = b.member(QStringLiteral("Rui"));
        b.extraValue(ana, 1, QStringLiteral("501"));
        b.extraValue(rui, 1, QStringLiteral("502"));
        b.debit(ana, QStringLiteral("01-03-2026"), 10);
        b.debit(ana, QStringLiteral("01-04-2026"), 10);
        b.debit(rui, QStringLiteral("01-03-2026"), 7.5);
        b.write();
    }
    Resultado postar(const QString& nome, const QByteArray& bytes)
    {
        pasta.writeBytes(nome, bytes);
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(nome));
        EXPECT_EQ(i.recusa, QString());
        return Gravar(i.linhas, opcoes(true));
    }
};

TEST_F(Folha, TheSameFilePostsOnceWhateverItsName)
{
    const Resultado r = postar(QStringLiteral("marco.csv"), ficheiro);
    ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
    EXPECT_EQ(r.Efectuados, 3);
    EXPECT_EQ(r.Abatidos, 3);
    const QString ref = ImportacoesRetorno::RefFolha(ficheiro);
    EXPECT_EQ(ref.size(), 18);
    EXPECT_EQ(razao().back().NumDoc, ref);  // the postings name their file
    const QByteArray antes = pasta.bytes(QStringLiteral("sochis.db_"));
    const QByteArray recibos = pasta.bytes(QStringLiteral("SocNotaNr.dbf"));

    // Imported and posted again, under another name: nothing changes.
    const Resultado outra = postar(QStringLiteral("copia de marco.csv"), ficheiro);
    ASSERT_FALSE(outra.falha) << outra.falha.text.toStdString();
    EXPECT_EQ(outra.Efectuados, 0);
    EXPECT_EQ(outra.NaoLancadas,
              (QStringList{QStringLiteral("Sócio Nº %1 Ana (10,00): já lançado anteriormente").arg(ana),
                           QStringLiteral("Sócio Nº %1 Rui (7,50): já lançado anteriormente").arg(rui),
                           QStringLiteral("Sócio Nº %1 Ana (10,00): já lançado anteriormente").arg(ana)}));
    EXPECT_EQ(pasta.bytes(QStringLiteral("sochis.db_")), antes);
    EXPECT_EQ(pasta.bytes(QStringLiteral("SocNotaNr.dbf")), recibos);

    // Another month's file (other bytes) posts: extra credits, nothing left open.
    const Resultado abril = postar(QStringLiteral("abril.csv"), QByteArray(ficheiro).replace("7,50", "7,5"));
    EXPECT_EQ(abril.Efectuados, 3);
    EXPECT_EQ(abril.CreditosExtra, 3);
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 4}, {rui, 2}}));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// A payroll file whose first posting stopped after its first row: the
// second posting adds the rows still missing, the repeated employee's
// second line among them.
TEST_F(Folha, APartPostedFileGetsOnlyItsMissingRows)
{
    pasta.writeBytes(QStringLiteral("f.csv"), ficheiro);
    ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("f.csv")));
    std::vector<LinhaRetorno> primeira(i.linhas.begin(), i.linhas.begin() + 1);
    ASSERT_EQ(Gravar(primeira, opcoes()).Efectuados, 1);
    const Resultado r = postar(QStringLiteral("f.csv"), ficheiro);
    EXPECT_EQ(r.Efectuados, 2);
    EXPECT_EQ(r.NaoLancadas.size(), 1);
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 1}}));
}

TEST_F(Folha, TwoProcessesPostingOneFilePostItOnce)
{
    pasta.writeBytes(QStringLiteral("f.csv"), ficheiro);
    const auto postar = [&] {
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("f.csv")));
        for (int k = 0; k < 2000; ++k) {
            if (k > 0)
                QThread::msleep(20);  // the other workstation holds the lock
            const Resultado r = Gravar(i.linhas, opcoes(true));
            if (!r.falha)
                _exit(0);
            if (r.falha.text != Servidor::TextoOcupado) {
                std::fprintf(stderr, "%s\n", qPrintable(r.falha.text));
                _exit(3);
            }
        }
        _exit(4);
    };
    fflush(nullptr);
    const pid_t a = fork();
    if (a == 0)
        postar();
    const pid_t c = fork();
    if (c == 0)
        postar();
    int ea = 0, ec = 0;
    waitpid(a, &ea, 0);
    waitpid(c, &ec, 0);
    EXPECT_TRUE(WIFEXITED(ea) && WEXITSTATUS(ea) == 0) << ea;
    EXPECT_TRUE(WIFEXITED(ec) && WEXITSTATUS(ec) == 0) << ec;
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 1}}));
    EXPECT_EQ(RecordFile(CabecalhoRecibo::fileName, CabecalhoRecibo::length).recordCount(), 3);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// 5,000 collected rows, a real child killed at record writes across its
// batches; after the restart every row is posted once or not at all, and
// posting the file again completes it.
TEST_F(Banco, KilledDuringAFiveThousandRowPostingEachRowOnceOrNotAtAll)
{
    constexpr int Linhas = 5000;
    std::vector<ReturnFile::Debit> debitos;
    for (int i = 0; i < Linhas; ++i) {
        const int m = b.member(QStringLiteral("Sócio %1").arg(i));
        b.debit(m, QStringLiteral("01-03-2026"), 10);
        debitos.push_back({double(m), 1000});
    }
    b.write();
    const QString modelo = pasta.path() + QStringLiteral("-modelo5000");
    QDir().mkpath(modelo);
    for (const QString& n : QDir(pasta.path()).entryList(QDir::Files))
        QFile::copy(pasta.file(n), modelo + u'/' + n);
    pasta.writeBytes(QStringLiteral("r.ps2"), ReturnFile::write(debitos, Entidade));
    for (const int n : {1, 4000, 9001, 20000, 29999}) {
        SCOPED_TRACE(n);
        for (const QString& f : QDir(modelo).entryList(QDir::Files)) {
            QFile::remove(pasta.file(f));
            QFile::copy(modelo + u'/' + f, pasta.file(f));
        }
        const int estado = filho([&] {
            ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
            g_escritas = 0;
            g_morrerEm = n;
            WriteFaults::setRecordWriteHook(&contarEscrita);
            (void)Gravar(i.linhas, opcoes());
        });
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << estado;
        // The restart completes the batch the kill interrupted.
        ASSERT_EQ(PaymentPosting::RecuperarNoArranque().text, QString());
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
        int antes = 0;
        for (const auto& [codInt, k] : creditosPorSocio()) {
            EXPECT_EQ(k, 1) << codInt;
            antes += k;
        }
        EXPECT_EQ(antes % LinhasPorLote, 0) << "whole batches";
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
        const Resultado r = Gravar(i.linhas, opcoes());
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, Linhas - antes);
        EXPECT_EQ(int(creditosPorSocio().size()), Linhas);
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }
    QDir(modelo).removeRecursively();
}

}  // namespace
