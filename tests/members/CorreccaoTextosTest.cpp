// The text maintenance of the member file through the model as Soc85 uses
// it: the case conversion of six fields of every member in use, and the
// replacement in one field, with the counts the window reports.
#include "members/model/CorreccaoTextos.h"
#include "platform/text/Cp1252.h"
#include "tests/members/RenumberingSupport.h"
#include "tests/support/DataFolderBuilder.h"

#include <gtest/gtest.h>

using namespace renumbering;

namespace {

ResultadoReescrita executar(AlteracaoSocios&& alteracao) { return ReescritaSocios(alteracao).executar(); }

// Offsets and widths of the six converted fields, and of two that are not.
struct Campo {
    const char* nome;
    int offset, width;
};
constexpr Campo Convertidos[] = {{"Nome", 18, 100},     {"Morada", 118, 100},       {"Localidade", 218, 100},
                                 {"Profissao", 330, 50}, {"Nacionalidade", 510, 50}, {"Naturalidade", 570, 50}};

}  // namespace

TEST(CorreccaoTextos, ConvertsSixFieldsOfEveryMemberInUseKeepingTheirLength)
{
    struct Caso {
        qint16 modo;
        const char* nome;  // what "JOSÉ DA SILVA E SANTOS" becomes; the other fields follow the same mode
        const char* morada;
    };
    const Caso casos[] = {
        {1, "JOSÉ DA SILVA E SANTOS", "RUA D'ALMEIDA  (LISBOA)"},
        {2, "josé da silva e santos", "rua d'almeida  (lisboa)"},
        {3, "José da Silva e Santos", "Rua D'Almeida  (Lisboa)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        TempDataFolder folder;
        DataFolderBuilder b;
        for (int n = 1; n <= 3; ++n) {
            FichaSocio& s = b.ficha(b.member("JOSÉ DA SILVA E SANTOS"));
            s.Morada = "rua d'ALMEIDA  (lisboa)";
            s.Localidade = s.Profissao = s.Nacionalidade = s.Naturalidade = "JOSÉ DA SILVA E SANTOS";
            s.Sexo = s.EstadoCivil = "SOLTEIRO";
        }
        b.cancel(2);
        b.ficha(3).CodInt = 0;  // an empty slot
        b.write();
        const QByteArray antes = folder.bytes("socsave.dbf");
        const ResultadoReescrita r = executar(CorreccaoTextos::Conversao(c.modo));
        ASSERT_EQ(r.estado, ResultadoReescrita::Feito) << r.falha.text.toStdString();
        EXPECT_EQ(r.contados, 2) << "every member in use, the cancelled one too";
        const QByteArray depois = folder.bytes("socsave.dbf");
        for (int n : {1, 2}) {
            for (const Campo& f : Convertidos)
                EXPECT_EQ(field(depois, n, f.offset, f.width),
                          padded(Cp1252::encode(QString::fromUtf8(f.offset == 118 ? c.morada : c.nome)), f.width))
                    << f.nome << " of record " << n;
            EXPECT_EQ(field(depois, n, 380, 30), field(antes, n, 380, 30)) << "EstadoCivil";
            EXPECT_EQ(field(depois, n, 620, 40), field(antes, n, 620, 40)) << "Sexo";
        }
        EXPECT_EQ(field(depois, 3, 0, Length), field(antes, 3, 0, Length)) << "the empty slot";
        EXPECT_EQ(backups(folder).values(), QList<QByteArray>{antes});
    }
}

TEST(CorreccaoTextos, ConversionWorksCharacterByCharacter)
{
    struct Caso {
        QByteArray campo;
        qint16 modo;
        QByteArray depois;
    };
    const Caso casos[] = {
        {QByteArray("ana  maria\0\0\0", 13), 1, QByteArray("ANA  MARIA\0\0\0", 13)},  // blanks and NULs stay
        {"\xb5m \xff", 1, "\xb5M \x9f"},  // no capital micro in the code page; y with diaeresis has one
        {"MARIA-JOANA-MANUELA", 3, "Maria-Joana-manuela"},
        {"S.A.  DE  DELTA", 3, "S.A.  de  Delta"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CorreccaoTextos::ConverterCampo(c.campo, c.modo), c.depois) << c.campo.toStdString();
}

TEST(CorreccaoTextos, ReplacesOnlyWhereTheFieldReallyChangesAndCountsMembers)
{
    struct Caso {
        CorreccaoTextos::Campo campo;
        const char *procurar, *substituir;
        QStringList antes, depois;  // the chosen field of each member
        qint64 contados;
    };
    using C = CorreccaoTextos::Campo;
    const QString longo(95, u'a');
    const Caso casos[] = {
        // Two occurrences in one member count once; another letter case is found but left and not counted.
        {C::Nome, "Silva", "Sylva", {"Ana Silva", "Rui Silva Silva", "Eva SILVA", "Zé Costa"},
         {"Ana Sylva", "Rui Sylva Sylva", "Eva SILVA", "Zé Costa"}, 2},
        {C::Nome, "", "x", {"Ana", "Rui"}, {"Ana", "Rui"}, 0},
        {C::Nome, "Ana", "Ana", {"Ana"}, {"Ana"}, 0},
        {C::Morada, "R.", "Rua", {"R. Direita", "Av. R. Mouzinho"}, {"Rua Direita", "Av. Rua Mouzinho"}, 2},
        {C::Localidade, " Porto", "", {"4000-001 Porto", "1000-001 Lisboa"}, {"4000-001", "1000-001 Lisboa"}, 1},
        {C::Nome, "b", "bbbbbbbbbb", {longo + "b"}, {longo + "bbbbb"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.procurar) + " -> " + c.substituir);
        TempDataFolder folder;
        DataFolderBuilder b;
        const int offset = c.campo == C::Nome ? 18 : c.campo == C::Morada ? 118 : 218;
        for (const QString& texto : c.antes) {
            FichaSocio& s = b.ficha(b.member("Sócio"));
            (c.campo == C::Nome ? s.Nome : c.campo == C::Morada ? s.Morada : s.Localidade) = texto;
            s.Telefone = texto;  // the same text in a field the replacement never touches
        }
        b.write();
        const QByteArray antes = folder.bytes("socsave.dbf");
        const ResultadoReescrita r = executar(CorreccaoTextos::Substituicao(c.campo, c.procurar, c.substituir));
        ASSERT_EQ(r.estado, ResultadoReescrita::Feito) << r.falha.text.toStdString();
        EXPECT_EQ(r.contados, c.contados);
        const QByteArray depois = folder.bytes("socsave.dbf");
        for (int n = 1; n <= int(c.depois.size()); ++n)
            EXPECT_EQ(field(depois, n, offset, 100), padded(Cp1252::encode(c.depois[n - 1]), 100))
                << "record " << n;
        for (const auto& [registo, em] : differences(antes, depois))
            EXPECT_TRUE(em >= offset && em < offset + 100) << "record " << registo << " changed at " << em;
        EXPECT_EQ(backups(folder).size(), c.contados ? 1 : 0) << "a run that changes nothing writes nothing";
    }
}

TEST(CorreccaoTextos, TellsBeforeAReplacementWhatItWouldCutAndRefusesToCutMore)
{
    using C = CorreccaoTextos::Campo;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.member("Ana Silva");
    b.member(QString(92, u'x') + " Silva");
    b.member("Eva SILVA");                   // found in another letter case: left as it is
    b.member(QString(90, u'y') + " Silva");  // cancelled: rewritten too
    b.member(QString(90, u'z') + " Silva");  // an empty slot: never
    b.cancel(4);
    b.ficha(5).CodInt = 0;
    b.write();
    const QByteArray antes = folder.bytes("socsave.dbf");
    const CorreccaoTextos::Previsao p = CorreccaoTextos::Prever(C::Nome, "Silva", "Silva Santos");
    EXPECT_EQ(p.alteradas, 3);
    EXPECT_EQ(p.cortadas, 2);
    EXPECT_EQ(TextoGravavel::Aviso(CorreccaoTextos::AConfirmar(C::Nome, "Silva Santos", p)),
              "Alguns textos não podem ser gravados como foram escritos.\n"
              "\nEstes textos são mais compridos do que o campo e serão cortados:\n"
              "Nome dos Sócios: 2 fichas ficariam com mais de 100 caracteres\n"
              "\nSerão alteradas 3 fichas.\n"
              "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos.");
    // Nothing changes: nothing to ask, whatever the replacement holds.
    const CorreccaoTextos::Previsao nada = CorreccaoTextos::Prever(C::Morada, "Silva", "Sŵlva");
    EXPECT_EQ(nada.alteradas, 0);
    EXPECT_TRUE(CorreccaoTextos::AConfirmar(C::Morada, "Sŵlva", nada).isEmpty());

    // Told of one cut, the rewrite that would make two writes nothing.
    ResultadoReescrita r = executar(CorreccaoTextos::Substituicao(C::Nome, "Silva", "Silva Santos", 1));
    EXPECT_EQ(r.estado, ResultadoReescrita::Recusado);
    EXPECT_EQ(r.falha.text, "Entretanto outro posto alterou fichas de sócios, e a substituição cortaria mais textos "
                            "do que os indicados. Nada foi alterado.");
    EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
    EXPECT_TRUE(backups(folder).isEmpty());
    r = executar(CorreccaoTextos::Substituicao(C::Nome, "Silva", "Silva Santos", p.cortadas));
    ASSERT_EQ(r.estado, ResultadoReescrita::Feito) << r.falha.text.toStdString();
    EXPECT_EQ(r.contados, 3);
    EXPECT_EQ(field(folder.bytes("socsave.dbf"), 2, 18, 100), QByteArray(92, 'x') + " Silva S");
}
