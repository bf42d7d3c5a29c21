/*
 * Finds the relatives of active members by member number and age range, and prints such rows page
 * by page. Consultar scans the member file, fetches the family record of a member who is in range
 * and turns its filled places into rows of text. Compor does not take those rows directly: it asks
 * for cells through a function, so it prints what the caller supplies in the caller's order. Its
 * boxes gather in a list that is written when a page starts and once more at the end, while
 * Paginador runs the page start and footer functions.
 */
#include "members/model/ListagemAgregados.h"

#include "core/dates/Idade.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/Paginador.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "members/model/AgregadoFamiliar.h"

#include <QList>
#include <cmath>
#include <optional>

namespace ListagemAgregados {

std::vector<Linha> Consultar(const Criterios& c, const std::function<bool(qint64, qint64)>& progresso, QString* aviso)
{
    if (aviso)
        aviso->clear();
    std::vector<Linha> linhas;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.check();
    // The listing writes nothing: without a family file there is no family
    // member to list. One in the older layout is read as that layout; one whose
    // layout cannot be told lists nothing.
    const AgregadosFamiliares::FicheiroFamilias ficheiro = AgregadosFamiliares::FicheiroFamilias::Abrir();
    if (const Failure f = ficheiro.ilegivel(QStringLiteral("a relação dos agregados familiares não pode ser feita")); f)
        throw RaisedFailure(f);
    // Stays empty without a family file; the member scan then still runs and reports progress but
    // yields no rows.
    std::optional<RecordFile> familias;
    if (ficheiro.existe())
        familias.emplace(ficheiro.registos());
    QStringList danificados;
    const qint64 total = std::max<qint64>(0, socios.ProximoRegisto() - 1);
    const bool lido =
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Estado>(
            [&](qint64 n, const FichaSocio& s) {
                // A number that cannot be read counts as 0, so it is outside the default range
                // from 1 but inside one that starts at 0.
                const double numero = FichasSocios::ValorNumSocio(s.NumSocio).value_or(0);
                if (familias && s.activo() && numero >= c.socioDe && numero <= c.socioAte) {
                    const qint64 k = qint64(s.CodInt);
                    const QByteArray bytes = familias->readRecord(k);
                    familias->check();
                    // A damaged record shows none of its family, named.
                    if (const Failure d = RegistosSocio::Danificado(
                            AgregadoFamiliar::fileName, *familias, k, ficheiro.campos(), bytes,
                            QStringLiteral("o agregado familiar do sócio Nº %1 ficou de fora")
                                .arg(s.NumSocio.trimmed()));
                        d) {
                        // The progress call is repeated here so that a stop request is heard on a
                        // skipped record too.
                        danificados << d.text;
                        return !progresso || progresso(n, total);
                    }
                    const AgregadoFamiliar f = ficheiro.registo(bytes);
                    for (int i = 0; i < AgregadoFamiliar::Familiares; ++i) {
                        const QString& nome = f.NomeFamiliar[size_t(i)];
                        if (nome.trimmed().isEmpty())
                            continue;
                        // Without a usable birth date the age is 0: left out from age 1 up, listed
                        // when the range starts at 0.
                        const int idade = Idades::IdadeNaData(f.DataNascFamiliar[size_t(i)], c.hoje).value_or(0);
                        if (idade < c.idadeDe || idade > c.idadeAte)
                            continue;
                        // In the order of Coluna. Format 'f' without decimals writes 1234567 in
                        // full, where the default format would give 1.23457e+06.
                        linhas.push_back({s.NumSocio.trimmed(), s.Nome.trimmed(), nome.trimmed(),
                                          f.Parentesco[size_t(i)].trimmed(), QString::number(idade),
                                          QString::number(s.CodInt, 'f', 0)});
                    }
                }
                return !progresso || progresso(n, total);
            });
    // False comes from a stop as well as from a failed read; check() raises for the failure, and
    // after a stop the rows go back.
    if (!lido)
        socios.check();
    if (aviso)
        *aviso = danificados.join(QStringLiteral("\n\n"));
    return linhas;
}

int SociosListados(int linhas, const std::function<QString(int)>& numero)
{
    int socios = 0;
    QString anterior;
    for (int i = 1; i <= linhas; ++i) {
        const QString n = numero(i);
        // The first row counts by itself, as its number may be empty like the starting `anterior`.
        // Numbers 5, 5, 7, 5 give 3.
        if (i == 1 || n != anterior)
            ++socios;
        anterior = n;
    }
    return socios;
}

namespace {

constexpr double Branco = 16777215;
constexpr double PrimeiraLinha = 5;
constexpr double Passo = 0.5;
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

struct ColunaImpressa {
    const char* titulo;
    double esquerda, direita;
    int alinhamento;
};
// The head row is drawn from this table, but the rows in Compor write the same edges out again, so
// a change of width belongs in both places.
constexpr ColunaImpressa Colunas[] = {{"Nº", 0, 1.5, Centro},
                                      {"Nome do Sócio", 1.5, 8.5, Esquerda},
                                      {"Agregado", 8.5, 16, Esquerda},
                                      {"Parentêsco", 16, 18.5, Esquerda},
                                      {"Idade", 18.5, 20.3, Centro}};

}  // namespace

int Compor(int linhas, const std::function<QString(int, int)>& texto, const Fonte& fonte, const CoresListagem& cores,
           const QString& spool, const std::function<void(int, int)>& progresso)
{
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    // Rounded up: 42 rows give 1 page and 43 give 2; no rows still give 1. It is worked out ahead
    // because the footer of page 1 already shows it.
    const int total = std::max(1, (linhas + LinhasPagina - 1) / LinhasPagina);
    QList<CxTxt> lote;
    // The reference is good until the next box is added, so a box is finished before another is
    // made.
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita,
                           double topo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, topo + Passo, spool));
        return lote.back();
    };
    const auto dados = [&](CxTxt& c, bool moldura) {
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        c.FontName = fonte.nome;
        // Cut to a whole size and held to what a qint16 can take: 10.9 prints as 10, 0.5 as 1.
        c.FontSize = qint16(std::clamp(std::trunc(fonte.tamanho), 1.0, 32767.0));
        c.FontBold = fonte.negrito ? Sim : 0;
        c.FontItalic = fonte.italico ? Sim : 0;
        c.Borda = moldura ? Sim : 0;
    };
    const auto despejar = [&] {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
    };
    const auto inicio = [&](int pagina) {
        // The finished page goes out before the header is written to the same spool, which keeps
        // the boxes in page order.
        despejar();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = caixa(pagina, QStringLiteral("Sócios e seus Agregados Familiares"), Centro, 1, 20, 3);
        t.Baixo = 4;
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontName = Arial;
        t.FontSize = 14;
        t.FontBold = Sim;
        for (const ColunaImpressa& col : Colunas) {
            CxTxt& c = caixa(pagina, QString::fromUtf8(col.titulo), Centro, col.esquerda, col.direita, 4.3);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.FontName = Arial;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = fundoFixo;
        }
    };
    const auto rodape = [&](int pagina, double y) {
        CxTxt& c = caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, 15, 20,
                         PrimeiraLinha + y);
        dados(c, false);
    };
    Paginador p({LinhasPagina, Passo, false}, inicio, rodape);
    p.comecar();
    QString anterior;
    for (int i = 1; i <= linhas; ++i) {
        const double topo = PrimeiraLinha + p.linha();
        const QString numero = texto(i, ColNumero);
        if (i == 1 || numero != anterior) {
            dados(caixa(p.pagina(), numero, Centro, 0, 1.5, topo), true);
            dados(caixa(p.pagina(), texto(i, ColNome), Esquerda, 1.5, 8.5, topo), true);
        }
        anterior = numero;
        dados(caixa(p.pagina(), texto(i, ColAgregado), Esquerda, 8.5, 16, topo), true);
        dados(caixa(p.pagina(), texto(i, ColParentesco), Esquerda, 16, 18.5, topo), true);
        dados(caixa(p.pagina(), texto(i, ColIdade), Centro, 18.5, 20.3, topo), true);
        // Told before quebrar, so the page is the one the row stands on.
        if (progresso)
            progresso(i, p.pagina());
        p.quebrar(i < linhas);
    }
    // terminar may still add a footer through rodape, so the list is written after it.
    const int paginas = p.terminar();
    despejar();
    return paginas;
}

}  // namespace ListagemAgregados
