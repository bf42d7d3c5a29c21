// A ledger copied from elsewhere may hold an amount that is no amount: NaN,
// infinity, 1e308. Every reader that sums or shows the ledger leaves such a
// record out of its sums, counts it and logs it, and shows "danificado" where
// the amount would be: no total reads "nan" or "inf", and the other members'
// sums are as if the record were not there.
#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/ExtractoConta.h"
#include "accounts/model/Recebimentos.h"
#include "bank/model/SeleccaoDebitos.h"
#include "collection/model/Balancete.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/HistoricoMovimentos.h"
#include "collection/model/PedidosLote.h"
#include "collection/model/PendentesTodos.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "layouts/model/SeleccaoImpressao.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "statistics/model/Cobranca.h"
#include "statistics/model/Leituras.h"
#include "statistics/model/MovimentosAnos.h"
#include "statistics/model/MovimentosMes.h"
#include "statistics/model/PorDescricao.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Texts that read as no number a program of ours writes.
QStringList estragados(const QStringList& textos)
{
    static const QRegularExpression nada(QStringLiteral("nan|inf|e\\+"), QRegularExpression::CaseInsensitiveOption);
    QStringList l;
    for (const QString& t : textos)
        if (t.contains(nada))
            l << t;
    return l;
}

struct DamagedAmounts : ::testing::Test {
    void SetUp() override
    {
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
        rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("2"));
        ze = b.member(QStringLiteral("Zé Neves"), QStringLiteral("3"));
        b.debit(ana, "01-01-2026", 10.0);
        nan = b.debit(ana, "02-01-2026", std::numeric_limits<double>::quiet_NaN());
        b.debit(rui, "01-01-2026", 5.0);
        b.credit(rui, "03-01-2026", 1e308);
        const int quota = b.debit(ze, "01-01-2026", 7.5);
        pagamento = b.payment(ze, "15-01-2026", {quota});
        b.write();
        // The payment, once posted, damaged where it lies.
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = razao.read<MovimentoConta>(pagamento);
        m.Credito = std::numeric_limits<double>::infinity();
        ASSERT_TRUE(razao.write(pagamento, m));
    }
    void TearDown() override { Clock::unpin(); }

    TempDataFolder folder;
    DataFolderBuilder b;
    LogCapture log{"ledora.codes"};
    int ana = 0, rui = 0, ze = 0, nan = 0, pagamento = 0;
};

}  // namespace

TEST_F(DamagedAmounts, EveryTotalIsANumberAndTheDamagedRecordIsShownSoAndLogged)
{
    const double hoje = Regional::dayNumber(Clock::today());

    // The balance sheet and the collection map: a member whose sums lost a
    // damaged record has no figure; each is named.
    Balancete::Filtro f;
    f.corte = hoje;
    f.ano = 2026;
    f.socio2 = 99;
    f.categoria2 = f.cobrador2 = 99;
    const Balancete::Resultado balancete = Balancete::Consultar(f);
    QStringList textos;
    for (const QStringList& l : balancete.linhas)
        textos << l;
    EXPECT_EQ(estragados(textos), QStringList());
    ASSERT_EQ(balancete.linhas.size(), 3u);
    for (const QStringList& l : balancete.linhas)
        EXPECT_EQ(l.mid(2), QStringList(6, ValorDanificado));
    EXPECT_EQ(balancete.totalDebitos, 0);
    EXPECT_EQ(balancete.totalCreditos, 0);
    EXPECT_EQ(balancete.semSaldo, (QStringList{"1", "2", "3"}));
    // The map states no figure for a member whose balance cannot be known: here nobody's.
    const Balancete::Resultado mapa = Balancete::ConsultarMapa(f);
    EXPECT_TRUE(mapa.linhas.empty());
    EXPECT_EQ(mapa.totalDebitos, 0);
    EXPECT_EQ(mapa.semSaldo, (QStringList{"1", "2", "3"}));
    // What the window tells once of the members left out.
    EXPECT_EQ(Balancete::Mensagem(balancete),
              Saldos::MensagemLote({"1", "2", "3"}, QStringLiteral("dos totais, sem saldo na sua linha,")));

    // The statement: the damaged movement's row says so, and no balance is
    // stated from it on.
    const ExtractoConta::Extracto e = ExtractoConta::Construir(ana, "01-01-2026", "31-12-2026");
    EXPECT_EQ((QStringList{e.DebitoT, e.CreditoT, e.Saldos}), QStringList(3, ValorDanificado));
    ASSERT_EQ(e.linhas.size(), 2u);
    EXPECT_EQ(e.linhas[0][ExtractoConta::ColSaldo], QStringLiteral("10,00"));
    EXPECT_EQ(e.linhas[1].mid(ExtractoConta::ColDebito, 3), (QStringList{ValorDanificado, "0,00", ValorDanificado}));
    const ExtractoConta::Extracto z = ExtractoConta::Construir(ze, "01-01-2026", "31-12-2026");
    EXPECT_EQ((QStringList{z.DebitoT, z.CreditoT, z.Saldos}), QStringList(3, ValorDanificado));

    // The documents to receive, the payment window and the letters.
    const std::vector<QStringList> docs = DocumentosPorLiquidar::Consultar(ana, {"01-01-2026", "31-12-2026"});
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[1][DocumentosPorLiquidar::ColDebito], ValorDanificado);
    // No running balance for a member whose balance cannot be known.
    EXPECT_EQ(docs[0][DocumentosPorLiquidar::ColSaldo], QString());
    EXPECT_EQ(docs[1][DocumentosPorLiquidar::ColSaldo], QString());
    const QList<QStringList> abertos = Recebimentos::DocumentosEmAberto(ana);
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos[1][Recebimentos::DocValor], ValorDanificado);
    QStringList comSaldo;
    for (const QStringList& s : Recebimentos::SociosComSaldo())
        comSaldo << s[Recebimentos::SocioNome] + u'|' + s[Recebimentos::SocioSaldo];
    // Ana's and Rui's totals hold the damaged amounts; Zé's do not (they read
    // 0), but his damaged payment leaves his balance unknown all the same.
    EXPECT_EQ(comSaldo, (QStringList{"Ana Silva|danificado", "Rui Sá|danificado", "Zé Neves|danificado"}));
    // A request states no total for a member whose balance cannot be known.
    EXPECT_EQ(PedidosLote::DocumentosAte(ana, hoje, DocumentosPorLiquidar::Descricoes()).total, std::nullopt);
    // A payment request states the balance: every member here has a damaged
    // amount, so none is selected, in any range, and each is named.
    PedidosLote::Filtro pedidos;
    pedidos.socio2 = 99;
    pedidos.saldo1 = -1000;
    pedidos.saldo2 = 1000;
    QStringList semSaldo;
    EXPECT_TRUE(PedidosLote::Seleccionar(pedidos, {}, &semSaldo).empty());
    EXPECT_EQ(semSaldo, (QStringList{"1", "2", "3"}));

    // The pending documents, the movement history and the documents received.
    PendentesTodos::Filtro p;
    p.dia2 = hoje;
    p.socio2 = 99;
    PendentesTodos::Resultado pendentes = PendentesTodos::Consultar(PendentesTodos::Variante::Documentos, p);
    const Saldos contas = Saldos::DasContas();
    PendentesTodos::SomarGrid(PendentesTodos::Variante::Documentos, pendentes.linhas, &contas);
    textos.clear();
    for (const QStringList& l : pendentes.linhas)
        textos << l;
    EXPECT_EQ(estragados(textos), QStringList());
    // Every member's balance rests on a damaged amount: none of them is totalled.
    EXPECT_EQ(pendentes.debitos, 0);
    EXPECT_EQ(pendentes.semSaldo, (QStringList{"1", "2"}));  // Zé has no pending document
    HistoricoMovimentos::Filtro h;
    h.registo2 = 100;
    h.dia2 = hoje;
    h.socio2 = 99;
    h.tipo2 = h.cobrador2 = h.operador2 = 99;
    const HistoricoMovimentos::Resultado historico = HistoricoMovimentos::Consultar(
        h, DocumentosRecebidos::EntradasDescricoes(DocumentosRecebidos::Descricoes(), 1, 40));
    textos.clear();
    for (int r = 0; r < historico.linhas.rows(); ++r)
        for (int c = 0; c < HistoricoMovimentos::Colunas; ++c)
            textos << historico.linhas.text(r, c);
    for (const QStringList& l : historico.resumo)
        textos << l;
    EXPECT_EQ(estragados(textos), QStringList());
    EXPECT_EQ(textos.count(ValorDanificado), 3);
    // The damaged movements are listed as such and named; the summary says its totals are without them.
    ASSERT_GE(historico.resumo.size(), 2u);
    EXPECT_EQ(historico.resumo[historico.resumo.size() - 2], (QStringList{"Totais", "22,50", "0,00"}));
    EXPECT_EQ(historico.resumo.back().first(), QStringLiteral("Sem 3 movimento(s) que não puderam ser julgados"));
    DocumentosRecebidos::Limites d;
    d.d2 = d.e2 = hoje;
    d.m2 = d.c2 = 40;
    d.k2 = d.r2 = 99;
    d.s2 = 99;
    QStringList recebidos;
    const DocumentosRecebidos::Totais t =
        DocumentosRecebidos::Consultar(d, [&](std::vector<DocumentosRecebidos::Linha>& l) {
            for (const DocumentosRecebidos::Linha& linha : l)
                recebidos << DocumentosRecebidos::TextosLinha(linha);
        });
    EXPECT_EQ(estragados(recebidos), QStringList());
    EXPECT_TRUE(recebidos.contains(ValorDanificado));
    EXPECT_EQ(t.recebido, 0);
    EXPECT_EQ(t.abatido, 0) << "the damaged payment's quota is left out with it";

    // The balances the listings, letters, selections and debits select by.
    EXPECT_FALSE(SeleccaoImpressao::TabelasConta::Ler(Clock::today()).saldo(rui).conhecido());
    // The letters' balances: each member's rests on a damaged amount, so none has one.
    const Saldos cartas = Saldos::DoDiario(Clock::today());
    for (const int socio : {ana, rui, ze})
        EXPECT_FALSE(cartas.de(socio).conhecido()) << socio;

    // The statistics.
    const MovimentosAnos::Soma ano = MovimentosAnos::Calcular();
    const MovimentosAnos::Quadro anos = MovimentosAnos::Legendas(&ano);
    EXPECT_EQ((QStringList{anos.vdt, anos.vct, anos.sdt, anos.act}), (QStringList{"22,50", "0,00", "0,00", "22,50"}));
    const MovimentosMes::Soma mes = MovimentosMes::Calcular(QStringLiteral("2026"));
    const MovimentosMes::Quadro meses = MovimentosMes::Legendas(&mes);
    EXPECT_EQ((QStringList{meses.vdt, meses.vct, meses.sdt, meses.act}),
              (QStringList{"22,50", "0,00", "0,00", "22,50"}));
    const PorDescricao::Figuras porDescricao = PorDescricao::Calcular(0, hoje);
    textos.clear();
    for (const QStringList& l : PorDescricao::Grelha(Estatisticas::LerDescricoes(), &porDescricao))
        textos << l;
    EXPECT_EQ(estragados(textos), QStringList());
    const Cobranca::Figuras cobranca = Cobranca::Calcular(Cobranca::Tipo::Debitos, {0, hoje, 0, hoje}, false);
    textos.clear();
    for (const QStringList& l : Cobranca::Grelha(Cobranca::Tipo::Debitos, Estatisticas::LerDescricoes(), cobranca))
        textos << l;
    EXPECT_EQ(estragados(textos), QStringList());
    // Each statistic names the three movements it left out, before its figures are shown.
    for (const Estatisticas::Deixados* deixados :
         {&ano.deixados, &mes.deixados, &porDescricao.deixados, &cobranca.deixados}) {
        ASSERT_EQ(deixados->movimentos.movimentos().size(), 3);
        EXPECT_EQ(deixados->movimentos.movimentos().first(), nan);
        EXPECT_EQ(deixados->movimentos.movimentos().last(), pagamento);
        EXPECT_TRUE(
            deixados->Aviso().startsWith(QStringLiteral("Ficaram fora destes valores os movimentos nº %1, ").arg(nan)))
            << deixados->Aviso().toStdString();
    }

    // Each skip is counted and logged, naming the file.
    EXPECT_FALSE(log.lines.filter(QStringLiteral("an amount not finite")).isEmpty())
        << log.lines.join(u'\n').toStdString();
}
