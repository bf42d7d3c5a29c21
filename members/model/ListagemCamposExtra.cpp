/*
 * Lists the active members by what one extra field holds for them, and prints the list. Preparar
 * looks through the values to propose limits, Consultar keeps the members whose value lies between
 * two limits, and Compor prints rows whose column widths come from Larguras. Both queries run
 * through visitar, which first loads the values file into a table of distinct values and then
 * scans the member file. A value reaches them with its index in that table, so they can do the
 * costly work once for a value and not once for a member.
 */
#include "members/model/ListagemCamposExtra.h"

#include "core/dates/Idade.h"
#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/Paginador.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "members/model/CamposExtra.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"
#include "platform/text/TextOrder.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>

namespace ListagemCamposExtra {

namespace {

QString semEspacosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return n == t.size() ? t : t.left(n);
}

QStringView semEspacosFinais(QStringView t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    // A view into the text behind `t`, valid as long as that text lives.
    return t.first(n);
}

// What QString::number gives for `x`, written into `buffer`.
QStringView inteiro(qint64 x, std::array<char16_t, 24>& buffer)
{
    // Negating as unsigned also works for the lowest qint64, whose positive value does not fit a
    // qint64.
    quint64 u = x < 0 ? 0 - quint64(x) : quint64(x);
    qsizetype i = qsizetype(buffer.size());
    // Digits are filled in from the back, and do-while makes 0 give one digit. The longest result,
    // 19 digits and a sign, fits the 24 places.
    do {
        buffer[size_t(--i)] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (x < 0)
        buffer[size_t(--i)] = u'-';
    return QStringView(buffer.data() + i, qsizetype(buffer.size()) - i);
}

// The values of field n in the values file, right-trimmed, each distinct one
// kept once: `id[r]` is the index of record r's value, 0 (the empty text) for
// a record the file does not hold or a blank value. Value i's bytes are
// `bytes[inicio[i], inicio[i + 1])`, its text the same span of `textos` (the
// code page gives one character a byte).
struct TabelaValores {
    std::vector<quint32> id;
    QByteArray bytes;
    QString textos;
    // Starts with two zeros, the empty span of value 0. The first value, of 3 bytes, then gets
    // index 2 - 1 = 1 and leaves {0, 0, 3}.
    std::vector<qsizetype> inicio{0, 0};
    quint32 de(double codInt) const
    {
        const qint64 r = qint64(codInt);
        return r >= 1 && r < qint64(id.size()) ? id[size_t(r)] : 0;
    }
    QStringView texto(quint32 i) const
    {
        // Works once `textos` has been decoded; while the file is being scanned the values can be
        // reached through `chave` alone.
        return i == 0 ? QStringView() : QStringView(textos).sliced(inicio[i], inicio[i + 1] - inicio[i]);
    }
    QByteArrayView chave(quint32 i) const { return QByteArrayView(bytes).sliced(inicio[i], inicio[i + 1] - inicio[i]); }
};

// An open-addressing table of the distinct values by their bytes: no
// allocation for each value, which matters when every member has his own
// (a number, a telephone). Sized for a value shared by every four records
// or so, it grows, at half load, when more differ.
class ValoresDistintos {
public:
    ValoresDistintos(TabelaValores& t, qint64 registos) : m_t(t)
    {
        // 10,000 records ask for 5,000 places and get 8,192, the next power of two from 64 up.
        dimensionar(size_t(std::max<qint64>(registos, 0)) / 2);
    }
    quint32 indice(QByteArrayView b)
    {
        if (b.isEmpty())
            return 0;
        const size_t mascara = m_lugares.size() - 1;
        // Steps on from the hashed place to the next until it meets the value or a free place. The
        // search ends because novo keeps more than half of the places free; the mask stands in for
        // a remainder, as the size is a power of two.
        for (size_t i = hash(b) & mascara;; i = (i + 1) & mascara) {
            const quint32 j = m_lugares[i];
            if (j == 0)
                return novo(b, i);
            if (m_t.chave(j) == b)
                return j;
        }
    }

private:
    quint32 novo(QByteArrayView b, size_t lugar)
    {
        const auto i = quint32(m_t.inicio.size() - 1);
        // The value is stored before the table may grow, because dimensionar rebuilds the places
        // from what m_t holds.
        m_t.bytes.append(b);
        m_t.inicio.push_back(m_t.bytes.size());
        m_lugares[lugar] = i;
        // A table of 64 doubles on its 32nd value. The index returned stays good, the place
        // `lugar` does not.
        if (size_t(i) * 2 >= m_lugares.size())
            dimensionar(m_lugares.size() * 2);
        return i;
    }
    void dimensionar(size_t minimo)
    {
        size_t n = 64;
        while (n < minimo)
            n *= 2;
        m_lugares.assign(n, 0);
        // Indexes run from 1 to size - 2, since `inicio` has one more entry to close the last
        // value. The values are known to differ, so a free place is looked for without comparing.
        for (quint32 j = 1; j + 1 < quint32(m_t.inicio.size()); ++j) {
            size_t i = hash(m_t.chave(j)) & (n - 1);
            while (m_lugares[i] != 0)
                i = (i + 1) & (n - 1);
            m_lugares[i] = j;
        }
    }
    static size_t hash(QByteArrayView b)
    {
        quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(b.size());
        qsizetype i = 0;
        for (quint64 w; i + 8 <= b.size(); i += 8) {
            std::memcpy(&w, b.data() + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        }
        for (; i < b.size(); ++i)
            h = (h ^ quint8(b[i])) * 0x100000001B3ull;
        // The mask keeps just the low bits, so high bits are folded into them.
        return size_t(h ^ (h >> 29));
    }
    TabelaValores& m_t;
    std::vector<quint32> m_lugares;  // 0 free, else a value's index
};

TabelaValores lerValores(int n)
{
    TabelaValores t;
    // A field number out of range gives a table without records, in which members have the blank
    // value, and the values file is not opened.
    if (n < 1 || n > SubFichaSocio::Campos)
        return t;
    const RecordFile v(SubFichaSocio::fileName, SubFichaSocio::length);
    v.check();
    // One more place than records, as they count from 1.
    t.id.assign(size_t(v.recordCount() + 1), 0);
    const FieldBytes campo(
        FieldPlace{0, 2 + SubFichaSocio::Largura * (n - 1), SubFichaSocio::Largura, FieldPlace::Text});
    ValoresDistintos distintos(t, v.recordCount());
    const bool lidos = v.scan([&](qint64 r, QByteArrayView bytes) {
        const quint32 i = distintos.indice(campo.text(bytes));
        if (r < qint64(t.id.size()))
            t.id[size_t(r)] = i;
        return true;
    });
    // The function above does not ask to stop, so false here means a failed read.
    if (!lidos)
        v.check();
    // Decoded in one go after the scan, which the spans allow as a character stands at its byte's
    // position.
    t.textos = Cp1252::decode(t.bytes);
    return t;
}

// Visits the active members in file order with the value of field n:
// (the member, the value right-trimmed, its index among the distinct values).
// The values file is scanned once, then the member file once, both in blocks.
template <class F> void visitar(int n, F&& visita)
{
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.check();
    // The table lives as long as this call, so the value views handed to `visita` must not be used
    // after visitar returns.
    const TabelaValores valores = lerValores(n);
    const bool lido = f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome,
                                   &FichaSocio::DataNascimento, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
        if (s.activo()) {
            const quint32 id = valores.de(s.CodInt);
            visita(s.CodInt, s.NumSocio, s.Nome, s.DataNascimento, valores.texto(id), id);
        }
        return true;
    });
    if (!lido)
        f.check();
}

double numero(const QString& t) { return CamposExtra::LerNumero(t).value_or(0); }

// A text that is no hour comes back as it is and is then compared as text.
QString hora(const QString& t) { return CamposExtra::LerHora(t).value_or(t); }

}  // namespace

Campo LerCampo(int n)
{
    if (n < 1 || n > CamposExtra::Campos)
        return {n, {}, 0, 0, {}};
    const DefinicoesSubFicha d = LerDefinicoesSubFicha();
    const CampoSubFicha& c = d.campos[size_t(n) - 1];
    return {n, c.Titulo, c.TipoCampo, c.Largura, d.danificados.contains(n) ? d.aviso() : QString()};
}

bool TextoAteOuIgual(const QString& a, const QString& b) { return TextOrder::compare(a, b) <= 0; }

Preparacao Preparar(const Campo& campo, const QDateTime& agora)
{
    Preparacao p;
    // Both start at 0, so the proposed range includes 0: values 5 and 8 give 0 to 8, and -3 and 4
    // give -3 to 4.
    double menor = 0, maior = 0;
    // Today and now are the starting points, lowered by earlier values below; without one, both
    // limits come out the same.
    QString hoje = Regional::formatDate(agora.date()), desdeHora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    QStringList textos;
    QSet<QString> chaves;  // the texts in capitals, to find a value once
    std::vector<bool> vistos;  // by value index: a value's second member changes nothing
    visitar(campo.numero, [&](double, const QString&, const QString&, const QString&, QStringView valor, quint32 id) {
        if (id >= vistos.size())
            vistos.resize(id + 1, false);
        if (vistos[id] || valor.trimmed().isEmpty())
            return;
        vistos[id] = true;
        const QString v = valor.toString();
        switch (campo.tipo) {
        case 0: {
            const QString chave = v.toUpper();
            // Capitals decide what counts as the same text, and the first spelling met is kept:
            // "Lisboa" then "LISBOA" leaves "Lisboa".
            if (!chaves.contains(chave)) {
                chaves.insert(chave);
                textos << v;
            }
            break;
        }
        case 1:
            // A date value of 0 or less is passed over; `hoje` moves back to the earliest date
            // met.
            if (const double d = ValorDatas::ValorData(v); d > 0 && d < ValorDatas::ValorData(hoje))
                hoje = Regional::formatDate(Regional::dateFromDayNumber(d));
            break;
        case 2:
            // Compared as text, which is also the order of time for the form HH:mm:ss.
            if (const QString h = hora(v); h < desdeHora)
                desdeHora = h;
            break;
        case 3:
        case 4:
            if (const std::optional<double> x = CamposExtra::LerNumero(v)) {
                menor = std::min(menor, *x);
                maior = std::max(maior, *x);
            }
            break;
        default: break;
        }
    });
    switch (campo.tipo) {
    case 0:
        TextOrder::sort(textos);
        p.valores = QStringList{QString()} + textos;
        break;
    case 1:
        p.desde = hoje;
        p.ate = Regional::formatDate(agora.date());
        break;
    case 2:
        p.desde = desdeHora;
        p.ate = agora.time().toString(QStringLiteral("HH:mm:ss"));
        break;
    case 3:
        p.desde = CamposExtra::FormatarNumero(menor);
        p.ate = CamposExtra::FormatarNumero(maior);
        break;
    case 4:
        p.desde = CamposExtra::FormatarMoeda(menor);
        p.ate = CamposExtra::FormatarMoeda(maior);
        break;
    default: break;
    }
    return p;
}

PackedRows Consultar(const Campo& campo, const QString& desde, const QString& ate, const QDate& hoje)
{
    PackedRows linhas;
    linhas.setCols(Colunas);
    if (campo.tipo < 0 || campo.tipo > 4)
        return linhas;
    // Prepared the way a stored value is, cut at the end and in capitals, so that case does not
    // decide the comparison.
    const QString de = semEspacosFinais(desde).toUpper(), a = semEspacosFinais(ate).toUpper();
    const double diaDe = ValorDatas::ValorData(desde), diaAte = ValorDatas::ValorData(ate);
    const QString horaDe = hora(desde), horaAte = hora(ate);
    // A limit that is no number counts as 0, whereas a value that is none is refused by avaliar.
    const double numDe = numero(desde), numAte = numero(ate);
    QString maiusculas;  // reused: a text value in capitals
    const auto avaliar = [&](QStringView valor) {
        if (campo.tipo == 0) {
            maiusculas.setUnicode(valor.data(), valor.size());
            // Moved through toUpper so that the buffer can be used again instead of a new text for
            // each value.
            maiusculas = std::move(maiusculas).toUpper();
            return TextoAteOuIgual(de, maiusculas) && TextoAteOuIgual(maiusculas, a);
        }
        const QString v = valor.toString();
        switch (campo.tipo) {
        case 1: {
            const double d = ValorDatas::ValorData(v);
            return d > 0 && diaDe <= d && d <= diaAte;
        }
        case 2: {
            const QString h = hora(v);
            return horaDe <= h && h <= horaAte;
        }
        default: {
            const std::optional<double> x = CamposExtra::LerNumero(v);
            return x && numDe <= *x && *x <= numAte;
        }
        }
    };
    // Values and birth dates repeat across members: each is judged, shown and
    // aged once. A value by its index; a birth date in the stored form
    // "dd-mm-yyyy" by a number made of its digits, another text by itself.
    std::vector<qint8> julgados;  // -1 not yet judged
    // Views into the values table or into `feitos`, filled for the values that pass. A deque
    // leaves its elements in place as it grows at the end.
    std::vector<QStringView> mostrados;
    std::deque<QString> feitos;  // the shown forms of the kinds that are not text
    QHash<quint32, int> idadesPorDigitos;
    QHash<QString, int> idades;
    const auto idade = [&](const QString& nascimento) {
        quint32 k = 0;
        bool digitos = nascimento.size() == 10 && nascimento[2] == u'-' && nascimento[5] == u'-';
        for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            if (!digitos)
                break;
            const char16_t c = nascimento[i].unicode();
            digitos = c >= u'0' && c <= u'9';
            // "05-03-1990" gives 5031990; eight digits stay below 100,000,000 and fit a quint32.
            // With a character that is no digit k is not used, and the text itself becomes the
            // key.
            k = k * 10 + quint32(c - u'0');
        }
        const auto naData = [&] { return Idades::IdadeNaData(nascimento, hoje).value_or(0); };
        if (digitos) {
            auto i = idadesPorDigitos.constFind(k);
            if (i == idadesPorDigitos.cend())
                i = idadesPorDigitos.insert(k, naData());
            return *i;
        }
        auto i = idades.constFind(nascimento);
        if (i == idades.cend())
            i = idades.insert(nascimento, naData());
        return *i;
    };
    std::array<QStringView, Colunas> celulas;
    // One buffer for each number, as both are in the row at once; they are written over for the
    // next member.
    std::array<char16_t, 24> codigo, anos;
    visitar(campo.numero, [&](double codInt, const QString& numSocio, const QString& nome, const QString& nascimento,
                              QStringView v, quint32 id) {
        // Members are met in file order, not in the order of the indexes, so one may lie past the
        // end; both vectors grow together.
        if (id >= julgados.size()) {
            julgados.resize(id + 1, -1);
            mostrados.resize(id + 1);
        }
        if (julgados[id] < 0) {
            julgados[id] = avaliar(v) ? 1 : 0;
            if (julgados[id])
                mostrados[id] = campo.tipo == 0
                                    ? v
                                    : QStringView(feitos.emplace_back(CamposExtra::Mostrado(campo.tipo, v.toString())));
        }
        if (!julgados[id])
            return;
        celulas[ColCodInt] = inteiro(qint64(codInt), codigo);
        celulas[ColNumero] = semEspacosFinais(QStringView(numSocio));
        celulas[ColNome] = semEspacosFinais(QStringView(nome));
        celulas[ColValor] = mostrados[id];
        celulas[ColIdade] = inteiro(idade(nascimento), anos);
        linhas.appendRowViews(celulas);
    });
    return linhas;
}

Medidas Larguras(int largura, double grelhaCm, bool idade)
{
    constexpr double Folha = 20.3;
    // Number 1.5 cm and name 6 cm, plus 1.5 cm for the age.
    const double fixas = 7.5 + (idade ? 1.5 : 0);
    // A `largura` of 50 with a 3 cm grid gives w = 5; with the age column 14 cm are used and the
    // margin is (20.3 - 14) / 2 = 3.15. One of 200 is cut from 20 to 11.3 cm, with no margin.
    double w = largura / 10.0;
    if (w < grelhaCm)
        w = grelhaCm;
    // The row ends within the sheet: with the age column the value column
    // gives it room rather than push it off the paper.
    if (w + fixas > Folha)
        w = Folha - fixas;
    const double m = w + fixas < Folha ? (Folha - (w + fixas)) / 2 : 0;
    return {w, m};
}

namespace {

constexpr double Branco = 16777215;
constexpr double PrimeiraLinha = 6;
constexpr double Passo = 0.5;
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

}  // namespace

int Compor(int linhas, const std::function<QString(int, int)>& texto, const Impressao& imp, const CoresListagem& cores,
           const QString& spool)
{
    const double m = imp.medidas.m, w = imp.medidas.w;
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    // Counts one row more than there are: no rows give 1 page, and exactly LinhasPagina rows give
    // 2. It has to agree with how the Paginador below turns pages, as footers show it from page 1
    // on.
    const int total = (linhas + 1 + LinhasPagina - 1) / LinhasPagina;
    QList<CxTxt> lote;
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        CxTxt& c = lote.back();
        c.FontName = Arial;
        return c;
    };
    const auto dados = [&](CxTxt& c, qint16 tamanho, bool moldura) {
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        c.FontSize = tamanho;
        c.Borda = moldura ? Sim : 0;
    };
    const auto despejar = [&] {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
    };
    const auto inicio = [&](int pagina) {
        despejar();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = caixa(pagina, imp.titulo, Centro, 0, 20.3, 4, 5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontSize = 14;
        t.FontBold = Sim;
        t.Transparente = Sim;
        // The edges have to stay the same as those passed to celula below.
        const auto cabeca = [&](const QString& titulo, double esquerda, double direita) {
            CxTxt& c = caixa(pagina, titulo, Centro, esquerda, direita, 5.3, 5.8);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = fundoFixo;
        };
        cabeca(QStringLiteral("Nº"), m, m + 1.5);
        cabeca(QStringLiteral("Nome do Sócio"), m + 1.5, m + 7.5);
        cabeca(imp.cabecalho, m + 7.5, m + 7.5 + w);
        if (imp.idade)
            cabeca(QStringLiteral("Idade"), m + 7.5 + w, m + 9 + w);
    };
    // Read by rodape when it runs, so it must be set before terminar for the last footer to come
    // out at size 8 instead of 10.
    bool ultimo = false;
    const auto rodape = [&](int pagina, double y) {
        CxTxt& c = caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, 15, 20,
                         PrimeiraLinha + y, PrimeiraLinha + y + 0.5);
        dados(c, ultimo ? 8 : 10, false);
    };
    Paginador p({LinhasPagina, Passo, true}, inicio, rodape);
    p.comecar();
    for (int i = 1; i <= linhas; ++i) {
        const double topo = PrimeiraLinha + p.linha();
        const auto celula = [&](int coluna, int alinhamento, double esquerda, double direita) {
            dados(caixa(p.pagina(), texto(i, coluna), alinhamento, esquerda, direita, topo, topo + Passo), 8, true);
        };
        celula(ColNumero, Centro, m, m + 1.5);
        celula(ColNome, Esquerda, m + 1.5, m + 7.5);
        celula(ColValor, Esquerda, m + 7.5, m + 7.5 + w);
        if (imp.idade)
            celula(ColIdade, Centro, m + 7.5 + w, m + 9 + w);
        p.quebrar(i < linhas);
    }
    ultimo = true;
    // The last footer can still join the list here, so the list is written after it.
    const int paginas = p.terminar();
    despejar();
    return paginas;
}

}  // namespace ListagemCamposExtra
