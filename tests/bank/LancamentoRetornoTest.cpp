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
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReturnFile.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"
#include "tools/demodata/DemoGenerator.h"
#include "tools/demodata/ImportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

// Readable failures: the question's texts and what it found.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace FicheirosLancados {
static void PrintTo(const Creditadas& c, std::ostream* os)
{
    *os << c.linhas << '/' << c.de << " [" << c.datas.join(u',').toStdString() << "] ["
        << c.socios.join(u',').toStdString() << "] [" << c.ficheiros.join(u',').toStdString() << "] motivo "
        << int(c.motivo) << ", " << c.dias << " dias, " << c.dataOperacao.toStdString();
}
}  // namespace FicheirosLancados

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
    return {QStringLiteral("05-04-2026"), 35, QStringLiteral("Débito Directo"), recibos, 3, {}, {}};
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

    // `n` members, each owing one quota of 10,00, and the file's debits of them, collected.
    std::vector<ReturnFile::Debit> quotas(int n)
    {
        std::vector<ReturnFile::Debit> debitos;
        for (int k = 0; k < n; ++k) {
            const int m = b.member(QStringLiteral("Sócio %1").arg(k));
            b.debit(m, QStringLiteral("01-03-2026"), 10);
            debitos.push_back({double(m), 1000});
        }
        b.write();
        return debitos;
    }
    ImportacaoRetorno importar(const std::vector<ReturnFile::Debit>& debitos)
    {
        pasta.writeBytes(QStringLiteral("r.ps2"), ReturnFile::write(debitos, Entidade));
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
        EXPECT_EQ(i.recusa, QString());
        return i;
    }
    // Every data file of the folder (the imported files aside), by name: what
    // "nothing changed" compares.
    std::map<QString, QByteArray> dados() const { return dados(pasta); }
    static std::map<QString, QByteArray> dados(const TempDataFolder& de)
    {
        std::map<QString, QByteArray> m;
        for (const QString& n : QDir(de.path()).entryList(QDir::Files))
            if (!importado(n))
                m[n] = de.bytes(n);
        return m;
    }
    // Puts the data folder back as dados() found it.
    void repor(const std::map<QString, QByteArray>& d) const { repor(pasta, d); }
    static void repor(const TempDataFolder& em, const std::map<QString, QByteArray>& d)
    {
        for (const QString& n : QDir(em.path()).entryList(QDir::Files))
            if (!importado(n))
                QFile::remove(em.file(n));
        for (const auto& [nome, bytes] : d)
            em.writeBytes(nome, bytes);
    }
    // A folder made by the demo-data tool, current, of `membros` members and
    // a year to March 2026, with its import files in "importar".
    static void pastaDemo(const TempDataFolder& demo, int membros)
    {
        DemoData::Options o;
        o.members = membros;
        o.years = 1;
        o.until = QDate(2026, 3, 31);
        ASSERT_TRUE(DemoData::generate(o));
        QString erro;
        ASSERT_TRUE(DemoData::writeImportFiles(demo.path(), demo.file(QStringLiteral("importar")), o.until, &erro))
            << erro.toStdString();
    }
    static bool importado(const QString& n)
    {
        return n.endsWith(QStringLiteral(".csv")) || n.endsWith(QStringLiteral(".ps2"));
    }
};

// Runs `f` with the n-th read of a record file failing: false when `f` never
// reached it (the fault then strikes the next read, here).
template <class F> bool comLeituraFalhada(int n, F&& f)
{
    const WriteFaults falha(WriteFaults::Counts{0, 0, n});
    f();
    const RecordFile razao =
        RecordFile::tolerant(MovimentoConta::fileName, MovimentoConta::length);  // a probe: was the fault used?
    (void)razao.readRecord(1);
    return razao.error() == 0;
}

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
    ImportacaoRetorno linhas = importar(debitos);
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
        EXPECT_EQ(linhas.linhas[i].Creditado, std::llround(c.valor * 100));
        EXPECT_EQ(linhas.linhas[i].Lancamento, c.creditoExtra ? LinhaRetorno::CreditoExtra : LinhaRetorno::Lancada);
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
    ImportacaoRetorno linhas = importar({{double(ana), 2000}});
    ASSERT_FALSE(Gravar(linhas, opcoes()).falha);
    EXPECT_EQ(razao()[size_t(q3) - 1].Pago, 1);
    EXPECT_EQ(razao()[size_t(q2) - 1].Pago, 0);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// A ledger copied from elsewhere may hold a document whose amount is no
// amount: the member's balance cannot be known, and rebuilding his totals
// would not make it known. The run posts nothing, names him and the movement,
// and no document is settled.
TEST_F(Banco, ADocumentWithADamagedAmountIsNotOpen)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int nan = b.debit(ana, QStringLiteral("01-01-2026"), std::numeric_limits<double>::quiet_NaN());
    const int enorme = b.debit(ana, QStringLiteral("01-02-2026"), 1e308);
    const int quota = b.debit(ana, QStringLiteral("01-03-2026"), 10);
    b.write();
    ImportacaoRetorno linhas = importar({{double(ana), 1000}});
    const std::map<QString, QByteArray> antes = dados();
    const Resultado r = Gravar(linhas, opcoes());
    EXPECT_TRUE(r.falha.text.contains(QStringLiteral("Sócio Nº %1: Saldo desconhecido: o movimento nº %2 do diário "
                                                     "tem o valor danificado.")
                                          .arg(ana)
                                          .arg(nan)))
        << r.falha.text.toStdString();
    EXPECT_EQ(r.Efectuados, 0);
    const std::vector<MovimentoConta> m = razao();
    EXPECT_EQ(m[size_t(nan) - 1].Pago, 0);
    EXPECT_EQ(m[size_t(enorme) - 1].Pago, 0);
    EXPECT_EQ(m[size_t(quota) - 1].Pago, 0);
    for (const auto& [nome, bytes] : dados()) {
        const bool igual = antes.count(nome) && antes.at(nome) == bytes;
        EXPECT_TRUE(igual || nome == QStringLiteral("server.inf")) << nome.toStdString();  // but the lock's flag
    }
}

// Damaged totals (a NaN where a total lies) hold nothing to add to: the
// return's payment and the charge write them rebuilt from the member's sound
// movements, name him once, and the ledger check finds nothing.
TEST_F(Banco, PostingsOnDamagedTotalsRebuildThemFromTheMovements)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    b.debit(ana, QStringLiteral("01-03-2026"), 10);
    b.debit(ana, QStringLiteral("01-04-2026"), 4);
    b.debit(rui, QStringLiteral("01-03-2026"), 10);
    b.write();
    const auto danificar = [&] {
        RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
        ContaCorrente t = contas.read<ContaCorrente>(ana);
        t.TotalDebitos = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(contas.write(ana, t));
    };
    const auto totais = [&](int socio) {
        const ContaCorrente t = RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(socio);
        return std::pair{t.TotalDebitos, t.TotalCreditos};
    };
    danificar();
    ImportacaoRetorno linhas = importar({{double(ana), 1000}, {double(rui), 1000}});
    const Resultado r = Gravar(linhas, opcoes());
    ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
    EXPECT_EQ(r.Efectuados, 2);
    ASSERT_EQ(r.Refeitos.size(), 1);
    EXPECT_TRUE(r.Refeitos[0].contains(QStringLiteral("Ana"))) << r.Refeitos[0].toStdString();
    EXPECT_EQ(totais(ana), (std::pair{14.0, 10.0}));
    EXPECT_EQ(totais(rui), (std::pair{10.0, 10.0}));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    danificar();
    ImportacaoRetorno recusadas = importar({{double(ana), 400, 4}, {double(rui), 1000, 4}});
    const ResultadoDebito c =
        Debitar(recusadas.linhas, {QStringLiteral("06-04-2026"), 4, QStringLiteral("DD-ABR"), 250, 3});
    ASSERT_FALSE(c.falha) << c.falha.text.toStdString();
    EXPECT_EQ(c.Efectuados, 2);
    ASSERT_EQ(c.Refeitos.size(), 1);
    EXPECT_TRUE(c.Refeitos[0].contains(QStringLiteral("Ana"))) << c.Refeitos[0].toStdString();
    EXPECT_EQ(totais(ana), (std::pair{16.5, 10.0}));
    EXPECT_EQ(totais(rui), (std::pair{12.5, 10.0}));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Banco, ReceiptsWhenTicked)
{
    b.receiptNumbering(41);
    const int ana = b.member(QStringLiteral("Ana"));
    b.debit(ana, QStringLiteral("01-02-2026"), 5, 1, QStringLiteral("2026/02"));
    b.debit(ana, QStringLiteral("01-03-2026"), 5, 1, QStringLiteral("2026/03"));
    b.write();
    ImportacaoRetorno linhas = importar({{double(ana), 1000}});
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
    ImportacaoRetorno linhas = importar({{double(ana), 1000}, {double(rui), 1000, 4}, {99, 500}, {double(ana), 0}});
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
    ImportacaoRetorno outra = importar({{double(ana), 1000}, {double(rui), 1000, 4}});
    const Resultado r2 = Gravar(outra, opcoes());
    EXPECT_EQ(r2.Efectuados, 0);
    ASSERT_EQ(r2.NaoLancadas.size(), 1);
    EXPECT_TRUE(r2.NaoLancadas[0].endsWith(QStringLiteral("já lançado anteriormente")));
    EXPECT_EQ(qint64(razao().size()), movimentos);

    // Charges: 2,50 to each refused row, once.
    OpcoesDebito d{QStringLiteral("06-04-2026"), 4, QStringLiteral("DD-ABR"), 250, 3};
    ImportacaoRetorno tres = importar({{double(rui), 1000, 4}, {double(ana), 500, 6}, {double(rui), 300, 8}});
    ResultadoDebito c = Debitar(tres.linhas, d);
    ASSERT_FALSE(c.falha) << c.falha.text.toStdString();
    EXPECT_EQ(c.Efectuados, 2);  // the second row of Rui is the same charge
    EXPECT_EQ(c.TotalDebitado, 500);
    EXPECT_EQ(Debitar(tres.linhas, d).Efectuados, 0);
    ImportacaoRetorno denovo = importar({{double(rui), 1000, 4}});
    EXPECT_EQ(Debitar(denovo.linhas, d).Efectuados, 0);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Banco, RefusedBeforeWriting)
{
    const int ana = b.member(QStringLiteral("Ana"));
    b.debit(ana, QStringLiteral("01-03-2026"), 10);
    b.write();
    ImportacaoRetorno linhas = importar({{double(ana), 1000}, {double(ana), 500, 4}});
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
        const ResultadoDebito r = Debitar(linhas.linhas, c.o);
        EXPECT_TRUE(r.falha.text.contains(QString::fromUtf8(c.texto))) << r.falha.text.toStdString();
    }
    EXPECT_EQ(pasta.bytes(QStringLiteral("sochis.db_")), antes);
    EXPECT_EQ(linhas.linhas[0].Lancamento, LinhaRetorno::PorLancar);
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

// Runs `f` and returns how many record writes and renames it made; with
// `morrerEm`, the process kills itself before that one.
template <class F> int contandoEscritas(F&& f, int morrerEm = 0)
{
    g_escritas = 0;
    g_morrerEm = morrerEm;
    WriteFaults::setRecordWriteHook(&contarEscrita);
    WriteFaults::setRenameHook(&contarEscrita);
    f();
    WriteFaults::setRecordWriteHook(nullptr);
    WriteFaults::setRenameHook(nullptr);
    return g_escritas;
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
    // How many record writes and renames (the journal's) a whole run makes.
    int total = 0;
    {
        ImportacaoRetorno linhas = importar(lote.debitos);
        total = contandoEscritas([&] { EXPECT_FALSE(Gravar(linhas, opcoes(true)).falha); });
        EXPECT_EQ(posted(razao()), 6);
    }
    ASSERT_GT(total, 20);
    // Killed at each record write and rename: the register holds whole
    // records, and the next run completes what is missing.
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        repor();
        const int estado = filho([&] {
            ImportacaoRetorno linhas = importar(lote.debitos);
            (void)contandoEscritas([&] { (void)Gravar(linhas, opcoes(true)); }, n);
        });
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
        EXPECT_EQ(pasta.bytes(FicheiroLancado::fileName.toLower()).size() % FicheiroLancado::length, 0);
        ImportacaoRetorno linhas = importar(lote.debitos);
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
        ImportacaoRetorno linhas = importar(lote.debitos);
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

// Two months of one operation reference: each month's file posts once, and a
// file posted again finds only the credits of its own posting, though a later
// month holds the same member, reference and amount.
TEST_F(Banco, EachMonthsReturnFilePostsOnce)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    for (int m : {ana, rui}) {
        b.debit(m, QStringLiteral("01-03-2026"), 10);
        b.debit(m, QStringLiteral("01-04-2026"), 10);
    }
    b.write();
    const auto importarMes = [&](const char* data) {
        pasta.writeBytes(QStringLiteral("r.ps2"),
                         ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade,
                                           QString::fromLatin1(data), QStringLiteral("QUOTAS")));
        return ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
    };
    // March's posting stops after Ana's row.
    ImportacaoRetorno marco = importarMes("08-03-2026");
    ImportacaoRetorno parte = marco;
    parte.linhas.resize(1);
    ASSERT_EQ(Gravar(parte, opcoes()).Efectuados, 1);
    // April: the same reference text, a new operation date.
    ImportacaoRetorno abril = importarMes("08-04-2026");
    ASSERT_EQ(Gravar(abril, opcoes()).Efectuados, 2);
    // March again completes it; April again posts nothing.
    ImportacaoRetorno marcoDeNovo = importarMes("08-03-2026");
    const Resultado r = Gravar(marcoDeNovo, opcoes());
    EXPECT_EQ(r.Efectuados, 1);
    EXPECT_EQ(r.NaoLancadas, QStringList{QStringLiteral("Sócio Nº %1 Ana (10,00): já lançado anteriormente").arg(ana)});
    EXPECT_EQ(marcoDeNovo.linhas[1].Lancamento, LinhaRetorno::Lancada);
    ImportacaoRetorno abrilDeNovo = importarMes("08-04-2026");
    EXPECT_EQ(Gravar(abrilDeNovo, opcoes()).Efectuados, 0);
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 2}}));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// Three real months of direct debits under one operation reference, the
// same transfer references every month, each posted on its own day.
struct Meses : Banco {
    int ana = 0, rui = 0;
    void SetUp() override
    {
        Banco::SetUp();
        ana = b.member(QStringLiteral("Ana"));
        rui = b.member(QStringLiteral("Rui"));
        for (int m : {ana, rui})
            for (const char* mes : {"01-01-2026", "01-02-2026", "01-03-2026"})
                b.debit(m, QString::fromLatin1(mes), 10);
        b.write();
    }
    // The file of the month whose debits were collected on day 5, posted on
    // day 10 (the posting's date and the day it is written).
    ImportacaoRetorno importarMes(int mes)
    {
        Clock::pin(QDateTime(QDate(2026, mes, 10), QTime(10, 0)));
        pasta.writeBytes(QStringLiteral("retorno.ps2"),
                         ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade,
                                           QStringLiteral("05-%1-2026").arg(mes, 2, 10, QLatin1Char('0')),
                                           QStringLiteral("QUOTAS")));
        return ImportacoesRetorno::Importar(pasta.file(QStringLiteral("retorno.ps2")));
    }
    Resultado postarMes(int mes, const std::optional<FicheirosLancados::Creditadas>& sim = {})
    {
        ImportacaoRetorno i = importarMes(mes);
        Opcoes o = opcoes();
        o.Data = QStringLiteral("10-%1-2026").arg(mes, 2, 10, QLatin1Char('0'));
        o.Creditadas = sim;
        return Gravar(i, o);
    }
};

// January and February posted, then the register removed, cut short or
// damaged (or a folder posted before it existed): February again asks
// before anything is written, naming how many rows were credited and when;
// "Sim" posts it; March, of a new operation date and the same references,
// posts with no question. Where February's record is still sound, the
// register answers: its rows were posted. No row ever posts twice unasked.
TEST_F(Meses, AFileTheRegisterCannotAnswerForAsksFromTheLedger)
{
    ASSERT_EQ(postarMes(1).Efectuados, 2);
    ASSERT_EQ(postarMes(2).Efectuados, 2);
    const std::map<QString, QByteArray> postados = dados();
    const QString nome = FicheiroLancado::fileName.toLower();
    const QByteArray registo = postados.at(nome);
    const int L = FicheiroLancado::length;
    const auto f64 = [](double v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); };
    const auto sem = [&](const QByteArray& bytes) {
        std::map<QString, QByteArray> d = postados;
        if (bytes.isNull())
            d.erase(nome);
        else
            d[nome] = bytes;
        return d;
    };
    const struct {
        const char* nome;
        std::map<QString, QByteArray> pasta;
        bool pergunta;     // February asks; otherwise the register says it was posted
        const char* dano;  // the register's damage, told; empty: none
    } casos[] = {
        {"the register removed", sem({}), true, ""},
        {"cut short in February's record", sem(registo.left(L + 100)), true, "acaba em 100 bytes"},
        {"cut at February's record", sem(registo.left(L)), true, ""},
        {"emptied", sem(QByteArray("")), true, ""},
        {"February's digest changed", sem(QByteArray(registo).replace(L + 140, 3, "xyz")), true, "o registo 2"},
        {"overwritten with zeros", sem(QByteArray(registo.size(), '\0')), true, "o registo 1"},
        {"January's digest changed", sem(QByteArray(registo).replace(140, 3, "xyz")), false, "o registo 1"},
        {"random bytes appended", sem(registo + QByteArray("\x01\xfe\x7f garbage", 12)), false, "12 bytes"},
        // One flipped bit: February's mark past the ledger's last record.
        {"February's mark past the ledger", sem(QByteArray(registo).replace(L + 220, 8, f64(36))), true,
         "o registo 2 a posição nas contas correntes, 36, passa do fim das contas correntes, que têm 10 registos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        repor(c.pasta);
        const std::map<QString, QByteArray> antes = dados();
        const Resultado r = postarMes(2);
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, 0);
        if (*c.dano)
            EXPECT_TRUE(r.AvisoRegisto.contains(QStringLiteral("\"socbnklanc.db_\" está danificado")) &&
                        r.AvisoRegisto.contains(QString::fromUtf8(c.dano)))
                << r.AvisoRegisto.toStdString();
        else
            EXPECT_EQ(r.AvisoRegisto, QString());
        if (!c.pergunta) {
            EXPECT_FALSE(r.Creditadas);
            EXPECT_EQ(r.NaoLancadas.size(), 2);
            EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 2}}));
            continue;
        }
        ASSERT_TRUE(r.Creditadas);
        EXPECT_EQ(*r.Creditadas, (FicheirosLancados::Creditadas{2,
                                                                2,
                                                                {QStringLiteral("10-02-2026")},
                                                                {QString::number(ana), QString::number(rui)},
                                                                {},
                                                                FicheirosLancados::Creditadas::Repetem,
                                                                5,
                                                                QStringLiteral("05-02-2026"),
                                                                true}));
        EXPECT_EQ(FicheirosLancados::PerguntaCreditadas(*r.Creditadas, false),
                  QStringLiteral("O registo dos ficheiros lançados não tem este ficheiro, mas as contas correntes já "
                                 "têm 2 das 2 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento "
                                 "de 10-02-2026 que o registo não tem: sócios Nº %1 e %2. As referências destas "
                                 "linhas voltam de uma operação para a outra e as linhas não trazem data: só a data de "
                                 "operação deste ficheiro, 05-02-2026, 5 dias antes do lançamento que as creditou, "
                                 "as dá pelas mesmas. Lançar mesmo assim?")
                      .arg(ana)
                      .arg(rui));
        EXPECT_EQ(dados(), antes);  // "Não": not a byte written

        // "Sim": the rows post anew.
        const Resultado sim = postarMes(2, r.Creditadas);
        ASSERT_FALSE(sim.falha) << sim.falha.text.toStdString();
        EXPECT_EQ(sim.Efectuados, 2);
        EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 3}, {rui, 3}}));

        // March, in the folder as it was: a new month posts unasked.
        repor(c.pasta);
        const Resultado marco = postarMes(3);
        ASSERT_FALSE(marco.falha) << marco.falha.text.toStdString();
        EXPECT_FALSE(marco.Creditadas);
        EXPECT_EQ(marco.Efectuados, 2);
        EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 3}, {rui, 3}}));
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }
}

// A return file partly credited before the register (one row of two): the
// question names the one row; a file posted on its operation day itself is
// found; a credit dated a month before the operation is another month's.
TEST_F(Meses, TheQuestionCountsTheRowsCreditedNearTheOperationDate)
{
    ImportacaoRetorno fev = importarMes(2);
    fev.linhas.resize(1);  // Ana's row only
    Opcoes o = opcoes();
    o.Data = QStringLiteral("05-02-2026");  // the operation's own day
    ASSERT_EQ(Gravar(fev, o).Efectuados, 1);
    ASSERT_TRUE(QFile::remove(pasta.file(FicheiroLancado::fileName.toLower())));
    Resultado r = postarMes(2);
    ASSERT_TRUE(r.Creditadas);
    EXPECT_EQ(*r.Creditadas, (FicheirosLancados::Creditadas{1,
                                                            2,
                                                            {QStringLiteral("05-02-2026")},
                                                            {QString::number(ana)},
                                                            {},
                                                            FicheirosLancados::Creditadas::UmaOperacao,
                                                            0,
                                                            QStringLiteral("05-02-2026"),
                                                            true}));
    // Dated a month before the operation: another month's credit.
    MovimentoConta credito = razao().back();
    ASSERT_EQ(credito.CodInt, ana);
    credito.Data = QStringLiteral("04-01-2026");
    ASSERT_TRUE(RecordFile(MovimentoConta::fileName, MovimentoConta::length).write(qint64(credito.NumReg), credito));
    r = postarMes(2);
    EXPECT_FALSE(r.Creditadas);
    EXPECT_EQ(r.Efectuados, 2);
}

// A monthly quota file: January posted on time, February's posted late (on
// the first of March, the fifth or the tenth), then March's, of the same
// members, amounts and transfer references, on the tenth. The register holds
// February's posting, which vouches for its credits: March posts with no
// question, whether the operation reference is the same every month or
// names the month after the same first ten characters.
TEST_F(Meses, ALateMonthThenTheNextPostWithNoQuestion)
{
    const std::map<QString, QByteArray> vazia = dados();
    for (const bool doMes : {false, true})
        for (const int diaFevereiro : {1, 5, 10}) {
            SCOPED_TRACE(testing::Message() << (doMes ? "a month's reference" : "QUOTAS") << ", February posted on "
                                            << diaFevereiro << "-03");
            repor(vazia);
            const auto postar = [&](const QDate& operacao, const QDate& dia) {
                Clock::pin(QDateTime(dia, QTime(10, 0)));
                const QString referencia =
                    doMes ? QStringLiteral("QUOTAS2026 %1").arg(operacao.month()) : QStringLiteral("QUOTAS");
                pasta.writeBytes(QStringLiteral("retorno.ps2"),
                                 ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade,
                                                   operacao.toString(QStringLiteral("dd-MM-yyyy")), referencia));
                ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("retorno.ps2")));
                Opcoes o = opcoes();
                o.Data = dia.toString(QStringLiteral("dd-MM-yyyy"));
                return Gravar(i, o);
            };
            ASSERT_EQ(postar(QDate(2026, 1, 1), QDate(2026, 1, 10)).Efectuados, 2);
            ASSERT_EQ(postar(QDate(2026, 2, 1), QDate(2026, 3, diaFevereiro)).Efectuados, 2);
            const Resultado marco = postar(QDate(2026, 3, 1), QDate(2026, 3, 10));
            ASSERT_FALSE(marco.falha) << marco.falha.text.toStdString();
            EXPECT_FALSE(marco.Creditadas);
            EXPECT_EQ(marco.AvisoRegisto, QString());
            EXPECT_EQ(marco.Efectuados, 2);
            EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 3}, {rui, 3}}));
        }
}

// February's file imported again where the register cannot answer for it,
// after March's was posted, or after February was caught up late (after
// March, its own payment date typed): the question names February's rows
// and the posting that credited them, not March's credits of the same keys,
// whichever the ledger holds first.
TEST_F(Meses, TheQuestionNamesThePostingThatCreditedTheRows)
{
    const std::map<QString, QByteArray> vazia = dados();
    for (const bool atrasado : {false, true}) {
        SCOPED_TRACE(atrasado ? "February caught up after March" : "in order");
        repor(vazia);
        ASSERT_EQ(postarMes(1).Efectuados, 2);
        if (atrasado) {
            ASSERT_EQ(postarMes(3).Efectuados, 2);
            ImportacaoRetorno fev = importarMes(2);
            Clock::pin(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
            Opcoes o = opcoes();
            o.Data = QStringLiteral("10-02-2026");
            ASSERT_EQ(Gravar(fev, o).Efectuados, 2);
        } else {
            ASSERT_EQ(postarMes(2).Efectuados, 2);
            ASSERT_EQ(postarMes(3).Efectuados, 2);
        }
        ASSERT_TRUE(QFile::remove(pasta.file(FicheiroLancado::fileName.toLower())));
        const Resultado r = postarMes(2);
        ASSERT_TRUE(r.Creditadas);
        EXPECT_EQ(*r.Creditadas, (FicheirosLancados::Creditadas{2,
                                                                2,
                                                                {QStringLiteral("10-02-2026")},
                                                                {QString::number(ana), QString::number(rui)},
                                                                {},
                                                                FicheirosLancados::Creditadas::Repetem,
                                                                5,
                                                                QStringLiteral("05-02-2026"),
                                                                true}));
    }
}

// A read that fails while a return list is posted never writes back a
// member's bank record it could not read: whatever read fails, the bank and
// account stay, and what posted is whole.
TEST_F(Banco, AFailedReadNeverBlanksABankRecord)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    b.debit(ana, QStringLiteral("01-03-2026"), 10);
    for (int m : {ana, rui})
        b.bankData(m, QStringLiteral("Banco Azul"), QStringLiteral("003502340012345678988"));
    b.write();
    const std::map<QString, QByteArray> antes = dados();
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ImportacaoRetorno i = importar({{double(ana), 1000}, {double(rui), 1000, 4}});
        if (!comLeituraFalhada(n, [&] { (void)Gravar(i, opcoes()); }))
            break;
        for (int m : {ana, rui})
            EXPECT_EQ(FichasBancarias::Ler(m).NomeBanco.trimmed(), QStringLiteral("Banco Azul")) << m;
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
        repor(antes);
    }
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
    ImportacaoRetorno importarFolha(const QString& nome, const QByteArray& bytes)
    {
        pasta.writeBytes(nome, bytes);
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(nome));
        EXPECT_EQ(i.recusa, QString());
        return i;
    }
    Resultado postar(const QString& nome, const QByteArray& bytes)
    {
        ImportacaoRetorno i = importarFolha(nome, bytes);
        return Gravar(i, opcoes(true));
    }
    // Kills a posting of `nome` at its n-th record write or rename, in a child
    // process, then recovers as the next start does: whether it landed, which
    // is whole (every row and the register's record) or nothing at all.
    bool matarEm(int n, const QString& nome, const std::map<double, int>& inteira)
    {
        const int estado = filho([&] {
            ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(nome));
            (void)contandoEscritas([&] { (void)Gravar(i, opcoes(true)); }, n);
        });
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << estado;
        EXPECT_EQ(PaymentPosting::RecuperarNoArranque().text, QString());
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
        const std::map<double, int> creditos = creditosPorSocio();
        int linhas = 0;
        for (const auto& [codInt, k] : creditos)
            linhas += k;
        const bool lancada = linhas > 0;
        EXPECT_TRUE(!lancada || creditos == inteira) << linhas << " rows credited";
        Failure falha;
        EXPECT_EQ(FicheirosLancados::Ler(falha).value_or(FicheirosLancados::Registo()).registos.size(),
                  lancada ? 1U : 0U);
        return lancada;
    }
};

// The March payroll posted; in April the same rows, however the file spells
// them, post nothing until the user agrees, and then post as new movements.
TEST_F(Folha, TheSameRowsAMonthLaterAskBeforePostingAgain)
{
    Clock::pin(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    const Resultado marco = postar(QStringLiteral("folha_marco.csv"), ficheiro);
    ASSERT_FALSE(marco.falha) << marco.falha.text.toStdString();
    EXPECT_EQ(marco.Efectuados, 3);
    EXPECT_EQ(marco.Abatidos, 3);
    EXPECT_EQ(razao().back().NumDoc, QString());  // a payroll row has no reference

    Clock::pin(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    const std::map<QString, QByteArray> antes = dados();
    const struct {
        const char* nome;
        QByteArray bytes;
    } mesmas[] = {
        {"the same bytes", ficheiro},
        {"LF line endings", QByteArray(ficheiro).replace("\r\n", "\n")},
        {"blanks after the fields, no final break", "Num;Nome;Sec;Valor \r\n501;Ana;A;10,00  \r\n502;Rui;B;7,50\t\r\n"
                                                    "501;Ana;A;10,00"},
        {"amounts written otherwise", "Num;Nome;Sec;Valor\r\n501;Ana;A;10\r\n502;Rui;B;7,5\r\n501;Ana;A;-10,00\r\n"},
        {"the lines in another order", "502;Rui;B;7,50\r\n501;Ana;A;10,00\r\n501;Ana;A;10,00\r\n"},
        {"another name and heading", "Funcionário;Nome;Secção;Quota\r\n501;Ana Lopes;A;10,00\r\n502;Rui;B;7,50\r\n"
                                     "501;Ana Lopes;A;10,00\r\n"},
    };
    for (const auto& c : mesmas) {
        SCOPED_TRACE(c.nome);
        ImportacaoRetorno abril = importarFolha(QStringLiteral("folha_abril.csv"), c.bytes);
        const Resultado r = Gravar(abril, opcoes(true));
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        ASSERT_TRUE(r.Repetido);
        EXPECT_EQ(FicheirosLancados::PerguntaRepetir(*r.Repetido),
                  QStringLiteral("Este ficheiro tem as mesmas linhas que \"folha_marco.csv\", lançado em 20-03-2026. "
                                 "Lançar de novo?"));
        EXPECT_EQ(r.Efectuados, 0);
        EXPECT_EQ(abril.linhas[0].Lancamento, LinhaRetorno::PorLancar);
        EXPECT_EQ(dados(), antes);
    }

    // "Sim": every row posts anew (April's quotas are paid, the rest are extra credits).
    ImportacaoRetorno abril = importarFolha(QStringLiteral("folha_abril.csv"), ficheiro);
    Opcoes sim = opcoes(true);
    sim.Repetir = Gravar(abril, sim).Repetido;
    ASSERT_TRUE(sim.Repetir);
    const Resultado r = Gravar(abril, sim);
    ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
    EXPECT_FALSE(r.Repetido);
    EXPECT_EQ(r.Efectuados, 3);
    EXPECT_EQ(r.CreditosExtra, 3);
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 4}, {rui, 2}}));
    // The list's marks pass over its posted rows, without asking again.
    const Resultado outraVez = Gravar(abril, opcoes(true));
    EXPECT_FALSE(outraVez.Repetido);
    EXPECT_EQ(outraVez.Efectuados, 0);

    // The next time the question names the latest posting; other rows post unasked.
    ImportacaoRetorno maio = importarFolha(QStringLiteral("maio.csv"), ficheiro);
    const Resultado perguntado = Gravar(maio, opcoes(true));
    ASSERT_TRUE(perguntado.Repetido);
    EXPECT_EQ(perguntado.Repetido->Nome, QStringLiteral("folha_abril.csv"));
    EXPECT_EQ(perguntado.Repetido->DataLancamento, QStringLiteral("20-04-2026"));
    const Resultado outra = postar(QStringLiteral("maio.csv"), QByteArray(ficheiro).replace("7,50", "7,60"));
    EXPECT_FALSE(outra.Repetido);
    EXPECT_EQ(outra.Efectuados, 3);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// Payroll postings made before the register carried the bytes' digest as
// their document number: the same bytes are recognised by it.
TEST_F(Folha, APostingOfTheOldDocumentNumberIsFound)
{
    Clock::pin(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    PedidoPagamento antigo;
    antigo.tipo = PedidoPagamento::CreditoExtra;
    antigo.CodInt = rui;
    antigo.NumSocio = QString::number(rui);
    antigo.Data = QStringLiteral("20-03-2026");
    antigo.NumDocPag = ImportacoesRetorno::RefFolha(ficheiro);
    antigo.Valor = 7.5;
    antigo.ComRecibo = false;
    ASSERT_FALSE(PaymentPosting(antigo).run());
    Clock::pin(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));

    ImportacaoRetorno abril = importarFolha(QStringLiteral("folha.csv"), ficheiro);
    const Resultado r = Gravar(abril, opcoes());
    ASSERT_TRUE(r.Repetido);
    EXPECT_EQ(r.Repetido->Nome, QStringLiteral("folha.csv"));
    EXPECT_EQ(r.Repetido->DataLancamento, QStringLiteral("20-03-2026"));
    // Other bytes were never posted under that number.
    EXPECT_FALSE(postar(QStringLiteral("lf.csv"), QByteArray(ficheiro).replace("\r\n", "\n")).Repetido);
}

// A posting of which nothing landed leaves no record in the register: the
// same list, or the file imported again, then posts without asking.
TEST_F(Folha, APostingThatLandedNothingIsForgotten)
{
    const std::map<QString, QByteArray> antes = dados();
    ImportacaoRetorno i = importarFolha(QStringLiteral("f.csv"), ficheiro);
    {
        WriteFaults falha(1);  // the journal's first record write: the register's
        const Resultado r = Gravar(i, opcoes());
        EXPECT_TRUE(r.falha.text.endsWith(QStringLiteral("Nada foi gravado."))) << r.falha.text.toStdString();
    }
    EXPECT_EQ(pasta.bytes(FicheiroLancado::fileName.toLower()), QByteArray());
    for (const auto& [nome, bytes] : antes)  // every file that held data holds the same bytes
        EXPECT_EQ(pasta.bytes(nome), bytes) << nome.toStdString();
    ImportacaoRetorno denovo = importarFolha(QStringLiteral("f.csv"), ficheiro);
    const Resultado r = Gravar(denovo, opcoes());
    EXPECT_FALSE(r.Repetido);
    EXPECT_EQ(r.Efectuados, 3);
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 1}}));
}

// A payroll posted where the register cannot answer for it (posted before
// it, the register removed, or its record's mark past the ledger's end): the
// same rows ask, naming that posting's date and the members, "Não" writing
// nothing; rows that no single posting credited whole post unasked.
TEST_F(Folha, WithoutItsRecordTheSameRowsAskFromTheLedger)
{
    Clock::pin(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    ASSERT_EQ(postar(QStringLiteral("marco.csv"), ficheiro).Efectuados, 3);
    const QString nome = FicheiroLancado::fileName.toLower();
    const std::map<QString, QByteArray> postado = dados();
    const QByteArray registo = postado.at(nome);
    const double alem = 1000;  // the ledger holds 6 records
    const struct {
        const char* nome;
        QByteArray registo;  // null: none
        const char* dano;    // the register's damage, told
    } casos[] = {
        {"the register removed", QByteArray(), ""},
        {"its mark past the ledger",
         QByteArray(registo).replace(220, 8, QByteArray(reinterpret_cast<const char*>(&alem), 8)),
         "o registo 1 a posição nas contas correntes, 1000, passa do fim das contas correntes, que têm 6 registos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::map<QString, QByteArray> estado = postado;
        if (c.registo.isNull())
            estado.erase(nome);
        else
            estado[nome] = c.registo;
        repor(estado);
        Clock::pin(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        const std::map<QString, QByteArray> antes = dados();
        ImportacaoRetorno abril =
            importarFolha(QStringLiteral("abril.csv"), QByteArray(ficheiro).replace("\r\n", "\n"));
        const Resultado r = Gravar(abril, opcoes(true));
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_FALSE(r.Repetido);
        EXPECT_EQ(r.AvisoRegisto.contains(QString::fromUtf8(c.dano)) && r.AvisoRegisto.isEmpty() == !*c.dano, true)
            << r.AvisoRegisto.toStdString();
        ASSERT_TRUE(r.Creditadas);
        EXPECT_EQ(*r.Creditadas, (FicheirosLancados::Creditadas{3,
                                                                3,
                                                                {QStringLiteral("05-04-2026")},
                                                                {QString::number(ana), QString::number(rui)},
                                                                {},
                                                                FicheirosLancados::Creditadas::PelasLinhas,
                                                                0,
                                                                {}}));
        EXPECT_EQ(FicheirosLancados::PerguntaCreditadas(*r.Creditadas, true),
                  QStringLiteral("O registo dos ficheiros lançados não tem este ficheiro, mas as contas correntes já "
                                 "têm 3 das 3 linhas creditadas (o mesmo sócio e valor) por um lançamento de "
                                 "05-04-2026 que o registo não tem: sócios Nº %1 e %2. Lançar mesmo assim?")
                      .arg(ana)
                      .arg(rui));
        EXPECT_EQ(dados(), antes);
        Opcoes sim = opcoes(true);
        sim.Creditadas = r.Creditadas;
        EXPECT_EQ(Gravar(abril, sim).Efectuados, 3);
        EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 4}, {rui, 2}}));

        repor(estado);
        const Resultado outra = postar(QStringLiteral("maio.csv"), QByteArray(ficheiro).replace("7,50", "7,60"));
        EXPECT_FALSE(outra.Creditadas);
        EXPECT_EQ(outra.Efectuados, 3);
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }
}

// A posting refused for a full disk (the journal saved, a ledger record
// that cannot grow the file) leaves the folder as it was: no file it would
// have made is left behind empty, the register least of all.
TEST_F(Folha, APostingRefusedForAFullDiskLeavesNoFileBehind)
{
    const int eva = b.member(QStringLiteral("Eva"));
    for (int k = 0; k < 60; ++k)
        b.debit(eva, QStringLiteral("01-01-2026"), 1);
    b.write();
    const auto semTrinco = [&] {
        std::map<QString, QByteArray> d = dados();
        d.erase(QStringLiteral("server.inf"));  // the workstation lock's own file
        return d;
    };
    const std::map<QString, QByteArray> antes = semTrinco();
    ImportacaoRetorno i = importarFolha(QStringLiteral("f.csv"), ficheiro);
    {
        const FileSizeLimit cheio(rlim_t(pasta.bytes(MovimentoConta::fileName).size()));
        ASSERT_TRUE(cheio.active());
        const Resultado r = Gravar(i, opcoes(true));
        EXPECT_TRUE(r.falha.text.contains(QStringLiteral("disco está cheio"))) << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, 0);
    }
    const std::map<QString, QByteArray> depois = semTrinco();
    for (const auto& [nome, bytes] : depois)  // no file made, none changed
        EXPECT_TRUE(antes.count(nome) && antes.at(nome) == bytes) << nome.toStdString();
    EXPECT_EQ(depois.size(), antes.size());
    EXPECT_FALSE(QFileInfo::exists(pasta.file(FicheiroLancado::fileName.toLower())));
    EXPECT_EQ(Gravar(i, opcoes(true)).Efectuados, 3);
}

// The register's record is saved in the posting's journal: a journal that
// cannot be saved (the n-th save, a full disk) leaves every file as it was.
TEST_F(Folha, AJournalThatCannotBeSavedPostsNothing)
{
    ASSERT_FALSE(postar(QStringLiteral("marco.csv"), ficheiro).falha);
    const std::map<QString, QByteArray> antes = dados();
    const QByteArray outra = QByteArray(ficheiro).replace("7,50", "7,60");
    {
        WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        const Resultado r = postar(QStringLiteral("abril.csv"), outra);
        EXPECT_TRUE(r.falha.text.contains(QStringLiteral("Nada foi gravado"))) << r.falha.text.toStdString();
    }
    EXPECT_EQ(dados(), antes);
    {
        const FileSizeLimit cheio(1024);  // less than the journal needs
        ASSERT_TRUE(cheio.active());
        const Resultado r = postar(QStringLiteral("abril.csv"), outra);
        EXPECT_TRUE(r.falha.text.contains(QStringLiteral("o disco está cheio"))) << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, 0);
    }
    EXPECT_EQ(dados(), antes);
    const Resultado r = postar(QStringLiteral("abril.csv"), outra);
    EXPECT_EQ(r.Efectuados, 3);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Folha, TwoProcessesPostingOneFilePostItOnce)
{
    pasta.writeBytes(QStringLiteral("f.csv"), ficheiro);
    const auto postar = [&] {
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("f.csv")));
        for (int k = 0; k < 2000; ++k) {
            if (k > 0)
                QThread::msleep(20);  // the other workstation holds the lock
            const Resultado r = Gravar(i, opcoes(true));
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

// A payroll run stopped by a read that fails anywhere (the ledger scan, a
// row's planning, the old bytes kept before writing) posts nothing and says
// so, though rows before it were planned; a fault it gets past posts whole.
TEST_F(Folha, ARunStoppedByAFailedReadPostsNothing)
{
    const std::map<QString, QByteArray> antes = dados();
    int paradasNumaLinha = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ImportacaoRetorno i = importarFolha(QStringLiteral("f.csv"), ficheiro);
        Resultado r;
        if (!comLeituraFalhada(n, [&] { r = Gravar(i, opcoes()); }))
            break;
        if (!r.falha) {
            EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 1}}));
            repor(antes);
            continue;
        }
        EXPECT_TRUE(r.falha.text.endsWith(QStringLiteral("Nada foi gravado."))) << r.falha.text.toStdString();
        // A read that fails names the file it could not read (once it named the row being read).
        paradasNumaLinha += r.falha.text.startsWith(QStringLiteral("Sócio Nº %1 Rui").arg(rui)) ||
                            r.falha.text.startsWith(QStringLiteral("Não foi possível ler o ficheiro \""));
        for (const auto& [nome, bytes] : dados()) {
            if (nome != QStringLiteral("server.inf")) {  // the workstation lock's own file
                EXPECT_EQ(bytes, antes.count(nome) ? antes.at(nome) : QByteArray()) << nome.toStdString();
            }
        }
        EXPECT_EQ(i.linhas[0].Lancamento, LinhaRetorno::PorLancar);
    }
    EXPECT_GT(paradasNumaLinha, 0);  // stopped at the last row, the others planned
}

// A payroll posting killed at each of its record writes and renames, then
// the start's recovery: the same file imported again asks only when the
// posting had landed, and otherwise posts; each row is credited once.
TEST_F(Folha, KilledAtEachWriteThenImportedAgainEachRowOnce)
{
    const std::map<double, int> inteira{{ana, 2}, {rui, 1}};
    const std::map<QString, QByteArray> antes = dados();
    ImportacaoRetorno inteiro = importarFolha(QStringLiteral("f.csv"), ficheiro);
    const int total = contandoEscritas([&] { EXPECT_FALSE(Gravar(inteiro, opcoes(true)).falha); });
    ASSERT_GT(total, 10);
    int lancadas = 0;
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        repor(antes);
        const bool lancada = matarEm(n, QStringLiteral("f.csv"), inteira);
        lancadas += lancada;
        ImportacaoRetorno i = importarFolha(QStringLiteral("f.csv"), ficheiro);
        const Resultado r = Gravar(i, opcoes(true));  // a question is "Não"
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_EQ(bool(r.Repetido), lancada);
        EXPECT_EQ(creditosPorSocio(), inteira);
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }
    EXPECT_GT(lancadas, 0);
    EXPECT_LT(lancadas, total);
}

// A payroll of more rows than a return file's batch lands in one piece: killed
// part-way through its writes, it is posted whole or not at all.
TEST_F(Folha, ALargePayrollKilledPartWayIsPostedWholeOrNotAtAll)
{
    constexpr int Linhas = LinhasPorLote + 500;
    std::map<double, int> inteira;
    QByteArray csv = "Num;Nome;Sec;Valor\r\n";
    for (int k = 0; k < Linhas; ++k) {
        const int m = b.member(QStringLiteral("Sócio %1").arg(k));
        b.extraValue(m, 1, QString::number(1000 + k));
        b.debit(m, QStringLiteral("01-03-2026"), 10);
        inteira[m] = 1;
        csv += QByteArray::number(1000 + k) + ";S;A;10,00\r\n";
    }
    b.write();
    const std::map<QString, QByteArray> antes = dados();
    pasta.writeBytes(QStringLiteral("grande.csv"), csv);
    ImportacaoRetorno inteiro = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("grande.csv")));
    ASSERT_EQ(int(inteiro.linhas.size()), Linhas);
    const int total = contandoEscritas([&] { EXPECT_FALSE(Gravar(inteiro, opcoes(true)).falha); });
    for (const int n : {1, total / 2, total}) {
        SCOPED_TRACE(n);
        repor(antes);
        const bool lancada = matarEm(n, QStringLiteral("grande.csv"), inteira);
        EXPECT_EQ(lancada, n > 1);  // the first is the journal's rename
    }
}

// 5,000 collected rows, a real child killed at record writes across its
// batches; after the restart every row is posted once or not at all, and
// posting the file again completes it.
TEST_F(Banco, KilledDuringAFiveThousandRowPostingEachRowOnceOrNotAtAll)
{
    constexpr int Linhas = 5000;
    const std::vector<ReturnFile::Debit> debitos = quotas(Linhas);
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
            (void)Gravar(i, opcoes());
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
        const Resultado r = Gravar(i, opcoes());
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, Linhas - antes);
        EXPECT_EQ(int(creditosPorSocio().size()), Linhas);
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }
    QDir(modelo).removeRecursively();
}

// A return file's header: its operation date (yyyymmdd) and reference,
// changed with the rows left as they were.
QByteArray comCabecalho(QByteArray ficheiro, const char* data, const char* referencia)
{
    return ficheiro.replace(33, 8, data).replace(41, 20, QByteArray(referencia).leftJustified(20));
}

// January to May posted, February late (after March, its payment date typed);
// in May February's file comes again with only its header changed. Where the
// transfer references name the month, its rows are those February's posting
// credited: it asks, naming the rows and that posting, and "Não" writes
// nothing. Where the references are the same every month, the rows cannot
// tell: the operation date takes the file for the posting of the nearest
// operation, and the question says so.
TEST_F(Banco, AFileSentAgainWithAnotherHeaderIsKnownByItsRows)
{
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    for (int m : {ana, rui})
        for (int mes = 1; mes <= 5; ++mes)
            b.debit(m, QStringLiteral("01-%1-2026").arg(mes, 2, 10, QLatin1Char('0')), 10);
    b.write();
    const std::map<QString, QByteArray> vazia = dados();
    const char* const meses[] = {"JAN2026", "FEV2026", "MAR2026", "ABR2026", "MAI2026"};
    const auto ficheiro = [&](int mes, bool doMes) {
        return ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade,
                                 QStringLiteral("01-%1-2026").arg(mes, 2, 10, QLatin1Char('0')),
                                 doMes ? QString::fromLatin1(meses[mes - 1]) : QStringLiteral("QUOTAS"));
    };
    const auto postar = [&](const QString& nome, const QByteArray& bytes, const QDate& dia, const QString& data) {
        Clock::pin(QDateTime(dia, QTime(10, 0)));
        pasta.writeBytes(nome, bytes);
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(nome));
        Opcoes o = opcoes();
        o.Data = data;
        return Gravar(i, o);
    };
    const struct {
        const char* nome;
        const char* data;
        const char* referencia;
        // Where the references are the same every month: the posting taken, and how far its operation is.
        const char* ficheiro;
        const char* lancamento;
        int dias;
    } cabecalhos[] = {
        {"a later operation date", "20260202", "FEV2026", "fev.ps2", "10-02-2026", 1},
        {"an earlier operation date", "20260115", "FEV2026", "jan.ps2", "10-01-2026", 14},
        {"another reference", "20260201", "OUTRA", "fev.ps2", "10-02-2026", 0},
    };
    for (const bool doMes : {true, false}) {
        repor(vazia);
        for (const int mes : {1, 3, 2, 4, 5}) {
            const QDate dia = mes == 2 ? QDate(2026, 3, 20) : QDate(2026, mes, 10);
            ASSERT_EQ(postar(QStringLiteral("%1.ps2").arg(QString::fromLatin1(meses[mes - 1]).left(3).toLower()),
                             ficheiro(mes, doMes), dia, QStringLiteral("10-%1-2026").arg(mes, 2, 10, QLatin1Char('0')))
                          .Efectuados,
                      2);
        }
        const std::map<QString, QByteArray> postados = dados();
        for (const auto& c : cabecalhos) {
            SCOPED_TRACE(testing::Message() << (doMes ? "month references, " : "the same references, ") << c.nome);
            repor(postados);
            const Resultado r =
                postar(QStringLiteral("fevereiro.ps2"), comCabecalho(ficheiro(2, doMes), c.data, c.referencia),
                       QDate(2026, 5, 15), QStringLiteral("15-05-2026"));
            ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
            ASSERT_TRUE(r.Creditadas);
            const QString data = QString::fromLatin1(c.data);
            const FicheirosLancados::Creditadas esperadas =
                doMes ? FicheirosLancados::Creditadas{2,
                                                      2,
                                                      {QStringLiteral("10-02-2026")},
                                                      {QString::number(ana), QString::number(rui)},
                                                      {QStringLiteral("fev.ps2")},
                                                      FicheirosLancados::Creditadas::PelasLinhas,
                                                      0,
                                                      {}}
                      : FicheirosLancados::Creditadas{2,
                                                      2,
                                                      {QString::fromLatin1(c.lancamento)},
                                                      {QString::number(ana), QString::number(rui)},
                                                      {QString::fromLatin1(c.ficheiro)},
                                                      FicheirosLancados::Creditadas::Repetem,
                                                      c.dias,
                                                      data.mid(6, 2) + u'-' + data.mid(4, 2) + u'-' + data.left(4)};
            EXPECT_EQ(*r.Creditadas, esperadas);
            if (doMes) {
                EXPECT_EQ(
                    FicheirosLancados::PerguntaCreditadas(*r.Creditadas, false),
                    QStringLiteral("Este ficheiro é de uma operação que o registo dos ficheiros lançados não tem, mas "
                                   "as contas correntes já têm 2 das 2 linhas creditadas (o mesmo sócio, referência e "
                                   "valor) por um lançamento de 10-02-2026 do ficheiro \"fev.ps2\": sócios Nº %1 e "
                                   "%2. Lançar mesmo assim?")
                        .arg(ana)
                        .arg(rui));
            }
            EXPECT_EQ(r.Efectuados, 0);
            EXPECT_EQ(dados(), postados);  // "Não": not a byte written
        }
    }
}

// Each record write leaves the second read after it to fail: a batch's
// writes read at most one record between two writes, so the first read that
// fails is one of the planning of the next batch.
std::optional<WriteFaults> g_leituraFalhada;
void falharSegundaLeitura()
{
    g_leituraFalhada.reset();
    g_leituraFalhada.emplace(WriteFaults::Counts{0, 0, 2});
}

// A read that fails while the second batch of a 3,000-row file is planned
// (a disk error, after the first batch landed): the run says how many rows it
// posted and up to which, its counts say the same, and the ledger holds
// exactly those; the same file again posts the rest.
TEST_F(Banco, ARunStoppedAfterItsFirstBatchSaysWhatLanded)
{
    constexpr int Linhas = LinhasPorLote + 500;
    const std::vector<ReturnFile::Debit> debitos = quotas(Linhas);
    ImportacaoRetorno i = importar(debitos);
    WriteFaults::setRecordWriteHook(&falharSegundaLeitura);
    const Resultado r = Gravar(i, opcoes());
    WriteFaults::setRecordWriteHook(nullptr);
    g_leituraFalhada.reset();
    const LinhaRetorno& ultima = i.linhas[LinhasPorLote - 1];
    EXPECT_TRUE(r.falha.text.startsWith(QStringLiteral("Não foi possível ler o ficheiro \"")))
        << r.falha.text.toStdString();
    EXPECT_TRUE(r.falha.text.endsWith(QStringLiteral(": erro de leitura ou escrita no disco. Foram efectuados 2500 "
                                                     "registos, até ao do Sócio Nº %1 %2 (10,00). Os restantes não "
                                                     "foram gravados.")
                                          .arg(ultima.NumSocio, ultima.Nome)))
        << r.falha.text.toStdString();
    EXPECT_EQ(r.Efectuados, LinhasPorLote);
    EXPECT_EQ(r.Abatidos, LinhasPorLote);
    EXPECT_EQ(int(creditosPorSocio().size()), LinhasPorLote);
    EXPECT_EQ(ultima.Lancamento, LinhaRetorno::Lancada);
    EXPECT_EQ(i.linhas[LinhasPorLote].Lancamento, LinhaRetorno::PorLancar);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    ImportacaoRetorno denovo = importar(debitos);
    EXPECT_EQ(Gravar(denovo, opcoes()).Efectuados, 500);
    EXPECT_EQ(int(creditosPorSocio().size()), Linhas);
}

// A counter the posting must write that can only be read: refused before
// anything is written, the register of posted files included.
TEST_F(Banco, AReadOnlyCounterChangesNothing)
{
    if (!UnprivilegedUser::runHere())
        return;
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    for (int m : {ana, rui})
        b.debit(m, QStringLiteral("01-03-2026"), 10);
    b.write();
    for (const QString& contador : {ContadorRegistos::ficheiroMovimentos, ContadorRegistos::ficheiroLinhas})
        pasta.writeBytes(contador, QByteArray(ContadorRegistos::length, '\0'));
    for (const QString& contador : {ContadorRegistos::ficheiroMovimentos, ContadorRegistos::ficheiroLinhas}) {
        SCOPED_TRACE(contador.toStdString());
        ImportacaoRetorno i = importar({{double(ana), 1000}, {double(rui), 1000, 4}});
        const auto semTrinco = [&] {
            std::map<QString, QByteArray> d = dados();
            d.erase(QStringLiteral("server.inf"));  // the workstation lock's own file
            return d;
        };
        const std::map<QString, QByteArray> antes = semTrinco();
        QFile::setPermissions(pasta.file(contador), QFile::ReadOwner);
        const Resultado r = Gravar(i, opcoes());
        QFile::setPermissions(pasta.file(contador), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(r.falha.text, QStringLiteral("Não foi possível gravar o ficheiro \"%1\": permissão de acesso negada. "
                                               "Nada foi gravado.")
                                    .arg(contador));
        EXPECT_EQ(r.Efectuados, 0);
        EXPECT_EQ(semTrinco(), antes);
        EXPECT_FALSE(QFileInfo::exists(pasta.file(FicheiroLancado::fileName.toLower())));
    }
}

// A folder where a file of the bank posting should be, or chosen as the file
// to import, is told in the program's words.
TEST_F(Banco, AFolderInAFilesPlaceIsToldInPortuguese)
{
    const int ana = b.member(QStringLiteral("Ana"));
    b.write();
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("retorno.ps2")));
    EXPECT_EQ(ImportacoesRetorno::Importar(pasta.file(QStringLiteral("retorno.ps2"))).recusa,
              QStringLiteral("\"retorno.ps2\" é uma pasta, não um ficheiro. O ficheiro não foi importado."));
    ImportacaoRetorno i = importar({{double(ana), 1000}});
    ASSERT_TRUE(QDir(pasta.path()).mkdir(FicheiroLancado::fileName.toLower()));
    const QString umaPasta = QStringLiteral("\"SocBnkLanc.db_\" é uma pasta, não um ficheiro.");
    Failure falha;
    EXPECT_FALSE(FicheirosLancados::Ler(falha));
    EXPECT_EQ(falha.text, umaPasta);
    const Resultado r = Gravar(i, opcoes());
    EXPECT_EQ(r.falha.text, umaPasta + QStringLiteral(" Nada foi gravado."));
    EXPECT_EQ(r.Efectuados, 0);
}

// The month of a return file, operation on the first, posted on the tenth:
// Ana's and Rui's collected quotas of 10,00 under `referencia`.
struct Mensal : Banco {
    int ana = 0, rui = 0;
    void SetUp() override
    {
        Banco::SetUp();
        ana = b.member(QStringLiteral("Ana"));
        rui = b.member(QStringLiteral("Rui"));
        b.write();
    }
    QByteArray ficheiro(const QDate& operacao, const QString& referencia) const
    {
        return ReturnFile::write({{double(ana), 1000}, {double(rui), 1000}}, Entidade,
                                 operacao.toString(QStringLiteral("dd-MM-yyyy")), referencia);
    }
    Resultado postar(const QByteArray& bytes, const QDate& dia)
    {
        Clock::pin(QDateTime(dia, QTime(10, 0)));
        pasta.writeBytes(QStringLiteral("retorno.ps2"), bytes);
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("retorno.ps2")));
        EXPECT_EQ(i.recusa, QString());
        Opcoes o = opcoes();
        o.Data = dia.toString(QStringLiteral("dd-MM-yyyy"));
        return Gravar(i, o);
    }
    Resultado postarMes(const QDate& operacao, const QString& referencia)
    {
        return postar(ficheiro(operacao, referencia), operacao.addDays(9));
    }
    // The question and "Não": asked, nothing written.
    void pergunta(const QByteArray& bytes, const QDate& dia, FicheirosLancados::Creditadas::Motivo motivo)
    {
        const std::map<QString, QByteArray> antes = dados();
        const Resultado r = postar(bytes, dia);
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        ASSERT_TRUE(r.Creditadas);
        EXPECT_EQ(r.Creditadas->linhas, 2);
        EXPECT_EQ(r.Creditadas->motivo, motivo);
        EXPECT_EQ(r.Efectuados, 0);
        EXPECT_EQ(dados(), antes);
    }
};

// The first month a folder posts, sent again with only its header changed (a
// day later, or another reference), asks before anything is written, whether
// its transfer references name the month or are the same every month; the
// question says that only the operation date tells. The next month posts
// with no question.
TEST_F(Mensal, TheFirstRegisteredMonthSentAgainAsks)
{
    const std::map<QString, QByteArray> vazia = dados();
    const struct {
        const char* nome;
        const char* marco;
        const char* abril;
    } referencias[] = {{"a month's reference", "MAR2026", "ABR2026"}, {"the same every month", "QUOTAS", "QUOTAS"}};
    const struct {
        const char* nome;
        const char* data;
        const char* referencia;
        const char* pergunta;
    } cabecalhos[] = {
        {"a day later", "20260302", nullptr, "02-03-2026, a 1 dia"},
        {"another reference", "20260301", "OUTRA", "01-03-2026, o mesmo dia"},
    };
    for (const auto& r : referencias)
        for (const auto& c : cabecalhos) {
            SCOPED_TRACE(testing::Message() << r.nome << ", " << c.nome);
            repor(vazia);
            const QByteArray marco = ficheiro(QDate(2026, 3, 1), QString::fromLatin1(r.marco));
            ASSERT_EQ(postar(marco, QDate(2026, 3, 10)).Efectuados, 2);
            const QByteArray deNovo = comCabecalho(marco, c.data, c.referencia ? c.referencia : r.marco);
            pergunta(deNovo, QDate(2026, 3, 20), FicheirosLancados::Creditadas::UmaOperacao);
            const Resultado de = postar(deNovo, QDate(2026, 3, 20));
            ASSERT_TRUE(de.Creditadas);
            EXPECT_TRUE(FicheirosLancados::PerguntaCreditadas(*de.Creditadas, false)
                            .contains(QStringLiteral("só a data de operação deste ficheiro, %1 da operação que as "
                                                     "creditou, as dá pelas mesmas. Lançar mesmo assim?")
                                          .arg(QString::fromUtf8(c.pergunta))))
                << FicheirosLancados::PerguntaCreditadas(*de.Creditadas, false).toStdString();
            const Resultado abril = postarMes(QDate(2026, 4, 1), QString::fromLatin1(r.abril));
            EXPECT_FALSE(abril.Creditadas);
            EXPECT_EQ(abril.Efectuados, 2);
            EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 2}, {rui, 2}}));
        }
}

// A folder posted before the register of posted files: January to March
// credited under month references, then April posted with the register.
// April sent again a day later, and February sent again dated after its own
// payment, are the rows those postings credited: asked, nothing written.
TEST_F(Mensal, AnUpgradedFoldersMonthSentAgainAsks)
{
    const char* const meses[] = {"JAN2026", "FEV2026", "MAR2026", "ABR2026"};
    for (int mes = 1; mes <= 3; ++mes)
        ASSERT_EQ(postarMes(QDate(2026, mes, 1), QString::fromLatin1(meses[mes - 1])).Efectuados, 2);
    ASSERT_TRUE(QFile::remove(pasta.file(FicheiroLancado::fileName.toLower())));
    ASSERT_EQ(postarMes(QDate(2026, 4, 1), QString::fromLatin1(meses[3])).Efectuados, 2);
    const struct {
        const char* nome;
        int mes;
        const char* data;
    } casos[] = {{"April a day later", 4, "20260402"}, {"February after its payment", 2, "20260215"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        pergunta(comCabecalho(ficheiro(QDate(2026, c.mes, 1), QString::fromLatin1(meses[c.mes - 1])), c.data,
                              meses[c.mes - 1]),
                 QDate(2026, 5, 5), FicheirosLancados::Creditadas::PelasLinhas);
    }
    EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, 4}, {rui, 4}}));
}

// Folders upgraded from before the register of posted files (the register
// absent), where the payment date was the day of the posting: the last month
// posted 20 days after its operation date, three months caught up on one day,
// or every month posted on the 25th for an operation on the 1st. The last
// month sent again, byte for byte, a day later or under another reference,
// asks, naming the posting that credited its rows, and "Não" writes nothing;
// the next month posts with no question, whether the transfer references
// name the month or are the same every month.
TEST_F(Mensal, AnUpgradedFoldersMonthSentAgainAsksHoweverLateItWasPosted)
{
    struct Mes {
        QDate operacao, lancado;
    };
    const struct {
        const char* nome;
        std::vector<Mes> meses;  // posted before the upgrade, the last one sent again
        QDate deNovo;            // the day it comes again
        const char* lancamento;  // the posting the question names
        Mes seguinte;
    } casos[] = {
        {"the last month posted 20 days late",
         {{QDate(2025, 12, 5), QDate(2025, 12, 10)}, {QDate(2026, 1, 5), QDate(2026, 1, 25)}},
         QDate(2026, 1, 26),
         "25-01-2026",
         {QDate(2026, 2, 5), QDate(2026, 2, 10)}},
        {"three months caught up on one day",
         {{QDate(2026, 1, 5), QDate(2026, 3, 28)},
          {QDate(2026, 2, 5), QDate(2026, 3, 28)},
          {QDate(2026, 3, 5), QDate(2026, 3, 28)}},
         QDate(2026, 4, 5),
         "28-03-2026",
         {QDate(2026, 4, 5), QDate(2026, 4, 10)}},
        {"every month posted on the 25th",
         {{QDate(2026, 1, 1), QDate(2026, 1, 25)}, {QDate(2026, 2, 1), QDate(2026, 2, 25)}},
         QDate(2026, 3, 2),
         "25-02-2026",
         {QDate(2026, 3, 1), QDate(2026, 3, 25)}},
    };
    const struct {
        const char* nome;
        std::function<QString(const QDate&)> referencia;
    } referencias[] = {{"the same every month", [](const QDate&) { return QStringLiteral("QUOTAS"); }},
                       {"naming the month", [](const QDate& d) { return d.toString(QStringLiteral("'Q'yyyy-MM")); }}};
    const struct {
        const char* nome;
        int dias;                // the operation date moved
        const char* referencia;  // another header reference; none: the same
    } envios[] = {{"byte for byte", 0, nullptr}, {"a day later", 1, nullptr}, {"under another reference", 0, "OUTRA"}};
    const std::map<QString, QByteArray> vazia = dados();
    for (const auto& c : casos)
        for (const auto& r : referencias) {
            SCOPED_TRACE(testing::Message() << c.nome << ", references " << r.nome);
            repor(vazia);
            for (const Mes& m : c.meses)
                ASSERT_EQ(postar(ficheiro(m.operacao, r.referencia(m.operacao)), m.lancado).Efectuados, 2);
            ASSERT_TRUE(QFile::remove(pasta.file(FicheiroLancado::fileName.toLower())));
            const QDate ultimo = c.meses.back().operacao;
            const QByteArray enviado = ficheiro(ultimo, r.referencia(ultimo));
            for (const auto& e : envios) {
                SCOPED_TRACE(e.nome);
                const QByteArray bytes =
                    e.dias == 0 && !e.referencia
                        ? enviado
                        : comCabecalho(
                              enviado,
                              ultimo.addDays(e.dias).toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(),
                              e.referencia ? e.referencia : r.referencia(ultimo).toLatin1().constData());
                const std::map<QString, QByteArray> antes = dados();
                const Resultado deNovo = postar(bytes, c.deNovo);
                ASSERT_FALSE(deNovo.falha) << deNovo.falha.text.toStdString();
                ASSERT_TRUE(deNovo.Creditadas);
                EXPECT_EQ(deNovo.Creditadas->linhas, 2);
                EXPECT_EQ(deNovo.Creditadas->datas, QStringList{QString::fromLatin1(c.lancamento)});
                EXPECT_EQ(deNovo.Efectuados, 0);
                EXPECT_EQ(dados(), antes);  // "Não": not a byte written
            }
            const Resultado seguinte =
                postar(ficheiro(c.seguinte.operacao, r.referencia(c.seguinte.operacao)), c.seguinte.lancado);
            ASSERT_FALSE(seguinte.falha) << seguinte.falha.text.toStdString();
            EXPECT_FALSE(seguinte.Creditadas)
                << FicheirosLancados::PerguntaCreditadas(*seguinte.Creditadas, false).toStdString();
            EXPECT_EQ(seguinte.Efectuados, 2);
            const int n = int(c.meses.size()) + 1;
            EXPECT_EQ(creditosPorSocio(), (std::map<double, int>{{ana, n}, {rui, n}}));
        }
}

// Thirteen months in a row post with no question, whatever their transfer
// references: naming the month and year, the month only (the next January
// is not last year's), or the same every month. The last month sent again a
// day later asks.
TEST_F(Mensal, EveryNewMonthPostsWithNoQuestion)
{
    const QStringList nomes = {QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                               QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
                               QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
                               QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    const struct {
        const char* nome;
        std::function<QString(const QDate&)> referencia;
        FicheirosLancados::Creditadas::Motivo motivo;  // of the last month sent again
    } casos[] = {
        {"month and year", [](const QDate& d) { return d.toString(QStringLiteral("'Q'yyyy-MM")); },
         FicheirosLancados::Creditadas::PelasLinhas},
        {"the month only", [&](const QDate& d) { return nomes[d.month() - 1]; },
         FicheirosLancados::Creditadas::PelasLinhas},
        {"the same every month", [](const QDate&) { return QStringLiteral("QUOTAS"); },
         FicheirosLancados::Creditadas::Repetem},
    };
    const std::map<QString, QByteArray> vazia = dados();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        repor(vazia);
        QDate mes(2026, 1, 1);
        for (int n = 1; n <= 13; ++n, mes = mes.addMonths(1)) {
            SCOPED_TRACE(mes.toString(QStringLiteral("MM-yyyy")).toStdString());
            const Resultado r = postarMes(mes, c.referencia(mes));
            ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
            ASSERT_FALSE(r.Creditadas) << FicheirosLancados::PerguntaCreditadas(*r.Creditadas, false).toStdString();
            ASSERT_EQ(r.Efectuados, 2);
        }
        const QDate janeiro(2027, 1, 1);
        pergunta(comCabecalho(ficheiro(janeiro, c.referencia(janeiro)), "20270102",
                              c.referencia(janeiro).toLatin1().constData()),
                 QDate(2027, 1, 20), c.motivo);
    }
}

// A folder the program never exported from has no creditor code, with which
// every row's reference is checked: the import says so once, by the
// setting's name, whether the settings file is missing, short, or holds no
// creditor code, a blank one or zeros.
TEST_F(Banco, AFolderWithoutTheCreditorCodeIsToldOnce)
{
    const std::vector<ReturnFile::Debit> debitos = quotas(3);
    const QStringList nomes = QDir(pasta.path()).entryList({DefinicoesPS2::fileName}, QDir::Files);
    ASSERT_EQ(nomes.size(), 1);
    const QString definicoes = nomes.front();
    const QByteArray sao = pasta.bytes(definicoes);
    ASSERT_EQ(sao.size(), DefinicoesPS2::registos * DefinicoesPS2::length);
    const struct {
        const char* nome;
        QByteArray bytes;  // null: no file
    } casos[] = {
        {"no settings file", QByteArray()},
        {"five records", sao.left(5 * DefinicoesPS2::length)},
        {"the code never written", sao.left(5 * DefinicoesPS2::length) + QByteArray(DefinicoesPS2::length, '\0')},
        {"the code blank", sao.left(5 * DefinicoesPS2::length) + QByteArray(DefinicoesPS2::length, ' ')},
        {"the code zeros",
         sao.left(5 * DefinicoesPS2::length) + QByteArray("000000").leftJustified(DefinicoesPS2::length, ' ')},
    };
    pasta.writeBytes(QStringLiteral("r.ps2"), ReturnFile::write(debitos, Entidade));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pasta.file(definicoes));
        if (!c.bytes.isNull())
            pasta.writeBytes(definicoes, c.bytes);
        const ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
        EXPECT_EQ(i.recusa,
                  QStringLiteral("O ficheiro não foi importado: esta pasta de dados não tem o código da entidade "
                                 "credora (\"Cód. Entidade Cred.:\", guardado em \"Soc814.db_\"), com que se conferem "
                                 "as referências dos sócios. Indique-o em \"Exportação de Ficheiro Tipo [PS2] "
                                 "Quotas/Banco\" e importe o ficheiro de novo."));
        EXPECT_TRUE(i.linhas.empty());
    }
    pasta.writeBytes(definicoes, sao);
    EXPECT_EQ(importar(debitos).linhas.size(), 3u);
}

// A folder made by the demo-data tool: its own return file posted, then the
// same file with only its header date changed asks, and "Não" writes nothing.
TEST_F(Banco, TheDemoFoldersReturnFileSentAgainAsks)
{
    TempDataFolder demo;
    ASSERT_NO_FATAL_FAILURE(pastaDemo(demo, 60));
    const QByteArray retorno = demo.bytes(QStringLiteral("importar/") + DemoData::FicheiroRetornoPS2);
    const auto postar = [&](const QByteArray& bytes) {
        demo.writeBytes(QStringLiteral("importar/") + DemoData::FicheiroRetornoPS2, bytes);
        ImportacaoRetorno i =
            ImportacoesRetorno::Importar(demo.file(QStringLiteral("importar/") + DemoData::FicheiroRetornoPS2));
        EXPECT_EQ(i.recusa, QString());
        return std::pair(Gravar(i, opcoes()), i.NumOperacoes);
    };
    const auto [primeiro, cobradas] = postar(retorno);
    ASSERT_FALSE(primeiro.falha) << primeiro.falha.text.toStdString();
    ASSERT_GT(cobradas, 5);
    ASSERT_EQ(primeiro.Efectuados, cobradas);
    const std::vector<MovimentoConta> depois = razao();
    const auto [deNovo, _] = postar(comCabecalho(retorno, "20260401", "Q2026-03"));
    ASSERT_FALSE(deNovo.falha) << deNovo.falha.text.toStdString();
    ASSERT_TRUE(deNovo.Creditadas);
    EXPECT_EQ(deNovo.Creditadas->linhas, cobradas);
    EXPECT_EQ(deNovo.Efectuados, 0);
    EXPECT_EQ(razao().size(), depois.size());
}

// A file the return run writes that ends inside its last record (each
// receipts file, the settlement lines, the receipt numbering, the bank
// records): the run writes nothing and names the file and the record, where
// it would have written the next record over the cut one's bytes.
TEST_F(Banco, AFileThatEndsInsideARecordIsWrittenOverByNoPosting)
{
    b.receiptNumbering(41);
    const std::vector<ReturnFile::Debit> debitos = quotas(3);
    ImportacaoRetorno primeira = importar({debitos[0]});
    ASSERT_FALSE(Gravar(primeira, opcoes(true)).falha);  // every file holds a record now
    const std::map<QString, QByteArray> sao = dados();
    struct Caso {
        QString ficheiro;
        int comprimento;
    };
    const Caso casos[] = {{LinhaRecibo::fileName, LinhaRecibo::length},
                          {CabecalhoRecibo::fileName, CabecalhoRecibo::length},
                          {DocPagamentoRecibo::fileName, DocPagamentoRecibo::length},
                          {LinhaLiquidacao::fileName, LinhaLiquidacao::length},
                          {NumeracaoRecibos::fileName, NumeracaoRecibos::length},
                          {FichaBancaria::fileName, FichaBancaria::length}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ficheiro.toStdString());
        repor(sao);
        ASSERT_TRUE(sao.count(c.ficheiro));
        const QByteArray inteiro = sao.at(c.ficheiro);
        pasta.writeBytes(c.ficheiro, inteiro.left(inteiro.size() - 3));
        ImportacaoRetorno linhas = importar({debitos[1], debitos[2]});
        const std::map<QString, QByteArray> antes = dados();
        const Resultado r = Gravar(linhas, opcoes(true));
        EXPECT_TRUE(r.falha.text.contains(QStringLiteral("registo nº %1, o último do ficheiro \"%2\", está cortado")
                                              .arg((inteiro.size() - 3) / c.comprimento + 1)
                                              .arg(c.ficheiro)))
            << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, 0);
        EXPECT_TRUE(dados() == antes);
    }
}

// The demo folder's own return file, posted on copies whose account totals
// were damaged the way disks damage them: one member's record zeroed, or a
// block of 4 KiB of zeros that starts and ends inside records. The ledger is
// whole, so each member the damage left unknown and the file posts for has
// his totals record rebuilt from it, is named, and has his documents settled
// as on the sound folder: the same counts, no extra credit, the same ledger
// and balances, and the ledger check finds no disagreement but the damage's.
TEST_F(Banco, TheDemoReturnFileOnDamagedTotalsPostsAsOnTheSoundFolder)
{
    TempDataFolder demo;
    ASSERT_NO_FATAL_FAILURE(pastaDemo(demo, 300));
    const auto postar = [&] {
        ImportacaoRetorno i =
            ImportacoesRetorno::Importar(demo.file(QStringLiteral("importar/") + DemoData::FicheiroRetornoPS2));
        EXPECT_EQ(i.recusa, QString());
        const Resultado r = Gravar(i, opcoes());
        std::vector<LinhaRetorno> lancadas;
        for (const LinhaRetorno& l : i.linhas)
            if (l.Lancamento == LinhaRetorno::Lancada || l.Lancamento == LinhaRetorno::CreditoExtra)
                lancadas.push_back(l);
        return std::pair(r, lancadas);
    };
    const std::map<QString, QByteArray> sao = dados(demo);
    const auto [certo, lancadas] = postar();
    ASSERT_FALSE(certo.falha) << certo.falha.text.toStdString();
    ASSERT_GT(certo.Abatidos, 10);
    const QByteArray razaoCerta = demo.bytes(MovimentoConta::fileName);
    std::map<double, std::optional<qint64>> saldosCertos;
    for (const LinhaRetorno& l : lancadas)
        saldosCertos[l.CodInt] = Saldos::DasContas().de(l.CodInt).centimos();
    // The first member whose row settled documents.
    const auto liquidou = std::find_if(lancadas.begin(), lancadas.end(),
                                       [](const LinhaRetorno& l) { return l.Lancamento == LinhaRetorno::Lancada; });
    ASSERT_NE(liquidou, lancadas.end());
    const double primeiro = liquidou->CodInt;

    const qint64 c = ContaCorrente::length;
    const struct {
        const char* forma;
        qint64 de, bytes;
    } danos[] = {{"one member's totals record zeroed", (qint64(primeiro) - 1) * c, c},
                 {"4 KiB of zeros across records", 19 * c + 5, 4096}};
    for (const auto& d : danos) {
        SCOPED_TRACE(d.forma);
        repor(demo, sao);
        QByteArray contas = sao.at(ContaCorrente::fileName);
        contas.replace(d.de, d.bytes, QByteArray(d.bytes, '\0'));
        demo.writeBytes(ContaCorrente::fileName, contas);
        // The members the file posts for that the damage left unknown: each is rebuilt and named once.
        const Saldos danificados = Saldos::DasContas();
        QStringList desconhecidos;
        for (const LinhaRetorno& l : lancadas)
            if (!danificados.conhecido(l.CodInt) && !desconhecidos.contains(l.NumSocio))
                desconhecidos << l.NumSocio;
        ASSERT_FALSE(desconhecidos.isEmpty());
        const QStringList antes = LedgerCheck::violations();
        const auto [r, _] = postar();
        ASSERT_FALSE(r.falha) << r.falha.text.toStdString();
        EXPECT_EQ(r.Efectuados, certo.Efectuados);
        EXPECT_EQ(r.Abatidos, certo.Abatidos);
        EXPECT_EQ(r.CreditosExtra, certo.CreditosExtra);
        EXPECT_EQ(r.Refeitos.size(), desconhecidos.size()) << r.Refeitos.join(u'|').toStdString();
        for (const QString& n : desconhecidos)
            EXPECT_EQ(r.Refeitos.filter(QStringLiteral("Sócio Nº %1 ").arg(n)).size(), 1) << n.toStdString();
        EXPECT_TRUE(demo.bytes(MovimentoConta::fileName) == razaoCerta);
        const Saldos saldos = Saldos::DasContas();
        for (const auto& [codInt, saldo] : saldosCertos)
            EXPECT_EQ(saldos.de(codInt).centimos(), saldo) << codInt;
        for (const QString& v : LedgerCheck::violations())
            EXPECT_TRUE(antes.contains(v)) << v.toStdString();
    }
}

// A demo folder made by the demo-data tool once for the suite, written into
// each test's folder, with its return file and its payroll file.
struct PastaDemo : Banco {
    static inline std::map<QString, QByteArray> demo;
    static inline QByteArray retorno, folha;
    static void SetUpTestSuite()
    {
        Clock::pin(QDateTime(QDate(2026, 4, 5), QTime(10, 0)));
        {
            TempDataFolder d;
            pastaDemo(d, 300);
            demo = dados(d);
            retorno = d.bytes(QStringLiteral("importar/") + DemoData::FicheiroRetornoPS2);
            folha = d.bytes(QStringLiteral("importar/") + DemoData::FicheiroFolha);
        }
        Clock::unpin();
    }
    void SetUp() override
    {
        Banco::SetUp();
        ASSERT_FALSE(demo.empty());
        repor(demo);
    }
};

// The totals file `contas` with PrimReg 0 in the records of `quem`, as older
// folders hold them.
QByteArray comPrimRegZero(QByteArray contas, const std::set<qint64>& quem)
{
    for (qint64 k : quem) {
        const qint64 em = (k - 1) * ContaCorrente::length;
        ContaCorrente c = recordFromBytes<ContaCorrente>(contas.mid(em, ContaCorrente::length));
        c.PrimReg = 0;
        contas.replace(em, ContaCorrente::length, recordBytes(c));
    }
    return contas;
}

// Older folders hold totals records whose PrimReg is 0 while the member has
// movements: his movements are read from the ledger's first record. The demo
// folder's return file, its payroll file, the charge of its refused rows, an
// extra credit and a debit post on such a folder (one member's PrimReg 0, or
// every member's) exactly as on the same folder with PrimReg set: the same
// counts and the same files, but for PrimReg, which stays 0; every member
// stays known and the ledger check finds nothing.
TEST_F(PastaDemo, APrimRegOfZeroPostsAsThePrimRegOfHisFirstMovement)
{
    // What a job posted (its counts), and the first member it settled or charged something for.
    struct Lancado {
        std::vector<qint64> contagens;
        double socio = 0;
    };
    const auto ficheiro = [&](const QString& nome, const QByteArray& bytes) {
        pasta.writeBytes(nome, bytes);
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(nome));
        EXPECT_EQ(i.recusa, QString());
        return i;
    };
    const auto lancarFicheiro = [&](const QString& nome, const QByteArray& bytes) {
        ImportacaoRetorno i = ficheiro(nome, bytes);
        const Resultado r = Gravar(i, opcoes());
        EXPECT_EQ(r.falha.text, QString());
        EXPECT_FALSE(r.Creditadas || r.Repetido);
        Lancado l{{r.Efectuados, r.Abatidos, r.CreditosExtra, r.NaoLancadas.size()}, 0};
        for (const LinhaRetorno& x : i.linhas)
            if (x.Lancamento == LinhaRetorno::Lancada && l.socio == 0)
                l.socio = x.CodInt;
        return l;
    };
    // The member of the ledger's last movement.
    const auto ultimoSocio = [] {
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        return razao.read<MovimentoConta>(razao.recordCount()).CodInt;
    };
    const auto movimento = [&](PedidoPagamento::Tipo tipo) {
        PedidoPagamento p;
        p.tipo = tipo;
        p.CodInt = ultimoSocio();
        p.NumSocio = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(qint64(p.CodInt)).NumSocio;
        p.Data = QStringLiteral("05-04-2026");
        p.CodigoDebito = 4;
        p.NumDocPag = QStringLiteral("ABR-2026");
        p.Valor = 12.5;
        p.Operador = 3;
        p.ComRecibo = false;
        PaymentPosting lancamento(p);
        EXPECT_EQ(lancamento.run().text, QString());
        return Lancado{{qint64(lancamento.NumReg())}, p.CodInt};
    };
    const struct {
        const char* nome;
        std::function<Lancado()> lancar;
    } trabalhos[] = {
        {"the return file", [&] { return lancarFicheiro(QStringLiteral("retorno.ps2"), retorno); }},
        {"the payroll file", [&] { return lancarFicheiro(QStringLiteral("folha.csv"), folha); }},
        {"the charge of the refused rows",
         [&] {
             ImportacaoRetorno i = ficheiro(QStringLiteral("retorno.ps2"), retorno);
             const ResultadoDebito r =
                 Debitar(i.linhas, {QStringLiteral("06-04-2026"), 4, QStringLiteral("DD-MAR"), 250, 3});
             EXPECT_EQ(r.falha.text, QString());
             Lancado l{{r.Efectuados, r.TotalDebitado, r.NaoLancadas.size()}, 0};
             for (const LinhaRetorno& x : i.linhas)
                 if (x.Debito && l.socio == 0)
                     l.socio = x.CodInt;
             return l;
         }},
        {"an extra credit", [&] { return movimento(PedidoPagamento::CreditoExtra); }},
        {"a debit", [&] { return movimento(PedidoPagamento::Debito); }},
    };
    // The members with a PrimReg the demo set.
    std::set<qint64> todos;
    RecordFile(ContaCorrente::fileName, ContaCorrente::length)
        .scanRecords<ContaCorrente>([&](qint64 k, const ContaCorrente& c) {
            if (c.PrimReg != 0)
                todos.insert(k);
            return true;
        });
    ASSERT_GT(todos.size(), 100U);
    for (const auto& t : trabalhos) {
        SCOPED_TRACE(t.nome);
        repor(demo);
        const Lancado certo = t.lancar();
        ASSERT_GT(certo.socio, 0);
        ASSERT_FALSE(certo.contagens.empty() || certo.contagens.front() == 0);
        const std::map<QString, QByteArray> certos = dados();
        for (const std::set<qint64>& zerados : {std::set<qint64>{qint64(certo.socio)}, todos}) {
            SCOPED_TRACE(zerados.size() == 1 ? "one member's PrimReg 0" : "every PrimReg 0");
            repor(demo);
            pasta.writeBytes(ContaCorrente::fileName, comPrimRegZero(demo.at(ContaCorrente::fileName), zerados));
            ASSERT_EQ(Saldos::DasContas().desconhecidos(), QList<qint64>());
            const Lancado r = t.lancar();
            EXPECT_EQ(r.contagens, certo.contagens);
            std::map<QString, QByteArray> esperados = certos;
            esperados[ContaCorrente::fileName] = comPrimRegZero(certos.at(ContaCorrente::fileName), zerados);
            const std::map<QString, QByteArray> lancados = dados();
            for (const auto& [nome, bytes] : esperados)
                EXPECT_TRUE(lancados.count(nome) && lancados.at(nome) == bytes) << nome.toStdString();
            EXPECT_EQ(lancados.size(), esperados.size());
            EXPECT_EQ(Saldos::DasContas().desconhecidos(), QList<qint64>());
            EXPECT_EQ(LedgerCheck::violations().join(u'\n'), QString());
        }
    }
}

}  // namespace

// The account totals cut short (the members past the cut have movements:
// their balance cannot be known) or the ledger cut inside its last movement:
// the return run, the charge and a payment write nothing, and say which file
// and which members or movement; a payment of a member the cut did not reach
// still posts, and no member past the cut gets totals made up.
TEST_F(Banco, PostingsOntoLostTotalsOrATornLedgerWriteNothingAndSayWhy)
{
    const std::vector<ReturnFile::Debit> debitos = quotas(3);
    const std::map<QString, QByteArray> sao = dados();
    const int contas = ContaCorrente::length, movimentos = MovimentoConta::length;
    struct Caso {
        const char* forma;
        QString ficheiro;
        int manter;  // bytes kept
        QStringList ditos;
    };
    const Caso casos[] = {
        {"totals cut after member 1",
         ContaCorrente::fileName,
         contas,
         {"\"socccr.db_\" acaba no registo 1", "sócios Nº 2, 3,"}},
        {"totals cut inside member 3's record",
         ContaCorrente::fileName,
         3 * contas - 10,
         {"registo nº 3, o último do ficheiro \"socccr.db_\", está cortado"}},
        {"ledger cut inside its last movement",
         MovimentoConta::fileName,
         3 * movimentos - 50,
         {"movimento nº 3, o último do ficheiro \"sochis.db_\", está cortado"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma);
        repor(sao);
        pasta.writeBytes(c.ficheiro, sao.at(c.ficheiro).left(c.manter));
        const auto registos = [&] {
            std::map<QString, QByteArray> r;
            for (const auto& [nome, bytes] : dados())
                if (nome.endsWith(QStringLiteral(".db_")) || nome.endsWith(QStringLiteral(".dbf")))
                    r[nome] = bytes;
            return r;
        };
        ImportacaoRetorno linhas = importar({debitos[0], debitos[2]});
        ImportacaoRetorno recusadas = importar({{debitos[0].codInt, 1000, 4}, {debitos[2].codInt, 1000, 4}});
        const std::map<QString, QByteArray> antes = registos();
        const QList<qint64> desconhecidos = Saldos::DasContas().desconhecidos();
        const Resultado r = Gravar(linhas, opcoes());
        const ResultadoDebito d =
            Debitar(recusadas.linhas, {QStringLiteral("06-04-2026"), 4, QStringLiteral("DD-ABR"), 250, 3});
        PedidoPagamento p;
        p.tipo = PedidoPagamento::Debito;
        p.CodInt = debitos[2].codInt;
        p.NumSocio = QStringLiteral("3");
        p.Data = QStringLiteral("06-04-2026");
        p.CodigoDebito = 1;
        p.Valor = 5;
        PaymentPosting pagamento(p);
        const Failure f = pagamento.run();
        for (const QString& falha : {r.falha.text, d.falha.text, f.text})
            for (const QString& dito : c.ditos)
                EXPECT_TRUE(falha.contains(dito)) << falha.toStdString();
        EXPECT_EQ(r.Efectuados, 0);
        EXPECT_EQ(d.Efectuados, 0);
        EXPECT_TRUE(registos() == antes);
        EXPECT_EQ(Saldos::DasContas().desconhecidos(), desconhecidos);
    }
    // A member the cut of the totals did not reach is posted as ever.
    repor(sao);
    pasta.writeBytes(ContaCorrente::fileName, sao.at(ContaCorrente::fileName).left(contas));
    PedidoPagamento p;
    p.tipo = PedidoPagamento::Debito;
    p.CodInt = debitos[0].codInt;
    p.NumSocio = QStringLiteral("1");
    p.Data = QStringLiteral("06-04-2026");
    p.CodigoDebito = 1;
    p.Valor = 5;
    EXPECT_FALSE(PaymentPosting(p).run());
    EXPECT_EQ(Saldos::DasContas().de(debitos[0].codInt).centimos(), 1500);
    EXPECT_EQ(Saldos::DasContas().desconhecidos(), (QList<qint64>{2, 3}));
}
