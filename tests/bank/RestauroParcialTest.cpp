// Postings on data folders put back in part, as restores of a few files leave
// them: the ledger and its counter lost, or put back older than the account
// totals, settlement lines and receipts; the receipt numbering zeroed, lost or
// put back older than the receipts issued; slots never written past the
// ledger's counter. No posting gives a number that a file already holds or
// names, nor rebuilds totals from a ledger that lost movements; a run refused
// whole says first that none of its file's rows was posted; a slot never
// written stays free for the next movement.
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/Recebimentos.h"
#include "bank/model/ImportacaoRetorno.h"
#include "bank/model/LancamentoRetorno.h"
#include "core/files/RecordFile.h"
#include "core/records/DiarioInteiro.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/time/Clock.h"
#include "tests/accounts/PaymentRequest.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demodata/DemoGenerator.h"
#include "tools/demodata/ImportFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace LancamentoRetorno;
using Ficheiros = std::map<QString, QByteArray>;

const QString Retorno = DemoData::FicheiroRetornoPS2;
const QString Folha = DemoData::FicheiroFolha;

bool importado(const QString& n) { return n == Retorno || n == Folha; }

// Every data file of the current folder, by name.
Ficheiros dados()
{
    Ficheiros m;
    QDir pasta(QDir::currentPath());
    for (const QString& n : pasta.entryList(QDir::Files))
        if (!importado(n)) {
            QFile f(pasta.filePath(n));
            m[n] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
    return m;
}

qint64 contadorMovimentos(const Ficheiros& f)
{
    return qint64(recordFromBytes<ContadorRegistos>(f.at(ContadorRegistos::ficheiroMovimentos)).UltimoNum);
}

// The receipt numbers the receipt headers of `f` hold, from record `desde` on.
QStringList recibos(const Ficheiros& f, qint64 desde = 1)
{
    const QByteArray& cabecalhos = f.at(CabecalhoRecibo::fileName);
    QStringList r;
    for (qint64 n = desde; n * CabecalhoRecibo::length <= cabecalhos.size(); ++n)
        r << recordFromBytes<CabecalhoRecibo>(cabecalhos.mid((n - 1) * CabecalhoRecibo::length)).NumRecibo.trimmed();
    return r;
}

Opcoes opcoes(bool comRecibos = false)
{
    return {QStringLiteral("05-04-2026"), 35, QStringLiteral("Débito Directo"), comRecibos, 3, {}, {}};
}

OpcoesDebito debito() { return {QStringLiteral("06-04-2026"), 4, QStringLiteral("DD-ABR"), 250, 3, Retorno}; }

PedidoPagamento creditoExtra(double codInt)
{
    PedidoPagamento p;
    p.tipo = PedidoPagamento::CreditoExtra;
    p.CodInt = codInt;
    p.NumSocio = QString::number(codInt);
    p.Data = QStringLiteral("05-04-2026");
    p.Valor = 7.5;
    p.Operador = 3;
    return p;
}

struct RestauroParcial : ::testing::Test {
    // The demo folder as generated ("antes"), then after payments with
    // receipts of three members and an extra credit of a fourth ("depois");
    // a payment still to make of a fifth member's open documents, the same in
    // both; the return and payroll files.
    static inline Ficheiros antes, depois;
    static inline QByteArray retorno, folha;
    static inline PedidoPagamento pagamento;
    static inline double creditado = 0;

    static void SetUpTestSuite()
    {
        Clock::pin(QDateTime(QDate(2026, 4, 5), QTime(10, 0)));
        TempDataFolder demo;
        DemoData::Options o;
        o.members = 300;
        o.years = 1;
        o.until = QDate(2026, 3, 31);
        ASSERT_TRUE(DemoData::generate(o));
        QString erro;
        ASSERT_TRUE(DemoData::writeImportFiles(demo.path(), demo.path(), o.until, &erro)) << erro.toStdString();
        retorno = demo.bytes(Retorno);
        folha = demo.bytes(Folha);
        antes = dados();
        int pagos = 0;
        for (int k = 1; k <= 300 && pagamento.CodInt == 0; ++k) {
            const QList<QStringList> abertos = Recebimentos::DocumentosEmAberto(k);
            std::vector<int> numRegs;
            for (const QStringList& l : abertos)
                if (l[Recebimentos::DocValor].startsWith(u'-') == false)
                    numRegs.push_back(l[Recebimentos::DocNumReg].toInt());
            if (numRegs.empty())
                continue;
            PedidoPagamento p = pedidoDe(k, abertos, numRegs, 31, QStringLiteral("05-04-2026"));
            if (pagos < 3) {
                ASSERT_EQ(PaymentPosting(p).run().text, QString());
                ++pagos;
            } else if (creditado == 0) {
                creditado = k;
                ASSERT_EQ(PaymentPosting(creditoExtra(k)).run().text, QString());
            } else {
                pagamento = p;
            }
        }
        ASSERT_GT(pagamento.CodInt, 0);
        depois = dados();
        ASSERT_GT(recibos(depois).size(), recibos(antes).size());
        Clock::unpin();
    }

    TempDataFolder pasta;
    void SetUp() override
    {
        Clock::pin(QDateTime(QDate(2026, 4, 5), QTime(10, 0)));
        for (const auto& [nome, bytes] : depois)
            pasta.writeBytes(nome, bytes);
        pasta.writeBytes(Retorno, retorno);
        pasta.writeBytes(Folha, folha);
    }
    void TearDown() override { Clock::unpin(); }

    ImportacaoRetorno importar(const QString& nome) const
    {
        ImportacaoRetorno i = ImportacoesRetorno::Importar(pasta.file(nome));
        EXPECT_EQ(i.recusa, QString());
        return i;
    }
    void remover(const QString& nome) const { ASSERT_TRUE(QFile::remove(pasta.file(nome))); }
};

// The ledger and its counter lost together, or both put back from the copy
// made before the last postings, beside the newer totals, settlement lines
// and receipts: an extra credit, a payment, the return file and the charge
// of its refused rows each refuse, naming how far the other files go, and
// every file stays as it was: no totals rebuilt from what the ledger kept, no
// number the settlement lines or the totals already name.
TEST_F(RestauroParcial, ALedgerPutBackWithItsCounterBehindTheOtherFilesTakesNoPosting)
{
    const qint64 ultimo = contadorMovimentos(depois);
    ASSERT_GT(ultimo, contadorMovimentos(antes));
    const Ficheiros sao = dados();
    const struct {
        const char* reposicao;
        bool removidos;
    } reposicoes[] = {{"ledger and counter removed", true}, {"ledger and counter put back older", false}};
    enum Lancamento { CreditoExtra, Pagamento, FicheiroRetorno, DebitoRecusadas };
    const std::pair<Lancamento, const char*> lancamentos[] = {{CreditoExtra, "extra credit"},
                                                              {Pagamento, "payment"},
                                                              {FicheiroRetorno, "return file"},
                                                              {DebitoRecusadas, "charge of the refused rows"}};
    for (const auto& r : reposicoes)
        for (const auto& [lancamento, nome] : lancamentos) {
            SCOPED_TRACE(std::string(r.reposicao) + ", " + nome);
            for (const auto& [f, bytes] : sao)
                pasta.writeBytes(f, bytes);
            for (const QString& f : {MovimentoConta::fileName, ContadorRegistos::ficheiroMovimentos}) {
                if (r.removidos)
                    remover(f);
                else
                    pasta.writeBytes(f, antes.at(f));
            }
            const Ficheiros reposto = dados();
            QString falha;
            if (lancamento == CreditoExtra) {
                falha = PaymentPosting(creditoExtra(creditado)).run().text;
            } else if (lancamento == Pagamento) {
                falha = PaymentPosting(pagamento).run().text;
            } else {
                ImportacaoRetorno i = importar(Retorno);
                falha = lancamento == FicheiroRetorno ? Gravar(i, opcoes()).falha.text
                                                      : Debitar(i.linhas, debito()).falha.text;
            }
            EXPECT_TRUE(falha.contains(QStringLiteral("indicam movimentos até ao nº %1").arg(ultimo)))
                << falha.toStdString();
            EXPECT_TRUE(dados() == reposto);
        }
}

// The receipt numbering zeroed, lost, or put back from the copy made before
// the last receipts: the number the payment window proposes, a payment with
// receipt and the return file with receipts give no number the receipt
// headers already hold, and say that the numbering was behind them.
TEST_F(RestauroParcial, AReceiptNumberingBehindTheReceiptsIssuedGivesNoNumberAgain)
{
    const Ficheiros sao = dados();
    const struct {
        const char* numeracao;
        std::optional<QByteArray> bytes;  // none: removed
    } numeracoes[] = {{"numbering zeroed", QByteArray(NumeracaoRecibos::length, '\0')},
                      {"numbering removed", std::nullopt},
                      {"numbering put back older", antes.at(NumeracaoRecibos::fileName)}};
    for (const auto& n : numeracoes)
        for (const bool ficheiro : {false, true}) {
            SCOPED_TRACE(std::string(n.numeracao) + (ficheiro ? ", return file" : ", payment"));
            for (const auto& [nome, bytes] : sao)
                pasta.writeBytes(nome, bytes);
            if (n.bytes)
                pasta.writeBytes(NumeracaoRecibos::fileName, *n.bytes);
            else
                remover(NumeracaoRecibos::fileName);
            const QStringList emitidos = recibos(sao);
            const QSet<QString> jaEmitidos(emitidos.begin(), emitidos.end());
            EXPECT_FALSE(jaEmitidos.contains(Recebimentos::NumeroReciboProposto()))
                << Recebimentos::NumeroReciboProposto().toStdString();
            QStringList avisos;
            if (ficheiro) {
                ImportacaoRetorno i = importar(Retorno);
                const Resultado r = Gravar(i, opcoes(true));
                ASSERT_EQ(r.falha.text, QString());
                avisos = r.Avisos;
            } else {
                PedidoPagamento p = pagamento;
                p.NumeroProposto = p.NumDocPag = Recebimentos::NumeroReciboProposto();
                PaymentPosting lancamento(p);
                ASSERT_EQ(lancamento.run().text, QString());
                EXPECT_FALSE(jaEmitidos.contains(lancamento.NumDocPag())) << lancamento.NumDocPag().toStdString();
                avisos = lancamento.avisos();
            }
            const QStringList novos = recibos(dados(), emitidos.size() + 1);
            ASSERT_FALSE(novos.isEmpty());
            for (const QString& numero : novos)
                EXPECT_FALSE(jaEmitidos.contains(numero) || novos.count(numero) > 1) << numero.toStdString();
            EXPECT_TRUE(avisos.join(u' ').contains(QStringLiteral("\"%1\"").arg(NumeracaoRecibos::fileName)))
                << avisos.join(u'|').toStdString();
        }
}

// A run refused whole for one member whose balance cannot be known (a
// movement of his with a damaged amount, which no rebuild can mend): the
// first line of its message says that none of its rows was posted, naming
// how many and the file; then the member and why; then what to do.
TEST_F(RestauroParcial, ARunRefusedWholeSaysFirstThatNoneOfItsRowsWasPosted)
{
    const Ficheiros sao = dados();
    const struct {
        const char* corrida;
        QString ficheiro;
        bool debitos;
    } corridas[] = {{"return file", Retorno, false}, {"payroll file", Folha, false}, {"charge", Retorno, true}};
    for (const auto& c : corridas) {
        SCOPED_TRACE(c.corrida);
        for (const auto& [nome, bytes] : sao)
            pasta.writeBytes(nome, bytes);
        ImportacaoRetorno i = importar(c.ficheiro);
        qsizetype registos = 0;
        const LinhaRetorno* primeira = nullptr;
        for (const LinhaRetorno& l : i.linhas)
            if (l.CodInt > 0 && (c.debitos ? !l.cobrada() : l.cobrada() && l.Valor > 0)) {
                ++registos;
                primeira = primeira ? primeira : &l;
            }
        ASSERT_GT(registos, 1);
        // One movement of the first member to post, its amount damaged.
        QByteArray razao = sao.at(MovimentoConta::fileName);
        for (qint64 n = 1; n * MovimentoConta::length <= razao.size(); ++n) {
            MovimentoConta m = recordFromBytes<MovimentoConta>(razao.mid((n - 1) * MovimentoConta::length));
            if (m.CodInt == primeira->CodInt && m.Debito > 0) {
                m.Debito = std::nan("");
                razao.replace((n - 1) * MovimentoConta::length, MovimentoConta::length, recordBytes(m));
                break;
            }
        }
        pasta.writeBytes(MovimentoConta::fileName, razao);
        const Ficheiros danificado = dados();
        const Failure f = c.debitos ? Debitar(i.linhas, debito()).falha : Gravar(i, opcoes()).falha;
        const QStringList linhas = f.text.split(u'\n');
        EXPECT_EQ(linhas.first(), (c.debitos ? QStringLiteral("Nenhum dos %1 débitos a lançar do ficheiro \"%2\" foi "
                                                              "lançado.")
                                             : QStringLiteral("Nenhum dos %1 registos a lançar do ficheiro \"%2\" foi "
                                                              "lançado."))
                                      .arg(registos)
                                      .arg(c.ficheiro));
        EXPECT_TRUE(f.text.contains(QStringLiteral("Sócio Nº %1: ").arg(primeira->NumSocio))) << f.text.toStdString();
        EXPECT_TRUE(linhas.last().contains(QStringLiteral("lance de novo"))) << f.text.toStdString();
        EXPECT_TRUE(dados() == danificado);
    }
}

// Records of zeros past the ledger's counter, never written: the next
// movement takes the number after the counter, so that no slot becomes a
// lost one below it. Afterwards no reader is told of a lost movement, and a
// member's damaged totals are still rebuilt from the ledger.
TEST_F(RestauroParcial, SlotsNeverWrittenPastTheCounterStayFree)
{
    const Ficheiros sao = dados();
    const qint64 contador = contadorMovimentos(sao);
    for (const bool ficheiro : {false, true}) {
        SCOPED_TRACE(ficheiro ? "return file" : "payment");
        for (const auto& [nome, bytes] : sao)
            pasta.writeBytes(nome, bytes);
        pasta.writeBytes(MovimentoConta::fileName,
                         sao.at(MovimentoConta::fileName) + QByteArray(5 * MovimentoConta::length, '\0'));
        double codInt = pagamento.CodInt;
        if (ficheiro) {
            ImportacaoRetorno i = importar(Retorno);
            const Resultado r = Gravar(i, opcoes());
            ASSERT_EQ(r.falha.text, QString());
            ASSERT_GT(r.Efectuados, 0);
            for (const LinhaRetorno& l : i.linhas)
                if (l.Lancamento == LinhaRetorno::Lancada || l.Lancamento == LinhaRetorno::CreditoExtra)
                    codInt = l.CodInt;
        } else {
            PaymentPosting lancamento(pagamento);
            ASSERT_EQ(lancamento.run().text, QString());
            EXPECT_EQ(lancamento.NumReg(), contador + 1);
            EXPECT_TRUE(lancamento.avisos().isEmpty()) << lancamento.avisos().join(u'|').toStdString();
        }
        EXPECT_EQ(
            RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(contador + 1).NumReg,
            contador + 1);
        // The ledger read whole, as every reader reads it.
        const Saldos diario = Saldos::DoDiario(QDate(9999, 12, 31));
        EXPECT_TRUE(diario.movimentosPerdidos().isEmpty());
        EXPECT_EQ(diario.avisoSemSocio(), QString());
        EXPECT_EQ(DiarioInteiro::Falta(), QString());
        // His totals record zeroed: rebuilt from the ledger by his next posting.
        RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
        ASSERT_TRUE(contas.write(qint64(codInt), ContaCorrente()));
        PaymentPosting credito(creditoExtra(codInt));
        EXPECT_EQ(credito.run().text, QString());
        EXPECT_TRUE(credito.reconstruidos());
        EXPECT_TRUE(Saldos::DasContas().conhecido(codInt));
    }
}

}  // namespace
