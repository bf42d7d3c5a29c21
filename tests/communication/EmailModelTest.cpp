// The e-mail window's rules without a window: the address cleaning and check,
// the server parts, the range bounds, the selection with its correction, the
// composer's HTML, the template files, each recipient's message and the
// printed and exported recipient list.
#include "communication/model/ConsultaEmail.h"
#include "communication/model/CorpoEmail.h"
#include "communication/model/EnderecoEmail.h"
#include "communication/model/LimiteAntesDoTraco.h"
#include "communication/model/LimparEndereco.h"
#include "communication/model/ListaEmail.h"
#include "communication/model/MensagemEmail.h"
#include "communication/model/ModeloEmail.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/DadosColectividade.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "platform/fs/WriteFaults.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using V = EnderecoEmail::Verificacao;

}  // namespace

TEST(EmailEndereco, CleaningThenCheck)
{
    const struct {
        const char* guardado;
        const char* limpo;
        V verificacao;
    } casos[] = {
        {"  ;ana@exemplo.pt.  ", "ana@exemplo.pt", V::Aceite},
        {"ana@exemplo.pt;", "ana@exemplo.pt", V::Aceite},
        {";;ana@exemplo.pt", ";ana@exemplo.pt", V::MalFormado},  // only one ";" goes
        {"ana@exemplo", "ana@exemplo", V::SemPonto},
        {"ana.silva@exemplo", "ana.silva@exemplo", V::SemPonto},  // the "." must follow the "@"
        {"ana@x.pt;rui@x.pt", "ana@x.pt;rui@x.pt", V::MalFormado},
        {"anaexemplo.pt", "anaexemplo.pt", V::MalFormado},
        {"ana@ex|emplo.pt", "ana@ex|emplo.pt", V::MalFormado},
        {"ana@ex/emplo.pt", "ana@ex/emplo.pt", V::MalFormado},
        {"[ana]@exemplo.pt", "[ana]@exemplo.pt", V::MalFormado},
        {"ana?@exemplo.pt", "ana?@exemplo.pt", V::MalFormado},
        {"ana\\x@exemplo.pt", "ana\\x@exemplo.pt", V::MalFormado},
        {"   ", "", V::Vazio},
        {";", "", V::Vazio},
        {".", "", V::Vazio},
        // A no-break space is a blank; accented letters are ordinary characters.
        {"\u00A0 ;joão@exemplo.pt.\u00A0", "joão@exemplo.pt", V::Aceite},
        {"\tzé@exemplo\u00A0", "zé@exemplo", V::SemPonto},
        {"joão€exemplo.pt", "joão€exemplo.pt", V::MalFormado},
    };
    for (const auto& c : casos) {
        const QString limpo = LimparEndereco(QString::fromUtf8(c.guardado));
        EXPECT_EQ(limpo, QString::fromUtf8(c.limpo)) << c.guardado;
        EXPECT_EQ(EnderecoEmail::Verificar(limpo), c.verificacao) << c.guardado;
        // The same on the bytes as the member file stores them.
        const QByteArray guardado = Cp1252::encode(QString::fromUtf8(c.guardado));
        const QByteArrayView limpoGuardado = LimparEndereco(QByteArrayView(guardado));
        EXPECT_EQ(limpoGuardado, Cp1252::encode(QString::fromUtf8(c.limpo))) << c.guardado;
        EXPECT_EQ(EnderecoEmail::Verificar(limpoGuardado), c.verificacao) << c.guardado;
    }
}

TEST(EmailEndereco, ServerAndDomainParts)
{
    const struct {
        const char* endereco;
        const char* servidor;
        const char* dominio;
    } casos[] = {
        {"ana@gmail.com", "gmail", "com"},
        {"ana@mail.exemplo.pt", "mail", "exemplo.pt"},
        {"ana@localhost", "", "localhost"},
        {"ana.silva@x.pt", "x", "pt"},
        {"semarroba.pt", "semarroba", "pt"},
        {"", "", ""},
        {"joão@correio.exemplo.pt", "correio", "exemplo.pt"},
        {"zé@ação.pt", "ação", "pt"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EnderecoEmail::Servidor_mail(QString::fromUtf8(c.endereco)), QString::fromUtf8(c.servidor))
            << c.endereco;
        EXPECT_EQ(EnderecoEmail::Servidor_mail2(QString::fromUtf8(c.endereco)), QString::fromUtf8(c.dominio))
            << c.endereco;
        // The same parts of the address's UTF-8 bytes.
        EXPECT_EQ(EnderecoEmail::Servidor_mail(QByteArrayView(c.endereco)), QByteArrayView(c.servidor)) << c.endereco;
        EXPECT_EQ(EnderecoEmail::Servidor_mail2(QByteArrayView(c.endereco)), QByteArrayView(c.dominio)) << c.endereco;
        const auto [servidor, dominio] = EnderecoEmail::Partes(QByteArrayView(c.endereco));
        EXPECT_EQ(servidor, QByteArrayView(c.servidor)) << c.endereco;
        EXPECT_EQ(dominio, QByteArrayView(c.dominio)) << c.endereco;
    }
    EXPECT_EQ(EnderecoEmail::DoisDigitos(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(EnderecoEmail::DoisDigitos(QStringLiteral("17")), QStringLiteral("17"));
    EXPECT_EQ(EnderecoEmail::DoisDigitos(QString()), QString());
}

// The check and cuts a query takes from an address's bytes agree with the
// check of its text and the parts cut from it: each special character next to
// an "@" at places around the steps the bytes are looked at in, in addresses
// shorter and longer than a step, and addresses of the whole code page.
TEST(EmailEndereco, TheBytesAreCheckedAndCutAsTheText)
{
    QList<QByteArray> enderecos;
    for (const int n : {1, 2, 15, 16, 17, 31, 32, 33, 100}) {
        QList<int> lugares;
        for (const int i : {0, 1, 7, 14, 15, 16, 17, 30, 31, 32, 33, n - 2, n - 1})
            if (i >= 0 && i < n && !lugares.contains(i))
                lugares << i;
        for (const char c : QByteArrayLiteral("@.[];?/\\|\xE3\x80\t"))
            for (const int i : lugares)
                for (const int j : lugares) {
                    QByteArray e(n, 'x');
                    e[i] = '@';
                    e[j] = c;  // on the "@" itself too
                    enderecos << e;
                    e[n - 1] = '.';
                    enderecos << e;
                }
    }
    // Any bytes, the special ones often.
    const QByteArray alfabeto = QByteArrayLiteral("@.@.[];?/\\|ab \t\x00\x80\x81\xA0\xE3\xFF");
    quint32 semente = 59;
    const auto aoAcaso = [&](int ate) { return int((semente = semente * 1103515245u + 12345u) >> 8) % ate; };
    for (int k = 0; k < 20000; ++k) {
        QByteArray e(aoAcaso(101), 'a');
        for (char& b : e)
            if (aoAcaso(3) == 0)
                b = alfabeto[aoAcaso(int(alfabeto.size()))];
        enderecos << e;
    }
    for (const QByteArray& e : std::as_const(enderecos)) {
        const QString texto = Cp1252::decode(e);
        const EnderecoEmail::Verificado v = EnderecoEmail::VerificarComCortes(e);
        ASSERT_EQ(v.verificacao, EnderecoEmail::Verificar(QStringView(texto))) << e.toHex().constData();
        ASSERT_EQ(EnderecoEmail::Verificar(QByteArrayView(e)), v.verificacao) << e.toHex().constData();
        if (v.verificacao == V::Aceite) {
            ASSERT_EQ(EnderecoEmail::Partes(e, v.arroba, v.ponto), EnderecoEmail::Partes(QByteArrayView(e)))
                << e.toHex().constData();
        }
    }
}

TEST(EmailEndereco, TheBoundIsTheNumberBeforeTheDash)
{
    const struct {
        const char* entrada;
        int limite;
    } casos[] = {{"00 - Secretaria", 0},
                 {"07 - Rui", 7},
                 {"120 - Sede Norte", 120},
                 {"123 - Cobrador Novo", 123},
                 {"Sem código", 0},
                 {"12 - 3 - x", 12},
                 {"Sem número", 0},
                 {"", 0},
                 {"45", 45}};
    for (const auto& c : casos)
        EXPECT_EQ(LimiteAntesDoTraco(QString::fromUtf8(c.entrada)), c.limite) << c.entrada;
}

// A small folder: the selection's ranges, both options and the correction.
class ConsultaEmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.collector(3, QStringLiteral("Rui")).collector(120, QStringLiteral("Sede"));
        ana = b.member(QStringLiteral("Ana"), QStringLiteral("1"));
        b.email(ana, QStringLiteral(" ;ana@exemplo.pt. "));
        rui = b.member(QStringLiteral("Rui"), QStringLiteral("2"));
        b.email(rui, QStringLiteral("rui@x.pt;rui@y.pt"));
        eva = b.member(QStringLiteral("Eva"), QStringLiteral("3"));  // no address
        const int semPonto = b.member(QStringLiteral("Sem Ponto"), QStringLiteral("4"));
        b.email(semPonto, QStringLiteral("sp@localhost"));
        const int anulado = b.member(QStringLiteral("Anulado"), QStringLiteral("5"));
        b.email(anulado, QStringLiteral("an@x.pt")).cancel(anulado);
        const int cat2 = b.member(QStringLiteral("Categoria Dois"), QStringLiteral("6"));
        b.email(cat2, QStringLiteral("c2@x.pt"));
        b.ficha(cat2).Categoria = 2;
        sede = b.member(QStringLiteral("Da Sede"), QStringLiteral("7"));
        b.email(sede, QStringLiteral("sede@x.pt")).assignCollector(sede, 120);
        b.member(QStringLiteral("Sem Email Nem Cobrador"), QStringLiteral("8"));
        b.write();
        // A reserved value the correction must keep.
        RecordFile f(FichaSocio2::fileName, FichaSocio2::length);
        FichaSocio2 r = f.read<FichaSocio2>(rui);
        r.Reservado = 4321.25;
        ASSERT_TRUE(f.write(rui, r));
    }

    static QStringList nomes(const PackedRows& l)
    {
        QStringList n;
        for (int r = 0; r < l.rows(); ++r)
            n << l.text(r, ConsultaEmail::ColNome) + u'=' + l.text(r, ConsultaEmail::ColEmail);
        return n;
    }

    TempDataFolder folder;
    DataFolderBuilder b;
    int ana = 0, rui = 0, eva = 0, sede = 0;
};

TEST_F(ConsultaEmailTest, WithAddressListsCleanedAddressesAndAsksOnlyForMalformedOnes)
{
    ConsultaEmail::Criterios c{1, 99, 1, 1, 0, 99, true};
    QStringList perguntas;
    const auto r = ConsultaEmail::Consultar(c, [&](const QString& n, const QString& nome, const QString& e) {
        perguntas << EnderecoEmail::PedidoCorreccao(n, nome) + u'|' + e;
        return std::optional<QString>(QStringLiteral("rui@novo.pt"));
    });
    EXPECT_EQ(nomes(r.linhas), QStringList({"Ana=ana@exemplo.pt", "Rui=rui@novo.pt"}));
    // Each row as the grid shows it: number, name, address, CodInt, two empty
    // columns, the row number, the address's server and domain.
    const auto linha = [&](int i) {
        QStringList t;
        for (int k = 0; k < ConsultaEmail::Colunas; ++k)
            t << r.linhas.text(i, k);
        return t;
    };
    ASSERT_EQ(r.linhas.rows(), 2);
    EXPECT_EQ(linha(0),
              QStringList({"1", "Ana", "ana@exemplo.pt", QString::number(ana), "", "", "1", "exemplo", "pt"}));
    EXPECT_EQ(linha(1), QStringList({"2", "Rui", "rui@novo.pt", QString::number(rui), "", "", "2", "novo", "pt"}));
    EXPECT_EQ(perguntas, QStringList{"E-mail errado! Corrija e clique ok.\n\nSócio Nº2\n\nRui|rui@x.pt;rui@y.pt"});
    EXPECT_TRUE(r.falhas.isEmpty());
    // The record holds the answer padded to 100, and its other bytes as they were.
    const QByteArray rec = folder.bytes(QStringLiteral("socsave2.dbf")).mid((rui - 1) * 112, 112);
    EXPECT_EQ(rec.left(100), QByteArray("rui@novo.pt").leftJustified(100, ' '));
    EXPECT_EQ(qFromLittleEndian<float>(rec.constData() + 100), 1.0f);  // annual
    EXPECT_EQ(qFromLittleEndian<double>(rec.constData() + 104), 4321.25);
}

TEST_F(ConsultaEmailTest, AnEmptyAnswerKeepsTheRecordAndListsAnEmptyAddress)
{
    const QByteArray antes = folder.bytes(QStringLiteral("socsave2.dbf"));
    const auto r =
        ConsultaEmail::Consultar({1, 99, 1, 1, 0, 99, true}, [](const QString&, const QString&, const QString&) {
            return std::optional<QString>(QString());
        });
    EXPECT_EQ(nomes(r.linhas), QStringList({"Ana=ana@exemplo.pt", "Rui="}));
    EXPECT_EQ(folder.bytes(QStringLiteral("socsave2.dbf")), antes);
}

TEST_F(ConsultaEmailTest, RangesAndWithoutAddress)
{
    const auto semEmail = ConsultaEmail::Consultar({1, 99, 1, 2, 0, 200, false}, {});
    EXPECT_EQ(nomes(semEmail.linhas), QStringList({"Eva=", "Sem Email Nem Cobrador="}));
    // Collector 120 is reached by its whole number; categories 1 to 2; numbers 2 to 7.
    const auto todos = ConsultaEmail::Consultar({2, 7, 1, 2, 100, 120, true}, {});
    EXPECT_EQ(nomes(todos.linhas), QStringList({"Da Sede=sede@x.pt"}));
    const auto cats = ConsultaEmail::Consultar({2, 7, 2, 2, 0, 120, true}, {});
    EXPECT_EQ(nomes(cats.linhas), QStringList({"Categoria Dois=c2@x.pt"}));
    // Stopped after the first record.
    const auto parado = ConsultaEmail::Consultar({1, 99, 1, 2, 0, 200, true}, {}, [](qint64, qint64) { return false; });
    EXPECT_EQ(nomes(parado.linhas), QStringList({"Ana=ana@exemplo.pt"}));
}

TEST_F(ConsultaEmailTest, ACorrectionThatCannotBeWrittenIsTold)
{
    const QByteArray antes = folder.bytes(QStringLiteral("socsave2.dbf"));
    Failure falha;
    std::optional<ConsultaEmail::Linha> l;
    {
        WriteFaults disco(1);  // the record write fails as a full disk would
        l = ConsultaEmail::Socio(
            rui,
            [](const QString&, const QString&, const QString&) {
                return std::optional<QString>(QStringLiteral("rui@novo.pt"));
            },
            falha);
    }
    ASSERT_TRUE(l);
    EXPECT_EQ(l->email, QStringLiteral("rui@novo.pt"));
    EXPECT_TRUE(falha) << "the user learns the record kept its old address";
    EXPECT_EQ(folder.bytes(QStringLiteral("socsave2.dbf")), antes);
}

// The grid shows the stored texts as the member file holds them in its code
// page: accents, "€" and the unassigned bytes kept, the blanks around them
// (a no-break space and a tab are blanks) and the padding gone.
TEST(ConsultaEmail, StoredTextsReachTheGridAsTheyRead)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int joao = b.member(QStringLiteral("\u00A0João «Conceição» € Ñ\t"), QStringLiteral(" 12"));
    b.email(joao, QStringLiteral("\u00A0;joão@correio.exemplo.pt.\u00A0"));
    const int ana = b.member(QStringLiteral("Ana\tMaria\u0081\u00A0\u00A0"), QStringLiteral("13\u00A0"));
    b.email(ana, QStringLiteral("ana[maria]@x.pt"));
    const int eva = b.member(QStringLiteral("Eva") + QChar(0) + u'\t', QStringLiteral("14"));
    b.email(eva, QStringLiteral("eva@x.pt"));
    const int texto = b.member(QStringLiteral("Número em texto"), QStringLiteral("abc"));
    b.email(texto, QStringLiteral("nt@x.pt"));
    b.write();

    QStringList perguntas;
    const auto r = ConsultaEmail::Consultar({1, 99, 1, 1, 0, 99, true},
                                            [&](const QString& n, const QString& nome, const QString& e) {
                                                perguntas << n + u'|' + nome + u'|' + e;
                                                return std::optional<QString>(QStringLiteral(" ção@novo.pt\u00A0"));
                                            });
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("13\u00A0|Ana\tMaria\u0081\u00A0\u00A0|ana[maria]@x.pt")});
    // Eva's name holds a zero byte among its letters: her record is damaged, no row.
    ASSERT_EQ(r.linhas.rows(), 2);
    const auto linha = [&](int i) {
        QStringList t;
        for (int k = 0; k < ConsultaEmail::Colunas; ++k)
            t << r.linhas.text(i, k);
        return t;
    };
    EXPECT_EQ(linha(0), QStringList({"12", "João «Conceição» € Ñ", "joão@correio.exemplo.pt", QString::number(joao), "",
                                     "", "1", "correio", "exemplo.pt"}));
    EXPECT_EQ(linha(1), QStringList({"13", QStringLiteral("Ana\tMaria\u0081"), "ção@novo.pt", QString::number(ana), "",
                                     "", "2", "novo", "pt"}));
}

// Rows are numbered from 1 in the order listed, past the tens; a member left
// out takes no number.
// "socsave2.dbf" cut inside the record of "Da Sede": whether he has an
// address cannot be known, so neither selection lists him, and each says so
// when he passes every other test.
TEST_F(ConsultaEmailTest, AMemberWhoseSecondRecordIsCutIsInNeitherSelectionAndTold)
{
    ASSERT_TRUE(QFile::resize(folder.file(FichaSocio2::fileName), (sede - 1) * FichaSocio2::length + 30));
    const auto comEmail = ConsultaEmail::Consultar({1, 99, 1, 2, 0, 200, true}, {});
    const auto semEmail = ConsultaEmail::Consultar({1, 99, 1, 2, 0, 200, false}, {});
    for (const ConsultaEmail::Resultado* r : {&comEmail, &semEmail}) {
        EXPECT_FALSE(nomes(r->linhas).join(u' ').contains(QStringLiteral("Da Sede")));
        EXPECT_TRUE(r->cortado.contains(
            QStringLiteral("sócio Nº 7: o seu registo nº %1 do ficheiro \"socsave2.dbf\" está cortado").arg(sede)))
            << r->cortado.toStdString();
    }
    EXPECT_EQ(nomes(semEmail.linhas), QStringList({"Eva=", "Sem Email Nem Cobrador="}));
    // Out of the number range he is left out as any other member, unsaid.
    EXPECT_TRUE(ConsultaEmail::Consultar({1, 3, 1, 2, 0, 200, false}, {}).cortado.isEmpty());
}

TEST(ConsultaEmail, RowNumbersCountTheListedRows)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    for (int i = 1; i <= 13; ++i) {
        const int cod = b.member(QStringLiteral("Sócio %1").arg(i), QString::number(i));
        if (i != 4)
            b.email(cod, QStringLiteral("s%1@x.pt").arg(i));
    }
    b.write();
    const auto r = ConsultaEmail::Consultar({1, 99, 1, 1, 0, 99, true}, {});
    QStringList numeros, linhas;
    for (int i = 0; i < r.linhas.rows(); ++i) {
        numeros << r.linhas.text(i, ConsultaEmail::ColNumero);
        linhas << r.linhas.text(i, ConsultaEmail::ColLinha);
    }
    EXPECT_EQ(numeros, QStringList({"1", "2", "3", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    EXPECT_EQ(linhas, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
}

// A damaged member record whose CodInt is a huge number lists it in full,
// as a number's text, beside the others.
TEST(ConsultaEmail, AHugeCodIntIsListedInFull)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.ficha(b.member(QStringLiteral("Vinte"), QStringLiteral("1"))).CodInt = 1e20;
    b.ficha(b.member(QStringLiteral("Trezentos"), QStringLiteral("2"))).CodInt = 1e300;
    b.member(QStringLiteral("Três"), QStringLiteral("3"));
    b.write();
    const auto r = ConsultaEmail::Consultar({1, 99, 1, 1, 0, 99, false}, {});
    ASSERT_EQ(r.linhas.rows(), 3);
    EXPECT_EQ(r.linhas.text(0, ConsultaEmail::ColCodInt), QStringLiteral("100000000000000000000"));
    const QString enorme = r.linhas.text(1, ConsultaEmail::ColCodInt);
    EXPECT_EQ(enorme.size(), 301);
    EXPECT_TRUE(enorme.startsWith(QStringLiteral("10000000000000000")));
    EXPECT_TRUE(std::all_of(enorme.cbegin(), enorme.cend(), [](QChar c) { return c.isDigit(); }));
    EXPECT_EQ(r.linhas.text(1, ConsultaEmail::ColNome), QStringLiteral("Trezentos"));
    EXPECT_EQ(r.linhas.text(2, ConsultaEmail::ColCodInt), QStringLiteral("3"));
    EXPECT_EQ(r.linhas.text(2, ConsultaEmail::ColLinha), QStringLiteral("3"));
}

// The second records and collectors are read in blocks beside the member
// file: past the first block, a member whose CodInt points back or far ahead
// (read alone), a second-record file that ends inside a record and a
// collectors file shorter than the members file.
TEST(ConsultaEmail, SecondRecordsAndCollectorsPastABlockAndPastTheirEnd)
{
    constexpr int Socios = 2100;
    TempDataFolder folder;
    DataFolderBuilder b;
    for (int i = 1; i <= Socios; ++i)
        b.email(b.member(QStringLiteral("S%1").arg(i), QString::number(i)), QStringLiteral("s%1@x.pt").arg(i));
    // 2080 lies past the end of the cut collectors file: as the office (0).
    b.assignCollector(2060, 120).assignCollector(5, 120).assignCollector(2080, 120);
    b.ficha(3).CodInt = 2050;  // reads the second record and collector of 2050
    b.ficha(2070).CodInt = 4;
    b.write();
    ASSERT_TRUE(QFile::resize(folder.path() + u'/' + FichaSocio2::fileName, qint64(2089) * FichaSocio2::length + 5));
    ASSERT_TRUE(QFile::resize(folder.path() + u'/' + CobradorSocio::fileName, qint64(2065) * CobradorSocio::length));

    const auto r = ConsultaEmail::Consultar({1, 99999, 1, 1, 0, 99, true}, {});
    QStringList esperado, listado;
    for (int i = 1; i <= 2089; ++i)
        if (i != 5 && i != 2060)  // collector 120 is outside 0..99
            esperado << QStringLiteral("S%1=s%2@x.pt").arg(i).arg(i == 3 ? 2050 : i == 2070 ? 4 : i);
    // The record cut inside its address is the cut end of an append, no record:
    // 2090 is past the end, as 2091 and after.
    for (int i = 0; i < r.linhas.rows(); ++i)
        listado << r.linhas.text(i, ConsultaEmail::ColNome) + u'=' + r.linhas.text(i, ConsultaEmail::ColEmail);
    EXPECT_EQ(listado, esperado);
}

// The query's rows, cell for cell, are what the records read in full give by
// the rules on texts, over members of every kind: addresses with several
// recipients, blanks and ";" or "." around them, forbidden characters, bytes
// of the whole code page, NULs, as wide as the field; names and numbers with
// blanks, accents and no digits; cancelled members, another category and a
// collector out of the range. Both options, with malformed ones answered
// with nothing: the box is asked for exactly those of members in the ranges.
TEST(ConsultaEmail, TheRowsAreWhatTheRecordsReadInFullGive)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.collector(3, QStringLiteral("Rui")).collector(120, QStringLiteral("Sede"));
    quint32 semente = 59;
    const auto aoAcaso = [&](int ate) { return int((semente = semente * 1103515245u + 12345u) >> 8) % ate; };
    const auto texto = [&](const QByteArray& alfabeto, int ate) {
        QByteArray t(aoAcaso(ate + 1), 'a');
        for (char& c : t)
            if (aoAcaso(2) == 0)
                c = alfabeto[aoAcaso(int(alfabeto.size()))];
        return Cp1252::decode(t);
    };
    const QByteArray estranhos = QByteArrayLiteral("  \t\x00\x80\x81\xA0\xE3\xC7\xFFz");
    const QStringList pecas = {QStringLiteral("ana@x.pt"),
                               QStringLiteral("rui.sá@correio.exemplo.pt"),
                               QStringLiteral("sp@localhost"),
                               QStringLiteral(";"),
                               QStringLiteral("."),
                               QStringLiteral(" "),
                               QStringLiteral("\u00A0"),
                               QStringLiteral("\t"),
                               QStringLiteral(","),
                               QStringLiteral("[x]"),
                               QStringLiteral("|"),
                               QStringLiteral("ção"),
                               QStringLiteral("€"),
                               QString(QChar(0))};
    for (int i = 1; i <= 600; ++i) {
        const QString numero = aoAcaso(8) == 0 ? texto(estranhos + "12", 10) : QStringLiteral(" %1 ").arg(i);
        const int cod = b.member(texto(estranhos + "Ana Sá", 100), numero);
        // First the cleanings that leave blanks to trim, then any.
        const QStringList primeiros = {QStringLiteral(" ; ana@x.pt. "), QStringLiteral(";\u00A0\trui@x.pt;"),
                                       QStringLiteral("; eva@x.pt ."), QStringLiteral(";\u00A0zé@x.pt ")};
        QString endereco;
        if (i <= primeiros.size()) {
            endereco = primeiros[i - 1];
        } else if (aoAcaso(10) == 0) {
            endereco = texto(estranhos + "@.;[]?/\\|", 100);
        } else {
            for (int k = aoAcaso(6); k > 0; --k)
                endereco += pecas[aoAcaso(int(pecas.size()))];
            if (aoAcaso(20) == 0)
                endereco = endereco.leftJustified(100, u'x', true);
        }
        if (!endereco.isEmpty())
            b.email(cod, endereco);
        if (aoAcaso(10) == 0)
            b.cancel(cod);
        if (aoAcaso(10) == 0)
            b.ficha(cod).Categoria = 2;
        if (aoAcaso(5) == 0)
            b.assignCollector(cod, aoAcaso(2) ? 3 : 120);
    }
    b.write();

    // Both options over every number, and over a range narrower than the
    // file (the number then tested before the address).
    struct Caso {
        double desde, ate;
        bool comEmail;
        int linhasAoMenos;
    };
    for (const auto& [desde, ate, comEmail, linhasAoMenos] :
         {Caso{1, 1e9, true, 50}, Caso{1, 1e9, false, 20}, Caso{3, 400, true, 30}, Caso{3, 400, false, 12}}) {
        QList<QStringList> esperado;
        QList<QStringList> perguntasEsperadas;  // malformed addresses of members in the ranges, in turn
        const RecordFile segundas(FichaSocio2::fileName, FichaSocio2::length);
        const RecordFile cobradores(CobradorSocio::fileName, CobradorSocio::length);
        RecordFile(FichaSocio::fileName, FichaSocio::length).scan([&](qint64, QByteArrayView bytes) {
            // A record whose texts hold a NUL among other bytes is damaged: no
            // row; and a damaged second record leaves its member out of both.
            const FichaSocio s = recordFromBytes<FichaSocio>(bytes);
            const QByteArray segunda = segundas.readRecord(qint64(s.CodInt));
            if (FichasSocios::FichaDanificada(bytes) || RegistosSocio::TextosComZeros<FichaSocio2>(segunda))
                return true;
            const std::optional<double> numero = FichasSocios::ValorNumSocio(s.NumSocio);
            const double cobrador = cobradores.read<CobradorSocio>(qint64(s.CodInt)).CodCobrador;
            if (!s.activo() || s.Categoria != 1 || !numero || *numero < desde || *numero > ate || cobrador > 99)
                return true;
            const QString limpo = LimparEndereco(recordFromBytes<FichaSocio2>(segunda).Email);
            const EnderecoEmail::Verificacao v = EnderecoEmail::Verificar(limpo);
            if (comEmail ? v == V::Vazio || v == V::SemPonto : !limpo.isEmpty())
                return true;
            if (v == V::MalFormado && comEmail)
                perguntasEsperadas << QStringList{s.NumSocio, s.Nome, limpo};
            const QString email = v == V::Aceite ? limpo.trimmed() : QString();
            esperado << QStringList{s.NumSocio.trimmed(),
                                    s.Nome.trimmed(),
                                    email,
                                    QString::number(s.CodInt, 'f', 0),
                                    {},
                                    {},
                                    QString::number(esperado.size() + 1),
                                    EnderecoEmail::Servidor_mail(email),
                                    EnderecoEmail::Servidor_mail2(email)};
            return true;
        });
        QList<QStringList> perguntas;
        const auto r = ConsultaEmail::Consultar({desde, ate, 1, 1, 0, 99, comEmail},
                                                [&](const QString& n, const QString& nome, const QString& e) {
                                                    perguntas << QStringList{n, nome, e};
                                                    return std::nullopt;
                                                });
        EXPECT_EQ(perguntas, perguntasEsperadas) << comEmail;
        QList<QStringList> listado;
        for (int i = 0; i < r.linhas.rows(); ++i) {
            QStringList t;
            for (int k = 0; k < ConsultaEmail::Colunas; ++k)
                t << r.linhas.text(i, k);
            listado << t;
        }
        EXPECT_GT(esperado.size(), linhasAoMenos);
        ASSERT_EQ(listado.size(), esperado.size()) << comEmail;
        for (qsizetype i = 0; i < esperado.size(); ++i)
            ASSERT_EQ(listado[i], esperado[i]) << comEmail << " row " << i;
    }
}

namespace {

DadosColectividade associacao()
{
    DadosColectividade d;
    d.Nome = QStringLiteral(" Clube A & <B> ");
    d.Morada = QStringLiteral("Rua 1");
    d.Localidade = QStringLiteral("1000-001 Lisboa");
    d.Telefone = QStringLiteral("210000000");
    d.Email = QStringLiteral("geral@clube.pt");
    return d;
}

}  // namespace

TEST(EmailCorpo, HeaderModelsAsGoldenHtml)
{
    EXPECT_EQ(CorpoEmail::Modelo1(associacao(), QStringLiteral("/dados/logo.jpg")),
              QStringLiteral("<TABLE height=120 width=100% border=0><TBODY><TR><TD width=100><P align=center>"
                             "<IMG style=\"WIDTH: 90px; HEIGHT: 100px\" height=100 src=\"/dados/logo.jpg\" width=90>"
                             "</P></TD><TD><P style=\"MARGIN-LEFT: 10px\"><font face=verdana size=5>"
                             "Clube A &amp; &lt;B&gt;</font><br><font face=verdana size=2>Rua 1</font><br>"
                             "<font face=verdana size=2>1000-001 Lisboa</font><br><font face=verdana size=2>"
                             "Telefone nº210000000</font><br><font face=verdana size=2>E-mail.:geral@clube.pt"
                             "</font></P></TD></TR></TBODY></TABLE>"));
    EXPECT_EQ(CorpoEmail::Modelo2(associacao(), QStringLiteral("/d\"x/logo.jpg")),
              QStringLiteral("<center><img src=\"/d&quot;x/logo.jpg\"width=\"100px\"height=\"110px\"><br>"
                             "<font face=\"Arial\"size=\"4\">Clube A &amp; &lt;B&gt;<br>Rua 1<br>1000-001 Lisboa"
                             "<br><p align=left><font face=\"Arial\"size=\"2\">"));
    EXPECT_EQ(CorpoEmail::Inicial(),
              QStringLiteral("<font face=verdana size=2><p align=\"Justify\" style=\"margin-bottom: 0;margin-top: 0\">"
                             "Esta é a mensagem que vou enviar.. Clique aqui para editar.."));
}

TEST(EmailCorpo, TablesAndSizes)
{
    const QString cabeca = QStringLiteral("<Table style=\"WIDTH: 600px\" border=1 bordercolor=#000080 cellpadding=%1 "
                                          "cellspacing=1>\r\n");
    const QString primeira = QStringLiteral("      <TD width=%1% bgcolor=#D6E6FA></TD>\r\n");
    const QString vazia = QStringLiteral("      <TD></TD>\r\n");
    const QString tr = QStringLiteral("   <TR>\r\n"), fimTr = QStringLiteral("   </TR>\r\n"),
                  fim = QStringLiteral("</Table>\r\n");
    CorpoEmail::Tabela t;
    t.colunas = 3;
    t.linhas = 2;
    EXPECT_EQ(CorpoEmail::HtmlTabela(t),
              cabeca.arg(3) + tr + primeira.arg(33).repeated(3) + fimTr + tr + vazia.repeated(3) + fimTr + fim);
    t.linhas = 0;
    EXPECT_EQ(CorpoEmail::HtmlTabela(t), cabeca.arg(3) + tr + primeira.arg(33).repeated(3) + fimTr + fim);
    t.colunas = 0;
    t.linhas = 1;
    EXPECT_EQ(CorpoEmail::HtmlTabela(t), cabeca.arg(1) + tr + primeira.arg(100) + fimTr + fim);

    const char* tamanhos[] = {"8", "10", "12", "14", "16", "18", "24"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CorpoEmail::TamanhoHtml(QString::fromLatin1(tamanhos[i])), i + 1);
    EXPECT_EQ(CorpoEmail::TamanhoHtml(QStringLiteral("11")), 0);
    EXPECT_EQ(CorpoEmail::PalavrasChave().size(), 13);
}

TEST(EmailModelo, RoundTripAndTheOldAttachmentListGoes)
{
    TempDataFolder folder;
    const QString crv = folder.file(QStringLiteral("Aviso.crv"));
    const QString html = QStringLiteral("<p>Quota: 5 € — Ωmega 😀 &amp; [Nome]</p>");
    const QString anexos = QStringLiteral("/tmp/a,b/um, dois.pdf;/tmp/c/Ω.txt");
    ASSERT_FALSE(ModeloEmail::Gravar(crv, html, anexos));
    // Stored in Windows-1252 with references for what it lacks, CR LF ended.
    EXPECT_EQ(folder.bytes(QStringLiteral("Aviso.crv")),
              QByteArray("<p>Quota: 5 \x80 \x97 &#937;mega &#128512; &amp; [Nome]</p>\r\n"));
    EXPECT_EQ(folder.bytes(QStringLiteral("Aviso.crv.atc")), QByteArray("/tmp/a,b/um, dois.pdf;/tmp/c/&#937;.txt\r\n"));
    ModeloEmail::Modelo m = ModeloEmail::Abrir(crv);
    EXPECT_FALSE(m.falha);
    EXPECT_EQ(m.anexos, anexos);
    EXPECT_TRUE(m.html.startsWith(QStringLiteral("<p>Quota: 5 € — &#937;mega &#128512; &amp; [Nome]</p>")));

    // Saved again without attachments: the old list does not come back.
    ASSERT_FALSE(ModeloEmail::Gravar(crv, html, QStringLiteral("  ")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Aviso.crv.atc"))));
    EXPECT_EQ(ModeloEmail::Abrir(crv).anexos, QString());
    // A missing template reads as empty.
    m = ModeloEmail::Abrir(folder.file(QStringLiteral("nada.crv")));
    EXPECT_FALSE(m.falha);
    EXPECT_TRUE(m.html.isEmpty());
}

// The attachment list is another account's file (mode 644) in a folder this
// account may write: saved with attachments or without, the model is refused
// naming the list, which is neither replaced nor removed, and no model is made.
TEST(EmailModelo, AnotherAccountsAttachmentListIsNeverRemoved)
{
    const QByteArray lista = "/tmp/a.pdf\r\n";
    if (!UnprivilegedUser::runHere([&] {
            QFile f(QStringLiteral("aviso.crv.atc"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lista);
        }))
        return;
    const QString pasta = UnprivilegedUser::preparedFolder();
    const QString crv = pasta + QStringLiteral("/aviso.crv");
    for (const QString& anexos : {QString(), QStringLiteral("/tmp/b.pdf")}) {
        const Failure f = ModeloEmail::Gravar(crv, QStringLiteral("<p>Olá</p>"), anexos);
        EXPECT_EQ(
            f.text,
            QStringLiteral("Não foi possível gravar o ficheiro \"%1.atc\": permissão de acesso negada.").arg(crv));
        QFile atc(crv + QStringLiteral(".atc"));
        ASSERT_TRUE(atc.open(QIODevice::ReadOnly));
        EXPECT_EQ(atc.readAll(), lista);
        EXPECT_FALSE(QFile::exists(crv));
    }
}

TEST(EmailModelo, ADamagedTemplateIsToldShownAsFarAsItCanBeReadAndLeftAsItIs)
{
    const QByteArray html = "<p>Caro [Nome]</p>\r\n";
    const QByteArray atc = "/tmp/a.pdf;/tmp/b.pdf\r\n";
    const struct {
        const char* qual;
        QByteArray crv, anexos;
        const char* ficheiro;
        const char* lido;  // the text the editor gets
    } casos[] = {
        {"a message torn before its line end", html.left(11), atc, "Aviso.crv", "<p>Caro [No"},
        {"a message ending in a block of NULs", html + QByteArray(64, '\0'), atc, "Aviso.crv", html.constData()},
        {"a NUL inside the message", QByteArray("<p>Ca\0ro</p>\r\n", 15), atc, "Aviso.crv", "<p>Caro</p>\r\n"},
        {"an attachment list torn", html, atc.left(14), "Aviso.crv.atc", html.constData()},
        {"an attachment list of NULs", html, QByteArray(16, '\0'), "Aviso.crv.atc", html.constData()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        TempDataFolder folder;
        folder.writeBytes("Aviso.crv", c.crv);
        folder.writeBytes("Aviso.crv.atc", c.anexos);
        const ModeloEmail::Modelo m = ModeloEmail::Abrir(folder.file("Aviso.crv"));
        EXPECT_FALSE(m.falha);
        EXPECT_EQ(m.danificado.text, QStringLiteral("O ficheiro \"%1\" do modelo de e-mail está danificado: mostra-se "
                                                    "só o que pôde ser lido. Confira a mensagem e os anexos antes de "
                                                    "gravar o modelo.")
                                         .arg(QString::fromLatin1(c.ficheiro)));
        EXPECT_EQ(m.html, QString::fromLatin1(c.lido));
        EXPECT_EQ(folder.bytes("Aviso.crv"), c.crv);
        EXPECT_EQ(folder.bytes("Aviso.crv.atc"), c.anexos);
    }
    // Whole files, an empty message and no attachment list are no damage.
    for (const QByteArray& crv : {html, QByteArray()}) {
        TempDataFolder folder;
        folder.writeBytes("Aviso.crv", crv);
        const ModeloEmail::Modelo m = ModeloEmail::Abrir(folder.file("Aviso.crv"));
        EXPECT_FALSE(m.danificado) << m.danificado.text.toStdString();
        folder.writeBytes("Aviso.crv.atc", atc);
        EXPECT_FALSE(ModeloEmail::Abrir(folder.file("Aviso.crv")).danificado);
    }
}

TEST(EmailMensagem, KeywordsGetEscapedValuesOnce)
{
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ze = b.member(QStringLiteral("Zé <b>[Morada]</b> & Cª"), QStringLiteral("42"));
    b.ficha(ze).Morada = QStringLiteral("Rua \"A\"");
    b.debit(ze, QStringLiteral("01-01-2026"), 12.5);
    b.write();
    const auto v = MensagemEmail::Valores(ze, {}, {}, QDate(2026, 3, 15));
    EXPECT_EQ(v.size(), 13);
    EXPECT_EQ(MensagemEmail::Personalizar(QStringLiteral("Olá [NOME], nº [nsocio] em [Morada]: [Saldo] [Prefixo]"), v),
              QStringLiteral("Olá Zé &lt;b&gt;[Morada]&lt;/b&gt; &amp; Cª, nº 42 em Rua &quot;A&quot;: 12,50 € "
                             "[Prefixo]"));
    // The dates and the parts of the name; a run over two days writes each day's dates.
    MensagemEmail::FonteValores fonte;
    const QString datas = QStringLiteral("[DataDia]|[datalc]|[Nome1]|[Nome2]");
    EXPECT_EQ(MensagemEmail::Personalizar(datas, fonte.Valores(ze, {}, {}, QDate(2026, 3, 15))),
              QStringLiteral("Domingo, 15 de Março de 2026|15 de Março de 2026|Zé|Zé Cª"));
    EXPECT_EQ(MensagemEmail::Personalizar(datas, fonte.Valores(ze, {}, {}, QDate(2026, 3, 16))),
              QStringLiteral("Segunda-feira, 16 de Março de 2026|16 de Março de 2026|Zé|Zé Cª"));
    // A keyword cut short or bracketed twice is text; the one inside is found.
    EXPECT_EQ(MensagemEmail::Personalizar(QStringLiteral("[Nome [[NSocio]] [NSocio"), v),
              QStringLiteral("[Nome [42] [NSocio"));
    // A row typed by hand: its number and name, nothing else.
    const auto t = MensagemEmail::Valores(0, QStringLiteral("0"), QStringLiteral("Não definido"), QDate(2026, 3, 15));
    EXPECT_EQ(MensagemEmail::Personalizar(QStringLiteral("[Nome1]/[NSocio]/[Morada]."), t), QStringLiteral("Não/0/."));
    Clock::unpin();
}

// A run gives each member his own balance, whoever came before him with the
// same or another amount; a value's quotes and brackets are put in as text.
TEST(EmailMensagem, ARunGivesEachMemberHisOwnValues)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana 'A' [Nome]"), QStringLiteral("1"));
    b.debit(ana, QStringLiteral("01-01-2026"), 12.5);
    const int rui = b.member(QStringLiteral("Rui"), QStringLiteral("2"));
    b.debit(rui, QStringLiteral("01-01-2026"), 12.5);
    const int eva = b.member(QStringLiteral("Eva"), QStringLiteral("3"));
    b.credit(eva, QStringLiteral("01-01-2026"), 1234.5);
    const int ze = b.member(QStringLiteral("Zé"), QStringLiteral("4"));
    b.write();
    MensagemEmail::FonteValores fonte;
    // "ſ" (long s) is an "s" in any letter case.
    const QString corpo = QStringLiteral("[nsocio] [NOME]: [Saldo]|[Nome]]|[Nome1x]|[]|[ſaldo]");
    const struct {
        int codInt;
        const char* esperado;
    } casos[] = {
        {ana, "1 Ana 'A' [Nome]: 12,50 €|Ana 'A' [Nome]]|[Nome1x]|[]|12,50 €"},
        {rui, "2 Rui: 12,50 €|Rui]|[Nome1x]|[]|12,50 €"},
        {eva, "3 Eva: -1.234,50 €|Eva]|[Nome1x]|[]|-1.234,50 €"},
        {ze, "4 Zé: 0,00 €|Zé]|[Nome1x]|[]|0,00 €"},
        {ana, "1 Ana 'A' [Nome]: 12,50 €|Ana 'A' [Nome]]|[Nome1x]|[]|12,50 €"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MensagemEmail::Personalizar(corpo, fonte.Valores(c.codInt, {}, {}, QDate(2026, 3, 15))),
                  QString::fromUtf8(c.esperado))
            << c.codInt;
}

// The keywords a body holds decide what a run reads, so each must be found
// however it is written, and nothing that is not one.
TEST(EmailCorpo, KeywordsTheBodyHolds)
{
    const struct {
        const char* corpo;
        QStringList usadas;
    } casos[] = {
        {"", {}},
        {"<p>Caro sócio, [Nome 1] [Nomes] Saldo [Prefixo] [Telefone2]</p>", {}},
        {"[telemovel] [NOME1] [Nome1] [saldo]", {"[Nome1]", "[Saldo]", "[Telemovel]"}},
        {"[ſaldo]|[[NSocio]]|[DATALC]", {"[NSocio]", "[DataLc]", "[Saldo]"}},
        {"<b>[Nome]</b>, [Nome2] em [Localidade]: [DataDia] [Admitido] [Contrib] [Telefone] [Morada]",
         {"[Nome]", "[Nome2]", "[Morada]", "[Localidade]", "[DataDia]", "[Admitido]", "[Contrib]", "[Telefone]"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CorpoEmail::PalavrasUsadas(QString::fromUtf8(c.corpo)), c.usadas) << c.corpo;
}

// A run told its body reads only what the body's keywords show, and the
// balances of its members together as it starts. Each message must still show
// this member's values: never one of the member before where this one's field
// is blank or was not read, whether the member was listed for the run or not.
TEST(EmailMensagem, ARunToldItsBodyGivesEachMemberHisOwnValues)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana Maria Sousa"), QStringLiteral("1"));
    b.ficha(ana).Morada = QStringLiteral("Rua A, 1");
    b.ficha(ana).Telefone = QStringLiteral("219000001");
    b.ficha(ana).NIF = QStringLiteral("123456789");
    b.debit(ana, QStringLiteral("01-01-2026"), 12.5);
    const int rui = b.member(QStringLiteral("Rui"), QStringLiteral("2"));
    b.credit(rui, QStringLiteral("01-01-2026"), 1234.5);
    const int eva = b.member(QStringLiteral("Eva Lopes"), QStringLiteral("3"));
    b.ficha(eva).Telefone = QStringLiteral("219000003");
    b.debit(eva, QStringLiteral("01-02-2026"), 7);
    const int ze = b.member(QStringLiteral("Zé"), QStringLiteral("4"));
    b.ficha(ze).Morada = QStringLiteral("Largo Z");
    b.debit(ze, QStringLiteral("01-01-2026"), 3);
    b.write();
    const QDate hoje(2026, 3, 15);

    struct Linha {
        int codInt;
        const char* esperado;
    };
    const struct {
        const char* corpo;
        QList<int> membros;  // the run's members, as the window lists them
        std::vector<Linha> linhas;
    } casos[] = {
        // No balance: the account file is not needed.
        {"[Nome2] [telefone] [Morada]|[DataLc]",
         {ana, rui, eva, 0, ze},
         {{ana, "Ana Sousa 219000001 Rua A, 1|15 de Março de 2026"},
          {rui, "Rui  |15 de Março de 2026"},
          {eva, "Eva Lopes 219000003 |15 de Março de 2026"},
          {0, "À mão  |15 de Março de 2026"},
          {ze, "Zé  Largo Z|15 de Março de 2026"}}},
        // Only the balance and the number: the name is not read, nor shown.
        // A row of no member has no balance: a sender asks SemSaldo first.
        {"Nº [NSocio] deve [Saldo] ([Nome]x)",
         {ze, eva, rui, ana, ze},
         {{ana, "Nº 1 deve 12,50 € (Ana Maria Sousax)"},
          {rui, "Nº 2 deve -1.234,50 € (Ruix)"},
          {0, "Nº 9 deve danificado (À mãox)"},
          {eva, "Nº 3 deve 7,00 € (Eva Lopesx)"},
          {ze, "Nº 4 deve 3,00 € (Zéx)"}}},
        {"[Saldo]/[Contrib]",
         {ana, rui, ze},
         {{ana, "12,50 €/123456789"},
          {99, "danificado/"},   // past the end of the files
          {eva, "danificado/"},  // not among the members listed: not read, never taken for 0
          {rui, "-1.234,50 €/"},
          {ana, "12,50 €/123456789"}}},
        // Nothing to read.
        {"<p>Sem palavras</p>", {ana}, {{ana, "<p>Sem palavras</p>"}, {0, "<p>Sem palavras</p>"}}},
    };
    for (const auto& c : casos) {
        const QString corpo = QString::fromUtf8(c.corpo);
        const QList<double> codigos(c.membros.begin(), c.membros.end());
        MensagemEmail::FonteValores fonte(corpo, codigos);
        for (const Linha& l : c.linhas) {
            const QString lido = MensagemEmail::Personalizar(
                corpo, fonte.Valores(l.codInt, QStringLiteral("9"), QStringLiteral("À mão"), hoje));
            EXPECT_EQ(lido, QString::fromUtf8(l.esperado)) << c.corpo << " / " << l.codInt;
        }
    }
}

// Messages in a row: a body changed in place, or the same body given other
// keywords, is searched again, never put together from what an earlier
// message found.
TEST(EmailMensagem, EachMessageFindsItsOwnBodysKeywords)
{
    const PalavrasChave::Valores nome = {{QStringLiteral("[Nome]"), QStringLiteral("Ana")}};
    const PalavrasChave::Valores dois = {{QStringLiteral("[Nome]"), QStringLiteral("Rui")},
                                         {QStringLiteral("[NSocio]"), QStringLiteral("7")}};
    const PalavrasChave::Valores outra = {{QStringLiteral("[NSocio]"), QStringLiteral("8")}};
    QString corpo = QStringLiteral("[Nome] [NSocio] [Nome]");
    EXPECT_EQ(MensagemEmail::Personalizar(corpo, nome), QStringLiteral("Ana [NSocio] Ana"));
    EXPECT_EQ(MensagemEmail::Personalizar(corpo, outra), QStringLiteral("[Nome] 8 [Nome]"));
    EXPECT_EQ(MensagemEmail::Personalizar(corpo, dois), QStringLiteral("Rui 7 Rui"));
    corpo[2] = u'x';  // "[Nxme]"
    EXPECT_EQ(MensagemEmail::Personalizar(corpo, dois), QStringLiteral("[Nxme] 7 Rui"));
    corpo.prepend(u'<');
    EXPECT_EQ(MensagemEmail::Personalizar(corpo, dois), QStringLiteral("<[Nxme] 7 Rui"));
    EXPECT_EQ(MensagemEmail::Personalizar(QStringLiteral("[Nome] [NSocio] [Nome]"), dois), QStringLiteral("Rui 7 Rui"));
}

TEST(EmailMensagem, PanelOptionsBecomeHeaders)
{
    MensagemEmail::Opcoes o;
    o.de = QStringLiteral("clube@exemplo.pt");
    o.nome = QStringLiteral("Clube \"X\"\r\nBcc: a@b.pt");
    o.recibo = true;
    o.prioridade = MensagemEmail::Prioridade::Alta;
    const QDateTime data(QDate(2026, 3, 15), QTime(10, 0));
    auto c = MensagemEmail::Compor(o, QStringLiteral("ana@x.pt"), QStringLiteral("Olá"), QStringLiteral("<b>Olá</b>"),
                                   {}, data);
    ASSERT_FALSE(c.failure);
    const QByteArray cab = c.bytes.left(c.bytes.indexOf("\r\n\r\n") + 2);
    EXPECT_TRUE(cab.contains("\r\nFrom: =?UTF-8?B?" + QStringLiteral("Clube \"X\"  Bcc: a@b.pt").toUtf8().toBase64() +
                             "?= <clube@exemplo.pt>\r\n"))
        << cab.toStdString();
    EXPECT_FALSE(cab.contains("\r\nBcc:"));
    EXPECT_TRUE(cab.contains("\r\nDisposition-Notification-To: <clube@exemplo.pt>\r\n"));
    EXPECT_TRUE(cab.contains("\r\nX-Priority: 1\r\nImportance: High\r\n"));
    EXPECT_TRUE(c.bytes.contains("Content-Type: text/html; charset=utf-8"));

    o.html = false;
    o.recibo = false;
    o.nome.clear();
    o.prioridade = MensagemEmail::Prioridade::Normal;
    c = MensagemEmail::Compor(o, QStringLiteral("ana@x.pt"), QStringLiteral("Olá"),
                              QStringLiteral("<p>Linha <b>um</b></p><p>dois</p>"), {}, data);
    EXPECT_TRUE(c.bytes.contains("\r\nFrom: <clube@exemplo.pt>\r\n"));
    EXPECT_FALSE(c.bytes.contains("X-Priority"));
    EXPECT_FALSE(c.bytes.contains("Disposition-Notification-To"));
    EXPECT_TRUE(c.bytes.contains("Content-Type: text/plain; charset=utf-8\r\n"));
    EXPECT_TRUE(c.bytes.contains("Linha um\r\ndois")) << c.bytes.toStdString();
    EXPECT_FALSE(c.bytes.contains("<b>"));

    // An address holding a line break is refused: nothing is composed.
    c = MensagemEmail::Compor(o, QStringLiteral("ana@x.pt\r\nBcc: z@y.pt"), QStringLiteral("Olá"), {}, {}, data);
    EXPECT_TRUE(c.failure);
    EXPECT_TRUE(c.bytes.isEmpty());
}

namespace {

QList<ListaEmail::Linha> linhas(int n)
{
    QList<ListaEmail::Linha> l;
    for (int i = 1; i <= n; ++i)
        l.append({QString::number(i),
                  QStringLiteral("Sócio %1").arg(i),
                  QStringLiteral("s%1@x.pt").arg(i),
                  QString::number(i),
                  {}});
    return l;
}

QList<CxTxt> compor(const QList<ListaEmail::Linha>& l, const TempDataFolder& folder, int& paginas)
{
    const QString spool = folder.file(QStringLiteral("lista.tmp"));
    QFile::remove(spool);
    paginas = ListaEmail::Compor(l, {}, spool);
    ImpreCxTxt::closeSpool();
    return ImpreCxTxt::readSpool(spool);
}

QList<CxTxt> comTexto(const QList<CxTxt>& caixas, const QString& prefixo)
{
    QList<CxTxt> r;
    for (const CxTxt& c : caixas)
        if (c.Texto.trimmed().startsWith(prefixo))
            r << c;
    return r;
}

}  // namespace

TEST(EmailLista, FortyTwoFortyThreeAndNoRows)
{
    TempDataFolder folder;
    const struct {
        int linhas, paginas;
        double rodapeUltima;
        int linhasUltima;
    } casos[] = {{42, 1, 26.5, 42}, {43, 2, 5.5 + 0.5, 1}, {0, 1, 5.5, 0}};
    for (const auto& c : casos) {
        int paginas = 0;
        const QList<CxTxt> caixas = compor(linhas(c.linhas), folder, paginas);
        EXPECT_EQ(paginas, c.paginas) << c.linhas;
        const QList<CxTxt> rodapes = comTexto(caixas, QStringLiteral("Página Nº"));
        ASSERT_EQ(rodapes.size(), c.paginas) << c.linhas;
        for (int p = 0; p < c.paginas; ++p)
            EXPECT_EQ(rodapes[p].Texto.trimmed(), QStringLiteral("Página Nº %1 de %2").arg(p + 1).arg(c.paginas));
        EXPECT_DOUBLE_EQ(rodapes.last().Topo, c.rodapeUltima) << c.linhas;
        EXPECT_DOUBLE_EQ(rodapes.first().Topo, c.paginas > 1 ? 26.5 : c.rodapeUltima);
        EXPECT_EQ(comTexto(caixas, QStringLiteral("Relação de Sócios por Endereço de Email")).size(), c.paginas);
        int naUltima = 0;
        for (const CxTxt& x : comTexto(caixas, QStringLiteral("Sócio ")))
            naUltima += x.Pagina == c.paginas;
        EXPECT_EQ(naUltima, c.linhasUltima) << c.linhas;
    }
    // The rows keep the order they are given, one line apart.
    int paginas = 0;
    QList<ListaEmail::Linha> l = linhas(3);
    std::reverse(l.begin(), l.end());
    const QList<CxTxt> enderecos = comTexto(compor(l, folder, paginas), QStringLiteral("s"));
    ASSERT_EQ(enderecos.size(), 3);
    EXPECT_EQ(enderecos[0].Texto.trimmed(), QStringLiteral("s3@x.pt"));
    EXPECT_DOUBLE_EQ(enderecos[0].Topo, 5.0);
    EXPECT_DOUBLE_EQ(enderecos[2].Topo, 6.0);
    EXPECT_DOUBLE_EQ(enderecos[2].Esquerda, 11);
    EXPECT_EQ(ListaEmail::Paginas(32768 * 2), 1561);  // beyond 16 bits
}

TEST(EmailLista, ExportAndImport)
{
    QList<ListaEmail::Linha> l = {{"7", "Ana; Filha", "ana@x.pt", "3", "Enviado"},
                                  {"0", "Não definido", "zé@x.pt", "0", ""}};
    const QByteArray b = ListaEmail::Exportar(l);
    EXPECT_EQ(b, QByteArray("7;Ana; Filha;ana@x.pt;3;Enviado\r\n0;N\xE3o definido;z\xE9@x.pt;0;\r\n"));
    const auto r = ListaEmail::Importar(b + "linha curta;x\r\n");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].nome, QStringLiteral("Ana; Filha"));
    EXPECT_EQ(r[0].status, QStringLiteral("Enviado"));
    EXPECT_EQ(r[1].email, QStringLiteral("zé@x.pt"));
}
