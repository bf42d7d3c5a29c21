// Receipts read back from their spools: where each part of the receipt lands,
// on which page, the carried and final totals, and the sentence's wording.
#include "accounts/model/ImpressaoRecibos.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/print/Impressao.h"
#include "tests/core/print/PdfReader.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace ImpressaoRecibos;

namespace {

// Every character `porCaracter` cm wide, whatever the font: the tests choose
// how many lines the sentence takes.
class Medidor : public TextMeasurer {
public:
    QFont font() const override { return m_font; }
    void setFont(const QFont& f) override { m_font = f; }
    ScaleMode scaleMode() const override { return m_mode; }
    void setScaleMode(ScaleMode m) override { m_mode = m; }
    std::optional<double> textWidth(const QString& t) const override { return t.size() * porCaracter; }
    std::optional<double> textHeight(const QString&) const override { return 0.4; }
    double porCaracter = 0.1;

private:
    QFont m_font;
    ScaleMode m_mode = ScaleMode::Twips;
};

// A name of about `n` characters, in words.
QString nome(int n) { return QStringLiteral("Ana ").repeated(n / 4).trimmed(); }

Recibo recibo(int documentos, const QString& nome = QStringLiteral("Ana Silva"))
{
    Recibo r;
    r.Titulo = QStringLiteral("Recibo      ");
    r.NumRecibo = r.NumDocPag = QStringLiteral("042/A2026");
    r.Data = QStringLiteral("10-02-2026");
    r.NumSocio = QStringLiteral("7");
    r.Nome = nome;
    r.Contribuinte = QStringLiteral("123456789");
    r.Modo = QStringLiteral("Numerário");
    r.Morada = QStringLiteral("Rua Direita 1");
    r.Localidade = QStringLiteral("1000-001 Lisboa");
    for (int i = 1; i <= documentos; ++i)
        r.Linhas.push_back({QStringLiteral("01-01-2026"), QStringLiteral("Quota"), QString::number(i), 5});
    r.Valor = 5.0 * documentos;
    return r;
}

class ImpressaoRecibosTest : public ::testing::Test {
protected:
    void SetUp() override { setPrinterMeasurer(&medidor); }
    void TearDown() override
    {
        setPrinterMeasurer(nullptr);
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
    }
    QList<CxTxt> caixas() const
    {
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(spool);
    }
    // The boxes whose text starts with `inicio`, as "page:top".
    QStringList onde(const QString& inicio) const
    {
        QStringList r;
        for (const CxTxt& c : caixas())
            if (!inicio.isEmpty() && c.Texto.startsWith(inicio))
                r << QStringLiteral("%1:%2").arg(c.Pagina).arg(c.Topo, 0, 'f', 2);
        return r;
    }
    const CxTxt* primeira(const QString& texto, double topo) const
    {
        static QList<CxTxt> lidas;
        lidas = caixas();
        for (const CxTxt& c : lidas)
            if (c.Texto == texto && std::abs(c.Topo - topo) < 0.001)
                return &c;
        return nullptr;
    }
    // The sentence's boxes of the copy at offset 0 of page 1 (Ndiminui, left at 1 cm, above `ate` cm).
    QStringList frase(double ate) const
    {
        QStringList r;
        for (const CxTxt& c : caixas())
            if (c.Tipo == u"Ndiminui" && c.Pagina == 1 && c.Topo < ate)
                r << c.Texto;
        return r;
    }

    TempDataFolder folder;
    Medidor medidor;
    QString spool = GerirFicheiros::FicheiroTemporario();
    const CoresListagem cores = [] {
        CoresListagem c;
        c.CorTextoDados = 0x112233;
        c.CorTextoFixo = 0x445566;
        return c;
    }();
};

TEST_F(ImpressaoRecibosTest, SentenceOfEachPrint)
{
    Recibo r = recibo(1);
    const QString inicio = QStringLiteral("    Recebemos do Sócio nº 007, Ana Silva");
    const QString fim = QStringLiteral(", para pagamento dos documentos abaixo discriminados:");
    const struct {
        FormaFrase forma;
        QString contribuinte, numDocPag;
        QString meio;
    } casos[] = {
        {FormaFrase::Emissao(), "123456789", "042/A2026",
         ", Contribuinte nº123456789,  a quantia de 5,00 € (Cinco euros), em Numerário"},
        {FormaFrase::Emissao(), "123456789", "CH-555",
         ", Contribuinte nº123456789,  a quantia de 5,00 € (Cinco euros), em Numerário NºCH-555"},
        {FormaFrase::Emissao(), "", "042/A2026", ", Contribuinte nº,  a quantia de 5,00 € (Cinco euros), em Numerário"},
        {FormaFrase::Reimpressao(false), "123456789", "042/A2026",
         ", Contribuinte nº 123456789,  a quantia de 5,00 € (Cinco euros) em Numerário"},
        {FormaFrase::Reimpressao(false), "0", "CH-555", ", a quantia de 5,00 € (Cinco euros) em Numerário NºCH-555"},
        {FormaFrase::Reimpressao(true), "", "042/A2026", ", a quantia de 5,00 € (Cinco euros), em Numerário"},
    };
    for (const auto& c : casos) {
        r.Contribuinte = c.contribuinte;
        r.NumDocPag = c.numDocPag;
        EXPECT_EQ(Frase(r, c.forma), inicio + c.meio + fim);
    }
    r.Titulo.clear();
    EXPECT_EQ(Titulo(r), QStringLiteral(" Nº 042/A2026"));
}

TEST_F(ImpressaoRecibosTest, TwoCopiesOfOneDocument)
{
    medidor.porCaracter = 0.1;  // 185 characters a line: a sentence of one full line and a rest
    const Recibo r = recibo(1, nome(50));
    ASSERT_EQ(ComporDuasVias(r, cores, spool), 1);
    ASSERT_EQ(frase(14).size(), 2);
    // The spool keeps a text without its trailing blanks: the line's last space is not read back.
    EXPECT_EQ(frase(14).join(QString()).remove(u' '), Frase(r, FormaFrase::Emissao()).remove(u' '));
    EXPECT_EQ(onde("Recibo Nº 042/A2026"), QStringList({"1:3.00", "1:18.00"}));
    EXPECT_EQ(onde("( "), QStringList({"1:4.00", "1:19.00"}));
    // y: 0.45 for the full line, 0.7 after the rest, 0.1 after the frames.
    EXPECT_EQ(onde("01-01-2026"), QStringList({"1:7.25", "1:21.95"}));
    EXPECT_EQ(onde("Total Recebido.........:"), QStringList({"1:11.35", "1:26.05"}));
    EXPECT_EQ(onde("5,00 €").size(), 4);  // the line and the total, in both copies
    EXPECT_EQ(onde("O Presidente"), QStringList({"1:12.35", "1:27.05"}));
    const CxTxt* titulo = primeira("Recibo Nº 042/A2026", 3);
    ASSERT_TRUE(titulo);
    EXPECT_EQ(std::tuple(titulo->Alinhamento, titulo->FontSize, titulo->FontBold, titulo->ForeColor),
              std::tuple(1.0f, qint16(14), qint16(-1), double(0x112233)));
}

TEST_F(ImpressaoRecibosTest, TwoCopiesCarryTheTotalToTheNextPage)
{
    medidor.porCaracter = 0.1;
    const struct {
        int documentos;
        qint16 paginas;
        QStringList transportar;
    } casos[] = {
        {12, 1, {}},  // page 1 is full at row 12, but nothing follows
        {13, 2, {"1:11.35", "1:26.05"}},
    };
    for (const auto& c : casos) {
        QFile::remove(spool);
        ASSERT_EQ(ComporDuasVias(recibo(c.documentos, nome(50)), cores, spool), c.paginas);
        EXPECT_EQ(onde("Total a transportar"), c.transportar) << c.documentos;
        EXPECT_EQ(onde("Total Recebido.........:"),
                  QStringList({QStringLiteral("%1:11.35").arg(c.paginas), QStringLiteral("%1:26.05").arg(c.paginas)}));
        EXPECT_EQ(onde("Recibo Nº").size(), 2 * c.paginas);  // every page repeats its top part
    }
    // Row 12 closes page 1 at y 4.88; page 2 starts 0.03 lower than page 1.
    const QStringList linhas = onde("01-01-2026");
    EXPECT_EQ(linhas[22], QStringLiteral("1:10.88"));
    EXPECT_EQ(linhas[24], QStringLiteral("2:7.28"));
    EXPECT_TRUE(primeira("60,00 €", 11.35));
    EXPECT_EQ(onde("65,00 €"), QStringList({"2:11.35", "2:26.05"}));
}

TEST_F(ImpressaoRecibosTest, ThreeCopiesOnTallAndShortPaper)
{
    medidor.porCaracter = 0.1;
    const struct {
        double altura;
        QString terceiroTotal;
        qint16 tamanho;
        int datas;
    } casos[] = {{29.7, "27.30", 14, 3}, {27.0, "27.00", 10, 2}};
    for (const auto& c : casos) {
        QFile::remove(spool);
        // One full line of sentence (y 0.3): page 1 breaks after row 6.
        ASSERT_EQ(ComporTresVias(recibo(7, nome(50)), cores, {20.3, c.altura}, spool), 2);
        EXPECT_EQ(onde("Total a transportar"), QStringList({"1:7.50", "1:17.50", "1:" + c.terceiroTotal}));
        EXPECT_EQ(onde("Total Recebido.........:"), QStringList({"2:7.50", "2:17.50", "2:" + c.terceiroTotal}));
        EXPECT_EQ(onde("( "), QStringList({"1:2.80", "1:12.80", "1:22.80", "2:2.80", "2:12.80", "2:22.80"}));
        EXPECT_EQ(onde("01-01-2026").size(), 21);
        EXPECT_EQ(onde("O Presidente").size(), c.datas);
        int cortes = 0, tesouras = 0;
        for (const CxTxt& x : caixas()) {
            if (x.Tipo == u"LinhaP2" && x.Pagina == 2) {
                ++cortes;
                EXPECT_DOUBLE_EQ(x.Direita, 20.2);
            }
            if (x.FontName == u"Wingdings") {
                ++tesouras;
                EXPECT_EQ(x.Texto, QString(QChar(34)));
            }
            if (x.Texto == u"Total Recebido.........:" && x.Topo > 20) {
                EXPECT_EQ(x.FontSize, c.tamanho);
            }
        }
        EXPECT_EQ(std::pair(cortes, tesouras), std::pair(2, 2));
    }
}

TEST_F(ImpressaoRecibosTest, OneCopyReprintTwoToAPageAndContinuation)
{
    medidor.porCaracter = 0.1;  // 180 characters a line: one full line and a rest
    const std::vector<Recibo> recibos = {recibo(1, nome(50)), recibo(15, nome(50))};
    ASSERT_EQ(ReimprimirUmaVia(recibos, true, cores, spool), 2);
    // The second receipt in the lower half; after 13 lines it goes on in the next half.
    EXPECT_EQ(onde("Recibo Nº"), QStringList({"1:4.80", "1:19.50", "2:4.80"}));
    EXPECT_EQ(onde("Total a transportar"), QStringList({"1:26.70"}));
    EXPECT_TRUE(primeira("65,00 €", 26.7));
    EXPECT_EQ(onde("Total Recebido.........:"), QStringList({"1:12.00", "2:12.00"}));
    EXPECT_TRUE(primeira("75,00 €", 12));
    EXPECT_EQ(onde("Para:"), QStringList({"1:1.80", "1:16.50", "2:1.80"}));
    EXPECT_EQ(onde("Rua Direita 1").size(), 3);
    const CxTxt* titulo = primeira("Recibo Nº 042/A2026", 4.8);
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->Alinhamento, 0) << "left-aligned with the address block";

    QFile::remove(spool);
    ASSERT_EQ(ReimprimirUmaVia({recibo(1)}, false, cores, spool), 1);
    EXPECT_TRUE(onde("Para:").isEmpty());
    EXPECT_EQ(primeira("Recibo Nº 042/A2026", 4.8)->Alinhamento, 1);
}

TEST_F(ImpressaoRecibosTest, TwoCopyReprintMovesTheClosingBlockAfterTwoFullLines)
{
    medidor.porCaracter = 0.1;
    const struct {
        int caracteres;  // of the name
        int completas;
        QStringList datas;
    } casos[] = {{50, 1, {"1:11.55", "1:26.25"}}, {250, 2, {"1:12.00", "1:26.70"}}};
    for (const auto& c : casos) {
        QFile::remove(spool);
        ASSERT_EQ(ReimprimirDuasVias({recibo(1, nome(c.caracteres))}, false, cores, spool), 1);
        EXPECT_EQ(frase(14).size(), c.completas + 1);
        EXPECT_EQ(onde("Terça-feira"), c.datas);
    }
}

TEST_F(ImpressaoRecibosTest, ThreeCopyReprintContinuesOnANewPage)
{
    medidor.porCaracter = 0.05;  // the sentence on one line
    const struct {
        int linhas;
        qint16 paginas;
    } casos[] = {{5, 1}, {6, 2}};
    for (const auto& c : casos) {
        QFile::remove(spool);
        ASSERT_EQ(ReimprimirTresVias({recibo(c.linhas)}, cores, spool), c.paginas);
        EXPECT_EQ(onde("A Direcção").size(), 3);
        EXPECT_EQ(onde("Total Recebido.........:"),
                  QStringList({QStringLiteral("%1:7.50").arg(c.paginas), QStringLiteral("%1:17.50").arg(c.paginas),
                               QStringLiteral("%1:27.20").arg(c.paginas)}));
        EXPECT_EQ(onde("Recibo Nº").size(), 3 * c.paginas);
    }
    // Six lines reach y 2.2: the new page carries the top part and the closing block only.
    EXPECT_EQ(onde("Total a transportar").size(), 3);
    for (const CxTxt& x : caixas())
        EXPECT_FALSE(x.Pagina == 2 && x.Texto == u"01-01-2026");
    EXPECT_EQ(ReimprimirTresVias({}, cores, spool + u'x'), 0);
}

TEST_F(ImpressaoRecibosTest, PrintedToPdf)
{
    setPrinterMeasurer(nullptr);  // measured as a printer measures
    ASSERT_EQ(ComporDuasVias(recibo(2), cores, spool), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recibo.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(ImpreCxTxt::ImprimirCxTxt(printer, 1, 1, spool, 0).imprimiu());
    }
    const QString texto = PdfReader::words(pdf, 1).join(u' ');
    for (const char* esperado : {"Recibo Nº 042/A2026", "( Original )", "( Duplicado )",
                                 "Recebemos do Sócio nº 007, Ana Silva, Contribuinte nº123456789,",
                                 "discriminados:", "Total Recebido.........: 10,00 €", "O Presidente"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace
