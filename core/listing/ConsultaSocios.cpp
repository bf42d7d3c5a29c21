/*
 * Turns the member file into a listing's rows in one pass, with the tables and text helpers that
 * the listings share. Consultar loads the side tables the listing asks for, puts them in a
 * Contexto and has the listing make its row builder from it. Each active, undamaged record is then
 * decoded into one reused FichaSocio, and the builder fills one reused Celulas, which acrescentarA
 * copies into the row store. Cells are mostly views, so a row has to be appended before the next
 * record overwrites the texts it points to. Sorting and marking come last, once every row is in
 * the store.
 */
#include "core/listing/ConsultaSocios.h"

#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"

namespace ConsultaSocios {

// Position 0 belongs to no member, so a code for which EntradaDoCodigo gives 0 or less answers 0,
// the same as a member without a collector record.
double Contexto::cobrador(double codInt) const
{
    const qint64 i = EntradaDoCodigo(codInt, qint64(cobradores.size()));
    return i > 0 ? cobradores[size_t(i)] : 0;
}

// The bytes returned are a view into the query's own table, so a cell may hold them without a copy
// for as long as the query runs.
QByteArrayView Contexto::foto(double codInt) const
{
    const qint64 i = EntradaDoCodigo(codInt, qint64(fotos.size()));
    return i > 0 ? fotos[size_t(i)] : QByteArrayView();
}

// Makes room for three bytes per stored byte, the most a code page character takes in UTF-8,
// converts straight into it and cuts the buffer back to where the conversion ended: a single "é"
// reserves 3 bytes and keeps 2. An empty text adds only its end, so the positions still count up.
void TextosSeguidos::acrescentarGuardado(QByteArrayView guardado)
{
    const QByteArrayView texto = RecordReader::unpadded(guardado);
    const size_t inicio = m_textos.size();
    m_textos.resize(inicio + 3 * size_t(texto.size()));
    m_textos.resize(size_t(Cp1252::toUtf8(texto, m_textos.data() + inicio) - m_textos.data()));
    m_fins.push_back(m_textos.size());
}

// Up to 24 UTF-16 units go into the column's fixed array, longer texts into its QString. Either
// way the cell views the copy, which lasts until the same column is written again, so `texto`
// itself may be a temporary.
void Celulas::poeTexto(int coluna, QStringView texto)
{
    std::array<char16_t, 24>& curto = m_curtos[size_t(coluna)];
    if (texto.size() <= qsizetype(curto.size())) {
        std::copy_n(texto.utf16(), texto.size(), curto.data());
        m_celulas[size_t(coluna)] = QStringView(curto.data(), texto.size());
        m_tipos[size_t(coluna)] = Utf16;
        return;
    }
    // Emptied, not cleared, so that the buffer serves the next rows.
    QString& t = m_textos[size_t(coluna)];
    t.resize(0);
    t.append(texto);
    // The view is taken after the append, which may have moved the buffer.
    m_celulas[size_t(coluna)] = t;
    m_tipos[size_t(coluna)] = Utf16;
}

namespace {

// The digits end at buffer + 24; returns where they begin.
template <class Caracter> int digitosAte24(qint64 numero, Caracter* buffer)
{
    int k = 24;
    // Negating in unsigned arithmetic gives the lowest qint64 its magnitude too, which a signed
    // negation would overflow. The longest result is 19 digits and a sign, so 24 places are
    // enough, and the do-while writes one digit for zero.
    quint64 u = numero < 0 ? 0 - quint64(numero) : quint64(numero);
    do {
        buffer[--k] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (numero < 0)
        buffer[--k] = u'-';
    return k;
}

}  // namespace

// The view points into the caller's buffer and is valid only as long as that is. For -45 the text
// starts at position 21 and is 3 units long.
QStringView EscreverInteiro(qint64 numero, char16_t (&buffer)[24])
{
    const int k = digitosAte24(numero, buffer);
    return QStringView(buffer + k, 24 - k);
}

// The digits sit at the end of the column's room, so the cell is set from where they begin; feito
// would show the room from its start.
void Celulas::poeNumeroUtf8(int coluna, qint64 numero)
{
    char* const b = espaco(coluna);
    const int k = digitosAte24(numero, b);
    poeUtf8(coluna, QByteArrayView(b + k, 24 - k));
}

// `digitos` ends with this call, so the number goes through poeTexto, which copies it, and not
// through poe, which would keep a view of it.
void Celulas::poeNumero(int coluna, qint64 numero)
{
    char16_t digitos[24];
    poeTexto(coluna, EscreverInteiro(numero, digitos));
}

// Shortens the view and copies nothing, so `texto` must still outlive the row. Only the space
// character is cut; tabs and NULs stay.
void Celulas::poeSemEspacosFinais(int coluna, QStringView texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    poe(coluna, texto.first(n));
}

// The types need resetting only after a row with byte cells, as otherwise they are all Utf16
// already. Old views stay in m_bytes but are not read, because acrescentarA goes by the type.
void Celulas::limpar()
{
    std::fill(m_celulas.begin(), m_celulas.end(), QStringView());
    if (m_emBytes)
        std::fill(m_tipos.begin(), m_tipos.end(), Utf16);
    m_emBytes = false;
}

// A row wholly in UTF-16 is handed over in one call; a single byte cell sends the whole row
// through the cell-by-cell path, in column order.
void Celulas::acrescentarA(PackedRows& linhas) const
{
    if (!m_emBytes) {
        linhas.appendRowViews(m_celulas);
        return;
    }
    // Each cell written where it stays in the store: bytes of the code page
    // turned into UTF-8 there, UTF-16 ones (numbers mostly) narrowed there.
    PackedRows::RowWriter linha = linhas.appendRowInPlace();
    for (size_t c = 0; c < m_celulas.size(); ++c) {
        if (m_tipos[c] == Cp1252) {
            linha.cellFromCp1252(m_bytes[c]);
        } else if (m_tipos[c] == Utf8) {
            linha.cell(m_bytes[c]);
        } else if (const QStringView t = m_celulas[c];
                   std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
            // Characters below 0x80 take one UTF-8 byte each, so the room is exactly the text's
            // length. An empty cell comes this way as well and writes nothing.
            char* const d = linha.room(t.size());
            std::transform(t.begin(), t.end(), d, [](QChar ch) { return char(ch.unicode()); });
            linha.done(d + t.size());
        } else {
            linha.cell(t.toUtf8());
        }
    }
}

// The first request for a name reads and keeps its value, later ones find it in the mutable cache.
// Nothing refreshes the cache, so the control values must not change during a query.
double Contexto::dia(const QString& nome) const
{
    auto i = dias.constFind(nome);
    if (i == dias.cend())
        i = dias.insert(nome, ValorDatas::ValorData(valores.value(nome)));
    return *i;
}

// A bound that is no number is cached as well, as an empty optional, so it is not parsed again at
// every member.
std::optional<double> Contexto::limite(const QString& nome) const
{
    auto i = limites.constFind(nome);
    if (i == limites.cend())
        i = limites.insert(nome, Limite(valores.value(nome)));
    return *i;
}

std::optional<qint64> Contexto::limiteCentimos(const QString& nome) const
{
    auto i = limitesCentimos.constFind(nome);
    if (i == limitesCentimos.cend()) {
        qint64 c = 0;
        // The result of readCents tests false when the amount was read, hence the negation.
        const bool lido = !MoneyText::readCents(valores.value(nome), {}, c, MoneyText::Sign::Any);
        i = limitesCentimos.insert(nome, lido ? std::optional<qint64>(c) : std::nullopt);
    }
    return *i;
}

// A name missing from the values reads as an empty text, which Val turns into 0.
double Contexto::val(const QString& nome) const
{
    auto i = vals.constFind(nome);
    if (i == vals.cend())
        i = vals.insert(nome, Val(valores.value(nome)));
    return *i;
}

namespace {

// The photo path of every member by CodInt, as stored (empty without a record).
TextosSeguidos CaminhosFotos()
{
    const RecordFile f(FotoSocio::fileName, FotoSocio::length);
    const FieldBytes caminho(&FotoSocio::CaminhoFoto);
    TextosSeguidos caminhos;
    // Fills position 0, so that record n lands at position n.
    caminhos.acrescentarGuardado({});
    f.scan([&](qint64 n, QByteArrayView registo) {
        // Record numbers the scan passes over get empty texts: if record 3 follows record 1, the
        // size is 2 and one empty text is added before it. This counts on the numbers arriving in
        // ascending order.
        while (qint64(caminhos.size()) < n)
            caminhos.acrescentarGuardado({});
        caminhos.acrescentarGuardado(caminho.stored(registo));
        return true;
    });
    // Pads the end, so that every number up to the record count has a position even when the last
    // records were not delivered.
    while (qint64(caminhos.size()) < f.recordCount() + 1)
        caminhos.acrescentarGuardado({});
    return caminhos;
}

// The collector code of every member by CodInt (0 without a record).
std::vector<double> CodigosCobradores()
{
    std::vector<double> codigos;
    const RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
    // One entry more than there are records, so that a record number is its own index and entry 0
    // stays 0.
    codigos.resize(size_t(f.recordCount()) + 1, 0);
    f.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& c) {
        codigos[size_t(n)] = c.CodCobrador;
        return true;
    });
    return codigos;
}

}  // namespace

std::array<QString, 31> NomesCategorias()
{
    std::array<QString, 31> nomes;
    const RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    // The record number indexes the 31 names unchecked, so CategoriaSocio::Maximo must not go
    // above 30. A category the scan does not deliver keeps an empty name.
    f.scanRange(1, CategoriaSocio::Maximo, [&](qint64 n, QByteArrayView bytes) {
        nomes[size_t(n)] = recordFromBytes<CategoriaSocio>(bytes).Designacao.trimmed();
        return true;
    });
    return nomes;
}

// Skips leading blanks, takes one optional sign and then the digits up to the first other
// character: " -7x" gives -7, while an empty text or a sign alone gives 0.
double Val(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    const int inicio = i;
    const bool negativo = i < texto.size() && texto[i] == u'-';
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        ++i;
    const int digitos = i;
    qint64 inteiro = 0;
    // Accumulating stops after 16 digits so that `inteiro` cannot overflow, but `i` runs on to the
    // end of the digits for the general reading below.
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i)
        if (i - digitos < 16)
            inteiro = inteiro * 10 + (texto[i].unicode() - u'0');
    // Up to 15 digits a double holds exactly: no need of the general reading.
    if (i - digitos <= 15)
        return double(negativo ? -inteiro : inteiro);
    bool ok = false;
    // Converts from the sign to the last digit. A run too long for a double fails here and gives
    // 0.
    const double v = QStringView(texto).mid(inicio, i - inicio).toDouble(&ok);
    return ok ? v : 0;
}

std::optional<double> Numero(QStringView texto) { return Regional::parseNumber(texto); }

std::optional<double> Limite(const QString& texto) { return Regional::parseNumber(texto); }

QString Maiusculas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        c = Cp1252::toUpper(c);
    return r;
}

QString SemEspacosFinais(QString texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    texto.truncate(n);
    return texto;
}

// Trims the raw bytes before decoding them. The field's range has to lie within `registo`, as
// sliced requires.
QString TextoGuardado(QByteArrayView registo, const Projection<FichaSocio>& campo)
{
    const QByteArrayView bytes = registo.sliced(campo.first(), campo.end() - campo.first());
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ')
        --n;
    return Cp1252::decode(bytes.first(n));
}

// The narrow texts are read as UTF-8. The caller still has to set `linha`, which Consultar calls
// without testing it.
Listagem NovaListagem(const char* janela, const char* titulo, QSizeF desenho, const char* formato,
                      std::vector<double> larguras, int colunaNumero, int colunaCodInt, const char* etiqueta,
                      const char* ficha, const char* previsao)
{
    Listagem l;
    l.janela = QString::fromUtf8(janela);
    l.titulo = QString::fromUtf8(titulo);
    l.desenho = desenho;
    l.formato = QString::fromUtf8(formato);
    l.larguras = std::move(larguras);
    l.colunaNumero = colunaNumero;
    l.colunaCodInt = colunaCodInt;
    l.etiquetaImpressao = QString::fromUtf8(etiqueta);
    l.etiquetaFicha = QString::fromUtf8(ficha);
    l.tituloPrevisao = QString::fromUtf8(previsao);
    return l;
}

// With the balance the other columns shrink, so that both layouts span 1 to 20 cm. Grid column
// desde + 4 must hold the member's code, not an amount: Compor looks the balance up from it.
std::vector<ImpressaoListagem::Coluna> ColunasMorada(bool saldo, int desde)
{
    using namespace ImpressaoListagem;
    if (saldo)
        return {{"Nº", 1, 2.5, desde, Centro},
                {"Nome do Sócio", 2.5, 9, desde + 1, Esquerda},
                {"Morada", 9, 13.5, desde + 2, Esquerda},
                {"Localidade", 13.5, 18, desde + 3, Esquerda},
                {"Saldo c/c", 18, 20, desde + 4, Direita, Conteudo::Saldo}};
    return {{"Nº", 1, 3, desde, Centro},
            {"Nome do Sócio", 3, 10, desde + 1, Esquerda},
            {"Morada", 10, 15, desde + 2, Esquerda},
            {"Localidade", 15, 20, desde + 3, Esquerda}};
}

// The four texts are views into `s`, so the row must be appended before the next record is read
// into it; only the CodInt is copied.
void PoeMorada(Celulas& linha, const FichaSocio& s, int desde, int codInt)
{
    linha.poeSemEspacosFinais(desde, s.NumSocio);
    linha.poeSemEspacosFinais(desde + 1, s.Nome);
    linha.poeSemEspacosFinais(desde + 2, s.Morada);
    linha.poeSemEspacosFinais(desde + 3, s.Localidade);
    linha.poeNumero(codInt, qint64(s.CodInt));
}

void Ordenar(Resultado& r, int primeira, int ultima, int metodo)
{
    const int n = r.linhas.rows();
    if (n < 2)
        return;
    const std::vector<int> ordem = GridRules::sortOrder(r.linhas, 0, n - 1, primeira, ultima, metodo);
    r.linhas.reorder(0, ordem);
    std::vector<char> marcadas;
    marcadas.reserve(ordem.size());
    // New row k is old row ordem[k], and its mark moves with it: the order 2, 0, 1 takes the marks
    // of old rows 2, 0 and 1. Rows without a mark yet get 0.
    for (const int i : ordem)
        marcadas.push_back(i < int(r.marcadas.size()) ? r.marcadas[size_t(i)] : 0);
    r.marcadas = std::move(marcadas);
}

Resultado Consultar(const Listagem& l, const Valores& valores,
                    const std::function<bool(qint64 lidos, qint64 total)>& progresso)
{
    const double hoje = Regional::dayNumber(Clock::today());
    const Saldos saldos = l.comSaldos ? Saldos::DoDiario(Clock::today()) : Saldos();
    const std::vector<double> cobradores = l.comCobradores ? CodigosCobradores() : std::vector<double>{};
    const TextosSeguidos fotos = l.comFotos ? CaminhosFotos() : TextosSeguidos{};
    const std::array<QString, 31> categorias = NomesCategorias();
    Resultado r;
    // The context refers to these locals and to r.semSaldo, so the builder made from it must not
    // be kept after this call.
    Contexto contexto{
        valores, saldos, r.semSaldo, cobradores, fotos, categorias, hoje, Regional::dateFromDayNumber(hoje),
        {},      {},     {},         {},         {}};

    // The grid's columns: its headings, or its widths where more are given.
    r.linhas.setCols(std::max(int(l.formato.count(u'|')) + 1, int(l.larguras.size())));
    Celulas linha(r.linhas.cols());
    const Construtor construir = l.linha(contexto);
    // A missing member file is created empty and lists nobody.
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = f.recordCount();
    // A row entry for every record, at most: the store never moves them as it grows.
    r.linhas.reserve(int(std::min<qint64>(total, 1 << 24)), 0);
    FichaSocio s;
    QList<qint64> danificadas;
    f.scan([&](qint64 n, QByteArrayView bytes) {
        // One FichaSocio serves all records, so views into it last only until this line runs
        // again. Only the listing's fields are read, and its builder must not rely on others.
        l.campos.apply(bytes, s);
        contexto.registo = bytes;
        r.lidos = n;
        if (s.activo() && FichasSocios::FichaDanificada(bytes)) {
            danificadas << n;
        } else if (s.activo()) {
            // Clearing before each build also removes what a builder wrote for a member it then
            // left out.
            linha.limpar();
            if (construir(s, linha))
                linha.acrescentarA(r.linhas);
        }
        // Runs after the record has been dealt with, so the row of the record at which the caller
        // stops is kept.
        if (progresso && !progresso(n, total)) {
            r.parado = true;
            return false;
        }
        return true;
    });
    r.cortado = FichasSocios::AvisoRegistosDanificados(f, danificadas, QStringLiteral("da listagem"));
    // The marks need the final row count and must exist before `depois`, which may set them or
    // reorder them along with the rows.
    r.marcadas.assign(size_t(r.linhas.rows()), 0);
    if (l.depois)
        l.depois(r);
    return r;
}

}  // namespace ConsultaSocios
