// The selection of the batch payment requests where the e-mail decides.
#include "collection/model/PedidosLote.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

// "socsave2.dbf" cut inside the last owing member's record: whether he has
// an address cannot be known, so the selections "with e-mail" and "without"
// leave him out and say so; the selection of all lists him (sent on paper).
TEST(PedidosLote, AMemberWhoseSecondRecordIsCutIsLeftOutWhereTheEmailDecidesAndTold)
{
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (const char* nome : {"Ana", "Rui", "Eva"}) {
        const int n = b.member(QString::fromUtf8(nome));
        b.ficha(n).Categoria = 1;
        b.debit(n, "01-01-2026", 10);
    }
    b.email(1, "ana@exemplo.pt").email(3, "eva@exemplo.pt");
    b.write();
    ASSERT_TRUE(QFile::resize(pasta.file(FichaSocio2::fileName), 2 * FichaSocio2::length + 30));

    const auto nomes = [](PedidosLote::OpcaoEmail opcao, QString& aviso) {
        PedidosLote::Filtro f;
        f.socio2 = 99;
        f.email = opcao;
        aviso.clear();
        QStringList n;
        for (const QStringList& l : PedidosLote::Seleccionar(f, {}, nullptr, &aviso))
            n << l[PedidosLote::ColNome];
        return n;
    };
    QString aviso;
    EXPECT_EQ(nomes(PedidosLote::OpcaoEmail::ComEmail, aviso), QStringList{"Ana"});
    EXPECT_TRUE(aviso.contains(QStringLiteral("sócio Nº 3: o seu registo nº 3 do ficheiro \"socsave2.dbf\"")))
        << aviso.toStdString();
    EXPECT_EQ(nomes(PedidosLote::OpcaoEmail::SemEmail, aviso), QStringList{"Rui"});
    EXPECT_FALSE(aviso.isEmpty());
    EXPECT_EQ(nomes(PedidosLote::OpcaoEmail::Todos, aviso), (QStringList{"Ana", "Rui", "Eva"}));
    EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();

    // His balance unknown too (his totals zeroed): still told, not dropped unsaid.
    {
        QFile totais(pasta.file(ContaCorrente::fileName));
        ASSERT_TRUE(totais.open(QIODevice::ReadWrite) && totais.seek(2 * ContaCorrente::length));
        ASSERT_EQ(totais.write(QByteArray(ContaCorrente::length, '\0')), ContaCorrente::length);
    }
    EXPECT_EQ(nomes(PedidosLote::OpcaoEmail::ComEmail, aviso), QStringList{"Ana"});
    EXPECT_TRUE(aviso.contains(QStringLiteral("sócio Nº 3:"))) << aviso.toStdString();
    Clock::unpin();
}

// The payment requests by e-mail: Ana's totals sound but their PrimReg and
// UltReg zeroed (a block of zeros starting inside her record) leave her
// documents where nothing finds them: she is left out, named, never sent a
// request without them or dropped unsaid. Eva's PrimReg of 0 is how older
// folders hold it: her documents are read from the ledger's first record.
TEST(PedidosLote, AMemberWhoseDocumentChainIsLostIsNamedAndAPrimRegOfZeroReadsFromTheStart)
{
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    TempDataFolder pasta;
    DataFolderBuilder b;
    for (const char* nome : {"Ana", "Rui", "Eva"}) {
        const int n = b.member(QString::fromUtf8(nome));
        b.debit(n, "01-01-2026", 10);
        b.debit(n, "01-02-2026", 2.5);
    }
    b.email(1, "ana@exemplo.pt").email(2, "rui@exemplo.pt").email(3, "eva@exemplo.pt");
    b.write();
    {
        QFile totais(pasta.file(ContaCorrente::fileName));
        ASSERT_TRUE(totais.open(QIODevice::ReadWrite) && totais.seek(18));
        ASSERT_EQ(totais.write(QByteArray(ContaCorrente::length - 18, '\0')), ContaCorrente::length - 18);
    }
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente eva = contas.read<ContaCorrente>(3);
    eva.PrimReg = 0;
    ASSERT_TRUE(contas.write(3, eva));
    contas.close();

    PedidosLote::Filtro f;
    f.socio2 = 99;
    f.email = PedidosLote::OpcaoEmail::ComEmail;
    QStringList semSaldo, nomes;
    std::vector<double> codigos;
    for (const QStringList& l : PedidosLote::Seleccionar(f, {}, &semSaldo)) {
        nomes << l[PedidosLote::ColNome];
        codigos.push_back(l[PedidosLote::ColCodInt].toDouble());
    }
    EXPECT_EQ(nomes, (QStringList{"Rui", "Eva"}));
    EXPECT_EQ(semSaldo, QStringList{"1"});
    const auto documentos = PedidosLote::DocumentosDe(codigos, 1e9, std::vector<QString>(41));
    for (const qint64 k : {2, 3}) {
        ASSERT_TRUE(documentos.count(k)) << k;
        EXPECT_EQ(documentos.at(k).linhas.size(), 2u) << k;
        EXPECT_EQ(documentos.at(k).total, 1250) << k;
    }
    Clock::unpin();
}
