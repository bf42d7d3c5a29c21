/*
 * Picks the active members by number, balance and photo, and lays chosen ones out as printed
 * entries. Consultar first takes the balances from the ledger, then scans the member file once,
 * looking up the photo and category of those still in range. Its rows carry codInt, the record
 * number by which Compor reads the member and photo files again, so the print shows what is on
 * file at that moment. Compor gathers its boxes in a batch and hands them to the spool page by
 * page.
 */
#include "members/model/ListagemFotografias.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/SociosTipos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QList>
#include <algorithm>
#include <array>
#include <optional>

namespace ListagemFotografias {

namespace {

QString semBrancosDireita(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// The category names, each read once: the table has 30 entries and a listing
// of 100,000 members asks for them 100,000 times.
class Categorias {
public:
    QString nome(qint16 numero)
    {
        // Keeps the index below within the 30 entries: 1 maps to slot 0 and 30 to slot 29, while
        // 0, a negative number or 31 gives an empty name without a read.
        if (numero < 1 || numero > 30)
            return {};
        std::optional<QString>& n = m_nomes[size_t(numero - 1)];
        // An unset slot means not read yet; a category whose name is empty is remembered too and
        // not looked up again.
        if (!n) {
            qint16 k = numero;
            n = SociosTipos::NomeCategoria(k);
        }
        return *n;
    }

private:
    std::array<std::optional<QString>, 30> m_nomes;
};

// "dd-mm-yyyy" as "yyyy-mm-dd"; any other text as it is shown.
QString dataInvertida(const QString& data)
{
    const QString d = FichasSocios::DataMostrada(data);
    // 05-03-2010 becomes 2010-03-05, a form that sorts by date when compared as text. The length
    // and both hyphens are tested first, so an empty or odd date is not cut apart.
    if (d.size() == 10 && d[2] == u'-' && d[5] == u'-')
        return d.mid(6, 4) + u'-' + d.mid(3, 2) + u'-' + d.left(2);
    return d;
}

}  // namespace

double MaiorNumero()
{
    // Starting from 0 covers a file without active members, and a number that cannot be parsed
    // counts as 0 and so cannot raise the result.
    double maior = 0;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Estado>(
        [&](qint64, const FichaSocio& f) {
            if (f.activo())
                maior = std::max(maior, FichasSocios::ValorNumSocio(f.NumSocio).value_or(0));
            return true;
        });
    return maior;
}

std::vector<Linha> Consultar(const Criterios& c, const std::function<void(qint64, qint64)>& progresso,
                             QStringList* semSaldo)
{
    const ::Saldos saldos = ::Saldos::DoDiario(c.hoje);
    std::vector<Linha> linhas;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.check();
    std::optional<RecordFile> fotos;
    if (GerirFicheiros::FicheiroExiste(FotoSocio::fileName))
        fotos.emplace(FotoSocio::fileName, FotoSocio::length);
    Categorias categorias;
    const qint64 total = std::max<qint64>(0, socios.ProximoRegisto() - 1);
    socios.scanRecords<FichaSocio>([&](qint64 n, const FichaSocio& f) {
        if (progresso)
            progresso(n, total);
        if (!f.activo())
            return true;
        // A number that cannot be parsed counts as 0, which leaves the member out of a range
        // starting at 1.
        const double numero = FichasSocios::ValorNumSocio(f.NumSocio).value_or(0);
        if (numero < c.socioDe || numero > c.socioAte)
            return true;
        const Saldo saldo = saldos.de(f.CodInt);
        const std::optional<qint64> centimos = saldo.centimos();
        if (!centimos) {
            if (semSaldo)
                *semSaldo << semBrancosDireita(f.NumSocio);
            return true;
        }
        // Both limits become whole cents, so a balance equal to a limit is kept whatever the
        // binary rounding of the doubles.
        if (*centimos < Cents::ofSum(c.saldoDe) || *centimos > Cents::ofSum(c.saldoAte))
            return true;
        // The photo file is indexed by the member's CodInt. It is read only for members already
        // within both ranges, since it costs a further read for each.
        const QString caminho =
            fotos ? semBrancosDireita(fotos->readFields<&FotoSocio::CaminhoFoto>(qint64(f.CodInt)).CaminhoFoto)
                  : QString();
        // A path naming a missing file is a member without a photo: he is
        // listed among those, never in neither listing.
        const bool temFoto = GerirFicheiros::Existencia(caminho).there();
        if ((c.opcao == Opcao::ComFoto && !temFoto) || (c.opcao == Opcao::SemFoto && temFoto))
            return true;
        Linha l;
        l.numero = semBrancosDireita(f.NumSocio);
        l.caminho = temFoto ? caminho : QString();
        l.socio = semBrancosDireita(f.Nome) + QStringLiteral("\r\n") + semBrancosDireita(f.Morada) +
                  QStringLiteral("\r\n") + semBrancosDireita(f.Localidade);
        l.categoria = categorias.nome(f.Categoria);
        l.admissao =
            c.opcao == Opcao::SemFoto ? FichasSocios::DataMostrada(f.DataAdmissao) : dataInvertida(f.DataAdmissao);
        l.saldo = saldo.mostrado();
        l.codInt = f.CodInt;
        l.negrito = c.opcao != Opcao::Todos;
        linhas.push_back(std::move(l));
        return true;
    });
    socios.check();
    // Numbers are compared by value, so 9 comes before 10. The sort is stable: members with the
    // same value, or with numbers that do not parse and count as 0, keep the order of the file.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        return FichasSocios::ValorNumSocio(a.numero).value_or(0) < FichasSocios::ValorNumSocio(b.numero).value_or(0);
    });
    return linhas;
}

QString NomeListagem(Opcao opcao)
{
    switch (opcao) {
    case Opcao::Todos: return QStringLiteral("Listagem de Sócios por Fotografia");
    case Opcao::ComFoto: return QStringLiteral("Listagem de Sócios com Fotografia");
    case Opcao::SemFoto: break;
    }
    return QStringLiteral("Listagem de Sócios sem Fotografia");
}

namespace {

constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

}  // namespace

int Compor(const std::vector<double>& codInts, const Impressao& opcoes, const CoresListagem& cores,
           const QString& spool, const std::function<void(int, int)>& progresso)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    std::optional<RecordFile> fotos;
    if (GerirFicheiros::FicheiroExiste(FotoSocio::fileName))
        fotos.emplace(FotoSocio::fileName, FotoSocio::length);
    Categorias categorias;
    QList<CxTxt> lote;
    // Adds a box with the common look to the batch and returns it for changes. The reference is
    // good until the next call, because a growing list may move its elements.
    const auto texto = [&](int pagina, const QString& t, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        CxTxt c = CxTxt::Caixa(pagina, t, Esquerda, esquerda, direita, topo, baixo, spool);
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = c.BorderColor = Branco;
        c.FontName = Arial;
        c.FontSize = 10;
        c.Transparente = Sim;
        lote.append(c);
        return lote.back();
    };
    const auto linha = [&](int pagina, double x1, double y1, double x2, double y2) {
        // A line is a box whose corners are its two ends; the arguments change order here from x1,
        // y1, x2, y2 to left, right, top, bottom.
        CxTxt& l = texto(pagina, {}, x1, x2, y1, y2);
        l.Tipo = QStringLiteral("Linha");
        l.ForeColor = 255;
        l.BorderColor = 0;
        l.FontSize = 14;
        l.FontBold = Sim;
    };
    const auto inicio = [&](int pagina) {
        // Writes out the boxes of the page before, so that they reach the spool ahead of the new
        // page's header, which does not pass through the batch.
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
        if (opcoes.cabecalho)
            Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = texto(pagina, opcoes.titulo, 2, 18, 4, 5);
        t.Alinhamento = Centro;
        t.ForeColor = cores.CorTitulo;
        t.FontSize = 14;
        t.FontBold = Sim;
    };
    int pagina = 1;
    double y = 0;
    inicio(pagina);
    const int total = int(codInts.size());
    const bool esq = opcoes.fotoEsquerda;
    const double xt = esq ? 5.5 : 3;  // where the entry's texts begin
    for (int i = 0; i < total; ++i) {
        const qint64 cod = qint64(codInts[size_t(i)]);
        // A code below 1 names no record: the entry is then printed from a default record and
        // nothing is read.
        const FichaSocio f = cod >= 1 ? socios.read<FichaSocio>(cod) : FichaSocio{};
        const QString caminho = fotos && cod >= 1
                                    ? semBrancosDireita(fotos->readFields<&FotoSocio::CaminhoFoto>(cod).CaminhoFoto)
                                    : QString();
        texto(pagina, QStringLiteral("Sócio Nº ") + semBrancosDireita(f.NumSocio), esq ? 4.5 : 2, 18, 5.4 + y, 5.9 + y)
            .FontBold = Sim;
        texto(pagina, QStringLiteral("Nome.........: ") + f.Nome, xt, 18, 6 + y, 6.5 + y);
        texto(pagina, QStringLiteral("Morada.......: ") + f.Morada, xt, 18, 6.5 + y, 7 + y);
        texto(pagina, QStringLiteral("Localidade..: ") + f.Localidade, xt, 18, 7 + y, 7.5 + y);
        texto(pagina, QStringLiteral("Categoria...: ") + categorias.nome(f.Categoria), xt, 18, 7.5 + y, 8 + y);
        CxTxt& adm = texto(pagina, QStringLiteral("Admitido em.: ") + FichasSocios::DataMostrada(f.DataAdmissao),
                           esq ? 12.5 : 10, esq ? 18 : 16, 7.5 + y, 8 + y);
        if (esq)
            adm.Alinhamento = Direita;
        CxTxt& foto = texto(pagina, {}, esq ? 2 : 16, esq ? 4 : 18, 5.5 + y, 8 + y);
        foto.Tipo = caminho;
        foto.Borda = Sim;
        if (opcoes.linhas) {
            if (esq) {
                linha(pagina, 1.8, 8.2 + y, 18.2, 8.2 + y);
            } else {
                linha(pagina, 2.2, 5.9 + y, 2.8, 8.2 + y);
                linha(pagina, 2.8, 8.2 + y, 18.2, 8.2 + y);
            }
        }
        y += 3.2;
        // Entries are 3.2 cm apart. After six, y is 19.2 and the page goes on; after the seventh
        // it is 22.4 and a new page begins. The small allowance covers rounding in the repeated
        // sum.
        if (y >= 20 - 1e-9) {
            y = 0;
            inicio(++pagina);
        }
        if (progresso)
            progresso(i + 1, total);
    }
    // The last page's boxes are still in the batch, since inicio writes only what was gathered
    // before it.
    ImpreCxTxt::GravarCxTxt(lote);
    socios.check();
    return pagina;
}

}  // namespace ListagemFotografias
