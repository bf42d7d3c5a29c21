/*
 * Checks the text helpers with fixed inputs and exact expected strings: error messages, shortened
 * names, colours and fonts, letter case, postal codes, number keys and what the code page keeps of
 * a typed text. Where a function has many cases, a table holds input and result and one loop runs
 * it, so a new case is a new row. The tests share no state and can run in any order. The later
 * ones tie the TextoGravavel forecasts to Cp1252 itself, so that what the user is told and what is
 * written cannot drift apart.
 */
#include "core/text/ErrosNomes.h"
#include "core/text/FontesCores.h"
#include "core/text/PrimUltNome.h"
#include "core/text/TextoGravavel.h"
#include "core/text/TextoUtil.h"

#include "platform/text/Cp1252.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(ErrosNomes, TextsByNumber)
{
    // The whole string is compared, so the trailing dots and blanks count, and so do the CR LF
    // breaks inside the longer messages.
    EXPECT_EQ(ErrosNomes::NomeErro(53), QStringLiteral("Erro Nº 53 - O ficheiro não foi encontrado..."));
    EXPECT_EQ(ErrosNomes::NomeErro(6), QStringLiteral("Erro Nº 6 - Overflow - Caracter não válido numa\r\n"
                                                      "variável ou variável vazia,\r\nou sem valores..."));
    EXPECT_EQ(ErrosNomes::NomeErro(339), QStringLiteral("Erro Nº 339\r\n\r\nUm componente ou uma das suas "
                                                        "dependências não\r\nfoi devidamente registado, está em "
                                                        "falta ou é inválido."));
    EXPECT_EQ(ErrosNomes::NomeErro(30009), QStringLiteral("Erro Nº 30009 - Impossivel a ordenação e acesso ... "));
    // Number 20 shows the caller's description, joined to the number by one blank and without the
    // " - " that 53 and 6 carry.
    EXPECT_EQ(ErrosNomes::NomeErro(20, QStringLiteral("Resume without error")),
              QStringLiteral("Erro Nº 20 Resume without error"));
    // With neither a text of its own nor a description, the message is the prefix, the number and
    // a trailing blank; a negative number is printed with its sign.
    EXPECT_EQ(ErrosNomes::NomeErro(1), QStringLiteral("Erro Nº 1 "));
    EXPECT_EQ(ErrosNomes::NomeErro(-5), QStringLiteral("Erro Nº -5 "));
}

TEST(PrimUltNome, ShortNames)
{
    QString n = QStringLiteral("  Maria  ");
    EXPECT_EQ(PrimUltNome::PrimeiroUltimoNome(n), QStringLiteral("Maria"));
    // The argument is passed by reference and comes back trimmed, so a caller's variable changes
    // as well. A single name is returned once, not as both first and last.
    EXPECT_EQ(n, QStringLiteral("Maria"));
    n = QStringLiteral("José Manuel da Silva Santos");
    EXPECT_EQ(PrimUltNome::PrimeiroUltimoNome(n), QStringLiteral("José Santos"));
    // Doubled blanks between names must not count as an empty name: the result is still the first
    // and the last word with one blank between them.
    n = QStringLiteral("Ana  Maria  Costa");
    EXPECT_EQ(PrimUltNome::PrimeiroUltimoNome(n), QStringLiteral("Ana Costa"));
    n.clear();
    EXPECT_EQ(PrimUltNome::PrimeiroUltimoNome(n), QString());
    EXPECT_EQ(PrimUltNome::PrimeiroNome(QStringLiteral("José Manuel")), QStringLiteral("José"));
    EXPECT_EQ(PrimUltNome::PrimeiroNome(QStringLiteral("Maria")), QStringLiteral("Maria"));
    // Unlike PrimeiroUltimoNome, this one does not trim: a text that starts with a blank keeps it
    // and comes back whole, not as an empty first name.
    EXPECT_EQ(PrimUltNome::PrimeiroNome(QStringLiteral(" Maria")), QStringLiteral(" Maria"));
}

TEST(FontesCores, HtmlColoursAndFonts)
{
    // Red is the low byte of the number and blue the high one, the reverse of the HTML order. So
    // 16711680, which is 255 * 65536, gives "#0000FF", and adding 10 puts 0A in the red place. The
    // value is a double and is rounded: 254.6 becomes 255, where cutting it would give "#FE0000".
    const std::pair<double, const char*> cases[] = {
        {0, "#000000"}, {16777215, "#FFFFFF"}, {255, "#FF0000"}, {16711680, "#0000FF"},
        {255 * 65536 + 10, "#0A00FF"}, {254.6, "#FF0000"}};
    for (const auto& [v, html] : cases)
        EXPECT_EQ(FontesCores::CorHtml(v), QString::fromLatin1(html)) << v;

    // A painter needs an active device to hold a font and a pen. The image is declared first so
    // that it outlives the painter on it.
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    // The flags after the size are bold and italic, with -1 as true and 0 as false. The last
    // number is a colour in the same byte order as above, so 255 is pure red.
    FontesCores::DefinirFonte(p, QStringLiteral("Liberation Sans"), 12, -1, 0, 255);
    EXPECT_EQ(p.font().pointSize(), 12);
    EXPECT_TRUE(p.font().bold());
    EXPECT_FALSE(p.font().italic());
    EXPECT_EQ(p.pen().color(), QColor(255, 0, 0));
}

TEST(Conv_Maiusculas, Modes)
{
    struct Case { const char* in; qint16 mode; const char* out; };
    // Mode 1 gives capitals, 2 small letters, 3 a capital per word, and 7 leaves the text alone;
    // runs of blanks survive. In mode 3 the linking words stay small even when alone ("DE" gives
    // "de"), but they match as whole words, so "DELTA" gives "Delta". A letter after an
    // apostrophe, a bracket or the first hyphen is raised, while the one after a second hyphen is
    // not.
    const Case cases[] = {
        {"JOSÉ DA SILVA E SANTOS", 3, "José da Silva e Santos"},
        {"RUA D'ALMEIDA (LISBOA)", 3, "Rua D'Almeida (Lisboa)"},
        {"MARIA-JOANA-MANUELA", 3, "Maria-Joana-manuela"},
        {"maria-joão", 3, "Maria-João"},
        {"S.A.", 3, "S.A."},
        {"construções lda.", 3, "Construções LDA."},
        {"DE", 3, "de"},
        {"DELTA", 3, "Delta"},
        {"LUDWIG VAN BEETHOVEN", 3, "Ludwig van Beethoven"},
        {"  ana  maria ", 1, "  ANA  MARIA "},
        {"ANA  MARIA", 2, "ana  maria"},
        {"Ana  Maria", 7, "Ana  Maria"},
        {"", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Conv_Maiusculas::ConverterMaiusculas(QString::fromUtf8(c.in), c.mode), QString::fromUtf8(c.out))
            << c.in << " mode " << c.mode;
}

TEST(LocalidadeSemCodPostal, SplitsPostalCodeAndLocality)
{
    using namespace LocalidadeSemCodPostal;
    // The code goes together with the blank after it. A text without a code is all locality, and a
    // code alone leaves an empty one.
    EXPECT_EQ(LocalidadeSemCodigo(QStringLiteral("1000-001 LISBOA")), QStringLiteral("LISBOA"));
    EXPECT_EQ(LocalidadeSemCodigo(QStringLiteral("LISBOA")), QStringLiteral("LISBOA"));
    EXPECT_EQ(LocalidadeSemCodigo(QStringLiteral("1000-001")), QString());
    EXPECT_EQ(LocalidadeSemCodigo(QStringLiteral("4700-001 Évora")), QStringLiteral("Évora"));
    // The blank stays with the code, so the two halves put together give the input again:
    // "1000-001 " and "LISBOA".
    EXPECT_EQ(CodigoPostal(QStringLiteral("1000-001 LISBOA")), QStringLiteral("1000-001 "));
    EXPECT_EQ(CodigoPostal(QStringLiteral("LISBOA")), QString());
}

TEST(NumeroTextoBox, KeyFilter)
{
    struct Case { qint16 key; QChar sep; qint16 out; };
    // An output of 0 cancels the key. A point typed where the separator is a comma is turned into
    // the comma, but a comma is not turned into a point. Of the control codes, 13 and 8 pass, and
    // 3, 22 and 24 are cancelled.
    const Case cases[] = {
        {'7', u',', '7'}, {'.', u',', ','}, {',', u',', ','}, {'-', u',', '-'}, {'a', u',', 0},
        {13, u',', 13},   {8, u',', 8},     {3, u',', 0},     {22, u',', 0},    {24, u',', 0},
        {'.', u'.', '.'}, {',', u'.', 0},   {'.', u'\'', 0},
    };
    for (const auto& c : cases) {
        // The filter writes its answer into the key it is given as well as returning it, so each
        // row is copied first and both results are checked.
        qint16 key = c.key;
        EXPECT_EQ(NumeroTextoBox::TeclaNumerica(key, c.sep), c.out) << c.key;
        EXPECT_EQ(key, c.out);
    }
    qint16 dot = '.';
    EXPECT_EQ(NumeroTextoBox::TeclaNumerica(dot), ',');  // the Portuguese profile

    // Typed into a text: a second decimal separator is cancelled, every other key as above.
    struct InText {
        qint16 key;
        const char* text;
        qint16 out;
    };
    // The point is judged as the comma it would become: in "-3" it gives a comma, in "1,5" it
    // would be the second one and gives 0. A minus is let through even with "1,5" already there.
    const InText inText[] = {
        {',', "", ','},    {'.', "", ','},    {',', "12", ','}, {'.', "-3", ','}, {',', "1,5", 0}, {'.', "1,5", 0},
        {'7', "1,5", '7'}, {'-', "1,5", '-'}, {8, "1,5", 8},    {13, "1,5", 13},  {'a', "1,5", 0}, {22, "", 0},
    };
    for (const auto& c : inText) {
        qint16 key = c.key;
        EXPECT_EQ(NumeroTextoBox::TeclaNumerica(key, QString::fromLatin1(c.text)), c.out) << c.key << " " << c.text;
        EXPECT_EQ(key, c.out);
    }
}

TEST(TextoGravavel, WhatTheFilesGiveBackOfATypedText)
{
    // A width of 0 means no limit. The lost characters are listed once each, in the order they
    // first appear: the two "λ" of the Greek word make two "?" but one entry.
    struct Caso {
        const char16_t* texto;
        int largura;
        const char16_t* gravado;
        QStringList perdidos;
    };
    const Caso casos[] = {
        // Typography the code page holds is kept as typed.
        {u"“Sócio” – 5 € — œuvre ‘x’ … ŠŽ", 0, u"“Sócio” – 5 € — œuvre ‘x’ … ŠŽ", {}},
        {u"Ελληνικά ł 😀",
         0,
         u"???????? ? ?",
         {QStringLiteral("Ε"), QStringLiteral("λ"), QStringLiteral("η"), QStringLiteral("ν"), QStringLiteral("ι"),
          QStringLiteral("κ"), QStringLiteral("ά"), QStringLiteral("ł"), QStringLiteral("😀")}},
        {u"Łódź", 0, u"?ód?", {QStringLiteral("Ł"), QStringLiteral("ź")}},
        {u"já ?", 0, u"já ?", {}},  // a typed "?" is no loss
        {u"abcdef", 4, u"abcd", {}},
        {u"😀😀abc", 3, u"??a", {QStringLiteral("😀")}},  // a character beyond the plane is one place wide
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(TextoGravavel::ComoGravado(texto, c.largura), QString::fromUtf16(c.gravado));
        // No width is passed here, so the whole text is judged, including what the cut would drop.
        EXPECT_EQ(TextoGravavel::CaracteresPerdidos(texto), c.perdidos);
        // What the helper announces is what the code page writes.
        const QByteArray bytes = Cp1252::encode(texto);
        EXPECT_EQ(Cp1252::decode(c.largura > 0 ? bytes.left(c.largura) : bytes), QString::fromUtf16(c.gravado));
    }
}

// Text pasted with a letter as two characters (a base and a combining mark)
// is composed before it is judged or written: the page's own letter, no
// question. A mark with no letter to go on is named by its code, so that the
// user can find what shows nothing; so is an invisible character.
TEST(TextoGravavel, ALetterGivenAsTwoCharactersIsThePagesLetter)
{
    const QString jose = QStringLiteral("Jose\u0301");
    EXPECT_EQ(Cp1252::encode(jose), QByteArray("Jos\xE9"));
    EXPECT_EQ(TextoGravavel::CaracteresPerdidos(jose), QList<QString>{});
    EXPECT_EQ(TextoGravavel::ComoGravado(jose, 4), QStringLiteral("José"));
    // Typed as five characters, the name is four once composed, so it fits a width of 4 exactly
    // and there is nothing to ask.
    EXPECT_EQ(TextoGravavel::Aviso({{QStringLiteral("Nome"), jose, 4}}), QString());
    EXPECT_EQ(Cp1252::encode(QStringLiteral("\u212B")), QByteArray("\xC5"));  // the Ångström sign is "Å"

    // The accent comes first, so it has no letter to join. The no-break space U+00A0 is in the
    // code page and so is missing from the list below.
    const QString soltos = QStringLiteral("\u0301a\u200Bb\u00A0c");
    EXPECT_EQ(TextoGravavel::Aviso({{QStringLiteral("Nome"), soltos, 0}}),
              QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n"
                             "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n"
                             "U+0301 U+200B\n"
                             "Em: Nome\n"
                             "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos."));
    EXPECT_EQ(TextoGravavel::Nomeado(QStringLiteral("ł")), QStringLiteral("ł"));
}

// A path or an address is stored whole and as given, or refused with the
// reason: never cut, never given a "?", never composed into another name.
TEST(TextoGravavel, APathOrAnAddressThatDoesNotFitIsRefusedWhole)
{
    using TextoGravavel::Inteiro;
    // Recusa judges the fields marked with Inteiro. "Łódź" loses letters too, but it is an
    // ordinary field and is left for Aviso to ask about.
    EXPECT_EQ(
        TextoGravavel::Recusa({Inteiro(QStringLiteral("Imagem de fundo"), QStringLiteral("C:\\Fotos\\Sé.png"), 100),
                               {QStringLiteral("Nome"), QStringLiteral("Łódź"), 40}}),
        QString());
    // Each refused field gets one line with its own reason, in the order given. The address is 95
    // letters plus the 5 of "@x.pt", 100 in all, one more than fits.
    EXPECT_EQ(
        TextoGravavel::Recusa({Inteiro(QStringLiteral("Imagem de fundo"), QStringLiteral("C:\\Łódź.png"), 100),
                               Inteiro(QStringLiteral("E-mail"), QString(95, u'a') + QStringLiteral("@x.pt"), 99),
                               Inteiro(QStringLiteral("Mapa a utilizar"), QStringLiteral("Jose\u0301.bmp"), 100)}),
        QStringLiteral("Um caminho ou um endereço só pode ser gravado inteiro e como foi escrito.\n\n"
                       "Imagem de fundo: tem caracteres que os ficheiros não podem guardar (Ł ź).\n"
                       "E-mail: tem 100 caracteres e cabem 99.\n"
                       "Mapa a utilizar: tem caracteres que os ficheiros não podem guardar (U+0301).\n\n"
                       "Nada foi gravado."));
    // Refused, a whole field is not asked about as well.
    EXPECT_EQ(TextoGravavel::Aviso({Inteiro(QStringLiteral("E-mail"), QStringLiteral("Łódź"), 100)}), QString());
    // The width itself still fits; one character more does not.
    EXPECT_TRUE(TextoGravavel::CabeInteiro(QString(126, u'x'), 126));
    EXPECT_FALSE(TextoGravavel::CabeInteiro(QString(127, u'x'), 126));
}

TEST(TextoGravavel, OneMessageNamesTheCharactersAndTheFields)
{
    // The name is exactly 11 characters long and all are in the code page, so neither reason
    // applies and the message is empty.
    EXPECT_EQ(TextoGravavel::Aviso({{QStringLiteral("Nome"), QStringLiteral("“Zoë” – 5 €"), 11},
                                    {QStringLiteral("Nota"), QStringLiteral("curta"), 0}}),
              QString());
    // Characters from all the fields are merged into one list, and the fields they came from are
    // named below it. Texts that are too long have their own part with both lengths. "Parentesco"
    // has neither problem and is not mentioned.
    EXPECT_EQ(TextoGravavel::Aviso({{QStringLiteral("Nome"), QStringLiteral("Łódź"), 40},
                                    {QStringLiteral("Morada"), QString(12, u'x'), 10},
                                    {QStringLiteral("Nota"), QStringLiteral("Ελλάδα 😀"), 0},
                                    {QStringLiteral("Parentesco"), QStringLiteral("Filha"), 15}}),
              QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n"
                             "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n"
                             "Ł ź Ε λ ά δ α 😀\n"
                             "Em: Nome, Nota\n"
                             "\nEstes textos são mais compridos do que o campo e serão cortados:\n"
                             "Morada: 12 caracteres, cabem 10\n"
                             "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos."));
}
