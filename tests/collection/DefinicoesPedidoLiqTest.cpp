// The letter settings file "Soc5903.DBF": its byte layout (offsets typed by
// hand), the bytes after each value kept, the two loads, damaged files, and
// saves that fail or are refused losing nothing.
#include "collection/model/DefinicoesPedidoLiq.h"
#include "platform/fs/WriteFaults.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace FicheiroPedidoLiq;

QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

// A file of 28 slots filled with 0xAA, to see which bytes a save touched.
QByteArray cheio() { return QByteArray(28 * 128, char(0xAA)); }

struct Respostas {
    QList<Resposta> script;
    QStringList vistas;
    Decidir decidir()
    {
        return [this](const Failure& f) {
            vistas << f.text;
            return script.isEmpty() ? Resposta::Abortar : script.takeFirst();
        };
    }
};

}  // namespace

TEST(DefinicoesPedidoLiq, FreshFolderBatchDefaultsAndOneMemberCreatesAnEmptyFile)
{
    TempDataFolder folder;
    EXPECT_FALSE(Ler().has_value());
    EXPECT_FALSE(QFile::exists(folder.file("soc5903.dbf")));

    const DefinicoesPedidoLiq d = LerCriando();
    EXPECT_TRUE(QFile::exists(folder.file("soc5903.dbf")));
    EXPECT_EQ(folder.bytes("soc5903.dbf").size(), 0);
    EXPECT_EQ(d.Local, QString());
    EXPECT_EQ(d.Introducao, QString());
    EXPECT_EQ(d.EntidadeMB, QString());
    EXPECT_EQ(d.ComCabecalho, 0);
    EXPECT_EQ(d.Destinatario, QStringLiteral("A:"));
    // The empty file leaves the batch window with its defaults.
    EXPECT_FALSE(Ler().has_value());
    const DefinicoesPedidoLiq p = DefinicoesPedidoLiq::Padrao();
    EXPECT_EQ(p.Assunto, QStringLiteral("Assunto.: Pedido de Liquidação"));
    EXPECT_EQ(p.Destinatario, QStringLiteral("Para:"));
    EXPECT_EQ(p.ComCabecalho, 1);
    EXPECT_EQ(p.PrefixoRef[4], QStringLiteral("00000"));
}

TEST(DefinicoesPedidoLiq, SaveWritesOnlyEachValueAndKeepsTheSlotsTails)
{
    TempDataFolder folder;
    folder.writeBytes("Soc5903.DBF", cheio());
    DefinicoesPedidoLiq d;
    d.Local = QStringLiteral("Évora");
    d.Assunto = QStringLiteral("Liquidação");
    d.ComCabecalho = 1;
    d.Destinatario = QString();
    d.EntidadeMB = QStringLiteral("12345");
    d.ObsTransferencia = QStringLiteral("Obs");
    Respostas r;
    ASSERT_EQ(Gravar(d, r.decidir()), Resultado::Gravado);
    EXPECT_TRUE(r.vistas.isEmpty());

    // The existing file keeps its own name (any letter case).
    const QByteArray b = folder.bytes("Soc5903.DBF");
    ASSERT_EQ(b.size(), 28 * 128);
    // Record 1 at 0: type 8, length 5, "Évora" in Windows-1252, then the old tail.
    EXPECT_EQ(b.mid(0, 9), QByteArray("\x08\x00\x05\x00\xC9vora", 9));
    EXPECT_EQ(b.at(9), char(0xAA));
    EXPECT_EQ(b.at(127), char(0xAA));
    // Record 2 at 128: "Liquidação" (10 characters, ç = E7, ã = E3).
    EXPECT_EQ(b.mid(128, 14), QByteArray("\x08\x00\x0A\x00Liquida\xE7\xE3o", 14));
    EXPECT_EQ(b.at(142), char(0xAA));
    // Record 5 at 512: an empty text is type 8 of length 0.
    EXPECT_EQ(b.mid(512, 4), QByteArray("\x08\x00\x00\x00", 4));
    EXPECT_EQ(b.at(516), char(0xAA));
    // Records 12 to 15 at 1408, 1536, 1664, 1792: only the empty type.
    for (int offset : {1408, 1536, 1664, 1792}) {
        EXPECT_EQ(b.mid(offset, 2), QByteArray("\x00\x00", 2)) << offset;
        EXPECT_EQ(b.at(offset + 2), char(0xAA)) << offset;
    }
    // Record 16 at 1920: the whole number 1.
    EXPECT_EQ(b.mid(1920, 4), QByteArray("\x02\x00\x01\x00", 4));
    EXPECT_EQ(b.at(1924), char(0xAA));
    // Record 17 at 2048: the empty addressee; read back as "A:".
    EXPECT_EQ(b.mid(2048, 4), QByteArray("\x08\x00\x00\x00", 4));
    // Record 21 at 2560: the entity; record 28 at 3456: the transfer note.
    EXPECT_EQ(b.mid(2560, 9), QByteArray("\x08\x00\x05\x00"
                                         "12345",
                                         9));
    EXPECT_EQ(b.mid(3456, 7), QByteArray("\x08\x00\x03\x00Obs", 7));
    EXPECT_EQ(b.at(3463), char(0xAA));

    const std::optional<DefinicoesPedidoLiq> lido = Ler();
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->Local, QStringLiteral("Évora"));
    EXPECT_EQ(lido->Destinatario, QStringLiteral("A:"));
    EXPECT_EQ(lido->ComCabecalho, 1);
    EXPECT_EQ(lido->ObsTransferencia, QStringLiteral("Obs"));
}

TEST(DefinicoesPedidoLiq, ATextOf124RoundTripsAnd125IsError59)
{
    TempDataFolder folder;
    folder.writeBytes("soc5903.dbf", cheio());
    DefinicoesPedidoLiq d;
    d.Introducao = QString(124, u'x');
    Respostas r;
    ASSERT_EQ(Gravar(d, r.decidir()), Resultado::Gravado);
    EXPECT_EQ(folder.bytes("soc5903.dbf").mid(384, 4), QByteArray("\x08\x00\x7C\x00", 4));
    EXPECT_EQ(Ler()->Introducao, QString(124, u'x'));

    const QByteArray antes = folder.bytes("soc5903.dbf");
    d.Introducao = QString(125, u'y');
    d.Local = QStringLiteral("Porto");
    // Abort: nothing written.
    r.script = {Resposta::Repetir, Resposta::Abortar};
    EXPECT_EQ(Gravar(d, r.decidir()), Resultado::Abortado);
    EXPECT_EQ(r.vistas, (QStringList{"Erro Nº 59 - Tamanho de registo inválido...",
                                     "Erro Nº 59 - Tamanho de registo inválido..."}));
    EXPECT_EQ(folder.bytes("soc5903.dbf"), antes);
    // Ignore: that record stays as it was, the others are written.
    r.script = {Resposta::Ignorar};
    EXPECT_EQ(Gravar(d, r.decidir()), Resultado::Gravado);
    EXPECT_EQ(Ler()->Introducao, QString(124, u'x'));
    EXPECT_EQ(Ler()->Local, QStringLiteral("Porto"));
}

TEST(DefinicoesPedidoLiq, DamagedSlotsReadAsEmpty)
{
    struct Caso {
        const char* nome;
        QByteArray slot1;
        qsizetype corte;  // file length; -1 for the 28 slots
    };
    const Caso casos[] = {
        {"unknown type", le16(9) + le16(3) + "abc", -1},
        {"length past the slot", le16(8) + le16(125) + "abc", -1},
        {"negative length", le16(8) + le16(-1) + "abc", -1},
        {"text past the file's end", le16(8) + le16(10) + "abc", 7},
        {"half a type", QByteArray("\x08", 1), 1},
    };
    for (const Caso& c : casos) {
        QByteArray b(28 * 128, '\0');
        b.replace(0, c.slot1.size(), c.slot1);
        if (c.corte >= 0)
            b.truncate(c.corte);
        const DefinicoesPedidoLiq d = Descodificar(b);
        EXPECT_EQ(d.Local, QString()) << c.nome;
        EXPECT_EQ(d.Destinatario, QStringLiteral("A:")) << c.nome;
    }
    // A whole number where a text belongs shows as its digits; record 16 holding a text is unticked.
    QByteArray b(28 * 128, '\0');
    b.replace(0, 4, le16(2) + le16(7));
    b.replace(15 * 128, 5, le16(8) + le16(1) + "1");
    const DefinicoesPedidoLiq d = Descodificar(b);
    EXPECT_EQ(d.Local, QStringLiteral("7"));
    EXPECT_EQ(d.ComCabecalho, 0);
}

TEST(DefinicoesPedidoLiq, AFailingSaveLeavesTheOldFileByteIdentical)
{
    TempDataFolder folder;
    folder.writeBytes("soc5903.dbf", cheio());
    const QByteArray antes = folder.bytes("soc5903.dbf");
    DefinicoesPedidoLiq d = DefinicoesPedidoLiq::Padrao();
    {
        // The full disk at the save: Retry fails again, Ignore gives up.
        WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        Respostas r;
        r.script = {Resposta::Ignorar};
        EXPECT_EQ(Gravar(d, r.decidir()), Resultado::Ignorado);
        ASSERT_EQ(r.vistas.size(), 1);
        EXPECT_FALSE(r.vistas[0].isEmpty());
    }
    EXPECT_EQ(folder.bytes("soc5903.dbf"), antes);
    {
        WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        Respostas r;
        r.script = {Resposta::Repetir};
        EXPECT_EQ(Gravar(d, r.decidir()), Resultado::Gravado);
    }
    EXPECT_EQ(Ler()->Assunto, d.Assunto);
    EXPECT_EQ(folder.bytes("soc5903.dbf").at(128 + 4 + d.Assunto.size()), char(0xAA));
}

TEST(DefinicoesPedidoLiq, ADamagedFileIsToldByBothLoadsAndLeftAsItIs)
{
    const QByteArray bom = Codificar(DefinicoesPedidoLiq::Padrao(), cheio());
    const qsizetype ultimo = 27 * 128;  // record 28: an empty text, 4 bytes
    const auto com = [&](qsizetype pos, const QByteArray& b) { return QByteArray(bom).replace(pos, b.size(), b); };
    const struct {
        const char* qual;
        QByteArray bytes;
    } casos[] = {
        {"an unknown type", com(128, le16(9))},
        {"a text longer than its slot", com(128, le16(8) + le16(125))},
        {"a negative length", com(ultimo, le16(8) + le16(-1))},
        {"torn inside the last value", bom.left(ultimo + 3)},
        {"torn at a slot's start", bom.left(10 * 128)},
        {"half a type", QByteArray("\x08", 1)},
        {"a whole number cut in half", com(ultimo, le16(2)).left(ultimo + 3)},
    };
    const QString texto = QStringLiteral("O ficheiro das definições das cartas \"soc5903.dbf\" está danificado: as "
                                         "definições que não puderam ser lidas ficaram em branco. Confira-as e "
                                         "grave-as de novo.");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        TempDataFolder folder;
        folder.writeBytes("soc5903.dbf", c.bytes);
        Failure lote, socio;
        EXPECT_TRUE(Ler(&lote).has_value());
        LerCriando(&socio);
        EXPECT_EQ(lote.text, texto);
        EXPECT_EQ(socio.text, texto);
        EXPECT_EQ(folder.bytes("soc5903.dbf"), c.bytes);
    }
    // Missing, empty, whole, and whole to the end of the last value: no damage.
    for (const QByteArray& bytes : {QByteArray(), bom, bom.left(ultimo + 4)}) {
        TempDataFolder folder;
        if (!bytes.isEmpty())
            folder.writeBytes("soc5903.dbf", bytes);
        Failure lote, socio;
        Ler(&lote);
        LerCriando(&socio);
        EXPECT_FALSE(lote) << lote.text.toStdString();
        EXPECT_FALSE(socio) << socio.text.toStdString();
    }
}
