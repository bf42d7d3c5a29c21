// The two renumberings of the member file, through the model as the windows
// use it: the numbers each member ends with, the bytes left alone, the backup,
// the refusals, and the printout of the automatic renumbering.
#include "core/print/ImpreCxTxt.h"
#include "members/model/PrevisaoRenumeracao.h"
#include "members/model/RenumeracaoSocios.h"
#include "tests/members/RenumberingSupport.h"
#include "tests/support/DataFolderBuilder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace renumbering;

namespace {

struct Membro {
    const char* numero;
    bool anulado = false;
    bool vazio = false;  // an empty slot (CodInt 0) that still holds a number
    const char* admissao = "01-01-2000";
    const char* nome = nullptr;
};

void escrever(const std::vector<Membro>& membros)
{
    DataFolderBuilder b;
    for (const Membro& m : membros) {
        const int n = b.member(m.nome ? QString::fromUtf8(m.nome) : QStringLiteral("Sócio %1").arg(m.numero),
                               QString::fromUtf8(m.numero));
        b.ficha(n).DataAdmissao = QString::fromLatin1(m.admissao);
        if (m.anulado)
            b.cancel(n);
        if (m.vazio)
            b.ficha(n).CodInt = 0;
    }
    b.write();
}

ResultadoReescrita porValor(const char* primeiro, const char* ultimo, const char* valor)
{
    RenumeracaoSocios::PorValor alteracao(primeiro, ultimo, valor);
    return ReescritaSocios(alteracao).executar();
}

}  // namespace

TEST(RenumeracaoPorValor, MovesTheRangeByTheValueAndLeavesEveryOtherByte)
{
    const std::vector<Membro> membros = {{"100"}, {"1000"}, {"500", true}, {"99"},   {"1001"},
                                         {"abc"}, {"300", false, true},   {"98", true}};
    struct Caso {
        const char *primeiro, *ultimo, *valor;
        std::vector<const char*> depois;  // each record's number; the rest stays
        qint64 contados;
    };
    const Caso casos[] = {
        {"100", "1000", "2", {"98", "998", "498", "99", "1001", "abc", "300", "98"}, 3},
        {"100", "1000", "-2", {"102", "1002", "502", "99", "1001", "abc", "300", "98"}, 3},
        {"99", "99", "-900", {"100", "1000", "500", "999", "1001", "abc", "300", "98"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.primeiro) + ".." + c.ultimo + " by " + c.valor);
        TempDataFolder folder;
        escrever(membros);
        const QByteArray antes = folder.bytes("socsave.dbf");
        const ResultadoReescrita r = porValor(c.primeiro, c.ultimo, c.valor);
        ASSERT_EQ(r.estado, ResultadoReescrita::Feito) << r.falha.text.toStdString();
        EXPECT_EQ(r.contados, c.contados);
        const QByteArray depois = folder.bytes("socsave.dbf");
        for (int n = 1; n <= int(c.depois.size()); ++n)
            EXPECT_EQ(numSocio(depois, n), padded(c.depois[n - 1], 10)) << "record " << n;
        for (const auto& [registo, em] : differences(antes, depois))
            EXPECT_TRUE(em >= 8 && em < 18) << "record " << registo << " changed at " << em;
        EXPECT_EQ(backups(folder).values(), QList<QByteArray>{antes}) << "one backup, equal to the file before";
    }
}

TEST(RenumeracaoPorValor, RefusesWhatWouldCollideOrReachZeroAndWritesNothing)
{
    struct Caso {
        std::vector<Membro> membros;
        const char *primeiro, *ultimo, *valor;
        std::vector<const char*> naMensagem;
    };
    const Caso casos[] = {
        {{{"98"}, {"99"}, {"100"}, {"1000"}}, "100", "1000", "2", {"100", "98"}},
        {{{"50"}, {"60"}, {"70"}, {"80"}}, "60", "70", "-20", {"60", "80"}},
        {{{"1"}, {"2"}, {"3"}}, "1", "3", "1", {"1", "0"}},
        {{{"5", true}, {"8"}}, "1", "10", "6", {"5", "-1"}},  // a cancelled member too
        {{{"5"}}, "1", "10", "um", {"\"um\"", "Valor a reduzir"}},
        {{{"5"}}, "", "10", "1", {"Nº do 1º Sócio"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.primeiro) + ".." + c.ultimo + " by " + c.valor);
        TempDataFolder folder;
        escrever(c.membros);
        const QByteArray antes = folder.bytes("socsave.dbf");
        const ResultadoReescrita r = porValor(c.primeiro, c.ultimo, c.valor);
        EXPECT_EQ(r.estado, ResultadoReescrita::Recusado);
        for (const char* parte : c.naMensagem)
            EXPECT_TRUE(r.falha.text.contains(QString::fromUtf8(parte))) << r.falha.text.toStdString();
        EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
        EXPECT_TRUE(backups(folder).isEmpty());
    }
}

namespace {

using namespace RenumeracaoAutomatica;

QStringList coluna(const Lista& l, int c)
{
    QStringList t;
    for (const Linha& linha : l.linhas())
        t << linha[size_t(c)];
    return t;
}

ResultadoReescrita gravar(const Lista& lista)
{
    NovaNumeracao alteracao(lista);
    return ReescritaSocios(alteracao).executar();
}

}  // namespace

TEST(RenumeracaoAutomatica, NumbersTheActiveMembersInEitherOrder)
{
    const std::vector<Membro> membros = {{"12", false, false, "10-05-2015", "Carla"},
                                         {"3", false, false, "01-02-2020", "Bruno"},
                                         {"5", true, false, "01-01-1990", "Anulada"},
                                         {"7", false, false, "20-11-2010", "Duarte"},
                                         {"40", false, true, "01-01-1980", "Vazio"}};
    struct Caso {
        Ordem ordem;
        QStringList nomes;    // the list's order
        QStringList numeros;  // each record's number afterwards
    };
    const Caso casos[] = {
        {Ordem::NumAnterior, {"Bruno", "Duarte", "Carla"}, {"3", "1", "5", "2", "40"}},
        {Ordem::DataAdmissao, {"Duarte", "Carla", "Bruno"}, {"2", "3", "5", "1", "40"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.ordem));
        TempDataFolder folder;
        escrever(membros);
        const QByteArray antes = folder.bytes("socsave.dbf");
        Lista lista = Lista::Carregar();
        lista.ordenar(c.ordem);
        EXPECT_EQ(coluna(lista, ColNome), c.nomes);
        EXPECT_EQ(coluna(lista, ColNovoNum), (QStringList{"1", "2", "3"}));
        const ResultadoReescrita r = gravar(lista);
        ASSERT_EQ(r.estado, ResultadoReescrita::Feito) << r.falha.text.toStdString();
        EXPECT_EQ(r.contados, 3);
        const QByteArray depois = folder.bytes("socsave.dbf");
        for (int n = 1; n <= c.numeros.size(); ++n)
            EXPECT_EQ(numSocio(depois, n), padded(c.numeros[n - 1].toLatin1(), 10)) << "record " << n;
        for (const auto& [registo, em] : differences(antes, depois))
            EXPECT_TRUE(em >= 8 && em < 18) << "record " << registo << " changed at " << em;
        EXPECT_EQ(backups(folder).values(), QList<QByteArray>{antes});
    }
}

TEST(RenumeracaoAutomatica, TiesAndThePrintOrdersKeepEachMembersNewNumber)
{
    TempDataFolder folder;
    escrever({{"4", false, false, "01-01-2012", "Zé"},
              {"4", false, false, "01-01-2011", "Xana"},
              {"2", false, false, "05-05-2005", "Rita"},
              {"4", false, false, "01-01-2011", "Ana"},
              {"X9", false, false, "nenhuma", "Teresa"}});
    Lista lista = Lista::Carregar();
    EXPECT_EQ(coluna(lista, ColNome), (QStringList{"Rita", "Ana", "Xana", "Zé", "Teresa"}))
        << "by number, then admission date, then name; a number that is no number last";
    const auto numeroDe = [](const Lista& l) {
        QMap<QString, QString> m;
        for (const Linha& linha : l.linhas())
            m.insert(linha[ColNome], linha[ColNovoNum]);
        return m;
    };
    const QMap<QString, QString> proposta = numeroDe(lista);
    for (OrdemImpressao o : {OrdemImpressao::Alfabetica, OrdemImpressao::DataAdmissao, OrdemImpressao::Numerica}) {
        lista.ordenar(o);
        EXPECT_EQ(numeroDe(lista), proposta);
    }
    lista.ordenar(OrdemImpressao::Alfabetica);
    EXPECT_EQ(coluna(lista, ColNome), (QStringList{"Ana", "Rita", "Teresa", "Xana", "Zé"}));
    lista.ordenar(OrdemImpressao::DataAdmissao);
    EXPECT_EQ(coluna(lista, ColNome).first(), "Rita");
}

TEST(RenumeracaoAutomatica, TwoSavesLeaveTwoBackupsEachEqualToTheFileBeforeIt)
{
    TempDataFolder folder;
    escrever({{"12", false, false, "01-01-2001"}, {"3", false, false, "01-01-2003"}, {"7", false, false, "01-01-2002"}});
    const QByteArray original = folder.bytes("socsave.dbf");
    ASSERT_EQ(gravar(Lista::Carregar()).estado, ResultadoReescrita::Feito);
    const QByteArray primeiro = folder.bytes("socsave.dbf");
    Lista porData = Lista::Carregar();
    porData.ordenar(Ordem::DataAdmissao);
    const ResultadoReescrita r = gravar(porData);
    ASSERT_EQ(r.estado, ResultadoReescrita::Feito);
    const QMap<QString, QByteArray> copias = backups(folder);
    ASSERT_EQ(copias.size(), 2);
    EXPECT_EQ(copias.value(r.copia), primeiro);
    QMap<QString, QByteArray> outra = copias;
    outra.remove(r.copia);
    EXPECT_EQ(outra.first(), original);
    EXPECT_EQ(numSocio(folder.bytes("socsave.dbf"), 1), padded("1", 10));
}

TEST(RenumeracaoAutomatica, RefusesWhenTheActiveMembersChangedSinceTheListWasRead)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.member("Ana", "3");
    b.member("Rui", "7");
    b.write();
    const Lista lista = Lista::Carregar();
    b.member("Eva", "9");  // another workstation admits a member
    b.write();
    const QByteArray antes = folder.bytes("socsave.dbf");
    const ResultadoReescrita r = gravar(lista);
    EXPECT_EQ(r.estado, ResultadoReescrita::Recusado);
    EXPECT_TRUE(r.falha.text.contains("outro posto")) << r.falha.text.toStdString();
    EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
    EXPECT_TRUE(backups(folder).isEmpty());
}

namespace {

// The printout's boxes, from its spool.
struct Impresso {
    int paginas = 0;
    QList<CxTxt> caixas;
    QStringList textos(int pagina, double topo) const
    {
        QStringList t;
        for (const CxTxt& c : caixas)
            if (c.Pagina == pagina && qAbs(c.Topo - topo) < 1e-9)
                t << c.Texto;
        return t;
    }
    int maiorPagina() const
    {
        int p = 0;
        for (const CxTxt& c : caixas)
            p = std::max(p, int(c.Pagina));
        return p;
    }
};

Impresso imprimir(const Lista& lista)
{
    Impresso i;
    const QString spool = QDir::current().filePath("previsao.tmp");
    i.paginas = PrevisaoRenumeracao::Compor(lista.linhas(), spool, CoresListagem::Ler());
    ImpreCxTxt::closeSpool();
    i.caixas = ImpreCxTxt::readSpool(spool);
    QFile::remove(spool);
    return i;
}

}  // namespace

TEST(PrevisaoRenumeracao, MarksEveryChangedNumberWithItsDifference)
{
    TempDataFolder folder;
    escrever({{"12", false, false, "01-01-2001", "Carla"}, {"3", false, false, "01-01-2003", "Bruno"},
              {"7", false, false, "01-01-2002", "Duarte"}, {"4"}});
    Lista lista = Lista::Carregar();
    const Impresso i = imprimir(lista);
    EXPECT_EQ(i.paginas, 1);
    EXPECT_EQ(i.textos(1, 4), QStringList{"Renumeração de Sócios Automática (Previsão)"});
    EXPECT_EQ(i.textos(1, 5),
              (QStringList{"Novo Nº", "NºActual", "Nome do Sócio", "Data de Admissão", "Dif.", "Act."}));
    EXPECT_EQ(i.textos(1, 5.5), (QStringList{"1", "3", "Bruno", "01-01-2003", "2", "X"}));
    EXPECT_EQ(i.textos(1, 6), (QStringList{"2", "4", "Sócio 4", "01-01-2000", "2", "X"}));
    EXPECT_EQ(i.textos(1, 6.5), (QStringList{"3", "7", "Duarte", "01-01-2002", "4", "X"}));
    EXPECT_EQ(i.textos(1, 7), (QStringList{"4", "12", "Carla", "01-01-2001", "8", "X"}));
    EXPECT_TRUE(i.textos(1, 7.5).isEmpty()) << "a blank line before the footer";
    EXPECT_EQ(i.textos(1, 8), QStringList{"Página nº1 de 1"});

    TempDataFolder outra;
    escrever({{"3"}, {"7"}, {"12"}, {"2", true}});
    const Impresso tres = imprimir(Lista::Carregar());
    EXPECT_EQ(tres.textos(1, 5.5).mid(4), (QStringList{"2", "X"}));
    EXPECT_EQ(tres.textos(1, 6).mid(4), (QStringList{"5", "X"}));
    EXPECT_EQ(tres.textos(1, 6.5).mid(4), (QStringList{"9", "X"}));

    TempDataFolder iguais;
    escrever({{"1"}, {"2"}});
    EXPECT_EQ(imprimir(Lista::Carregar()).textos(1, 5.5), (QStringList{"1", "1", "Sócio 1", "01-01-2000", "", ""}))
        << "an unchanged number shows no difference and no mark";
}

TEST(PrevisaoRenumeracao, BreaksAfterEveryFullPageEvenWhenNothingFollows)
{
    struct Caso {
        int membros, paginas, linhasNaUltima;
    };
    for (const Caso c : {Caso{41, 1, 41}, Caso{42, 2, 0}, Caso{43, 2, 1}, Caso{84, 3, 0}}) {
        SCOPED_TRACE(c.membros);
        std::vector<Linha> linhas;
        for (int n = 1; n <= c.membros; ++n) {
            FichaSocio s;
            s.CodInt = n;
            s.NumSocio = QString::number(n);
            Linha l = LinhaDe(s);
            l[ColNovoNum] = QString::number(n);
            linhas.push_back(l);
        }
        TempDataFolder folder;
        const Impresso i = imprimir(Lista(linhas));
        EXPECT_EQ(i.paginas, c.paginas);
        EXPECT_EQ(i.maiorPagina(), c.paginas);
        for (int p = 1; p <= c.paginas; ++p) {
            const bool ultima = p == c.paginas;
            const int linhasNaPagina = ultima ? c.linhasNaUltima : 42;
            EXPECT_EQ(i.textos(p, 4).size(), 1) << "title on page " << p;
            EXPECT_EQ(i.textos(p, 5).size(), 6) << "headings on page " << p;
            EXPECT_EQ(i.textos(p, 6 + 0.5 * linhasNaPagina),
                      QStringList{QStringLiteral("Página nº%1 de %2").arg(p).arg(c.paginas)});
            if (linhasNaPagina > 0) {
                EXPECT_EQ(i.textos(p, 5 + 0.5 * linhasNaPagina).size(), 6) << "last row of page " << p;
            }
        }
    }
}

TEST(PrevisaoRenumeracao, PrintsInTheListingColoursOrTheBuiltInOnesWithoutThem)
{
    TempDataFolder folder;
    escrever({{"3"}});
    const auto cores = [] { return imprimir(Lista::Carregar()).caixas; };
    const auto dados = [](const QList<CxTxt>& caixas) {
        for (const CxTxt& c : caixas)
            if (c.Texto == "Sócio 3")
                return c;
        return CxTxt{};
    };
    const CxTxt semFicheiro = dados(cores());
    EXPECT_EQ(semFicheiro.ForeColor, 128 * 65536.0) << "navy";
    EXPECT_EQ(semFicheiro.BackColor, 16777215.0) << "white";
    EXPECT_FALSE(QFile::exists("soccoreslst.db_")) << "reading the colours creates no file";

    CoresListagem proprias;
    proprias.CorTextoDados = 255;
    proprias.CorFundoDados = 65280;
    proprias.CorRebordoDados = 1;
    proprias.ImagemFundoFixo = "BarrasLst.jpg";
    folder.writeBytes("SocCoresLst.db_", recordBytes(proprias));
    const QList<CxTxt> caixas = cores();
    const CxTxt d = dados(caixas);
    EXPECT_EQ(d.ForeColor, 255);
    EXPECT_EQ(d.BackColor, 65280);
    EXPECT_EQ(d.BorderColor, 1);
    EXPECT_EQ(caixas[1].Texto, "Novo Nº");  // after the title; "soccab.inf" is empty
    EXPECT_EQ(caixas[1].Tipo, "BarrasLst.jpg");
    EXPECT_EQ(caixas[1].BorderColor, 1) << "headings are framed in the data frame colour";
}

// A member record zeroed (a bad copy, a bad sector) while his account shows
// he existed: renumbering then could give his number to another member, so
// both renumberings refuse and name the record; an unused slot with no
// account does not stop them (the first test renumbers around one).
TEST(Renumeracao, BothRefuseAMemberFileWithALostMemberRecord)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    for (const char* n : {"1", "2", "3", "4"})
        b.member(QStringLiteral("Sócio %1").arg(n), QString::fromLatin1(n));
    b.debit(2, "01-01-2024", 10);
    b.write();
    {
        QFile f(folder.path() + QStringLiteral("/socsave.dbf"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(FichaSocio::length));
        ASSERT_EQ(f.write(QByteArray(FichaSocio::length, '\0')), FichaSocio::length);
    }
    const QByteArray antes = folder.bytes("socsave.dbf");
    const ResultadoReescrita automatica = gravar(Lista::Carregar());
    const ResultadoReescrita offset = porValor("3", "4", "-10");
    for (const ResultadoReescrita& r : {automatica, offset}) {
        EXPECT_EQ(r.estado, ResultadoReescrita::Recusado);
        EXPECT_TRUE(r.falha.text.contains(QStringLiteral("o registo nº 2 está vazio"))) << r.falha.text.toStdString();
        EXPECT_TRUE(r.falha.text.endsWith(QStringLiteral("Nada foi alterado."))) << r.falha.text.toStdString();
    }
    EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
    EXPECT_TRUE(backups(folder).isEmpty());
}
