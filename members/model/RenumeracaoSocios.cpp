/*
 * Works out new member numbers in two ways, by offset within a range and by position in a sorted
 * list, and puts them into raw member records. Each way has a change object: validar looks at its
 * own input, verificar holds it against the bytes of the member file, and alterar rewrites one
 * record in place. The offset way uses NovoNumero both to check and to write. The automatic way
 * goes from Lista, which sorts and numbers the rows, to NovaNumeracao, which keeps the new numbers
 * by CodInt.
 */
#include "members/model/RenumeracaoSocios.h"

#include "core/dates/ValorDatas.h"
#include "core/files/RecordIO.h"
#include "core/records/Saldos.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

QString textoNoRegisto(const char* registo, CamposSocio::Lugar l)
{
    return RecordReader::decodeText(QByteArrayView(registo + l.inicio, l.largura));
}

// The field's width is handed to the encoder because the copy takes as many bytes as come back and
// checks nothing itself.
void escreverNoRegisto(char* registo, CamposSocio::Lugar l, const QString& texto)
{
    const QByteArray b = RecordWriter::encodeText(texto, l.largura);
    std::copy(b.begin(), b.end(), registo + l.inicio);
}

// Code 0 marks a refusal by the renumbering's own rules, where no platform error took place; the
// text alone gives the reason.
Failure recusa(const QString& texto) { return {0, texto + QStringLiteral(" Nada foi alterado.")}; }

QString mostrado(double valor) { return RenumeracaoSocios::NumeroGravado(valor).trimmed(); }

}  // namespace

namespace RenumeracaoSocios {

double ValorNumero(const QString& numSocio) { return FichasSocios::ValorNumSocio(numSocio).value_or(0); }

QString NumeroGravado(double valor)
{
    // With a decimal comma, 97.5 becomes "97,5" and six blanks, while 98 goes through qint64 and
    // has no decimal part.
    QString t = valor == std::floor(valor) && std::abs(valor) < 1e15
                    ? QString::number(qint64(valor))
                    : QString::number(valor, 'g', 15).replace(u'.', Regional::decimalSeparator());
    return t.leftJustified(10, u' ', true);
}

std::optional<double> NovoNumero(double actual, double primeiro, double ultimo, double valor)
{
    // Both ends belong to the range: for 100 to 200 less 50, 100 becomes 50, 200 becomes 150 and
    // 201 gives none. A negative value raises the numbers.
    if (actual < primeiro || actual > ultimo)
        return std::nullopt;
    return actual - valor;
}

std::vector<Membro> Membros(QByteArrayView socios)
{
    std::vector<Membro> m;
    // Only whole records are visited, so bytes left over at the end are not read as a member.
    for (qsizetype pos = 0; pos + FichaSocio::length <= socios.size(); pos += FichaSocio::length) {
        const char* r = socios.data() + pos;
        const double codInt = CamposSocio::CodInt(r);
        if (codInt > 0)
            m.push_back({codInt, textoNoRegisto(r, CamposSocio::NumSocio()),
                         CamposSocio::Estado(r) == FichaSocio::EstadoActivo});
    }
    return m;
}

Failure VerificarFichasPerdidas(QByteArrayView socios)
{
    // One entry per record, used or not, with entry 0 standing for record 1: leaving one out would
    // shift the record numbers that are reported.
    std::vector<bool> vazio;
    for (qsizetype pos = 0; pos + FichaSocio::length <= socios.size(); pos += FichaSocio::length)
        vazio.push_back(!(CamposSocio::CodInt(socios.data() + pos) > 0));
    const QList<qint64> perdidas = FichasSocios::Perdidas(vazio);
    if (perdidas.isEmpty())
        return {};
    QStringList numeros;
    for (const qint64 n : perdidas)
        numeros << QString::number(n);
    const QString quais = Saldos::Nomeados(numeros);
    // %4 is the plural ending and is used three times; %3 brings its own verb, so one lost record
    // reads "está vazio" and several read "estão vazios".
    return recusa(QStringLiteral("O ficheiro de sócios \"%1\" tem fichas perdidas: %2 %3 vazio%4, mas a conta "
                                 "corrente desse%4 sócio%4 tem movimentos. Renumerar agora podia dar o número de um "
                                 "sócio perdido a outro sócio. Reponha o ficheiro a partir de uma cópia de segurança.")
                      .arg(FichaSocio::fileName,
                           perdidas.size() == 1 ? QStringLiteral("o registo nº") : QStringLiteral("os registos nº"),
                           quais + (perdidas.size() == 1 ? QStringLiteral(" está") : QStringLiteral(" estão")),
                           perdidas.size() == 1 ? QString() : QStringLiteral("s")));
}

Failure VerificarColisoes(const std::vector<Membro>& membros, double primeiro, double ultimo, double valor)
{
    std::unordered_set<double> ocupados;  // the numbers of the active members that stay as they are
    // The numbers that stay are gathered in full first, since their holder may come later in the
    // file than the member moving onto them. Moving members are not compared with each other, as
    // they all shift by the same value: with 60 to 200 less 30, 100 may become 70 because 70
    // itself becomes 40.
    for (const Membro& m : membros) {
        const double actual = ValorNumero(m.numSocio);
        if (m.activo && !NovoNumero(actual, primeiro, ultimo, valor))
            ocupados.insert(actual);
    }
    for (const Membro& m : membros) {
        const auto novo = NovoNumero(ValorNumero(m.numSocio), primeiro, ultimo, valor);
        if (!novo)
            continue;
        // This applies to cancelled members too, whereas the collision test below concerns active
        // ones only.
        if (*novo <= 0)
            return recusa(QStringLiteral("O sócio nº %1 ficaria com o nº %2: um número de sócio tem de ser maior "
                                         "que 0.")
                              .arg(m.numSocio.trimmed(), mostrado(*novo)));
        if (m.activo && ocupados.count(*novo))
            return recusa(QStringLiteral("O sócio nº %1 ficaria com o nº %2, que é o número de outro sócio "
                                         "fora do intervalo.")
                              .arg(m.numSocio.trimmed(), mostrado(*novo)));
    }
    return {};
}

std::vector<LinhaLista> ListaActivos()
{
    std::vector<LinhaLista> lista;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Estado>(
        [&](qint64, const FichaSocio& s) {
            if (s.activo())
                lista.push_back({s.NumSocio.trimmed(), s.Nome.trimmed()});
            return true;
        });
    // The sort gives row indexes and reads the list while it runs, so the rows are moved out only
    // afterwards.
    const std::vector<int> ordem =
        GridRules::sortOrder(0, int(lista.size()) - 1, 0, 0, GridRules::SortGenericAscending,
                             [&](int linha, int) { return lista[size_t(linha)][0]; });
    std::vector<LinhaLista> ordenada;
    ordenada.reserve(lista.size());
    for (int i : ordem)
        ordenada.push_back(std::move(lista[size_t(i)]));
    return ordenada;
}

std::optional<int> LinhaDesde(const std::vector<LinhaLista>& lista, double primeiro)
{
    // The first match is enough because the list is sorted by number: among 5, 12 and 40, a start
    // of 10 gives row 1, counted from 0.
    for (size_t i = 0; i < lista.size(); ++i)
        if (ValorNumero(lista[i][0]) >= primeiro)
            return int(i);
    return std::nullopt;
}

PorValor::PorValor(const QString& primeiro, const QString& ultimo, const QString& valor)
    : m_texto{primeiro, ultimo, valor}
{
    // Same order as m_texto and as the captions in validar. A text that is no number becomes 0
    // here, so validar goes back to the text to tell it from a typed 0.
    double* destinos[] = {&m_primeiro, &m_ultimo, &m_valor};
    for (int i = 0; i < 3; ++i)
        *destinos[i] = Regional::parseNumber(m_texto[i]).value_or(0);
}

Failure PorValor::validar() const
{
    static const char* const caixas[] = {"Nº do 1º Sócio", "Nº do último Sócio", "Valor a reduzir no nº"};
    for (int i = 0; i < 3; ++i) {
        const QString caixa = QString::fromUtf8(caixas[i]);
        if (m_texto[i].trimmed().isEmpty())
            return recusa(QStringLiteral("Escreva um número em \"%1\".").arg(caixa));
        if (!Regional::parseNumber(m_texto[i]))
            return recusa(QStringLiteral("\"%1\" não é um número: escreva em \"%2\" um número.")
                              .arg(m_texto[i].trimmed(), caixa));
    }
    return {};
}

Failure PorValor::verificar(QByteArrayView socios) const
{
    // Lost records come first because Membros skips records without a CodInt, so the collision
    // check could not see the numbers they held.
    if (Failure f = VerificarFichasPerdidas(socios); f)
        return f;
    return VerificarColisoes(Membros(socios), m_primeiro, m_ultimo, m_valor);
}

bool PorValor::alterar(char* registo)
{
    // Estado is not looked at, so a cancelled member in the range is renumbered as well.
    const auto novo =
        NovoNumero(ValorNumero(textoNoRegisto(registo, CamposSocio::NumSocio())), m_primeiro, m_ultimo, m_valor);
    if (!novo)
        return false;
    escreverNoRegisto(registo, CamposSocio::NumSocio(), NumeroGravado(*novo));
    return true;
}

}  // namespace RenumeracaoSocios

namespace RenumeracaoAutomatica {

Linha LinhaDe(const FichaSocio& s)
{
    const auto data = Regional::parseDate(s.DataAdmissao);
    Linha l;
    l[ColCodInt] = QString::number(qint64(s.CodInt));
    l[ColNumAnterior] = s.NumSocio;
    // Year first makes text order the same as date order; a date that cannot be parsed keeps its
    // stored text.
    l[ColDataOrdenavel] = data ? data->toString(QStringLiteral("yyyy-MM-dd")) : s.DataAdmissao;
    l[ColNome] = s.Nome;
    l[ColDataAdmissao] = FichasSocios::DataMostrada(s.DataAdmissao);
    l[ColDT] = QString::number(qint64(ValorDatas::ValorData(s.DataAdmissao)));
    // The number is repeated here because the sorts take a run of neighbouring columns as keys:
    // ColNumAnterior starts one run, and ColNR, right after ColDT, breaks ties between equal
    // dates.
    l[ColNR] = s.NumSocio;
    return l;
}

Lista Lista::Carregar()
{
    std::vector<Linha> linhas;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::DataAdmissao,
                 &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
        if (s.activo())
            linhas.push_back(LinhaDe(s));
        return true;
    });
    Lista lista(std::move(linhas));
    lista.ordenar(Ordem::NumAnterior);
    return lista;
}

Lista::Lista(std::vector<Linha> linhas) : m_linhas(std::move(linhas)) {}

void Lista::ordenarColunas(int primeira, int ultima)
{
    // The keys are the columns from primeira to ultima, the leftmost first, so the order of the
    // Coluna enum decides how ties are broken.
    const std::vector<int> ordem =
        GridRules::sortOrder(0, size() - 1, primeira, ultima, GridRules::SortGenericAscending,
                             [this](int linha, int coluna) { return m_linhas[size_t(linha)][size_t(coluna)]; });
    std::vector<Linha> ordenadas;
    ordenadas.reserve(m_linhas.size());
    for (int i : ordem)
        ordenadas.push_back(std::move(m_linhas[size_t(i)]));
    m_linhas = std::move(ordenadas);
}

void Lista::ordenar(Ordem ordem)
{
    if (ordem == Ordem::NumAnterior)
        ordenarColunas(ColNumAnterior, ColNR);
    else
        ordenarColunas(ColDT, ColNR);
    // Numbering follows the sort and replaces any earlier proposal: old numbers 3, 7 and 12 become
    // 1, 2 and 3.
    for (size_t i = 0; i < m_linhas.size(); ++i)
        m_linhas[i][ColNovoNum] = QString::number(i + 1);
}

void Lista::ordenar(OrdemImpressao ordem)
{
    // Sorting by ColNovoNum brings the rows back to the order of the last proposal, whatever
    // printout order came before.
    const int coluna = ordem == OrdemImpressao::Numerica    ? ColNovoNum
                       : ordem == OrdemImpressao::Alfabetica ? ColNome
                                                              : ColDataOrdenavel;
    ordenarColunas(coluna, coluna);
}

NovaNumeracao::NovaNumeracao(const Lista& lista)
{
    for (const Linha& l : lista.linhas())
        m_novos.push_back({l[ColCodInt].toLongLong(), l[ColNovoNum]});
    // The comparison in verificar and the binary search in alterar both need this order by CodInt.
    std::sort(m_novos.begin(), m_novos.end());
}

Failure NovaNumeracao::validar() const
{
    // An empty or unreadable text converts to 0, so a list that was never numbered is refused
    // here.
    for (const auto& [codInt, novo] : m_novos)
        if (codInt <= 0 || novo.toLongLong() <= 0)
            return recusa(QStringLiteral("A lista de sócios não tem uma numeração válida."));
    return {};
}

Failure NovaNumeracao::verificar(QByteArrayView socios) const
{
    if (Failure f = RenumeracaoSocios::VerificarFichasPerdidas(socios); f)
        return f;
    std::vector<qint64> activos;
    for (const RenumeracaoSocios::Membro& m : RenumeracaoSocios::Membros(socios))
        if (m.activo)
            activos.push_back(qint64(m.codInt));
    std::sort(activos.begin(), activos.end());
    // Both sides are sorted, and the form with four iterators also compares lengths: a list of 4,
    // 9 and 12 against a file with 4 and 9 is refused.
    const bool iguais = std::equal(activos.begin(), activos.end(), m_novos.begin(), m_novos.end(),
                                   [](qint64 a, const auto& novo) { return a == novo.first; });
    if (!iguais)
        return recusa(QStringLiteral("Os sócios activos já não são os desta lista: o ficheiro de sócios foi "
                                     "alterado noutro posto depois de a lista ser lida. Feche esta janela e "
                                     "abra-a de novo."));
    return {};
}

bool NovaNumeracao::alterar(char* registo)
{
    const qint64 codInt = qint64(CamposSocio::CodInt(registo));
    const auto it = std::lower_bound(m_novos.begin(), m_novos.end(), codInt,
                                     [](const auto& novo, qint64 c) { return novo.first < c; });
    // lower_bound gives the first CodInt not below the one sought, which may be another member's
    // or the end, hence both tests before the number is used.
    if (it == m_novos.end() || it->first != codInt || CamposSocio::Estado(registo) != FichaSocio::EstadoActivo)
        return false;
    escreverNoRegisto(registo, CamposSocio::NumSocio(), it->second);
    return true;
}

}  // namespace RenumeracaoAutomatica
