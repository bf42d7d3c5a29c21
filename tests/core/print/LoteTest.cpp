// Appends gathered by ImpreCxTxt::Lote: the same bytes as appends one by one,
// every box in the file before a renderer reads it, and a failed block told
// and the partial spool deleted, as a failed append is.
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/LoteCxTxt.h"
#include "platform/VbError.h"
#include "platform/fs/WriteFaults.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Enough boxes to fill several of the Lote's blocks and leave some over.
constexpr int Muitas = 1500;

CxTxt caixa(const QString& spool, int i)
{
    static const QString tipos[] = {"", "Linha2", "Ndiminui", "CodBar", "QrCode", "RoundRect"};
    CxTxt c;
    c.Texto = QStringLiteral("Sócio nº %1 — Conceição").arg(i);
    c.Alinhamento = float(i % 3);
    c.Esquerda = 0.5 + i % 7;
    c.Direita = c.Esquerda + 4;
    c.Topo = 1 + i % 11;
    c.Baixo = c.Topo + 0.6;
    c.ForeColor = i;
    c.BackColor = 0xFFFFFF;
    c.FontName = QStringLiteral("Arial");
    c.FontSize = qint16(8 + i % 5);
    c.FontBold = i % 2 ? -1 : 0;
    c.Pagina = qint16(1 + i / 60);
    c.Ficheiro = spool;
    c.Tipo = tipos[i % 6];
    return c;
}

void compor(const QString& spool, int de, int ate)
{
    for (int i = de; i < ate; ++i)
        ImpreCxTxt::GravarCxTxt(caixa(spool, i));
}

QByteArray ficheiro(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Lote : ::testing::Test {
    ~Lote() override { ImpreCxTxt::closeSpool(); }
    TempDataFolder data;
};

}  // namespace

TEST_F(Lote, TheSpoolHoldsTheSameBytesAsAppendsOneByOne)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    compor(spool, 0, Muitas);
    ImpreCxTxt::closeSpool();
    const QByteArray umaAUma = ficheiro(spool);
    ASSERT_EQ(umaAUma.size(), Muitas * 474);
    ASSERT_TRUE(QFile::remove(spool));

    {
        ImpreCxTxt::Lote lote;
        compor(spool, 0, 700);
        ImpreCxTxt::GravarCxTxt(QList<CxTxt>{caixa(spool, 700), caixa(spool, 701)});  // the batch append too
        compor(spool, 702, Muitas);
        lote.concluir();
    }
    ImpreCxTxt::closeSpool();
    EXPECT_EQ(ficheiro(spool), umaAUma);
}

TEST_F(Lote, EveryBoxKeptIsInTheFileWhenItIsReleasedOrAnotherSpoolIsBegun)
{
    const QString a = GerirFicheiros::FicheiroTemporario();
    const QString b = GerirFicheiros::FicheiroTemporario();
    ImpreCxTxt::Lote lote;
    compor(a, 0, 10);
    compor(b, 0, 3);  // a's boxes go to a before b is opened
    EXPECT_EQ(QFile(a).size(), 10 * 474);
    compor(a, 10, 12);
    ImpreCxTxt::closeSpool();  // as a renderer does before it reads
    EXPECT_EQ(QFile(b).size(), 3 * 474);
    EXPECT_EQ(ImpreCxTxt::readSpool(a).size(), 12);
    EXPECT_EQ(ImpreCxTxt::readSpool(a).last().Texto, caixa(a, 11).Texto);
    lote.concluir();
}

TEST_F(Lote, AFailedBlockIsToldAndThePartialSpoolDeleted)
{
    // Each way the disk refuses, at each of the Lote's writes in turn, and at the
    // release of the spool: the failure reaches the composer as disk full, the
    // spool is gone, the rest of that document fails, and the next one is clean.
    struct Caso {
        const char* nome;
        std::function<void(const QString& spool)> compor;
    };
    const auto falhaNaEscrita = [](int n) {
        return [n](const QString& spool) {
            WriteFaults fault(n);
            ImpreCxTxt::Lote lote;
            compor(spool, 0, Muitas);
            lote.concluir();
        };
    };
    const Caso casos[] = {
        {"first block", falhaNaEscrita(1)},
        {"second block", falhaNaEscrita(2)},
        {"the rest, at concluir()", falhaNaEscrita(3)},
        {"a full disk",
         [](const QString& spool) {
             FileSizeLimit cheio(300 * 1024);
             ASSERT_TRUE(cheio.active());
             ImpreCxTxt::Lote lote;
             compor(spool, 0, Muitas);
             lote.concluir();
         }},
        {"the release, told by concluir()",
         [](const QString& spool) {
             ImpreCxTxt::Lote lote;
             compor(spool, 0, 20);
             {
                 WriteFaults fault(1);
                 ImpreCxTxt::closeSpool();
             }
             lote.concluir();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString spool = GerirFicheiros::FicheiroTemporario();
        int erro = 0;
        try {
            c.compor(spool);
        } catch (const VbError& e) {
            erro = e.number;
        }
        EXPECT_EQ(erro, VbErrors::DiskFull);
        EXPECT_FALSE(QFile::exists(spool));
        EXPECT_THROW(ImpreCxTxt::GravarCxTxt(caixa(spool, 0)), VbError);
        EXPECT_FALSE(QFile::exists(spool));

        const QString seguinte = GerirFicheiros::FicheiroTemporario();
        ImpreCxTxt::GravarCxTxt(caixa(seguinte, 0));
        EXPECT_EQ(QFile(seguinte).size(), 474);
        ImpreCxTxt::closeSpool();
    }
}

TEST_F(Lote, ACompositionThatFailsLeavesNoHalfDocument)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    try {
        ImpreCxTxt::Lote lote;
        compor(spool, 0, 900);  // one block written, the rest kept
        throw std::runtime_error("a member record that cannot be read");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(QFile::exists(spool));
    // A composer that goes on regardless is refused, not given a spool with a gap.
    EXPECT_THROW(ImpreCxTxt::GravarCxTxt(caixa(spool, 900)), VbError);
    EXPECT_FALSE(QFile::exists(spool));
}
