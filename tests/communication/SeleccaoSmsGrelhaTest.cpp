// The SMS selection's grid rows read from the member file's own bytes: names
// in the code page (padded with blanks or NULs, or filling their width) and
// the mobile numbers' cleaning and mark, checked against values written here.
#include "communication/model/SeleccaoSms.h"
#include "core/files/RecordFile.h"
#include "members/model/FichaSocio.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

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
        {"92.123.456", "92123456", false},  // listed (nine characters and more), eight digits cleaned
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
    const struct Caso {
        QByteArray bytes;    // the name field's 100 bytes, written over the record
        const char* celula;  // the grid's cell (UTF-8)
    } casos[] = {
        {QByteArray("Jo\xE3o").leftJustified(100, ' '), "João"},
        {QByteArray("\x80 \x8C"
                    "dipo")
             .leftJustified(100, '\0'),
         "€ Œdipo"},
        {QByteArray("Ana \0 \0", 7).leftJustified(100, ' '), "Ana"},
        {QByteArray("  Rui").leftJustified(100, '\0'), "  Rui"},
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

    const PackedRows linhas = SeleccaoSms::ConsultarGrelha(todos(), Grelha);
    ASSERT_EQ(linhas.rows(), int(std::size(casos)));
    for (int r = 0; r < linhas.rows(); ++r) {
        const QString esperado =
            casos[r].celula ? QString::fromUtf8(casos[r].celula) : QString(99, u'A') + QStringLiteral("é");
        EXPECT_EQ(linhas.text(r, 1), esperado) << r;
    }
}
