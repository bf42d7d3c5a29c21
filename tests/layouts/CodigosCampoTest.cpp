// The field codes of layout designs, substituted for members of a built data
// folder at a pinned moment.
#include "core/sheets/CodigosCampo.h"
#include "platform/time/Clock.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

struct CodigosCampoTest : ::testing::Test {
    CodigosCampoTest()
    {
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        DataFolderBuilder b;
        b.category(1, "Efectivo", 120);
        alfa = b.member("Alfa Beta Gama", "7");
        FichaSocio& a = b.ficha(alfa);
        a.Morada = "Rua da Paz, 12";
        a.Localidade = "4700-321 Braga";
        a.DataAdmissao = "01-02-2003";
        a.Telefone = "253 000 111";
        a.Telemovel = "912 345 678";
        a.Nacionalidade = "Portuguesa";
        b.email(alfa, "  alfa@exemplo.pt ");
        b.extraValue(alfa, 1, "A+").extraValue(alfa, 15, "Sócio fundador");
        b.extraField(1, "Grupo Sanguíneo");
        b.debit(alfa, "01-01-2026", 50);
        b.credit(alfa, "02-01-2026", 80);
        solo = b.member("Alfa", "00012");
        b.ficha(solo).Localidade = "Lisboa";
        b.ficha(solo).Categoria = 0;
        cdu = b.member("CDU Lda", "1234");
        b.ficha(cdu).Morada = "Rua CD23";
        b.write();
    }
    ~CodigosCampoTest() override { Clock::unpin(); }

    TempDataFolder pasta;
    int alfa = 0, solo = 0, cdu = 0;
};

}  // namespace

TEST_F(CodigosCampoTest, EveryCodeAndTheSubstitutionRules)
{
    const struct {
        int socio;
        const char* texto;
        const char* esperado;
        const char* tipo = "";
        int limite = CodigosCampo::LimiteImpressao;
    } casos[] = {
        // Texts without codes, codes side by side, the same code twice.
        {alfa, "  Caro sócio  ", "Caro sócio"},
        {alfa, "Sócio nº CD04 - CD05", "Sócio nº 007 - Alfa Beta Gama"},
        {alfa, "CD05/CD05", "Alfa Beta Gama/Alfa Beta Gama"},
        {solo, "CD04", "012"},
        {cdu, "CD04", "1234"},
        // Places, dates and the clock.
        {alfa, "CD06|CD07|CD10", "Rua da Paz, 12|4700-321 Braga|Portuguesa"},
        {alfa, "[CD09][CD12]", "[01-02-2003][          ]"},
        {alfa, "CD14 CD15 CD16 CD17", "2026 2027 05-03-2026 09:07"},
        {alfa, "CD58 de CD59 (CD60)", "5 de Março (2003)"},
        {solo, "[CD60]", "[]"},
        // Quotas of category 1 (120 a year) and the balance; no category, no quota.
        {alfa, "CD08: CD18 CD19 CD20 CD21 CD22", "Efectivo: 120,00 € 60,00 € 30,00 € 10,00 € 20,00 €"},
        {alfa, "CD23", "-30,00 €"},
        {solo, "[CD08][CD18][CD22]", "[][][]"},
        {solo, "CD23", "0,00 €"},
        // Extra fields, the e-mail trimmed, phones without blanks.
        {alfa, "CD24/CD38/CD25", "A+/Sócio fundador/"},
        {solo, "[CD24]", "[]"},
        {alfa, "<CD53>", "<alfa@exemplo.pt>"},
        {alfa, "CD46 CD48 CD47", "253000111 912345678 "},
        // Names and postal codes.
        {alfa, "CD51|CD52", "Alfa Gama|Alfa"},
        {solo, "CD51|CD52", "Alfa|Alfa"},
        {alfa, "CD54|CD55|CD56|CD57", "Braga|4700-321|4700|321"},
        {solo, "CD54|CD55|CD56|CD57", "Lisboa|Lisboa|Lisb|boa"},
        // The code kinds; the last one wins.
        {alfa, "CD50", "0000000000079", "CodBar"},
        {alfa, "CD49", "00000079", "CodBar8"},
        {alfa, "CD61 CD05", " Alfa Beta Gama", "QrCode"},
        {alfa, "CD61CD50", "0000000000079", "CodBar"},
        // Not codes: removed when they read as numbers, kept otherwise.
        {alfa, "CD99 x CD03", " x "},
        {alfa, "aCD5 b", "ab"},
        {alfa, "cd05 CD05", "cd05 Alfa Beta Gama"},
        {alfa, "CDU CD05", "CDU CD05"},
        {alfa, "CD05 CD", "Alfa Beta Gama CD"},
        // A value from the member's records is never searched for codes again.
        {cdu, "CD05 CD06 CD04", "CDU Lda Rua CD23 1234"},
        // The pass limit.
        {alfa, "CD05 CD06 CD07", "Alfa Beta Gama Rua da Paz, 12 CD07", "", 1},
    };
    for (const auto& c : casos) {
        const CodigosCampo::Socio socio(c.socio);
        const CodigosCampo::Valor v = CodigosCampo::Substituir(QString::fromUtf8(c.texto), socio, c.limite);
        EXPECT_EQ(v.texto, QString::fromUtf8(c.esperado)) << c.texto;
        EXPECT_EQ(v.tipo, QString::fromUtf8(c.tipo)) << c.texto;
    }
}

TEST_F(CodigosCampoTest, CaptionsOfTheDesignersList)
{
    const struct {
        int codigo;
        const char* legenda;
    } casos[] = {{4, "NºSócio"},         {22, "Valor 13ºMês"},   {23, "Saldo c/c"},     {24, "Grupo Sanguíneo"},
                 {25, "Campo Livre 2"},  {38, "Campo Livre 15"}, {39, "Estado Civil"},  {49, "Cód.Barras EAN-8"},
                 {60, "Ano(Inscrição)"}, {61, "QrCode"},         {3, ""},               {62, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(CodigosCampo::Legenda(c.codigo), QString::fromUtf8(c.legenda)) << c.codigo;
}
