// The collectors file as the window and every collector list meet it: codes,
// whole-record saves, deletes that keep the record, and the two listings.
#include "accounts/model/ListagemCobradores.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FicheiroCobradores.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace layout;

namespace {

// Reads the record straight from the disk, opening the file anew at each call, so it shows what
// the last save or delete left there. The code serves as the record number.
QByteArray registo(int codigo) { return RecordFile(Cobrador::fileName, Cobrador::length).readRecord(codigo); }

// Only the name varies. The eight texts stand in the order of the record's text fields, from the
// name at byte 8 to the e-mail at byte 273.
FicheiroCobradores::Textos textos(const QString& nome)
{
    return {nome, "Rua A", "2º Esq.", "1000-001 Lisboa", "210000000", "", "910000000", "a@b.pt"};
}

struct Cobradores : ::testing::Test {
    // Gives the collectors codes 1 to quantos with no gaps, so the next free code is quantos + 1.
    void construir(int quantos)
    {
        DataFolderBuilder b;
        for (int i = 1; i <= quantos; ++i)
            b.collector(i, QStringLiteral("Cobrador %1").arg(i));
        b.write();
    }
    TempDataFolder folder;
};

}  // namespace

TEST_F(Cobradores, ANewCodeIsTheRecordCountPlusOneAndADeleteKeepsTheRecord)
{
    construir(5);
    // Zero asks Gravar for a new code, which comes back through the same variable. Any other value
    // names the record to overwrite, as the next test does with 1.
    int codigo = 0;
    EXPECT_FALSE(FicheiroCobradores::Gravar(codigo, textos("Sexto")));
    EXPECT_EQ(codigo, 6);

    const QByteArray terceiro = registo(3);
    EXPECT_FALSE(FicheiroCobradores::Eliminar(3));
    // Back to 0 first: with the 6 left from the last save, Gravar would write over "Sexto" instead
    // of adding a record.
    codigo = 0;
    EXPECT_FALSE(FicheiroCobradores::Gravar(codigo, textos("Sétimo")));
    // The deleted record 3 still counts, so six records give code 7 and the gap at 3 is not
    // filled.
    EXPECT_EQ(codigo, 7);
    // Only Estado changed: the texts stay byte for byte.
    EXPECT_EQ(registo(3).left(339), terceiro.left(339));
    // Estado is the last field, a four-byte float at byte 339, and 2 marks the record as deleted.
    EXPECT_EQ(registo(3).mid(339), f32(2));
    EXPECT_EQ(RecordFile(Cobrador::fileName, Cobrador::length).recordCount(), 7);

    QList<double> activos;
    for (const Cobrador& c : FicheiroCobradores::LerActivos())
        activos << c.CodCobrador;
    EXPECT_EQ(activos, (QList<double>{1, 2, 4, 5, 6, 7}));
    // The entries open with code 00, which has no record behind it, and pass from 02 to 04 because
    // 3 is deleted. Codes are padded to two digits.
    EXPECT_EQ(FicheiroCobradores::Entradas().mid(0, 4),
              (QStringList{"00 - Secretaria", "01 - Cobrador 1", "02 - Cobrador 2", "04 - Cobrador 4"}));
}

TEST_F(Cobradores, ASaveWritesTheWholeRecordAfresh)
{
    DataFolderBuilder b;
    b.collector(1, "Antigo");
    // These three fields are not among the texts handed to Gravar. They start with values other
    // than zero so that a save which kept the old ones would show in the bytes below.
    b.collectorRecord(1).Reservado1 = 7.5;
    b.collectorRecord(1).Reservado2 = -3;
    b.collectorRecord(1).Estado = Cobrador::EstadoApagado;
    b.write();
    int codigo = 1;
    // 83 characters for a field of 70: the closing "fim" must be cut off and not run into the
    // address at byte 78. The 60, 20 and 55 characters below overrun their fields of 50, 15 and 50
    // in the same way.
    const QString longo = QString(80, u'N') + "fim";
    EXPECT_FALSE(FicheiroCobradores::Gravar(codigo, {longo, QString(60, u'M'), "", "Lisboa", QString(20, u'1'),
                                                      "", "", QString(55, u'e')}));
    EXPECT_EQ(codigo, 1);
    // Every byte is compared, as spaced hex so that a mismatch can be found by eye. Both reserved
    // numbers and Estado come out as 0, so saving over a deleted collector also makes it active
    // again.
    EXPECT_EQ(registo(1).toHex(' '),
              compose(Cobrador::length, {{0, f64(1)},
                                         {8, QByteArray(70, 'N')},
                                         {78, QByteArray(50, 'M')},
                                         {128, text("", 50)},
                                         {178, text("Lisboa", 50)},
                                         {228, QByteArray(15, '1')},
                                         {243, text("", 15)},
                                         {258, text("", 15)},
                                         {273, QByteArray(50, 'e')},
                                         {323, f64(0)},
                                         {331, f64(0)},
                                         {339, f32(0)}})
                  .toHex(' '));
}

TEST_F(Cobradores, AFileThatCannotBeWrittenIsToldAndLeftAsItWas)
{
    // File permissions do not hold back a privileged user such as root, so the checks go on only
    // where runHere says they can.
    if (!UnprivilegedUser::runHere())
        return;
    construir(2);
    QFile::setPermissions(folder.file("soccobra.db_"), QFileDevice::ReadOwner);
    const QByteArray antes = folder.bytes("soccobra.db_");
    int codigo = 0;
    const Failure novo = FicheiroCobradores::Gravar(codigo, textos("Novo"));
    EXPECT_EQ(novo.text,
              "Não foi possível gravar o ficheiro \"soccobra.db_\": permissão de acesso negada. Nada foi alterado.");
    // A failed save leaves the code at 0, so the caller still holds a new collector and not a
    // number that was never written.
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(FicheiroCobradores::Eliminar(1));
    EXPECT_EQ(folder.bytes("soccobra.db_"), antes);
    EXPECT_EQ(FicheiroCobradores::LerActivos().size(), 2);  // reading still works
}

TEST_F(Cobradores, TheTableIsSortedOnItsSevenColumnsFromTheName)
{
    DataFolderBuilder b;
    b.collector(1, "Rui").collector(2, "Ana").collector(3, "Ana").collector(4, "").collector(5, "Zé");
    // The two Anas differ in the address only, and in the opposite order to their codes. Sorting
    // on the name alone could leave 2 before 3; the address puts "Rua A" (3) ahead of "Rua B" (2).
    b.collectorRecord(2).Morada = "Rua B";
    b.collectorRecord(3).Morada = "Rua A";
    b.collectorRecord(5).Estado = Cobrador::EstadoApagado;
    b.write();
    QStringList ordem;
    for (const QStringList& linha : FicheiroCobradores::LinhasTabela(FicheiroCobradores::LerActivos()))
        ordem << linha[0] + ":" + linha[1];
    // The empty name sorts first, and the deleted collector 5 is absent because LerActivos has
    // already dropped it.
    EXPECT_EQ(ordem, (QStringList{"4:", "3:Ana", "2:Ana", "1:Rui"}));
}

TEST_F(Cobradores, ListingsTakeFortyTwoRowsAPage)
{
    // The cases sit on the page boundary: 42 rows still fit one page and the 43rd opens a second.
    // An empty listing prints one page all the same.
    const struct {
        int linhas;
        ListagemCobradores::Tipo tipo;
        QStringList rodapes;
    } casos[] = {
        {0, ListagemCobradores::Tipo::Normal, {"Página Nº1 de 1"}},
        {42, ListagemCobradores::Tipo::Completa, {"Página Nº1 de 1"}},
        {43, ListagemCobradores::Tipo::Normal, {"Página Nº1 de 2", "Página Nº2 de 2"}},
    };
    for (const auto& c : casos) {
        QList<QStringList> linhas;
        for (int i = 1; i <= c.linhas; ++i)
            linhas << QStringList{QString::number(i), "Nome", "Rua", "Lisboa", "2º", "21", "22", "91"};
        const QString spool = GerirFicheiros::FicheiroTemporario();
        const qint16 p = ListagemCobradores::Compor(linhas, c.tipo, CoresListagem{}, spool);
        ImpreCxTxt::closeSpool();
        QStringList rodapes;
        // Heights of the footers, of which the first is checked. Rows are 0.5 apart from 5.5, so
        // the 42nd lies at 5.5 + 41 * 0.5 = 26 and the footer at 27; with no rows the footer is at
        // 6.
        QList<double> topos;
        int dados = 0, cabecas = 0;
        for (const CxTxt& x : ImpreCxTxt::readSpool(spool)) {
            if (x.Texto.startsWith("Página")) {
                rodapes << x.Texto;
                topos << x.Topo;
            }
            // The heading of the name column reads "Nome" just like the data cells, so only the
            // bold type tells them apart. Each comparison adds 0 or 1.
            dados += x.Texto == "Nome" && x.FontBold == 0;
            cabecas += x.Texto == "Nome" && x.FontBold != 0;
            if (x.Texto == "Rua 2º") {  // both address lines in the Morada column
                EXPECT_EQ(x.Esquerda, c.tipo == ListagemCobradores::Tipo::Normal ? 7.5 : 5.5);
            }
        }
        EXPECT_EQ(p, c.rodapes.size()) << c.linhas;
        EXPECT_EQ(rodapes, c.rodapes) << c.linhas;
        EXPECT_EQ(dados, c.linhas);
        EXPECT_EQ(cabecas, p);  // the column headings on every page
        // A full page's footer lies below its 42nd row (5.5 + 20.5); a short page's just below its last.
        EXPECT_DOUBLE_EQ(topos.first(), c.linhas >= 42 ? 27.0 : 5.5 + 0.5 * c.linhas + 0.5) << c.linhas;
        QFile::remove(spool);
    }
}
