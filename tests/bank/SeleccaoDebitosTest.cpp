#include "accounts/model/PaymentPosting.h"
#include "bank/model/FicheiroPS2.h"
#include "bank/model/SeleccaoDebitos.h"
#include "core/records/FichaBancaria.h"
#include "platform/VbError.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// NIBs whose check digits were worked out by hand (98 - digits·100 mod 97).
const QString NibA = QStringLiteral("003502340012345678988");
const QString NibB = QStringLiteral("001000001234567890143");
const QString NibC = QStringLiteral("003300000045678901284");

SeleccaoDebitos::Criterios porOmissao()
{
    SeleccaoDebitos::Criterios c;
    c.BancoDe = QStringLiteral("A");
    c.BancoAte = QStringLiteral("ZZZ");
    c.SocioDe = 1;
    c.SocioAte = 999;
    c.CategoriaDe = 1;
    c.CategoriaAte = 30;
    c.SaldoMinimo = 1;
    c.SaldoMaximo = 10000;
    c.DataPendentes = QStringLiteral("31-01-2026");
    c.CodEntidadeCredora = QStringLiteral("12345");
    c.RefOperacao = QStringLiteral("JAN2026");
    c.ApenasAceites = false;
    return c;
}

struct Linha {
    QString numSocio;
    int estado;
    qint64 valor;
    QString bancoOuMotivo;
    bool operator==(const Linha&) const = default;
};
void PrintTo(const Linha& l, std::ostream* os)
{
    *os << l.numSocio.toStdString() << " " << l.estado << " " << l.valor << " " << l.bancoOuMotivo.toStdString();
}

std::vector<Linha> resumo(const std::vector<LinhaDebito>& linhas)
{
    std::vector<Linha> r;
    for (const LinhaDebito& l : linhas)
        r.push_back({l.NumSocio, l.EstadoDebito, l.Valor, l.BancoOuMotivo});
    return r;
}

class Seleccao : public ::testing::Test {
protected:
    // One member for each rule, numbered as his internal code.
    void SetUp() override
    {
        b.category(1, QStringLiteral("Efectivo"), 60.0);
        b.category(2, QStringLiteral("Juvenil"), 30.0);
        const auto socio = [&](const QString& nome, const QString& banco, const QString& nib) {
            const int c = b.member(nome);
            b.ficha(c).Categoria = 1;
            if (!banco.isNull())
                b.bankData(c, banco, nib);
            return c;
        };
        const int owes100 = socio(QStringLiteral("Deve Cem"), QStringLiteral("Banco Azul"), NibA);
        b.debit(owes100, QStringLiteral("01-01-2026"), 100.00);
        const int owes10001 = socio(QStringLiteral("Deve Mais"), QStringLiteral("Banco Azul"), NibB);
        b.debit(owes10001, QStringLiteral("01-01-2026"), 100.01);
        const int credit = socio(QStringLiteral("Tem Crédito"), QStringLiteral("banco azul"), NibC);
        b.credit(credit, QStringLiteral("02-01-2026"), 20.0);
        const int nothing = socio(QStringLiteral("Nada Deve"), QStringLiteral("Banco Azul"), NibA);
        (void)nothing;
        // 30,00 counted: the day itself counts, the day after and an annulled debit do not.
        const int dated = socio(QStringLiteral("Com Datas"), QStringLiteral("Banco Verde"), NibB);
        b.debit(dated, QStringLiteral("31-01-2026"), 30.0);
        b.debit(dated, QStringLiteral("01-02-2026"), 40.0);
        b.annul(b.debit(dated, QStringLiteral("10-01-2026"), 50.0));
        const int shortNib = socio(QStringLiteral("NIB Curto"), QStringLiteral("Banco Azul"), NibA.left(20));
        b.debit(shortNib, QStringLiteral("01-01-2026"), 10.0);
        QString wrong = NibA;
        wrong[20] = u'9';
        const int wrongDigit = socio(QStringLiteral("NIB Errado"), QStringLiteral("Banco Azul"), wrong);
        b.debit(wrongDigit, QStringLiteral("01-01-2026"), 10.0);
        const int otherBank = socio(QStringLiteral("Outro Banco"), QStringLiteral("Zorro Banco"), NibA);
        b.debit(otherBank, QStringLiteral("01-01-2026"), 10.0);
        const int noAccount = socio(QStringLiteral("Sem Conta"), QStringLiteral("Banco Azul"), NibA.left(8));
        b.debit(noAccount, QStringLiteral("01-01-2026"), 10.0);
        const int noBank = socio(QStringLiteral("Sem Banco"), QString(), QString());
        b.debit(noBank, QStringLiteral("01-01-2026"), 10.0);
        const int juvenil = socio(QStringLiteral("Juvenil"), QStringLiteral("Banco Azul"), NibA);
        b.ficha(juvenil).Categoria = 2;
        b.debit(juvenil, QStringLiteral("01-01-2026"), 10.0);
        const int cancelled = socio(QStringLiteral("Anulado"), QStringLiteral("Banco Azul"), NibA);
        b.debit(cancelled, QStringLiteral("01-01-2026"), 10.0);
        b.cancel(cancelled);
        b.write();
    }

    TempDataFolder folder;
    DataFolderBuilder b;
};

TEST_F(Seleccao, EveryMemberTakenIsAcceptedOrRefusedWithItsReason)
{
    const QString fora = QStringLiteral("Valor C/c fora do Intervalo");
    const QString nib = QStringLiteral("NIB inválido");
    SeleccaoDebitos::Criterios c = porOmissao();
    c.BancoAte = QStringLiteral("Banco Verde");
    c.CategoriaAte = 1;
    // Not listed: another bank, no account number, no bank data, category 2, cancelled.
    const std::vector<Linha> esperadas = {
        {"1", 1, 10000, "Banco Azul"},
        {"2", 2, 10001, fora},
        {"3", 2, -2000, fora},
        {"4", 2, 0, fora},
        {"5", 1, 3000, "Banco Verde"},
        {"6", 2, 0, nib},
        {"7", 2, 0, nib},
    };
    EXPECT_EQ(resumo(SeleccaoDebitos::Seleccionar(c)), esperadas);

    c.ApenasAceites = true;
    EXPECT_EQ(resumo(SeleccaoDebitos::Seleccionar(c)),
              (std::vector<Linha>{{"1", 1, 10000, "Banco Azul"}, {"5", 1, 3000, "Banco Verde"}}));
}

TEST_F(Seleccao, RangesFixedAmountsAndReferences)
{
    SeleccaoDebitos::Criterios c = porOmissao();
    c.BancoAte = QStringLiteral("BANCO VERDE");  // names compare in capitals
    c.CategoriaAte = 1;
    c.ApenasAceites = true;

    // A range from 0: the member who owes nothing is refused as zero, not as out of range.
    c.SaldoMinimo = 0;
    c.ApenasAceites = false;
    const auto semSaldo = SeleccaoDebitos::Seleccionar(c);
    ASSERT_GE(semSaldo.size(), 4u);
    EXPECT_EQ(semSaldo[3].BancoOuMotivo, QStringLiteral("Valor a zero"));

    // A range reaching below zero still never debits a credit balance.
    c.SaldoMinimo = -100000;
    EXPECT_EQ(SeleccaoDebitos::Seleccionar(c)[2].BancoOuMotivo, QStringLiteral("Valor C/c fora do Intervalo"));

    // A fixed amount debits every valid NIB, whatever it owes.
    c = porOmissao();
    c.BancoAte = QStringLiteral("Banco Verde");
    c.CategoriaAte = 1;
    c.ValorFixo = 500;
    c.ApenasAceites = true;
    const auto fixos = SeleccaoDebitos::Seleccionar(c);
    EXPECT_EQ(resumo(fixos), (std::vector<Linha>{{"1", 1, 500, "Banco Azul"},
                                                 {"2", 1, 500, "Banco Azul"},
                                                 {"3", 1, 500, "banco azul"},
                                                 {"4", 1, 500, "Banco Azul"},
                                                 {"5", 1, 500, "Banco Verde"}}));

    // Member numbers 2 to 4 only; references of member 3.
    c.SocioDe = 2;
    c.SocioAte = 4;
    const auto poucos = SeleccaoDebitos::Seleccionar(c);
    ASSERT_EQ(poucos.size(), 3u);
    EXPECT_EQ(poucos[1].NumSocio, QStringLiteral("3"));
    EXPECT_EQ(poucos[1].NIB, NibC);
    EXPECT_EQ(poucos[1].RefTransferencia, QStringLiteral("JAN2026N0003"));
    // "1", the internal code in eight digits, and 98 - (012345 100000003 00 mod 97).
    EXPECT_EQ(poucos[1].RefEmpresa, QStringLiteral("10000000307"));
}

// A damaged payment would leave the member debited for what he paid, a damaged
// debit would debit him less, damaged account totals leave his balance
// unknown: none of them is in the file, each is named, and every other member
// is debited what his movements, summed by hand, say.
TEST(SeleccaoLeitura, AMemberWhoseBalanceCannotBeKnownIsNeitherSelectedNorSent)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    const QString nibs[] = {NibA, NibB, NibC, NibA, NibB};
    for (int i = 0; i < 5; ++i) {
        const int c = b.member(QStringLiteral("Sócio %1").arg(i + 1));
        b.ficha(c).Categoria = 1;
        b.bankData(c, QStringLiteral("Banco Azul"), nibs[i]);
    }
    const int pagamento = b.payment(1, QStringLiteral("10-01-2026"), {b.debit(1, QStringLiteral("01-01-2026"), 30.0)});
    const int debito = b.debit(2, QStringLiteral("01-01-2026"), 40.0);
    b.debit(2, QStringLiteral("02-01-2026"), 20.0);
    b.debit(3, QStringLiteral("01-01-2026"), 25.0);
    b.debit(3, QStringLiteral("05-01-2026"), 12.5);
    b.credit(3, QStringLiteral("06-01-2026"), 5.0);
    b.debit(4, QStringLiteral("01-01-2026"), 60.0);
    b.debit(5, QStringLiteral("01-01-2026"), 20.0);
    b.write();
    ASSERT_TRUE(ValoresDanificados::Movimento(pagamento));
    ASSERT_TRUE(ValoresDanificados::Movimento(debito));
    // Member 5's movements are sound, his account totals damaged: the source
    // cannot reconcile them.
    ASSERT_TRUE(ValoresDanificados::Totais(5));

    SeleccaoDebitos::Criterios c = porOmissao();
    c.ApenasAceites = false;
    QStringList semSaldo;
    const std::vector<LinhaDebito> linhas = SeleccaoDebitos::Seleccionar(c, &semSaldo);
    EXPECT_EQ(resumo(linhas), (std::vector<Linha>{{"3", 1, 3250, "Banco Azul"}, {"4", 1, 6000, "Banco Azul"}}));
    EXPECT_EQ(semSaldo, (QStringList{"1", "2", "5"}));
    // A fixed amount debits nobody whose balance cannot be known either.
    c.ValorFixo = 500;
    semSaldo.clear();
    EXPECT_EQ(SeleccaoDebitos::Seleccionar(c, &semSaldo).size(), 2u);
    EXPECT_EQ(semSaldo, (QStringList{"1", "2", "5"}));

    const QString ficheiro = folder.file(QStringLiteral("debitos.ps2"));
    ASSERT_EQ(FicheiroPS2::Exportar(ficheiro,
                                    {QStringLiteral("61-Quota"), QStringLiteral("0035"), QStringLiteral("0234"),
                                     QStringLiteral("00123456789"), QStringLiteral("88"), QStringLiteral("EUR"),
                                     QStringLiteral("01-04-2026"), QStringLiteral("ABR2026"), QStringLiteral("012345")},
                                    linhas),
              QString());
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> registos = f.readAll().split('\n');
    QList<QByteArray> debitos;
    for (const QByteArray& r : registos)
        if (r.startsWith("PS22"))
            debitos << r.mid(30, 13);
    EXPECT_EQ(debitos, (QList<QByteArray>{"0000000003250", "0000000006000"}));
}

TEST(SeleccaoLeitura, ALedgerThatCannotBeReadGivesNoList)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    b.ficha(b.member(QStringLiteral("Ana"))).Categoria = 1;
    b.bankData(1, QStringLiteral("Banco Azul"), NibA);
    b.write();
    QFile::remove(folder.file(QStringLiteral("sochis.db_")));
    QDir(folder.path()).mkdir(QStringLiteral("sochis.db_"));
    EXPECT_THROW(SeleccaoDebitos::Seleccionar(porOmissao()), VbError);
}

}  // namespace

// An upgraded folder whose bank records the conversion has not yet been run
// on: the demo's "socbnk.dbf" in the older 313-byte layout. Each member's bank
// data reads as his own, the PS2 selection lists the members it lists on the
// untouched copy with their own account numbers, and its file is the same;
// nothing writes the file (the bank data window's save, a posting's plan) until
// it is converted, and both say so.
TEST(BancosFormatoAntigo, TheOlderLayoutIsReadAsItIsAndWrittenByNobody)
{
    TempDataFolder pasta;
    DemoData::Options o;
    o.members = 150;
    o.years = 1;
    o.until = QDate(2026, 3, 31);
    ASSERT_TRUE(DemoData::generate(o));
    SeleccaoDebitos::Criterios c = porOmissao();
    c.SocioAte = 1e9;
    c.SaldoMaximo = 1e9;
    c.DataPendentes = QStringLiteral("31-03-2026");
    const FicheiroPS2::DadosOperacao d{
        QStringLiteral("61-Quota"),    QStringLiteral("0035"),    QStringLiteral("0234"),
        QStringLiteral("00123456789"), QStringLiteral("88"),      QStringLiteral("EUR"),
        QStringLiteral("01-04-2026"),  QStringLiteral("ABR2026"), QStringLiteral("012345")};
    const auto nibs = [](const std::vector<LinhaDebito>& linhas) {
        QStringList n;
        for (const LinhaDebito& l : linhas)
            n << l.NumSocio + u':' + l.NIB;
        return n;
    };
    const std::vector<LinhaDebito> seleccionadas = SeleccaoDebitos::Seleccionar(c);
    ASSERT_GT(seleccionadas.size(), 5u);
    const QByteArray ficheiroPS2 = FicheiroPS2::Construir(d, seleccionadas).bytes;
    const QByteArray actual = pasta.bytes(FichaBancaria::fileName);
    const int membros = int(actual.size() / FichaBancaria::length);
    QStringList proprias;
    for (int k = 1; k <= membros; ++k)
        proprias << FichasBancarias::Ler(k).NIB();

    QByteArray antigo;
    for (int k = 0; k < membros; ++k)
        antigo += actual.mid(qsizetype(k) * FichaBancaria::length, FichaBancariaAntiga::length);
    pasta.writeBytes(FichaBancaria::fileName, antigo);

    QStringList lidas;
    for (int k = 1; k <= membros; ++k)
        lidas << FichasBancarias::Ler(k).NIB();
    EXPECT_EQ(lidas, proprias);
    const std::vector<LinhaDebito> doAntigo = SeleccaoDebitos::Seleccionar(c);
    EXPECT_EQ(resumo(doAntigo), resumo(seleccionadas));
    EXPECT_EQ(nibs(doAntigo), nibs(seleccionadas));
    EXPECT_EQ(FicheiroPS2::Construir(d, doAntigo).bytes, ficheiroPS2);

    EXPECT_FALSE(FichasBancarias::Gravar(3, FichasBancarias::Ler(3)));
    const Failure plano = PaymentPosting::ContasGravaveis({}, {FichaBancaria::fileName});
    EXPECT_TRUE(plano.text.contains(QStringLiteral("\"socbnk.dbf\"")) &&
                plano.text.contains(QStringLiteral("formato antigo")) &&
                plano.text.contains(QStringLiteral("«Actualizar Base»")))
        << plano.text.toStdString();
    EXPECT_EQ(pasta.bytes(FichaBancaria::fileName), antigo);
}
