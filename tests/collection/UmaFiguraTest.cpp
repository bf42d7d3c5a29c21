// One member, one figure, on a folder converted from escudos: every amount
// stored as escudos ÷ 200,482 (14,96394… for a quota of 3.000$00), so that a
// member's documents, each shown to the cent, add up a cent or two apart from
// his balance (his amounts as stored summed, then taken to the cent once).
// The payment request's e-mail and letter, soc331's rows and letter, the
// statement, the balance sheet, soc311 and the request window's grid state
// for every member the same figure: his balance.
#include "accounts/model/ExtractoConta.h"
#include "collection/model/Balancete.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/LetterComposer.h"
#include "collection/model/PedidoEmail.h"
#include "collection/model/PedidosLote.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/Saldos.h"
#include "listings/model/Listagens.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr double Escudo = 200.482;

// Twelve members of two to five quotas in escudos, the first of them paid or not.
struct Legado : ::testing::Test {
    Legado()
    {
        Clock::pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60);
        const int escudos[] = {500, 750, 1000, 1500, 2500, 3000};
        for (int k = 0; k < 12; ++k) {
            const int s = b.member(QStringLiteral("Sócio %1").arg(k + 1));
            std::vector<int> docs;
            for (int i = 0; i < 2 + k % 4; ++i)
                docs.push_back(b.debit(s, QStringLiteral("01-%1-2025").arg(i + 1, 2, 10, QChar(u'0')),
                                       escudos[(k + i) % 6] / Escudo));
            // The first none, one or two paid; one at least still owed.
            if (const int pagos = std::min(k % 3, int(docs.size()) - 1))
                b.payment(s, QStringLiteral("20-06-2025"), std::vector<int>(docs.begin(), docs.begin() + pagos));
            socios.push_back(s);
        }
        b.write();
        d.EntidadeMB = QStringLiteral("12345");
        d.PrefixoRef = {QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0")};
        d.NIBTransferencia = QStringLiteral("000700000012345678901");
    }
    ~Legado() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    // Every amount the letter of these lines states in the currency form: its
    // total and the payment blocks' amounts, as cents.
    QList<qint64> carta(const std::vector<QStringList>& linhas, LetterComposer::Janela janela, const QString& numero)
    {
        LetterComposer::Opcoes o;
        o.janela = janela;
        o.multibanco = o.transferencia = true;
        o.hoje = Clock::today();
        const QString spool = folder.file(QStringLiteral("CRV%1.tmp").arg(++spools));
        LetterComposer::Compor(spool, 1, d, {numero, QStringLiteral("Sócio"), {}, {}, 0}, linhas, o,
                               CoresListagem::Padrao(), {});
        ImpreCxTxt::closeSpool();
        QList<qint64> r;
        for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
            if (c.Texto.endsWith(u'€'))
                r << Cents::ofShown(c.Texto).value_or(-1);
        return r;
    }

    TempDataFolder folder;
    std::vector<int> socios;
    DefinicoesPedidoLiq d;
    int spools = 0;
};

qint64 centimos(const QString& t) { return Cents::ofShown(t).value_or(-1); }

}  // namespace

TEST_F(Legado, EveryRequestLetterAndWindowStatesTheMembersBalance)
{
    const Saldos saldos = Saldos::DasContas();
    const double hoje = Regional::dayNumber(Clock::today());
    const std::vector<QString> descricoes = DocumentosPorLiquidar::Descricoes();
    std::vector<double> codigos(socios.begin(), socios.end());
    const auto pedidos = PedidosLote::DocumentosDe(codigos, hoje, descricoes);

    // The windows that list members with their balance.
    std::map<int, std::map<std::string, qint64>> figuras;
    Balancete::Filtro f;
    f.corte = hoje;
    f.ano = 2026;
    f.socio2 = 99;
    f.categoria2 = f.cobrador2 = 99;
    for (const QStringList& l : Balancete::Consultar(f).linhas)
        figuras[l[0].toInt()]["balancete"] = centimos(l[7]);
    const ConsultaSocios::Listagem* soc311 = Listagens::DaJanela(QStringLiteral("soc311"));
    ASSERT_NE(soc311, nullptr);
    const ConsultaSocios::Resultado r311 = ConsultaSocios::Consultar(*soc311, {{"Txt1", "1"},
                                                                               {"Txt2", "99999"},
                                                                               {"Combo2", ""},
                                                                               {"Combo3", "zzz"},
                                                                               {"Combo6", "00 - Secretaria"},
                                                                               {"Combo7", "99 - Último"},
                                                                               {"Txt9", "-999,00"},
                                                                               {"Txt10", "999,99"}});
    for (int i = 0; i < r311.linhas.rows(); ++i)
        figuras[r311.linhas.text(i, soc311->colunaNumero).toInt()]["soc311"] = centimos(r311.linhas.text(i, 5));
    PedidosLote::Filtro selecao;
    selecao.socio2 = 99;
    selecao.saldo1 = -999;
    for (const QStringList& l : PedidosLote::Seleccionar(selecao))
        figuras[l[PedidosLote::ColNumero].toInt()]["selecção"] = centimos(l[PedidosLote::ColSaldo]);

    int aUmCentimo = 0;  // members whose documents as shown do not add up to their balance
    for (const int s : socios) {
        SCOPED_TRACE(s);
        const QString numero = QString::number(s);
        const std::optional<qint64> deve = saldos.de(s).centimos();
        ASSERT_TRUE(deve);
        std::map<std::string, qint64>& dele = figuras[s];

        // The e-mail request: "Total a Pagar" and the Multibanco amount.
        ASSERT_TRUE(pedidos.count(s));
        const PedidosLote::Documentos& docs = pedidos.at(s);
        PedidoEmail::Mensagem m;
        m.definicoes = d;
        m.numero = numero;
        m.pagamentoMultibanco = true;
        ASSERT_TRUE(docs.total);
        m.total = Cents::euros(*docs.total);
        const QString html = PedidoEmail::composeRequestHtml(m);
        const QRegularExpressionMatch total =
            QRegularExpression(QStringLiteral("Total a Pagar</b></font></td><TD align=right><font face=Verdana "
                                              "size=2> ([^<]*)<"))
                .match(html);
        ASSERT_TRUE(total.hasMatch());
        dele["e-mail"] = centimos(total.captured(1));
        std::vector<QStringList> linhas;
        qint64 mostradas = 0;
        for (const QStringList& l : docs.linhas) {
            linhas.push_back(l.mid(0, PedidosLote::DocDia));
            mostradas += centimos(l[PedidosLote::DocDebito]) - centimos(l[PedidosLote::DocCredito]);
        }
        aUmCentimo += mostradas != *deve;
        dele["linha final do e-mail"] = centimos(docs.linhas.back()[PedidosLote::DocSaldo]);
        // The batch letter of the same lines.
        for (const qint64 c : carta(linhas, LetterComposer::Janela::Lote, numero))
            dele["carta"] = dele.count("carta") && dele["carta"] != c ? -1 : c;

        // soc331: its rows, and the letter of its rows.
        std::vector<QStringList> soc331;
        for (const QStringList& l :
             DocumentosPorLiquidar::Consultar(s, {QStringLiteral("01-01-2000"), QStringLiteral("31-12-2030")}))
            soc331.push_back(l.mid(DocumentosPorLiquidar::ColData, 6));
        ASSERT_FALSE(soc331.empty());
        dele["soc331"] = centimos(soc331.back()[5]);
        for (const qint64 c : carta(soc331, LetterComposer::Janela::UmSocio, numero))
            dele["carta soc331"] = dele.count("carta soc331") && dele["carta soc331"] != c ? -1 : c;

        // The statement.
        const ExtractoConta::Extracto e =
            ExtractoConta::Construir(s, QStringLiteral("01-01-2000"), QStringLiteral("31-12-2030"));
        dele["extracto"] = centimos(e.Saldos);
        dele["linha final do extracto"] = centimos(e.linhas.back()[ExtractoConta::ColSaldo]);

        EXPECT_EQ(dele.size(), 10u);
        for (const auto& [quem, figura] : dele)
            EXPECT_EQ(figura, *deve) << quem;
    }
    // The folder shows what it is for: lines that add up a cent apart.
    EXPECT_GT(aUmCentimo, 0);
}
