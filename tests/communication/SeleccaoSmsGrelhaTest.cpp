// The SMS selection's grid rows read from the member file's own bytes: names
// in the code page (padded with blanks or NULs, or filling their width) and
// the mobile numbers' cleaning and mark, checked against values written here;
// and a member file long enough to be read in parts, whole and stopped; and
// a generated association's rows against its records read in full.
#include "communication/model/NumerosSms.h"
#include "communication/model/SeleccaoSms.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TextosLinhas.h"
#include "tools/demodata/DemoGenerator.h"

#include <QFile>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const SeleccaoSms::ColunasGrelha Grelha{9, 5, 6, QStringLiteral("✔"), QStringLiteral("✖")};

SeleccaoSms::Criterios todos()
{
    SeleccaoSms::Criterios c;
    c.socioAte = 1000;
    return c;
}

}  // namespace

TEST(SeleccaoSmsGrelha, MobileNumbersCleanedAndMarked)
{
    const struct Caso {
        const char* guardado;  // as stored in the member file (Latin-1 here)
        const char* celula;    // the grid's cell (UTF-8)
        bool valido;
    } casos[] = {
        {"+351 912 345 678", "+351912345678", true},
        {"+12345678", "+12345678", true},
        {"961234567", "961234567", true},
        {"93.123,456 7", "931234567", true},
        {"-912345678", "-912345678", false},  // a sign, but no mobile prefix
        {"9123456789", "9123456789", false},  // ten digits starting with 9
        {"941234567", "941234567", false},    // 94 is no mobile prefix
        {"93123456x", "93123456x", false},
        {"1234567890", "1234567890", false},
        {"92.123.456", "92123456", false},     // listed (nine characters and more), eight digits cleaned
        {"\t912345678\r", "912345678", true},  // white space other than blanks trimmed at both ends
        {" \t 961 234 567", "961234567", true},
        {"91234567890123456789", "91234567890123456789", false},  // the whole field
        {"+351912345678901", "+351912345678901", true},           // sixteen characters
        {"+3519123456789012", "+3519123456789012", true},         // seventeen
        {"+35191234567890x", "+35191234567890x", false},          // the sixteenth no digit
        {"+1234567a", "+1234567a", false},
        {"91234567:", "91234567:", false},  // the characters either side of the digits
        {"+/12345678", "+/12345678", false},
        {"91234567890 1234567", "912345678901234567", false},  // beyond sixteen when cleaned
        {".912 345 678,", "912345678", true},                  // taken out first and last
        {"91,.2  3456 78", "912345678", true},                 // and side by side
        {"9212345\xE7"
         "7",
         "9212345ç7", false},
    };
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    int numero = 0;
    for (const Caso& c : casos) {
        const int n = b.member(QStringLiteral("Sócio"), QString::number(++numero));
        b.ficha(n).Telemovel = QString::fromLatin1(c.guardado);
        b.ficha(n).Categoria = 1;
    }
    b.write();

    const PackedRows linhas = SeleccaoSms::ConsultarGrelha(todos(), Grelha);
    ASSERT_EQ(linhas.rows(), int(std::size(casos)));
    for (int r = 0; r < linhas.rows(); ++r) {
        const Caso& c = casos[r];
        SCOPED_TRACE(c.guardado);
        EXPECT_EQ(linhas.text(r, 2), QString::fromUtf8(c.celula));
        EXPECT_EQ(linhas.text(r, 3), c.valido ? QStringLiteral("✔") : QStringLiteral("✖"));
        EXPECT_EQ(linhas.text(r, 6), c.valido ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST(SeleccaoSmsGrelha, NamesFromTheCodePageBytes)
{
    // A name holding zero bytes among its other bytes is a damaged record
    // (a block of zeros over it): its member is no row.
    const struct Caso {
        QByteArray bytes;    // the name field's 100 bytes, written over the record
        const char* celula;  // the grid's cell (UTF-8)
        bool listado = true;
    } casos[] = {
        {QByteArray("Jo\xE3o").leftJustified(100, ' '), "João"},
        {QByteArray("\x80 \x8C"
                    "dipo")
             .leftJustified(100, ' '),
         "€ Œdipo"},
        {QByteArray("Ana \0 \0", 7).leftJustified(100, ' '), nullptr, false},
        {QByteArray("  Rui").leftJustified(100, '\0'), nullptr, false},
        {QByteArray("  Rui").leftJustified(100, ' '), "  Rui"},
        {QByteArray(99, 'A') + "\xE9", nullptr},  // fills its width: nothing cut
    };
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (size_t i = 0; i < std::size(casos); ++i) {
        const int n = b.member(QStringLiteral("x"), QString::number(i + 1));
        b.ficha(n).Telemovel = QStringLiteral("912345678");
        b.ficha(n).Categoria = 1;
    }
    b.write();
    {
        RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        for (size_t i = 0; i < std::size(casos); ++i)
            ASSERT_TRUE(socios.writeBytes(qint64(i + 1), casos[i].bytes, 18));  // after CodInt and NumSocio
    }

    QStringList esperados, nomes;
    for (const Caso& c : casos)
        if (c.listado)
            esperados << (c.celula ? QString::fromUtf8(c.celula) : QString(99, u'A') + QStringLiteral("é"));
    const PackedRows linhas = SeleccaoSms::ConsultarGrelha(todos(), Grelha);
    for (int r = 0; r < linhas.rows(); ++r)
        nomes << linhas.text(r, 1);
    EXPECT_EQ(nomes, esperados);
}

namespace {

// A member written at record `n` of the member file (his CodInt), the records
// between left as empty slots.
void socioEm(RecordFile& socios, qint64 n, const char* numero, const char* nome, const char* telemovel,
             qint16 estado = FichaSocio::EstadoActivo)
{
    FichaSocio s;
    s.CodInt = double(n);
    s.NumSocio = QString::fromLatin1(numero);
    s.Nome = QString::fromUtf8(nome);
    s.Telemovel = QString::fromLatin1(telemovel);
    s.Categoria = 1;
    s.Estado = estado;
    ASSERT_TRUE(socios.write(n, s));
}

// 30,001 records, members far apart: long runs of empty slots, refused
// members, and a last record torn after its mobile number (the cut end of an
// append, which is no member).
struct PastaLonga {
    static constexpr qint64 Registos = 30001;
    TempDataFolder pasta;

    PastaLonga()
    {
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        const int ana = b.member(QStringLiteral("Ana"), QStringLiteral("1"));
        const int bruno = b.member(QStringLiteral("Bruno"), QStringLiteral("2"));
        const int carla = b.member(QStringLiteral("Carla"), QStringLiteral("3"));
        for (const int n : {ana, bruno, carla})
            b.ficha(n).Categoria = 1;
        b.ficha(ana).Telemovel = QStringLiteral("912345678");
        b.ficha(bruno).Telemovel = QStringLiteral("12345");  // too short to be listed
        b.ficha(carla).Telemovel = QStringLiteral("917654321");
        b.email(carla, QStringLiteral("carla@exemplo.pt"));  // has e-mail: out
        b.debit(ana, "01-01-2024", 12.5);
        b.write();

        RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        socioEm(socios, 4096, "20", "Duarte", "+351 961 111 222");
        socioEm(socios, 4097, "21", "Eva", "213 456 789");
        socioEm(socios, 9000, "22", "Filipe", "931111111", FichaSocio::EstadoAnulado);
        socioEm(socios, 20000, "30", "Gil", "931234567");
        socioEm(socios, 29999, "31", "Hugo", "92 123 45 67");
        socioEm(socios, Registos, "32", "Inês", "969 999 999");
        socios.close();
        QFile::resize(pasta.file(FichaSocio::fileName), (Registos - 1) * FichaSocio::length + 600);
    }

    // The rows of the members in records 1 to `ate`, as the grid shows them.
    static QList<QStringList> linhasAte(qint64 ate)
    {
        const struct {
            qint64 registo;
            QStringList celulas;
        } todas[] = {
            {1, {"1", "Ana", "912345678", "✔", "1", "12,50 €", "1", "", ""}},
            {4096, {"20", "Duarte", "+351961111222", "✔", "4096", "0,00 €", "1", "", ""}},
            {4097, {"21", "Eva", "213456789", "✖", "4097", "0,00 €", "0", "", ""}},
            {20000, {"30", "Gil", "931234567", "✔", "20000", "0,00 €", "1", "", ""}},
            {29999, {"31", "Hugo", "921234567", "✔", "29999", "0,00 €", "1", "", ""}},
            {30001, {"32", "Inês", "969999999", "✔", "30001", "0,00 €", "1", "", ""}},
        };
        QList<QStringList> linhas;
        for (const auto& l : todas)
            if (l.registo <= ate)
                linhas << l.celulas;
        return linhas;
    }
};

}  // namespace

TEST(SeleccaoSmsGrelha, ALongMemberFileGivesItsRowsInFileOrder)
{
    const PastaLonga pasta;
    QList<qint64> ouvidos;
    const PackedRows linhas = SeleccaoSms::ConsultarGrelha(todos(), Grelha, [&](qint64 lidos, qint64) {
        ouvidos << lidos;
        return true;
    });
    EXPECT_EQ(TextosLinhas(linhas), PastaLonga::linhasAte(PastaLonga::Registos - 1));
    // The progress only goes forward, and ends on the last whole record.
    ASSERT_FALSE(ouvidos.isEmpty());
    EXPECT_TRUE(std::is_sorted(ouvidos.begin(), ouvidos.end()));
    EXPECT_EQ(ouvidos.back(), PastaLonga::Registos - 1);

    QStringList nomes;
    for (const SeleccaoSms::Linha& l : SeleccaoSms::Consultar(todos()))
        nomes << l.nome + u'@' + QString::number(l.codInt) + u'@' + l.telemovel;
    EXPECT_EQ(nomes, (QStringList{"Ana@1@912345678", "Duarte@4096@+351961111222", "Eva@4097@213456789",
                                  "Gil@20000@931234567", "Hugo@29999@921234567"}));
}

// Read in parts on a few threads, the e-mail file cut inside Hugo's record:
// he alone is left out of the members without e-mail, and told.
TEST(SeleccaoSmsGrelha, ALongSelectionLeavesOutTheMemberWhoseEmailRecordIsCut)
{
    const PastaLonga pasta;
    ASSERT_TRUE(QFile::resize(pasta.pasta.file(FichaSocio2::fileName), 29998 * FichaSocio2::length + 50));
    QString aviso;
    const PackedRows linhas = SeleccaoSms::ConsultarGrelha(todos(), Grelha, {}, nullptr, &aviso);
    QList<QStringList> esperadas = PastaLonga::linhasAte(PastaLonga::Registos - 1);
    esperadas.removeIf([](const QStringList& l) { return l[1] == u"Hugo"; });
    EXPECT_EQ(TextosLinhas(linhas), esperadas);
    EXPECT_TRUE(aviso.contains(QStringLiteral("sócio Nº 31: o seu registo nº 29999 do ficheiro \"socsave2.dbf\"")))
        << aviso.toStdString();
}

TEST(SeleccaoSmsGrelha, AStopGivesTheRowsOfTheRecordsReadSoFar)
{
    const PastaLonga pasta;
    // Stopped on the first word of progress, on the first one past a record,
    // and on the one past the 20,000th: the rows of the records it counted,
    // and not a word after the stop. The stop takes a while to come, so that
    // whatever was read meanwhile beyond that count is there to be left out.
    for (const qint64 pararDepois : {qint64(-1), qint64(0), qint64(20000)}) {
        SCOPED_TRACE(pararDepois);
        qint64 ultimo = -1;
        int depoisDoFim = 0;
        bool parado = false;
        const PackedRows linhas = SeleccaoSms::ConsultarGrelha(todos(), Grelha, [&](qint64 lidos, qint64) {
            depoisDoFim += parado;
            ultimo = lidos;
            parado = lidos > pararDepois;
            if (parado)
                QThread::msleep(30);
            return !parado;
        });
        EXPECT_TRUE(parado);
        EXPECT_EQ(depoisDoFim, 0);
        EXPECT_EQ(TextosLinhas(linhas), PastaLonga::linhasAte(ultimo));
    }
}

namespace {

// The rows of the selection worked out the plainest way: every record of the
// four files read in full, the criteria tested on the decoded values.
QList<QStringList> linhasLidasPorInteiro(const SeleccaoSms::Criterios& c)
{
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const RecordFile cobradores(CobradorSocio::fileName, CobradorSocio::length);
    const RecordFile emails(FichaSocio2::fileName, FichaSocio2::length);
    QList<QStringList> linhas;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
        if (!s.activo() || s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
            return true;
        const auto n = qint64(s.CodInt);
        // A member beyond the end of a file reads as zeros there.
        const double cobrador = cobradores.read<CobradorSocio>(n).CodCobrador;
        const ContaCorrente conta = contas.read<ContaCorrente>(n);
        const double saldo = conta.TotalDebitos - conta.TotalCreditos;
        const std::optional<double> numero = FichasSocios::ValorNumSocio(s.NumSocio);
        if (cobrador < c.cobradorDe || cobrador > c.cobradorAte || saldo < c.saldoDe || saldo > c.saldoAte ||
            (c.soSemEmail && !emails.read<FichaSocio2>(n).Email.isEmpty()) || !numero || *numero < c.socioDe ||
            *numero > c.socioAte || !NumerosSms::Listavel(s.Telemovel))
            return true;
        const QString limpo = NumerosSms::Limpar(s.Telemovel);
        const bool valido = NumerosSms::Valido(limpo);
        linhas << QStringList{s.NumSocio,
                              s.Nome,
                              limpo,
                              valido ? Grelha.valido : Grelha.invalido,
                              QString::number(s.CodInt, 'f', 0),
                              Regional::formatNumber(saldo, u"#,##0.00 €"),
                              valido ? "1" : "0",
                              "",
                              ""};
        return true;
    });
    return linhas;
}

}  // namespace

TEST(SeleccaoSmsGrelha, AGeneratedAssociationsRowsAreThoseOfItsRecordsReadInFull)
{
    TempDataFolder pasta;
    DemoData::Options o;
    o.members = 24000;  // read in parts, on several threads
    o.years = 1;
    o.until = QDate(2026, 12, 14);
    ASSERT_TRUE(DemoData::generate(o));

    const struct Caso {
        const char* nome;
        SeleccaoSms::Criterios c;
    } casos[] = {
        {"every member with a mobile number", {1, 1e9, 0, 999, 0, 999, -1e12, 1e12, false}},
        {"without e-mail", {1, 1e9, 0, 999, 0, 999, -1e12, 1e12, true}},
        {"the window's defaults", {1, 1e9, 1, 30, 0, 99, 0, 999999, true}},
        {"narrow bounds", {2000, 15000, 2, 3, 1, 40, 0.01, 60, false}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QList<QStringList> esperadas = linhasLidasPorInteiro(caso.c);
        EXPECT_GT(esperadas.size(), 10);
        EXPECT_EQ(TextosLinhas(SeleccaoSms::ConsultarGrelha(caso.c, Grelha)), esperadas);
    }
}
