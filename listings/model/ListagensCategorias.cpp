#include "listings/model/ListagensCategorias.h"

#include "core/dates/Idade.h"
#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "listings/model/Idades.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"
#include "platform/text/TextOrder.h"
#include "platform/time/Clock.h"

#include <array>
#include <cstring>

namespace ListagensCategorias {

using namespace ConsultaSocios;
using namespace ImpressaoListagem;
using EstatisticaListagem::Tabela;

namespace {

const QString Verdadeiro = QStringLiteral("True");

QString num(const FichaSocio& s) { return SemEspacosFinais(s.NumSocio); }
bool marcado(const Valores& v, const char* nome) { return v.value(QString::fromLatin1(nome)) == Verdadeiro; }

// From the number in Socio1 to the number in Socio2; a bound that is no number reads 0.
bool numeroEntre(const FichaSocio& s, const Contexto& c)
{
    const double n = Val(num(s));
    return c.limite(QStringLiteral("Socio1")).value_or(0) <= n && c.limite(QStringLiteral("Socio2")).value_or(0) >= n;
}

QDate hojeDe(const Contexto& c) { return c.data; }

FolhaListagem folha(const Valores& v, const char* titulo, double topo, double baixo)
{
    FolhaListagem f;
    f.titulo = QString::fromUtf8(titulo);
    f.tituloTopo = topo;
    f.tituloBaixo = baixo;
    f.fonte.nome = v.value(QStringLiteral("Letra"), QStringLiteral("Arial"));
    f.fonte.tamanho = Regional::parseNumber(v.value(QStringLiteral("TLetra"))).value_or(8);
    f.fonte.negrito = marcado(v, "tBold");
    f.fonte.italico = marcado(v, "tItalic");
    f.cores = CoresListagem::Ler();
    return f;
}

// The search line of the criteria: the text, then the member-number range.
LinhaTexto criterios(const Valores& v, const QString& texto, qint16 tamanho, double topo)
{
    LinhaTexto l;
    l.texto = texto + QStringLiteral("; do sócio nº") + v.value(QStringLiteral("Socio1")) +
              QStringLiteral(" Até ao Sócio Nº ") + v.value(QStringLiteral("Socio2"));
    l.tamanho = tamanho;
    l.topo = topo;
    return l;
}

std::optional<int> paginasIndicadas(const Valores& v) { return int(Val(v.value(QStringLiteral("Npag2")))); }

Grupo grupo(std::function<QString(const QString&)> texto, int limite)
{
    Grupo g;
    g.coluna = 0;
    g.texto = std::move(texto);
    g.limiteLinhas = limite;
    return g;
}

Listagem categoria()
{
    Listagem l = NovaListagem("soc314", "Relação de Sócios por Categoria", {9600, 7200},
                              "<Categoria|^Nº Sócio|<Nome do Sócio|<Morada|<Localidade|codint",
                              {1700, 1050, 3100, 3000, 2900, 0}, 1, 5, "Label20", "Ver Ficha Sócio Nº",
                              "Listagem de Sócios por Categoria");
    l.campos =
        Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio, &FichaSocio::Nome,
                               &FichaSocio::Morada, &FichaSocio::Localidade, &FichaSocio::Categoria);
    l.linha = [](const Contexto& c) -> Construtor {
        return [&c](const FichaSocio& s, Celulas& linha) {
            // A category outside 1 to 30 has no name: it lists as an empty one.
            const QString& nome = c.categoria(s.Categoria);
            if (!TextOrder::within(nome, c.valor(QStringLiteral("Combo1")).trimmed(),
                                   c.valor(QStringLiteral("Combo2")).trimmed()) ||
                !numeroEntre(s, c))
                return false;
            linha.poe(0, nome);
            PoeMorada(linha, s, 1, 5);
            return true;
        };
    };
    l.depois = [](Resultado& r) { Ordenar(r, 0, 5); };
    l.ordemImpressao = [](const Valores& v) {
        // Category first, then the column of the marker that reads "Sim".
        for (int i = 1; i < 3; ++i)
            if (v.value(QStringLiteral("Assinala(%1)").arg(i)) == u"Sim")
                return std::vector<int>{0, i};
        return std::vector<int>{0, 0};
    };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha(v, "Relação de sócios por tipo ou categoria", 3.5, 4.5);
        f.colunas = {
            {"Nº", 1, 3, 1, Centro}, {"Nome do Sócio", 3, 15, 2, Esquerda}, {"Tipo/Categoria", 15, 20, 0, Esquerda}};
        return f;
    };
    return l;
}

// soc317 and soc3191: the value of one text field, ranged.
Listagem porValor(bool nacionalidade)
{
    Listagem l = nacionalidade ? NovaListagem("soc317", "Relação de Sócios por Nacionalidade", {9600, 7200},
                                              "<Nacionalidade|^Nº|<Nome do Sócio|<Morada|<Localidade|codint",
                                              {2000, 1000, 5000, 4500, 3500, 0}, 1, 5, "Label11", "Ver Ficha Sócio Nº",
                                              "Listagem de Sócios por Nacionalidade")
                               : NovaListagem("soc3191", "Relação de Sócios por Estado Cívil", {9600, 7200},
                                              "<Estado Cívil|^Nº|<Nome do Sócio|<Morada|<Localidade|codint",
                                              {1800, 1000, 4000, 3500, 3000, 0}, 1, 5, "Label11", "Ver Ficha Sócio Nº ",
                                              "Listagem de sócios por estado cívil");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                                      nacionalidade ? &FichaSocio::Nacionalidade : &FichaSocio::EstadoCivil);
    l.linha = [nacionalidade](const Contexto& c) -> Construtor {
        return [nacionalidade, &c](const FichaSocio& s, Celulas& linha) {
            const QString valor = SemEspacosFinais(nacionalidade ? s.Nacionalidade : s.EstadoCivil);
            if (!numeroEntre(s, c) ||
                !TextOrder::within(valor, c.valor(QStringLiteral("Combo1")), c.valor(QStringLiteral("Combo2"))))
                return false;
            linha.poeSemEspacosFinais(0, nacionalidade ? s.Nacionalidade : s.EstadoCivil);
            PoeMorada(linha, s, 1, 5);
            return true;
        };
    };
    l.depois = [](Resultado& r) { Ordenar(r, 0, 5); };
    l.folha = [nacionalidade](const Valores& v, const GridRules::CellText&) {
        const QString de = v.value(QStringLiteral("Combo1")), ate = v.value(QStringLiteral("Combo2"));
        FolhaListagem f;
        if (nacionalidade) {
            f = folha(v, "Relação de Sócios por Nacionalidade", 3.0, 4.1);
            f.linhas.push_back(criterios(v,
                                         QStringLiteral("Pesquisa efectuada desde a nacionalidade: ") + de +
                                             QStringLiteral(" até à nacionalidade ") + ate,
                                         6, 4.1));
            f.grupo = grupo([](const QString& k) { return QStringLiteral("Sócios com Nacionalidade ") + k; }, 44);
        } else {
            f = folha(v, "Relação de Sócios por Estado Cívil", 3.1, 4.1);
            f.linhas.push_back(criterios(v,
                                         QStringLiteral("Pesquisa efectuada desde o estado cívil de: ") + de +
                                             QStringLiteral(" até ao estado cívil de ") + ate,
                                         5, 4.1));
            f.grupo = grupo([](const QString& k) { return QStringLiteral("Relação de Sócios ") + k; }, 42);
            f.totalIndicado = paginasIndicadas(v);
        }
        f.colunas = ColunasMorada(marcado(v, "Assinala"), 1);
        return f;
    };
    return l;
}

// The distinct values a pass meets, by the field's stored bytes, padding and
// all, in the order first met: one text padded two ways is two entries that
// decode alike, which the lists and counts built from them merge anyway. A
// member file holds a handful of them, met again in each of 100,000 records:
// the first few are also kept side by side in one array of the field's width,
// with each one's first eight bytes, so the usual lookup is a few loads and no
// call; past those, compared one by one while they are few, looked up by hash
// once they are many.
class Distintos {
public:
    // The value's position, and whether it was met now for the first time.
    std::pair<size_t, bool> procurar(QByteArrayView guardado)
    {
        if (guardado.size() == m_largura) {
            // Members come in no order of these values, so a guess at which one
            // follows is wrong half the time: each value's key (primeiros) is
            // looked at, without a branch, and the one that matches is
            // compared in full (procurarOutro settles two that begin alike).
            const quint64 chave = primeiros(guardado);
            size_t achado = m_chaves.size();
            for (size_t i = 0; i < m_chaves.size(); ++i)
                achado = m_chaves[i] == chave ? i : achado;
            if (achado < m_chaves.size() &&
                iguais(m_lado.data() + achado * size_t(m_largura), guardado.data(), m_largura))
                return {achado, false};
        }
        return procurarOutro(guardado);
    }
    // The text of the value at `i`, as the record's decoding gives it.
    QString texto(size_t i) const { return RecordReader::decodeText(m_valores[i]); }
    size_t size() const { return m_valores.size(); }

private:
    static constexpr size_t LadoALado = 16;

    std::pair<size_t, bool> procurarOutro(QByteArrayView guardado)
    {
        if (m_valores.size() <= LadoALado) {
            for (size_t i = 0; i < m_valores.size(); ++i)
                if (m_valores[i].size() == guardado.size() &&
                    iguais(m_valores[i].constData(), guardado.data(), guardado.size()))
                    return {m_ultimo = i, false};
        } else if (m_ultimo < m_valores.size() && m_valores[m_ultimo] == guardado) {
            // Runs of one value are common (members entered in turn); try the last one first.
            return {m_ultimo, false};
        } else if (const auto p = m_posicoes.constFind(QByteArray::fromRawData(guardado.data(), guardado.size()));
                   p != m_posicoes.cend()) {
            return {m_ultimo = *p, false};
        }
        if (m_valores.empty())
            m_largura = guardado.size();
        // Only the first values, of the field's width, side by side: the
        // positions there are those of m_valores.
        if (m_chaves.size() == m_valores.size() && m_chaves.size() < LadoALado && guardado.size() == m_largura) {
            m_chaves.push_back(primeiros(guardado));
            m_lado.insert(m_lado.end(), guardado.begin(), guardado.end());
        }
        m_valores.emplace_back(guardado.toByteArray());
        m_posicoes.insert(m_valores.back(), m_valores.size() - 1);
        return {m_ultimo = m_valores.size() - 1, true};
    }
    // A value's first sixteen bytes folded into eight: values that begin alike
    // ("Divorciado", "Divorciada") mostly differ by the sixteenth.
    static quint64 primeiros(QByteArrayView b)
    {
        if (b.size() >= 16)
            return oito(b.data()) ^ oito(b.data() + 8);
        if (b.size() >= 8)
            return oito(b.data());
        quint64 k = 0;
        std::memcpy(&k, b.data(), size_t(b.size()));
        return k;
    }
    // Eight bytes at a time, inline: two values of a field mostly differ in their
    // first eight, and a call to compare them would cost more than the comparing.
    // A value of eight bytes or more ends with the eight bytes that end it, those
    // already compared or not, so no byte is compared alone.
    static bool iguais(const char* p, const char* q, qsizetype n)
    {
        if (n < 8)
            return std::memcmp(p, q, size_t(n)) == 0;
        for (qsizetype i = 0; i < n - 8; i += 8)
            if (oito(p + i) != oito(q + i))
                return false;
        return oito(p + n - 8) == oito(q + n - 8);
    }
    static quint64 oito(const char* p)
    {
        quint64 x;
        std::memcpy(&x, p, 8);  // one load
        return x;
    }
    std::vector<QByteArray> m_valores;
    qsizetype m_largura = -1;       // the field's width: that of the first value met
    std::vector<quint64> m_chaves;  // the first values' first bytes, by primeiros
    std::vector<char> m_lado;       // the first values, m_largura bytes each
    QHash<QByteArray, size_t> m_posicoes;
    size_t m_ultimo = 0;
};

// The filters soc3192 and soc3192BI share: number, sex, marital status (both
// trimmed, by character code) and age; the query's values read once. They read
// the record's bytes: a sex or status is decoded and compared once for each
// value stored, its answer kept for the members that share it.
class FiltroIdades {
public:
    explicit FiltroIdades(const Contexto& c)
        : m_socioDe(c.limite(QStringLiteral("Socio1")).value_or(0)),
          m_socioAte(c.limite(QStringLiteral("Socio2")).value_or(0)), m_idadeDe(c.val(QStringLiteral("Combo1"))),
          m_idadeAte(c.val(QStringLiteral("Combo2"))), m_sexo(c, FieldBytes(&FichaSocio::Sexo), "Combo3", "Combo4"),
          m_estado(c, FieldBytes(&FichaSocio::EstadoCivil), "Combo5", "Combo6")
    {}
    bool aceita(QByteArrayView registo, int idade)
    {
        if (!(m_idadeDe <= idade && idade <= m_idadeAte))
            return false;
        // The number's trailing spaces do not change its value.
        const QByteArrayView numero = m_numSocio.stored(registo);
        const std::optional<qint64> digitos = FichasSocios::DigitosNumSocio(numero);
        const double n = digitos ? double(*digitos) : Val(RecordReader::decodeText(numero));
        return m_socioDe <= n && n <= m_socioAte && m_sexo.aceita(registo) && m_estado.aceita(registo);
    }

private:
    // One text field between two of the query's values.
    class Entre {
    public:
        Entre(const Contexto& c, const FieldBytes& campo, const char* de, const char* ate)
            : m_campo(campo), m_de(c.valor(QString::fromLatin1(de))), m_ate(c.valor(QString::fromLatin1(ate)))
        {}
        bool aceita(QByteArrayView registo)
        {
            const auto [i, novo] = m_vistos.procurar(m_campo.stored(registo));
            if (novo) {
                const QString valor = m_vistos.texto(i);
                const QStringView v = QStringView(valor).trimmed();
                m_respostas.push_back(TextOrder::within(v, m_de, m_ate));
            }
            return m_respostas[i];
        }

    private:
        FieldBytes m_campo;
        QString m_de, m_ate;
        Distintos m_vistos;
        std::vector<char> m_respostas;  // by value met
    };
    double m_socioDe, m_socioAte, m_idadeDe, m_idadeAte;
    FieldBytes m_numSocio{&FichaSocio::NumSocio};
    Entre m_sexo, m_estado;
};

char16_t codigo(QChar c) { return c.unicode(); }
char16_t codigo(char c) { return char16_t(static_cast<unsigned char>(c)); }

// A date as these listings show it, "yyyy-mm-dd": a day after 30-12-1899 in
// the stored form "dd-mm-yyyy" is turned about as it stands (100,000 rows) into
// the ten characters at `texto`; false for any other text, which goes Idades::DataAnoMesDia's way.
template <class Vista> bool anoMesDia(Vista data, char* texto)
{
    if (data.size() != 10 || codigo(data[2]) != u'-' || codigo(data[5]) != u'-')
        return false;
    int partes[3] = {0, 0, 0};
    const int inicio[3] = {0, 3, 6}, digitos[3] = {2, 2, 4};
    for (int p = 0; p < 3; ++p)
        for (int i = inicio[p]; i < inicio[p] + digitos[p]; ++i) {
            const char16_t ch = codigo(data[i]);
            if (ch < u'0' || ch > u'9')
                return false;
            partes[p] = partes[p] * 10 + (ch - u'0');
        }
    const int dia = partes[0], mes = partes[1], ano = partes[2];
    if (!QDate::isValid(ano, mes, dia) || !(ano > 1899 || (ano == 1899 && mes == 12 && dia == 31)))
        return false;
    const int de[10] = {6, 7, 8, 9, -1, 3, 4, -1, 0, 1};
    for (int i = 0; i < 10; ++i)
        texto[i] = de[i] < 0 ? '-' : char(codigo(data[de[i]]));
    return true;
}

// The date's cell from the field's decoded text.
void poeAnoMesDia(Celulas& linha, int coluna, const QString& data)
{
    char texto[10];
    if (anoMesDia(QStringView(data), texto)) {
        char16_t largo[10];
        std::copy_n(texto, 10, largo);
        linha.poeTexto(coluna, QStringView(largo, 10));
    } else {
        linha.poeTexto(coluna, Idades::DataAnoMesDia(data));
    }
}
// The same from the field's stored bytes, the usual form written in UTF-8.
void poeAnoMesDiaGuardado(Celulas& linha, int coluna, QByteArrayView guardado)
{
    if (anoMesDia(RecordReader::unpadded(guardado), linha.espaco(coluna)))
        linha.feito(coluna, 10);
    else
        linha.poeTexto(coluna, Idades::DataAnoMesDia(RecordReader::decodeText(guardado)));
}

// The search line soc3192 and soc3192BI print.
LinhaTexto criteriosIdades(const Valores& v)
{
    return criterios(v,
                     QStringLiteral("Pesquisa efectuada a sócios com idades compreendidas entre os ") +
                         v.value(QStringLiteral("Combo1")) + QStringLiteral(" e os ") +
                         v.value(QStringLiteral("Combo2")) + QStringLiteral(" anos de idade"),
                     5, 4.2);
}

Listagem idades()
{
    Listagem l =
        NovaListagem("soc3192", "Relação de Sócios por Idades", {12000, 9000},
                     "^Idade|^Data Nasc.|^Nº|<Nome do Sócio|<Morada|<Localidade|codint|foto|Telefone|Telemóvel",
                     {1000, 1150, 1000, 5000, 4500, 3500, 0, 0, 1200, 1200}, 2, 6, "Label19", "Ver Ficha Sócio Nº",
                     "Listagem de sócios por idades");
    // Only what tells a member in use and active is decoded: the filters and
    // the cells read the record's bytes, and its texts go into the row in UTF-8.
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado);
    l.linha = [](const Contexto& c) -> Construtor {
        const FieldBytes numSocio(&FichaSocio::NumSocio), nome(&FichaSocio::Nome), morada(&FichaSocio::Morada),
            localidade(&FichaSocio::Localidade), telefone(&FichaSocio::Telefone), telemovel(&FichaSocio::Telemovel),
            nascimento(&FichaSocio::DataNascimento);
        return [=, &c, filtro = FiltroIdades(c)](const FichaSocio& s, Celulas& linha) mutable {
            const QByteArrayView r = c.registo;
            const int idade = Idades::IdadeNaData(nascimento.stored(r), hojeDe(c)).value_or(0);
            if (!filtro.aceita(r, idade))
                return false;
            linha.poeNumeroUtf8(0, idade);
            poeAnoMesDiaGuardado(linha, 1, nascimento.stored(r));
            // Number, name, address and locality as PoeMorada gives them:
            // their decoded text has no trailing spaces once the padding is off.
            linha.poeGuardado(2, numSocio.text(r));
            linha.poeGuardado(3, nome.text(r));
            linha.poeGuardado(4, morada.text(r));
            linha.poeGuardado(5, localidade.text(r));
            linha.poeNumeroUtf8(6, qint64(s.CodInt));
            linha.poeUtf8(7, c.foto(s.CodInt));
            linha.poeGuardado(8, telefone.trimmed(r));
            linha.poeGuardado(9, telemovel.trimmed(r));
            return true;
        };
    };
    l.comFotos = true;
    l.depois = [](Resultado& r) { Ordenar(r, 0, 9); };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha(v, "Relação de Sócios por Idades", 3.2, 4.2);
        f.tituloTransparente = true;
        f.linhas.push_back(criteriosIdades(v));
        // The sexes chosen, unless the whole list is.
        const QString de = v.value(QStringLiteral("Combo3")), ate = v.value(QStringLiteral("Combo4"));
        QString sexo;
        const bool todos =
            v.value(QStringLiteral("Combo3.ListIndex")) == u"0" &&
            Val(v.value(QStringLiteral("Combo4.ListIndex"))) == Val(v.value(QStringLiteral("Combo4.ListCount"))) - 1;
        if (!todos)
            sexo = de == ate ? QStringLiteral(" do sexo ") + de
                             : QStringLiteral(" do sexo ") + de + QStringLiteral(" ao sexo ") + ate;
        f.grupo = grupo(
            [sexo](const QString& k) {
                return QStringLiteral("Sócios com idade de ") + k + QStringLiteral(" anos") + sexo;
            },
            42);
        if (marcado(v, "Assinala")) {
            f.colunas = {{"Nº", 1, 2.5, 2, Centro},
                         {"Nome do Sócio", 2.5, 9, 3, Esquerda},
                         {"Morada", 9, 13.5, 4, Esquerda},
                         {"Localidade", 13.5, 18, 5, Esquerda}};
            const QString extra = v.value(QStringLiteral("Combo7"));
            if (extra == u"Nº telefone")
                f.colunas.push_back({"NºTelef.", 18, 20, 8, Centro, Conteudo::TextoIntacto});
            else if (extra == u"Nº telemóvel")
                f.colunas.push_back({"NºTelem.", 18, 20, 9, Centro, Conteudo::TextoIntacto});
            else
                f.colunas.push_back({"Data Nasc.", 18, 20, 1, Centro, Conteudo::Data});
        } else {
            f.colunas = ColunasMorada(false, 2);
        }
        f.totalIndicado = paginasIndicadas(v);
        return f;
    };
    return l;
}

Listagem bilhete()
{
    Listagem l = NovaListagem("soc3192BI", "Relação de Sócios por Bilhete de Identidade", {12000, 9000},
                              "^Nº|<Nome do Sócio|^Data Nasc.|<Nº B.I.|^Data Emissão|<Emitido por|^Val.B.I.|codint",
                              {1000, 5000, 1200, 1200, 1400, 2500, 1200, 0}, 0, 7, "Label19", "",
                              "Relação de Sócios por Bilhete de Identidade");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::EstadoCivil, &FichaSocio::DataNascimento,
                                      &FichaSocio::Sexo, &FichaSocio::NumBI, &FichaSocio::DataEmissaoBI,
                                      &FichaSocio::EmissorBI, &FichaSocio::DataValidadeBI);
    l.linha = [](const Contexto& c) -> Construtor {
        return [&c, filtro = FiltroIdades(c)](const FichaSocio& s, Celulas& linha) mutable {
            if (!filtro.aceita(c.registo, Idades::IdadeSocio(s.DataNascimento, hojeDe(c))))
                return false;
            linha.poeSemEspacosFinais(0, s.NumSocio);
            linha.poeSemEspacosFinais(1, s.Nome);
            poeAnoMesDia(linha, 2, s.DataNascimento);
            linha.poeSemEspacosFinais(3, s.NumBI);
            poeAnoMesDia(linha, 4, s.DataEmissaoBI);
            linha.poeSemEspacosFinais(5, s.EmissorBI);
            poeAnoMesDia(linha, 6, s.DataValidadeBI);
            linha.poeNumero(7, qint64(s.CodInt));
            return true;
        };
    };
    l.depois = [](Resultado& r) {
        // Expired: today is past the validity's day (a text that is no date reads 0, so it is expired too).
        // The shown date reads as the stored one, and a text that is no date is shown as stored.
        const double hoje = Regional::dayNumber(Clock::today());
        for (int i = 0; i < r.linhas.rows(); ++i)
            r.marcadas[size_t(i)] = hoje > ValorDatas::ValorData(r.linhas.text(i, 6));
        Ordenar(r, 0, 7);
    };
    l.colunasMarcadas = {6};
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha(v, "Relação de Sócios por Bilhete de Identidade", 3.2, 4.2);
        f.linhas.push_back(criteriosIdades(v));
        f.colunas = {{"Nº", 1, 2.5, 0, Centro, Conteudo::TextoIntacto},
                     {"Nome do Sócio", 2.5, 9, 1, Esquerda, Conteudo::TextoIntacto},
                     {"Data Nasc.", 9, 11, 2, Centro, Conteudo::TextoIntacto},
                     {"Nº B.I.", 11, 13, 3, Esquerda, Conteudo::TextoIntacto},
                     {"Data Emissão", 13, 15, 4, Centro, Conteudo::TextoIntacto},
                     {"Emitido por:", 15, 18, 5, Esquerda, Conteudo::TextoIntacto},
                     {"Validade", 18, 20, 6, Centro, Conteudo::TextoIntacto}};
        return f;
    };
    return l;
}

Listagem sexo()
{
    Listagem l =
        NovaListagem("Soc314MFs", "Relação de Sócios por Sexo", {12000, 9000},
                     "<Sexo|^Nº|<Nome do Sócio|<Morada|<Localidade|codint|Idade", {2500, 1000, 5000, 4500, 3500, 0}, 1,
                     5, "Label11", "Ver Ficha Sócio Nº", "Listagem de sócios por sexo");
    l.campos = Projection<FichaSocio>(&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio,
                                      &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                                      &FichaSocio::Sexo, &FichaSocio::DataNascimento);
    l.linha = [](const Contexto& c) -> Construtor {
        return [&c](const FichaSocio& s, Celulas& linha) {
            const QString valor = SemEspacosFinais(s.Sexo);
            if (!numeroEntre(s, c) ||
                !TextOrder::within(valor, c.valor(QStringLiteral("Combo1")), c.valor(QStringLiteral("Combo2"))))
                return false;
            linha.poeSemEspacosFinais(0, s.Sexo);
            PoeMorada(linha, s, 1, 5);
            linha.poeNumero(6, Idades::IdadeSocio(s.DataNascimento, hojeDe(c)));
            return true;
        };
    };
    l.depois = [](Resultado& r) { Ordenar(r, 0, 6); };
    l.folha = [](const Valores& v, const GridRules::CellText&) {
        FolhaListagem f = folha(v, "Relação de Sócios por Sexo", 3.2, 4.2);
        f.linhas.push_back(criterios(v,
                                     QStringLiteral("Pesquisa efectuada aos sócios do sexo ") +
                                         v.value(QStringLiteral("Combo1")) + QStringLiteral(" ao sexo ") +
                                         v.value(QStringLiteral("Combo2")),
                                     5, 4.2));
        f.grupo = grupo([](const QString& k) { return QStringLiteral("Sócios do sexo ") + k; }, 42);
        f.colunas = ColunasMorada(marcado(v, "Assinala"), 1);
        f.totalIndicado = paginasIndicadas(v);
        return f;
    };
    return l;
}

}  // namespace

const std::vector<Listagem>& Todas()
{
    static const std::vector<Listagem> l = {categoria(), porValor(true), porValor(false), idades(), bilhete(), sexo()};
    return l;
}

namespace {

void numeroMaior(std::optional<double>& maior, const FichaSocio& s)
{
    const double n = Val(s.NumSocio);
    if (!maior || n > *maior)
        maior = n;
}
// The same from the member number's stored bytes, for the passes that read the
// record's bytes: plain digits (what the file holds) are read where they lie,
// any other text is decoded and read by Val, as above.
void numeroMaior(std::optional<double>& maior, QByteArrayView numSocio)
{
    const std::optional<qint64> digitos = FichasSocios::DigitosNumSocio(numSocio);
    const double n = digitos ? double(*digitos) : Val(RecordReader::decodeText(numSocio));
    if (!maior || n > *maior)
        maior = n;
}

QString textoNumero(const std::optional<double>& maior) { return maior ? QString::number(qint64(*maior)) : QString(); }

// soc317 and soc3191: the list from the first pass, the counters by list position from the second.
template <auto Campo> Abertura abrirValores()
{
    Abertura a;
    ListaOrdenada lista;
    std::optional<double> maior;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio, Campo>(
        [&](qint64, const FichaSocio& s) {
            if (s.activo()) {
                numeroMaior(maior, s);
                lista.acrescentar(SemEspacosFinais(s.*Campo));
            }
            return true;
        });
    std::vector<qint64> contagens(size_t(lista.itens().size()), 0);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, Campo>([&](qint64, const FichaSocio& s) {
        if (s.activo())
            if (const int i = lista.indice(SemEspacosFinais(s.*Campo)); i >= 0)
                ++contagens[size_t(i)];
        return true;
    });
    a.lista = lista.itens();
    a.ultimoNumero = textoNumero(maior);
    for (qsizetype i = 0; i < a.lista.size(); ++i)
        a.estatistica.push_back({a.lista[i], contagens[size_t(i)]});
    EstatisticaListagem::OrdenarPorContagem(a.estatistica);
    return a;
}

}  // namespace

int ListaOrdenada::indice(const QString& valor) const
{
    if (const auto p = m_posicoes.constFind(valor); p != m_posicoes.cend())
        return *p;
    const auto i = std::lower_bound(m_itens.cbegin(), m_itens.cend(), valor, TextOrder::Before{});
    const int posicao = i != m_itens.cend() && TextOrder::compare(*i, valor) == 0 ? int(i - m_itens.cbegin()) : -1;
    m_posicoes.insert(valor, posicao);
    return posicao;
}

int ListaOrdenada::acrescentar(const QString& valor)
{
    if (const int conhecida = indice(valor); conhecida >= 0)
        return conhecida;
    m_posicoes.clear();
    const auto i = std::lower_bound(m_itens.begin(), m_itens.end(), valor, TextOrder::Before{});
    const int posicao = int(i - m_itens.begin());
    if (i != m_itens.end() && TextOrder::compare(*i, valor) == 0)
        return posicao;
    m_itens.insert(posicao, valor);
    return posicao;
}

Abertura AbrirCategorias()
{
    Abertura a;
    ListaOrdenada lista;
    std::array<qint64, 31> contagens{};
    QString ultimo;
    std::optional<double> maior;
    const std::array<QString, 31> nomes = NomesCategorias();
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::NumSocio, &FichaSocio::Categoria>(
        [&](qint64, const FichaSocio& s) {
            if (!s.activo())
                return true;
            const bool conhecida = s.Categoria >= 1 && s.Categoria <= 30;
            lista.acrescentar(conhecida ? nomes[size_t(s.Categoria)] : QString());
            // Only categories 1 to 30 have a counter.
            if (conhecida)
                ++contagens[size_t(s.Categoria)];
            const double n = Val(s.NumSocio.trimmed());
            if (!maior || n >= *maior) {
                maior = n;
                ultimo = s.NumSocio.trimmed();
            }
            return true;
        });
    a.lista = lista.itens();
    a.ultimoNumero = ultimo;
    for (int i = 1; i <= 30; ++i)
        if (contagens[size_t(i)] > 0)
            a.estatistica.push_back({nomes[size_t(i)], contagens[size_t(i)]});
    EstatisticaListagem::OrdenarPorContagem(a.estatistica);
    return a;
}

Abertura AbrirNacionalidades() { return abrirValores<&FichaSocio::Nacionalidade>(); }
Abertura AbrirEstadosCivis() { return abrirValores<&FichaSocio::EstadoCivil>(); }

namespace {

// Whether a birth date as the file keeps it, "dd-mm-yyyy", is of a year that
// cannot give an age above `maior` in `ano`: most members are younger than the
// oldest met so far, and the whole age is worked out only for the others (and
// for any other form). An age is at most the difference of the years, and a
// date that names no day gives no age above 0.
bool abaixoDaMaior(QByteArrayView data, int ano, int maior)
{
    if (data.size() != 10 || data[2] != '-' || data[5] != '-')
        return false;
    int anoNascimento = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
        anoNascimento = anoNascimento * 10 + (data[i] - '0');
    }
    return ano - anoNascimento < maior;
}

}  // namespace

Abertura AbrirIdades()
{
    Abertura a;
    ListaOrdenada sexos, estados;
    Distintos sexosVistos, estadosVistos;
    std::optional<double> maior;
    const QDate hoje = Clock::today();
    const int anoHoje = hoje.year();
    // Every member's fields are read from the record's bytes: a text is decoded
    // only for a sex or status not met before.
    const FieldBytes codInt(&FichaSocio::CodInt), estado(&FichaSocio::Estado), numSocio(&FichaSocio::NumSocio),
        nascimento(&FichaSocio::DataNascimento), sexo(&FichaSocio::Sexo), estadoCivil(&FichaSocio::EstadoCivil);
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scan([&](qint64, QByteArrayView r) {
        if (!(codInt.f64(r) > 0 && estado.i16(r) == FichaSocio::EstadoActivo))
            return true;
        numeroMaior(maior, numSocio.stored(r));
        if (!abaixoDaMaior(nascimento.stored(r), anoHoje, a.idadeMaxima))
            a.idadeMaxima = std::max(a.idadeMaxima, Idades::IdadeNaData(nascimento.stored(r), hoje).value_or(0));
        if (const auto [i, novo] = sexosVistos.procurar(sexo.stored(r)); novo)
            sexos.acrescentar(sexosVistos.texto(i).trimmed());
        if (const auto [i, novo] = estadosVistos.procurar(estadoCivil.stored(r)); novo)
            estados.acrescentar(estadosVistos.texto(i).trimmed());
        return true;
    });
    a.ultimoNumero = textoNumero(maior);
    a.sexos = sexos.itens();
    a.estados = estados.itens();
    return a;
}

Abertura AbrirSexos()
{
    Abertura a;
    ListaOrdenada lista;
    for (const char* fixo : {"Feminino", "Masculino", "Empresa", "Outro"})
        lista.acrescentar(QString::fromLatin1(fixo));
    // The values as stored, in the order first met (the list keeps a value's first
    // spelling), with the members of each; read from the record's bytes.
    Distintos guardados;
    std::vector<qint64> membros;
    std::optional<double> maior;
    const FieldBytes codInt(&FichaSocio::CodInt), estado(&FichaSocio::Estado), numSocio(&FichaSocio::NumSocio),
        sexo(&FichaSocio::Sexo);
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scan([&](qint64, QByteArrayView r) {
        if (!(codInt.f64(r) > 0 && estado.i16(r) == FichaSocio::EstadoActivo))
            return true;
        numeroMaior(maior, numSocio.stored(r));
        const auto [i, novo] = guardados.procurar(sexo.stored(r));
        if (novo)
            membros.push_back(0);
        ++membros[i];
        return true;
    });
    std::vector<QString> valores;
    for (size_t i = 0; i < guardados.size(); ++i)
        valores.push_back(guardados.texto(i));
    for (const QString& valor : valores)
        lista.acrescentar(SemEspacosFinais(valor));
    // Counted once the list is whole, so a value added later never shifts a count.
    std::vector<qint64> contagens(size_t(lista.itens().size()), 0);
    for (size_t i = 0; i < membros.size(); ++i)
        contagens[size_t(lista.indice(SemEspacosFinais(valores[i])))] += membros[i];
    a.lista = lista.itens();
    a.ultimoNumero = textoNumero(maior);
    for (qsizetype i = 0; i < a.lista.size() && i <= 10; ++i)
        a.estatistica.push_back({a.lista[i], contagens[size_t(i)]});
    EstatisticaListagem::OrdenarPorContagem(a.estatistica);
    return a;
}

Abertura Abrir(const QString& janela)
{
    if (janela == u"soc314")
        return AbrirCategorias();
    if (janela == u"soc317")
        return AbrirNacionalidades();
    if (janela == u"soc3191")
        return AbrirEstadosCivis();
    if (janela == u"Soc314MFs")
        return AbrirSexos();
    return AbrirIdades();
}

std::vector<std::optional<quint32>> PintarGrelha(const QStringList& categorias)
{
    std::vector<std::optional<quint32>> cores;
    cores.reserve(size_t(categorias.size()));
    QString anterior;
    bool deixar = false;
    bool primeiraCor = true;
    for (const QString& c : categorias) {
        if (c != anterior)
            deixar = !deixar;
        anterior = c;
        if (deixar) {
            cores.emplace_back();
        } else {
            cores.emplace_back(primeiraCor ? CorFaixa : 16777215u);
            primeiraCor = !primeiraCor;
        }
    }
    return cores;
}

int Paginas(int linhas, int porPagina) { return linhas <= 0 ? 0 : (linhas + porPagina - 1) / porPagina; }

QString Subtitulo(const QString& idadeDe, const QString& idadeAte, const QString& sexoDe, const QString& sexoAte)
{
    QString s = QStringLiteral("Sócios com idade de ") + idadeDe + QStringLiteral(" anos aos ") + idadeAte +
                QStringLiteral(" anos,") + QStringLiteral(" do sexo ") + sexoDe;
    if (sexoDe != sexoAte)
        s += QStringLiteral(" ao sexo ") + sexoAte;
    return s;
}

}  // namespace ListagensCategorias
