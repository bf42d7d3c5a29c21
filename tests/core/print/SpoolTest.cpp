/*
 * Checks the spool file from both ends: boxes are appended through GravarCxTxt, then compared byte
 * by byte with the fixed record layout or read back with readSpool. The append keeps one file open
 * between calls and switches when a box names another path, so the state it shares across tests is
 * released with closeSpool. The tests also delete the file under the open handle and stop an
 * append halfway, to see what remains on disk. The last two tests touch no file: they check page
 * arithmetic and how the text of a box's kind is understood.
 */
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "tests/core/print/QStringPrinter.h"
#include "platform/VbError.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>


namespace {

// A text field of the record: cut to its width if longer, filled with spaces if shorter.
QByteArray texto(const QByteArray& s, int width) { return s.left(width).leftJustified(width, ' '); }
// A number as it lies in the record, lowest byte first. The argument's type sets the field's
// width, so 2.0f gives 4 bytes, 1.5 gives 8 and a qint16 gives 2.
template <class T> QByteArray le(T v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

// The four edges and the three colours all differ, so two of them written in each other's place
// would break the byte comparison. The bottom edge comes before the top.
CxTxt caixa(const QString& spool, const QString& tipo, qint16 pagina = 1)
{
    return CxTxt{QStringLiteral("Quota de Março"), 2, 1.5, 19.25, 3.75, 2.5, 255, 16777215, 32768,
                 QStringLiteral("Arial"), 10, -1, 0, -1, 0, -1, pagina, spool, tipo};
}

// Uses the form of GravarCxTxt with separate arguments; other tests pass the whole CxTxt, so both
// ways in are exercised.
void gravar(const CxTxt& c)
{
    ImpreCxTxt::GravarCxTxt(c.Texto, c.Alinhamento, c.Esquerda, c.Direita, c.Baixo, c.Topo, c.ForeColor,
                            c.BackColor, c.BorderColor, c.FontName, c.FontSize, c.FontBold, c.FontItalic,
                            c.FontUnderline, c.Transparente, c.Borda, c.Pagina, c.Ficheiro, c.Tipo);
}

// A file that cannot be opened reads as empty, so the caller's comparison fails.
QByteArray ficheiro(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Spool : ::testing::Test {
    // Releases the spool before the data folder, a member, is destroyed.
    ~Spool() override { ImpreCxTxt::closeSpool(); }
    TempDataFolder data;
};

}  // namespace

TEST_F(Spool, EveryKindOfBoxLiesInTheFixedLayout)
{
    const QString path = GerirFicheiros::FicheiroTemporario();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(QFile(path).size(), 0);
    const QStringList kinds = {"", "Linha2", "LinhaP2", "Flood", "Ndiminui", "diminui", "CodBar", "CodBar8",
                               "QrCode", "RoundRect", "RoundRect2", "C:\\Fotos\\" + QString(120, u'f')};
    for (const QString& kind : kinds)
        gravar(caixa(path, kind));

    // Read before closeSpool, so each append must already have reached the file.
    const QByteArray bytes = ficheiro(path);
    ASSERT_EQ(bytes.size(), kinds.size() * 474);
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].toStdString());
        // The widths add up to 474: 200 for the text, 4 for the alignment, 7 doubles (56), 50 for
        // the font, 7 short integers (14), 50 for the path and 100 for the kind. Accented letters
        // take one byte, as \xE7 shows.
        const QByteArray expected =
            texto("Quota de Mar\xE7o", 200) + le(2.0f) + le(1.5) + le(19.25) + le(3.75) + le(2.5) + le(255.0) +
            le(16777215.0) + le(32768.0) + texto("Arial", 50) + le<qint16>(10) + le<qint16>(-1) + le<qint16>(0) +
            le<qint16>(-1) + le<qint16>(0) + le<qint16>(-1) + le<qint16>(1) + texto(path.toLatin1(), 50) +
            texto(kinds[i].toLatin1(), 100);
        ASSERT_EQ(expected.size(), 474);
        EXPECT_EQ(bytes.mid(i * 474, 474), expected);
    }
    ImpreCxTxt::closeSpool();
    // The spool holds members' data, so neither the group nor others may read it.
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(Spool, WrittenBoxesReadBackWithLongTextsCut)
{
    const QString folder = data.file(QString(60, u'p'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/CRV1.tmp";  // a path of more than 50 characters is opened whole

    CxTxt longo = caixa(path, QString(120, u'k'), 1);
    longo.Texto = QString(250, u't');
    longo.FontName = QString(60, u'F');
    const QList<CxTxt> written = {caixa(path, "", 1), longo, caixa(path, "Linha", 2), caixa(path, "QrCode", 3)};
    for (const CxTxt& c : written)
        ImpreCxTxt::GravarCxTxt(c);
    ImpreCxTxt::closeSpool();

    const QList<CxTxt> back = ImpreCxTxt::readSpool(path);
    ASSERT_EQ(back.size(), written.size());
    CxTxt first = written[0];
    first.Ficheiro = path.left(50);  // only its copy in the box is cut
    EXPECT_TRUE(back[0] == first);
    EXPECT_EQ(back[1].Texto, QString(200, u't'));
    EXPECT_EQ(back[1].FontName, QString(50, u'F'));
    EXPECT_EQ(back[1].Tipo, QString(100, u'k'));
    EXPECT_EQ(back[1].Ficheiro, path.left(50));
    EXPECT_EQ(back[2].Pagina, 2);
    EXPECT_EQ(back[3].Tipo, "QrCode");
}

TEST_F(Spool, AccentsPastedAsSeparateMarksArePrintedAsTheirLetters)
{
    const QString path = GerirFicheiros::FicheiroTemporario();
    CxTxt nome = caixa(path, "");
    nome.Texto = QStringLiteral("José").normalized(QString::NormalizationForm_D);
    CxTxt longo = caixa(path, "");
    // Decomposed, this is 202 characters. Cutting to 200 before composing would lose the last
    // letter; composed first, it is exactly 200 and fits.
    longo.Texto = (QString(198, u'x') + QStringLiteral("éé")).normalized(QString::NormalizationForm_D);
    ImpreCxTxt::GravarCxTxt(nome);
    ImpreCxTxt::GravarCxTxt(longo);
    ImpreCxTxt::closeSpool();
    const QByteArray bytes = ficheiro(path);
    EXPECT_EQ(bytes.left(200), texto("Jos\xE9", 200));
    EXPECT_EQ(bytes.mid(474, 200), QByteArray(198, 'x') + "\xE9\xE9") << "cut to the box after composing";
}

TEST_F(Spool, EachDocumentLandsInItsOwnSpool)
{
    const QString a = GerirFicheiros::FicheiroTemporario();
    const QString b = GerirFicheiros::FicheiroTemporario();
    gravar(caixa(a, "", 1));
    gravar(caixa(b, "Linha", 1));  // another document begun while the first is still open
    // Going back to the first path has to append to it: the three boxes read back below would be
    // fewer if opening it again emptied it.
    gravar(caixa(a, "", 2));
    EXPECT_EQ(ImpreCxTxt::openSpoolPath(), a);
    ImpreCxTxt::closeSpool();
    gravar(caixa(a, "", 3));  // after a render released it, the append opens the path again

    ImpreCxTxt::closeSpool();
    const QList<CxTxt> boxesA = ImpreCxTxt::readSpool(a);
    ASSERT_EQ(boxesA.size(), 3);
    EXPECT_EQ(boxesA[2].Pagina, 3);
    const QList<CxTxt> boxesB = ImpreCxTxt::readSpool(b);
    ASSERT_EQ(boxesB.size(), 1);
    EXPECT_EQ(boxesB[0].Tipo, "Linha");
}

TEST_F(Spool, ASpoolDeletedUnderTheOpenHandleIsMadeAgain)
{
    const QString path = GerirFicheiros::FicheiroTemporario();
    gravar(caixa(path, "", 1));
    ASSERT_TRUE(QFile::remove(path));
    gravar(caixa(path, "", 2));
    // One record, the second box. The first went with the deleted file, and writing on through the
    // old handle would have left nothing at the path.
    EXPECT_EQ(QFile(path).size(), 474);
}

TEST_F(Spool, AFailedAppendDeletesThePartialSpoolAndTheRestOfTheDocumentFails)
{
    // The folder does not exist, so the file cannot be opened, and no path may be left marked as
    // open.
    EXPECT_THROW(gravar(caixa(data.file("falta/CRV2.tmp"), "")), VbError);
    EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty());

    const QString path = GerirFicheiros::FicheiroTemporario();
    gravar(caixa(path, "", 1));
    bool failed = false;
    {
        // A full disk: the file may not grow past one box and a half.
        FileSizeLimit full(474 + 200);
        // Without a working limit the second append would succeed and the test would prove
        // nothing.
        ASSERT_TRUE(full.active());
        try {
            // The second box would bring the file to 948 bytes and the limit is 674, so the write
            // stops 200 bytes into the record.
            gravar(caixa(path, "", 1));
        } catch (const VbError& e) {
            failed = true;
            EXPECT_EQ(e.number, VbErrors::DiskFull);
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(QFile::exists(path));
    // The limit was lifted at the end of the block above, so this failure comes from the path
    // being remembered as failed.
    EXPECT_THROW(gravar(caixa(path, "", 2)), VbError);  // no half document is made again
    EXPECT_FALSE(QFile::exists(path));

    const QString next = GerirFicheiros::FicheiroTemporario();  // the next document starts clean
    gravar(caixa(next, "", 1));
    EXPECT_EQ(QFile(next).size(), 474);
}

TEST(ImpreCxTxt, PaginasNecessarias)
{
    // A part page counts as a whole one: 43 lines at 42 a page need 2 pages, 84 fill exactly 2,
    // and no lines need none.
    const struct { qint16 count, perPage, pages; } cases[] = {{0, 42, 0}, {42, 42, 1}, {43, 42, 2}, {84, 42, 2}, {1, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ImpreCxTxt::PaginasNecessarias(c.count, c.perPage), c.pages) << c.count << "/" << c.perPage;
    // No page count exists for zero lines a page, so the call raises an error.
    EXPECT_THROW(ImpreCxTxt::PaginasNecessarias(5, 0), VbError);
    EXPECT_DOUBLE_EQ(ImpreCxTxt::Percentagem(9, 50), 4.5);
}

TEST(CxTxt, KindsAreRecognisedAsTheRenderersReadThem)
{
    // Case and trailing spaces are ignored, except that the code kinds must match in case. After
    // "Linha" a digit gives the width, with 0 or a letter read as 1, while "P" and a digit give
    // the style and leave the width at 1. Text that matches no kind is taken as a picture's path,
    // as "codbar" is.
    const struct { const char* tipo; TipoCaixa kind; double width; EstiloLinha style; } cases[] = {
        {"", TipoCaixa::Texto, 1, EstiloLinha::Continua},
        {"   ", TipoCaixa::Texto, 1, EstiloLinha::Continua},
        {"Linha", TipoCaixa::Linha, 1, EstiloLinha::Continua},
        {"linha2  ", TipoCaixa::Linha, 2, EstiloLinha::Continua},
        {"LINHAx", TipoCaixa::Linha, 1, EstiloLinha::Continua},
        {"Linha0", TipoCaixa::Linha, 1, EstiloLinha::Continua},
        {"LinhaP2", TipoCaixa::Linha, 1, EstiloLinha::Pontilhada},
        {"LINHAP4", TipoCaixa::Linha, 1, EstiloLinha::TracoPontoPonto},
        {"flood1", TipoCaixa::Flood, 1, EstiloLinha::Continua},
        {"NDIMINUI", TipoCaixa::Ndiminui, 1, EstiloLinha::Continua},
        {"Diminui", TipoCaixa::Diminui, 1, EstiloLinha::Continua},
        {"CodBar", TipoCaixa::CodBar, 1, EstiloLinha::Continua},
        {"codbar", TipoCaixa::Imagem, 1, EstiloLinha::Continua},  // the code kinds are exact
        {"CodBar8", TipoCaixa::CodBar8, 1, EstiloLinha::Continua},
        {"QrCode ", TipoCaixa::QrCode, 1, EstiloLinha::Continua},
        {"roundrect", TipoCaixa::RoundRect, 1, EstiloLinha::Continua},
        {"RoundRect2", TipoCaixa::RoundRect2, 1, EstiloLinha::Continua},
        {"c:\\fotos\\a.jpg", TipoCaixa::Imagem, 1, EstiloLinha::Continua},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(tipoCaixa(c.tipo), c.kind);
        // Width and style have a meaning for lines alone; in the other rows those columns are
        // filler and are not checked.
        if (c.kind == TipoCaixa::Linha) {
            EXPECT_EQ(larguraLinha(c.tipo), c.width);
            EXPECT_EQ(estiloLinha(c.tipo), c.style);
        }
    }
}
