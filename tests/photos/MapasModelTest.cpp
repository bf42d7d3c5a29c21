// The model under the location maps and their locality editor: postal keys and
// counts, the map list and definitions, the localities file read and written
// (a full disk too), the printout's table and the editor's refusals.
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "members/model/MapasSocios.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using MapasSocios::Linha;

// Every test has a data folder of its own. TearDown runs before the members are destroyed, so the
// spool is closed while pasta still exists.
class Mapas : public ::testing::Test {
protected:
    void TearDown() override { ImpreCxTxt::closeSpool(); }
    TempDataFolder pasta;
};

}  // namespace

TEST_F(Mapas, MembersCountForTheCodesTheirPostalKeyBeginsWith)
{
    DataFolderBuilder b;
    // Five of these give a key: 8200514 twice, 8200 twice (the plain one and the one with a spoilt
    // ending) and 1000001. "Albufeira", "820" and the empty text give none.
    const char* localidades[] = {"8200-514 Albufeira",
                                 "8200-514 Albufeira",
                                 "8200 Albufeira",
                                 "8200-5x4 Albufeira",
                                 "Albufeira",
                                 "1000-001 Lisboa",
                                 "820",
                                 ""};
    for (const char* l : localidades)
        b.ficha(b.member(QStringLiteral("S"))).Localidade = QString::fromLatin1(l);
    const int anulado = b.member(QStringLiteral("Anulado"));
    b.ficha(anulado).Localidade = QStringLiteral("8200-514 Albufeira");
    // A cancelled member is not counted: with this one, code 8200514 would come to 3 and not 2.
    b.cancel(anulado);
    b.write();

    struct Caso {
        const char* localidade;
        std::optional<QString> chave;
    };
    // A key is the four leading digits, with the three after the dash when all three are digits. A
    // spoilt ending falls back to the four, as 8200-5x4 gives 8200; without four digits at the
    // start there is no key at all, which is not the same as an empty one.
    for (const Caso& c : {Caso{"8200-514 Albufeira", QStringLiteral("8200514")}, Caso{"8200 ", QStringLiteral("8200")},
                          Caso{"8200-5x4", QStringLiteral("8200")}, Caso{"8200", QStringLiteral("8200")},
                          Caso{"Faro", std::nullopt}, Caso{"", std::nullopt}, Caso{"82a0-514", std::nullopt}})
        EXPECT_EQ(MapasSocios::ChavePostal(QString::fromLatin1(c.localidade)), c.chave) << c.localidade;

    // The members are read once into the tally, and Contar then fills socios in each row from it.
    const MapasSocios::ContagemPostal contagem = MapasSocios::ContagemPostal::Ler();
    std::vector<Linha> linhas = {{"Zona", "8200", "0", "0", 0},     {"Rua", "8200514", "0", "0", 0},
                                 {"Outra", "8200515", "0", "0", 0}, {"Todos", "", "0", "0", 0},
                                 {"Lisboa", "1000", "0", "0", 0},   {"Longo", "82005141", "0", "0", 0}};
    MapasSocios::Contar(linhas, contagem);
    std::vector<int> socios;
    for (const Linha& l : linhas)
        socios.push_back(l.socios);
    // Code 8200 takes both full keys and both short ones, 4. The empty code begins every key, so
    // it counts the 5 members that have one. The eight digits of 82005141 are longer than any key
    // and match nothing.
    EXPECT_EQ(socios, (std::vector<int>{4, 2, 0, 5, 1, 0}));
}

// Many members with keys spread over every digit: each code counts the
// members whose key begins with it, as a plain count over the keys says.
TEST_F(Mapas, CountsOverManyKeysMatchAPlainCount)
{
    DataFolderBuilder b;
    std::vector<QString> chaves;
    // A fixed seed gives the same 400 keys on every run, so a failure can be repeated. The
    // arithmetic wraps at 32 bits, which is well defined for an unsigned type.
    quint32 semente = 12345;
    for (int i = 0; i < 400; ++i) {
        semente = semente * 1103515245u + 12345u;
        // Padded with zeros to seven digits, so that keys beginning with 0 occur too: 12345
        // becomes 0012345.
        const QString chave = QStringLiteral("%1").arg(semente % 10000000u, 7, 10, QLatin1Char('0'));
        chaves.push_back(chave);
        // The key is written as an address would have it: 8200514 becomes "8200-514 Terra".
        b.ficha(b.member(QStringLiteral("S"))).Localidade =
            chave.left(4) + QStringLiteral("-") + chave.mid(4) + QStringLiteral(" Terra");
    }
    b.write();
    const MapasSocios::ContagemPostal contagem = MapasSocios::ContagemPostal::Ler();
    std::vector<Linha> linhas;
    // Codes of seven, four, two, one and no digits. The first four are cut from keys that exist,
    // so each must count at least one member.
    for (const QString& codigo : {chaves[0], chaves[1].left(4), chaves[2].left(2), chaves[3].left(1), QString(),
                                  QStringLiteral("9999999"), QStringLiteral("0")})
        linhas.push_back({codigo, codigo, "0", "0", 0});
    MapasSocios::Contar(linhas, contagem);
    for (const Linha& l : linhas) {
        // The slow count serves as the reference. Every key starts with the empty text, so the
        // empty code must give all 400.
        const auto esperado =
            std::count_if(chaves.begin(), chaves.end(), [&](const QString& k) { return k.startsWith(l.codigo); });
        EXPECT_EQ(l.socios, esperado) << l.codigo.toStdString();
    }
}

TEST_F(Mapas, TheMapListAndItsNumbers)
{
    struct Caso {
        const char* entrada;
        int numero;
    };
    // The digits before the dash are the number, with or without a leading zero, and a missing
    // dash does no harm. An entry that starts with no digit gives 0.
    for (const Caso& c : {Caso{"01-Portugal", 1}, Caso{"02-Braga", 2}, Caso{"100-Norte", 100}, Caso{"12", 12},
                          Caso{"x-Sul", 0}, Caso{"", 0}})
        EXPECT_EQ(MapasSocios::NumeroDaEntrada(QString::fromLatin1(c.entrada)), c.numero) << c.entrada;

    // The built-in map is listed even when the folder has no maps file.
    EXPECT_EQ(MapasSocios::ListaMapas(), QStringList{"01-Portugal"});
    EXPECT_FALSE(QFile::exists(pasta.file(QStringLiteral("socmapas.db_"))));  // a look writes nothing
    Failure f;
    // Number 0 asks for a new record, and the result is the record's number in the file, counted
    // from 1.
    EXPECT_EQ(MapasSocios::GravarMapa(0, QStringLiteral("Braga"), QStringLiteral("mapas\\braga.png"), &f), 1);
    EXPECT_EQ(MapasSocios::GravarMapa(0, QStringLiteral("Desactivado"), QString(), &f), 2);
    EXPECT_EQ(MapasSocios::GravarMapa(0, QStringLiteral("Faro"), QStringLiteral("faro.jpg"), &f), 3);
    {
        // Record 2 is switched off directly in the file. The block ends the life of this
        // RecordFile before the model goes to the file again.
        RecordFile m(MapaLocalizacao::fileName, MapaLocalizacao::length);
        MapaLocalizacao r = m.read<MapaLocalizacao>(2);
        r.Estado = 0;
        ASSERT_TRUE(m.write(2, r));
    }
    // Altered in place: record 1 keeps its number.
    EXPECT_EQ(MapasSocios::GravarMapa(1, QStringLiteral("Braga Norte"), QStringLiteral("braga2.png"), &f), 1);
    // Portugal takes 01, so a record appears under its own number plus one: record 1 as 02, record
    // 3 as 04. The record switched off leaves a gap at 03 and the maps after it are not
    // renumbered, or Faro would lose its localities file.
    EXPECT_EQ(MapasSocios::ListaMapas(), (QStringList{"01-Portugal", "02-Braga Norte", "04-Faro"}));
    // LerMapa takes the number from the list, 4, and finds record 3. The localities file is also
    // named by the list's number, without the leading zero.
    const MapaLocalizacao faro = MapasSocios::LerMapa(4);
    EXPECT_EQ(faro.NumReg, 3);
    EXPECT_EQ(faro.CaminhoImagem.trimmed(), QStringLiteral("faro.jpg"));
    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(4), QStringLiteral("SocMapa4.db_"));
}

TEST_F(Mapas, TheLocalitiesFileIsReadLeniantlyAndWrittenWhole)
{
    // Quoted and unquoted items, a short line, a blank line, a name with a comma.
    pasta.writeBytes(QStringLiteral("SocMapa2.db_"), "\"1200\",\"300,5\",\"8200514\",\"Albufeira\"\r\n"
                                                     "1500, 900 ,8000,\"Faro, Centro\"\r\n"
                                                     "\"1\",\"2\",\"8200\"\r\n"
                                                     "\r\n"
                                                     "10,20,1000,Lisboa\n");
    // The file keeps x, y, code and name in that order, while Linha starts with the name and the
    // code. Blanks around an unquoted item go, a comma inside quotes stays, and a line may end in
    // LF alone. The line of three items and the blank one give no row.
    const std::vector<Linha> lidas = MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_"));
    EXPECT_EQ(lidas, (std::vector<Linha>{{"Albufeira", "8200514", "1200", "300,5", 0},
                                         {"Faro, Centro", "8000", "1500", "900", 0},
                                         {"Lisboa", "1000", "10", "20", 0}}));
    // A file that doesn't exist reads as an empty list, not as an error.
    EXPECT_TRUE(MapasSocios::LerLocalidades(QStringLiteral("SocMapa9.db_")).empty());

    std::vector<Linha> novas = lidas;
    novas[2].localidade = QStringLiteral("Évora");
    // A Failure tests true when something went wrong, so a good save is the false one.
    ASSERT_FALSE(MapasSocios::GravarLocalidades(QStringLiteral("SocMapa2.db_"), novas));
    // Whatever the lines looked like before, each item is now quoted and each line ends in CR LF.
    // The accented letter is the single byte C9, not the two bytes of UTF-8. The short line is
    // gone, because this call was not handed any damaged lines to keep.
    EXPECT_EQ(pasta.bytes(QStringLiteral("SocMapa2.db_")), QByteArray("\"1200\",\"300,5\",\"8200514\",\"Albufeira\"\r\n"
                                                                      "\"1500\",\"900\",\"8000\",\"Faro, Centro\"\r\n"
                                                                      "\"10\",\"20\",\"1000\",\"\xC9vora\"\r\n"));
    EXPECT_EQ(MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_")), novas);

    // A full disk: a Portuguese reason, the file as it was.
    const QByteArray antes = pasta.bytes(QStringLiteral("SocMapa2.db_"));
    // Each row takes 46 bytes with its quotes and line end, so 200 rows need 9200, well over the
    // limit of 1000 set below.
    std::vector<Linha> muitas(200, Linha{"Localidade comprida", "8200514", "1200", "300", 0});
    {
        FileSizeLimit cheio(1000);
        // If the limit did not take hold the save would succeed, and the test would say nothing
        // about a full disk.
        ASSERT_TRUE(cheio.active());
        const Failure f = MapasSocios::GravarLocalidades(QStringLiteral("SocMapa2.db_"), muitas);
        EXPECT_TRUE(f);
    }
    // A save that fails halfway must leave the former contents, not the first 1000 bytes of the
    // new ones.
    EXPECT_EQ(pasta.bytes(QStringLiteral("SocMapa2.db_")), antes);

    // Every row deleted: an empty file.
    ASSERT_FALSE(MapasSocios::GravarLocalidades(QStringLiteral("SocMapa2.db_"), {}));
    EXPECT_TRUE(pasta.bytes(QStringLiteral("SocMapa2.db_")).isEmpty());
}

TEST_F(Mapas, ALineThatIsNoLocalityIsToldAndSurvivesTheSave)
{
    // A whole line has exactly four items, and a quoted one ends at its closing quote, with
    // nothing but blanks up to the next comma or the line's end.
    const struct {
        const char* linha;
        bool inteira;
    } casos[] = {
        {"100,200,8200,Albufeira", true},
        {"\"1250\", 300 ,8200,\"Vila Real, Sul\"  ", true},
        {"\"1\",\"2\",\"8200\"", false},                 // three items
        {"\"1\",\"2\",\"8200\",\"Faro\",\"x\"", false},  // five
        {"\"1\",\"2\",\"8200\",\"Faro\",", false},       // a fifth, empty
        {"\"1\",\"2\",\"8200\",\"Fa\"ro\"", false},      // text after a closing quote
        {"\"1\",\"2\",\"8200\",\"Faro", false},          // a quote never closed
        {"1,\"2\" x,8200,Faro", false},
    };
    // All the cases go into one file, and the damaged ones are also gathered in the same order, to
    // compare with what the reader reports.
    QByteArray ficheiro;
    QStringList esperadas;
    for (const auto& c : casos) {
        EXPECT_EQ(LocalidadeMapa::inteira(QString::fromLatin1(c.linha)), c.inteira) << c.linha;
        ficheiro += QByteArray(c.linha) + "\r\n";
        if (!c.inteira)
            esperadas << QString::fromLatin1(c.linha);
    }
    // The blank line added at the end must count neither as a row nor as damaged: 8 cases still
    // give 2 rows and 6 damaged lines.
    pasta.writeBytes(QStringLiteral("SocMapa2.db_"), ficheiro + "\r\n");
    QStringList danificadas;
    const std::vector<Linha> lidas = MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_"), &danificadas);
    EXPECT_EQ(lidas.size(), 2u);
    EXPECT_EQ(danificadas, esperadas);
    // With a single line the message uses the singular and quotes the line as it stands in the
    // file.
    EXPECT_EQ(MapasSocios::AvisoLinhasDanificadas(QStringLiteral("SocMapa2.db_"), danificadas.mid(0, 1)),
              "Há 1 linha no ficheiro \"SocMapa2.db_\" que não se consegue ler como localidade:\n\"1\",\"2\",\"8200\"\n"
              "Não aparece no mapa e fica no ficheiro como está quando gravar as localidades.");
    // Nothing damaged gives an empty text, so a caller can tell that there is nothing to show.
    EXPECT_TRUE(MapasSocios::AvisoLinhasDanificadas(QStringLiteral("SocMapa2.db_"), {}).isEmpty());

    // Saved with the rows: read back the same, byte for byte where they were damaged.
    ASSERT_FALSE(MapasSocios::GravarLocalidades(QStringLiteral("SocMapa2.db_"), lidas, danificadas));
    QStringList depois;
    EXPECT_EQ(MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_"), &depois), lidas);
    EXPECT_EQ(depois, esperadas);
    EXPECT_TRUE(pasta.bytes(QStringLiteral("SocMapa2.db_")).contains("\"1\",\"2\",\"8200\",\"Fa\"ro\"\r\n"));
}

// The built-in map's list reads as our towns while the folder has none, and
// nothing is made just to read it; an association's own list (of any letter
// case) is read instead.
TEST_F(Mapas, TheBuiltInLocalitiesAreReadWithoutMakingAFileAndNeverOverAnAssociationsOwn)
{
    // The folder's file names are taken before the read and compared after it, so any file made by
    // the reading would show.
    const QStringList antes = QDir(pasta.path()).entryList(QDir::Files);
    const std::vector<Linha> nossas = MapasSocios::LerLocalidades(QStringLiteral("socLocalPortugal.dat"));
    ASSERT_EQ(nossas.size(), MapasSocios::LocalidadesPortugal().size());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), antes);
    // Inside the picture, north above south.
    double yPorto = 0, yFaro = 0;
    for (const Linha& l : nossas) {
        const double x = l.x.toDouble() / 15, y = l.y.toDouble() / 15;
        EXPECT_TRUE(x > 0 && x < MapasSocios::LarguraPortugal && y > 0 && y < MapasSocios::AlturaPortugal)
            << l.localidade.toStdString();
        if (l.codigo == u"4000")
            yPorto = y;
        if (l.codigo == u"8000")
            yFaro = y;
    }
    // y grows downwards, so Porto in the north has the smaller one.
    EXPECT_LT(yPorto, yFaro);
    pasta.writeBytes(QStringLiteral("SOCLOCALPORTUGAL.DAT"), "\"1\",\"2\",\"9999\",\"Nossa\"\r\n");
    // A single row means that the folder's list replaces the built-in one and is not joined to it.
    // The file was written in capitals and asked for in mixed case.
    EXPECT_EQ(MapasSocios::LerLocalidades(QStringLiteral("socLocalPortugal.dat")).size(), 1u);
    // Another map's missing list is empty.
    EXPECT_TRUE(MapasSocios::LerLocalidades(QStringLiteral("SocMapa2.db_")).empty());
}

TEST_F(Mapas, TheCountTableGoesOnANewPageInsteadOfAFourthColumn)
{
    std::vector<Linha> linhas;
    // Rows 0, 50, 100, 150 and 200 have no members, which leaves 245 to print.
    for (int i = 0; i < 250; ++i)
        linhas.push_back({QStringLiteral("Loc %1").arg(i), "8200", "0", "0", i % 50 == 0 ? 0 : 1});
    const QString spool = pasta.file(QStringLiteral("CRV1.tmp"));
    // The value true asks for the table beside the map; the last part of this test passes false
    // and gets the map alone.
    const int paginas = MapasSocios::ComporImpressao(QStringLiteral("Localização de Sócios no Continente"),
                                                     QStringLiteral("/tmp/x.png"), QSize(883, 1850), true, linhas,
                                                     CoresListagem{}, spool);
    // The spool is closed before it is read back from its file.
    ImpreCxTxt::closeSpool();
    const QList<CxTxt> caixas = ImpreCxTxt::readSpool(spool);
    EXPECT_EQ(paginas, 2);
    int dados = 0, cabecas = 0;
    double direita = 0;
    for (const CxTxt& c : caixas) {
        direita = std::max(direita, c.Direita);
        // One box of this Tipo is expected for each printed row, and one "Localidade" heading for
        // each column, so the two sums give the rows and the columns.
        dados += c.Tipo == u"diminui";
        cabecas += c.Texto == u"Localidade";
    }
    EXPECT_EQ(dados, 245);  // rows without members are left out
    EXPECT_EQ(cabecas, 4);  // three columns, then the new page's
    EXPECT_LE(direita, 20.5);
    // Box 0 is the title and box 1 the map.
    const CxTxt& imagem = caixas[1];
    EXPECT_EQ(imagem.Tipo, QStringLiteral("/tmp/x.png"));
    // Beside a table the map is 11 wide and keeps its proportions: 11 * 1850 / 883 is about 23.05,
    // which from a top of 5 ends near 28.05.
    EXPECT_NEAR(imagem.Baixo, 5 + 11 * 1850.0 / 883, 1e-9);
    // The second column begins at the top, 2.8 cm further right.
    const CxTxt* segunda = nullptr;
    // Takes the first row box that starts beyond 14.5. The first column starts at 12.2, so this is
    // the top of the second.
    for (const CxTxt& c : caixas)
        if (c.Tipo == u"diminui" && c.Esquerda > 14.5 && !segunda)
            segunda = &c;
    ASSERT_TRUE(segunda);
    EXPECT_NEAR(segunda->Esquerda, 15, 1e-9);
    EXPECT_NEAR(segunda->Topo, 5.8, 1e-9);

    struct Caso {
        QSize tamanho;
        double largura, altura;
    };
    // Without a table the map may fill 20 by 23 and the tighter side decides. A picture of 1000 by
    // 500 reaches the width, 20 by 10. One of 500 by 2000 would be 80 high at that width, so the
    // height holds it to 23 and the width to 5.75.
    for (const Caso& c : {Caso{{1000, 500}, 20, 10}, Caso{{500, 2000}, 5.75, 23}}) {
        // The former print is removed, so the boxes read below can only be from this one.
        QFile::remove(spool);
        EXPECT_EQ(MapasSocios::ComporImpressao(QStringLiteral("Mapa"), QStringLiteral("m.png"), c.tamanho, false,
                                               linhas, CoresListagem{}, spool),
                  1);
        ImpreCxTxt::closeSpool();
        const QList<CxTxt> u = ImpreCxTxt::readSpool(spool);
        ASSERT_EQ(u.size(), 2);  // the title and the map: no table
        EXPECT_NEAR(u[1].Direita, c.largura, 1e-9);
        EXPECT_NEAR(u[1].Baixo - u[1].Topo, c.altura, 1e-9);
    }
}

TEST_F(Mapas, TheEditorRefusesWhatWouldBreakTheFile)
{
    const std::vector<Linha> linhas = {{"Albufeira", "8200514", "1", "2", 0}};
    struct Caso {
        const char* codigo;
        const char* nome;
        const char* recusa;  // the message's beginning; null when accepted
    };
    // A code has four or seven digits and nothing else. Only the same code is a duplicate: 8200 is
    // accepted beside 8200514, as a zone that takes in the street. A quote in the name is refused
    // because the reader would take it for the end of the item and call the line damaged.
    for (const Caso& c : {Caso{"8200514", "Outra", "O código postal já existe!"}, Caso{"8200", "Zona", nullptr},
                          Caso{"8200515", "Rua", nullptr}, Caso{"820", "Curto", "O código Postal"},
                          Caso{"82005", "Cinco", "O código Postal"}, Caso{"8200-51", "Traço", "O código Postal"},
                          Caso{"8000", "Faro \"Sul\"", "O nome da localidade"}}) {
        const std::optional<QString> r =
            MapasSocios::RecusaNovaLocalidade(linhas, QString::fromUtf8(c.codigo), QString::fromUtf8(c.nome));
        // Whether there is a refusal is checked first; the wording is compared only when there is
        // one and one was expected.
        EXPECT_EQ(r.has_value(), c.recusa != nullptr) << c.codigo;
        if (r && c.recusa) {
            EXPECT_TRUE(r->startsWith(QString::fromUtf8(c.recusa))) << r->toStdString();
        }
    }
    struct Edicao {
        int coluna;
        const char* texto;
        bool aceite;
    };
    // Column 0 is the name, 1 the code, 2 and 3 the position. A position may have a decimal comma
    // or be negative, but not be empty. No text returned means that the edit is accepted.
    for (const Edicao& e :
         {Edicao{0, "Nome", true}, Edicao{0, "A \"B\"", false}, Edicao{1, "8200", true}, Edicao{1, "82a0", false},
          Edicao{2, "1200,5", true}, Edicao{2, "x", false}, Edicao{3, "", false}, Edicao{3, "-40", true}})
        EXPECT_EQ(!MapasSocios::RecusaEdicao(e.coluna, QString::fromUtf8(e.texto)), e.aceite) << e.texto;
}

// The file changed at another workstation after the editor read it: its rows
// stay, the user's removals and additions go on top.
TEST(JuntarLocalidades, KeepsTheOtherWorkstationsRowsAndAppliesTheUsersOnTop)
{
    using L = MapasSocios::Linha;
    const L faro{QStringLiteral("Faro"), QStringLiteral("8000"), QStringLiteral("10"), QStringLiteral("20"), 0};
    const L lagos{QStringLiteral("Lagos"), QStringLiteral("8600"), QStringLiteral("30"), QStringLiteral("40"), 0};
    const L tavira{QStringLiteral("Tavira"), QStringLiteral("8800"), QStringLiteral("50"), QStringLiteral("60"), 0};
    const L loule{QStringLiteral("Loulé"), QStringLiteral("8100"), QStringLiteral("70"), QStringLiteral("80"), 0};
    // Each variant differs from its original in one coordinate and keeps the code, so it counts as
    // the same locality moved.
    L faroMovida = faro, faroDeles = faro, lagosMovida = lagos;
    faroMovida.x = QStringLiteral("11");
    faroDeles.y = QStringLiteral("99");
    lagosMovida.x = QStringLiteral("31");
    L comContagem = lagos;
    comContagem.socios = 12;  // counts are the screen's, never the file's
    // carregadas is what the editor read, minhas what the user has now and actuais what the file
    // holds at the moment of saving. The user's changes are the differences between the first two,
    // and they are applied to the third.
    const struct {
        const char* caso;
        std::vector<L> carregadas, minhas, actuais, esperadas;
    } casos[] = {
        {"both added", {faro}, {faro, tavira}, {faro, loule}, {faro, loule, tavira}},
        {"the user removed, the other added", {faro, lagos}, {lagos}, {faro, lagos, loule}, {lagos, loule}},
        {"the user moved, the other added",
         {faro, lagos},
         {faroMovida, comContagem},
         {faro, lagos, loule},
         {lagos, loule, faroMovida}},
        {"both moved the same: the user's wins", {faro}, {faroMovida}, {faroDeles}, {faroMovida}},
        {"the user moved what the other removed", {faro, lagos}, {faro, lagosMovida}, {faro}, {faro}},
        {"both added the same code: the user's wins",
         {},
         {tavira},
         {L{QStringLiteral("T"), tavira.codigo, {}, {}, 0}},
         {tavira}},
        {"nothing loaded: the other's file stays under the user's rows", {}, {tavira}, {faro}, {faro, tavira}},
    };
    // Rows are matched by code. What the user removed leaves the file's rows, and what he moved or
    // added goes at the end, which is why the moved Faro comes after Loulé. A row moved by both is
    // taken whole from the user, so the other's y of 99 is lost. One the other removed stays
    // removed, even if the user moved it.
    for (const auto& c : casos)
        EXPECT_EQ(MapasSocios::JuntarLocalidades(c.carregadas, c.minhas, c.actuais), c.esperadas) << c.caso;
}
