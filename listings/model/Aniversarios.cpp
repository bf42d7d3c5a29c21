/*
 * Finds the active members whose next birthday falls in a range of days, counts birthdays by
 * month, and lays both results out as boxes in a print spool. Consultar builds sorted rows of ten
 * text columns, and Imprimir reads cells by those same column numbers through a callback, with
 * rows counted from 1. Its layout runs twice, first to count the pages and then to write them.
 * Grafico draws the twelve counts of ContarMeses, and ImprimirEstatistica places a picture beside
 * a table of such counts. Dates stored as "dd-mm-yyyy" take a fast path that must agree with
 * ProximoAniversario.
 */
#include "listings/model/Aniversarios.h"

#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

namespace Aniversarios {

namespace {

using ConsultaSocios::SemEspacosFinais;
using ConsultaSocios::Val;

constexpr double Branco = 16777215;
// True as Visual Basic stores it, with all bits set; the box attributes take this value instead of
// 1.
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");

qint16 flag(bool b) { return b ? Sim : 0; }

// The day, month and year of a date text in the stored form "dd-mm-yyyy"
// (blanks around it allowed), the date not checked; nothing for any other form.
struct Partes {
    int dia, mes, ano;
};
std::optional<Partes> partesGuardadas(QStringView t)
{
    const auto d = [&](int i) { return t[i].unicode() - u'0'; };
    const auto digito = [&](int i) { return t[i] >= u'0' && t[i] <= u'9'; };
    // The length is tested first, so the fixed positions read afterwards exist. Only the shape is
    // checked: "31-02-2000" passes, and callers must still ask QDate whether the day exists.
    if (t.size() == 10 && t[2] == u'-' && t[5] == u'-' && digito(0) && digito(1) && digito(3) && digito(4) &&
        digito(6) && digito(7) && digito(8) && digito(9))
        return Partes{d(0) * 10 + d(1), d(3) * 10 + d(4), d(6) * 1000 + d(7) * 100 + d(8) * 10 + d(9)};
    return std::nullopt;
}

// A date text read: "dd-mm-yyyy", as stored, at once; any other form the
// regional way. A listing of 100,000 members reads one per member.
std::optional<QDate> lerData(const QString& texto)
{
    const QStringView t = QStringView(texto).trimmed();
    // A text in the stored form is settled here. If its date does not exist the answer is nothing,
    // and the regional reader is not tried with it.
    if (const std::optional<Partes> p = partesGuardadas(t)) {
        const QDate data(p->ano, p->mes, p->dia);
        return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
    }
    return Regional::parseDate(t);
}

// "dd-mm-yyyy", as Regional::formatDate writes it.
QString escreverData(const QDate& data)
{
    char16_t c[10];
    const auto dois = [&](int i, int v) {
        c[i] = char16_t(u'0' + v / 10);
        c[i + 1] = char16_t(u'0' + v % 10);
    };
    dois(0, data.day());
    c[2] = c[5] = u'-';
    dois(3, data.month());
    // The year is written as two pairs of digits: 1987 gives 19 from 1987 / 100 % 100, then 87
    // from 1987 % 100.
    dois(6, data.year() / 100 % 100);
    dois(8, data.year() % 100);
    return QString(reinterpret_cast<const QChar*>(c), 10);
}

// A text without its trailing spaces, as ConsultaSocios::SemEspacosFinais.
QStringView semEspacosFinais(QStringView t)
{
    // The result is a view into the caller's text, which has to outlive it. Only the plain space
    // is cut, not tabs or other blanks.
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ')
        --n;
    return t.first(n);
}

// The texts of the birthday days and ages, each written once: a year's listing
// of 100,000 members meets every day some hundreds of times, and a row holds
// shared copies of them. Days are kept by their distance from today (a next
// birthday lies within a year of it).
class TextosDias {
public:
    struct Dia {
        QString data;    // "dd-mm-yyyy"
        QString numero;  // the day number
        double valor;
    };

    // 400 slots cover the at most 366 days to a next birthday; -1 marks a day with no entry yet.
    explicit TextosDias(const QDate& hoje) : m_hoje(hoje), m_indices(400, -1) {}

    // The entry of `data`, made on first use.
    int indice(const QDate& data)
    {
        const qint64 k = m_hoje.daysTo(data);
        // A day before today or beyond the table still gets an entry, but its index is not
        // remembered, so asking again adds another one.
        const bool perto = k >= 0 && k < qint64(m_indices.size());
        if (perto && m_indices[size_t(k)] >= 0)
            return m_indices[size_t(k)];
        const double valor = Regional::dayNumber(data);
        m_dias.push_back({escreverData(data), QString::number(qint64(valor)), valor});
        const int i = int(m_dias.size()) - 1;
        if (perto)
            m_indices[size_t(k)] = i;
        return i;
    }
    const Dia& dia(int i) const { return m_dias[size_t(i)]; }

    // "n anos".
    const QString& anos(int n)
    {
        // Ages outside the table, negative ones included, share one buffer. The reference returned
        // is overwritten by the next such call, so the caller must copy the text at once.
        if (n < 0 || n >= int(m_anos.size()))
            return m_outros = QString::number(n) + QStringLiteral(" anos");
        QString& t = m_anos[size_t(n)];
        if (t.isNull())
            t = QString::number(n) + QStringLiteral(" anos");
        return t;
    }

private:
    QDate m_hoje;
    std::vector<int> m_indices;
    // A deque keeps references to its entries valid when more are added at the end, so what dia()
    // returned survives later calls of indice().
    std::deque<Dia> m_dias;
    std::array<QString, 200> m_anos;
    QString m_outros;
};

}  // namespace

// The birth date read, the next birthday counting from `hoje`, and the age reached on it; nothing
// when the text is no valid date.
std::optional<Proximo> ProximoAniversario(const QString& nascimento, const QDate& hoje)
{
    const std::optional<QDate> n = lerData(nascimento);
    if (!n || !n->isValid())
        return std::nullopt;
    // A birthday that falls today counts as the next one. With today 10-05-2024, a birth on
    // 10-05-1980 gives 10-05-2024 and 44 years, while 09-05-1980 gives 09-05-2025 and 45.
    const bool esteAno = n->month() > hoje.month() || (n->month() == hoje.month() && n->day() >= hoje.day());
    const int ano = esteAno ? hoje.year() : hoje.year() + 1;
    // 29 February in a year without it: the 28th.
    const int dia = std::min(n->day(), QDate(ano, n->month(), 1).daysInMonth());
    return Proximo{*n, QDate(ano, n->month(), dia), ano - n->year()};
}

// Reads the member file once, counting the active members' birthdays by month (January at index 0)
// and finding their highest member number.
Meses ContarMeses()
{
    Meses m;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::DataNascimento, &FichaSocio::Estado>(
        [&](qint64, const FichaSocio& s) {
            if (!s.activo())
                return true;
            if (const std::optional<QDate> d = lerData(s.DataNascimento); d && d->isValid())
                ++m.contagem[size_t(d->month() - 1)];
            // Outside the date test on purpose: a member without a readable birth date still
            // counts towards the highest number.
            m.maiorNumero = std::max(m.maiorNumero, Val(s.NumSocio));
            return true;
        });
    return m;
}

// Reads the member file and returns one row per active member whose number and next birthday lie
// within the criteria, both ends included. Columns 0 to 9 hold the next birthday, the age, the
// birth date, the member number, name, address, locality, internal code, day number and mobile
// phone. Imprimir depends on this order.
PackedRows Consultar(const Criterios& c, const ListagensEspeciais::Progresso& progresso)
{
    PackedRows linhas;
    linhas.setCols(10);
    const QDate hoje = Clock::today();
    const double de = ValorDatas::ValorData(c.desde), ate = ValorDatas::ValorData(c.ate);
    const double s1 = Val(c.socio1), s2 = Val(c.socio2);
    TextosDias dias(hoje);
    // Grows in step with `linhas`, one entry per appended row. It matches the rows until they are
    // reordered at the end, and must not be used after that.
    std::vector<int> diaDaLinha;  // each row's entry of `dias`
    // One row's cells, their buffers kept from row to row.
    QStringList fila(10);
    // Emptying with resize(0) keeps the cell's buffer, so copying a view into it seldom allocates.
    // Columns 0, 1 and 8 are assigned instead, to share the texts kept in `dias`.
    const auto poe = [&fila](int coluna, QStringView t) {
        QString& celula = fila[coluna];
        celula.resize(0);
        celula.append(t);
    };
    QString nascimentoLido;  // a birth date in another form than the stored one, written as stored
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = f.ProximoRegisto();
    qint64 lidos = 0;
    // Names the fields the callback reads; one that comes to use another field needs it added
    // here.
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                 &FichaSocio::Localidade, &FichaSocio::Telemovel, &FichaSocio::DataNascimento, &FichaSocio::Estado>(
        [&](qint64, const FichaSocio& s) {
            // Other states are passed over at once: no progress, no stop test.
            if (s.Estado != FichaSocio::EstadoActivo)
                return true;
            const double n = Val(s.NumSocio);
            if (s1 <= n && n <= s2) {
                // As ProximoAniversario, with the stored form read without a date
                // object: a whole year lists nearly every member.
                const QStringView guardada = QStringView(s.DataNascimento).trimmed();
                // A view into the member's own text or into `nascimentoLido`. Both last until poe
                // has copied it into the row.
                QStringView nascimento;
                QDate proximo;
                int anos = 0;
                // When the form matches but the date does not exist, `proximo` stays invalid and
                // the member gets no row, as in lerData.
                if (const std::optional<Partes> p = partesGuardadas(guardada)) {
                    if (QDate::isValid(p->ano, p->mes, p->dia)) {
                        // The same rule as in ProximoAniversario; the two must be changed
                        // together, or members would be placed differently according to how their
                        // date is written.
                        const bool esteAno = p->mes > hoje.month() || (p->mes == hoje.month() && p->dia >= hoje.day());
                        const int ano = esteAno ? hoje.year() : hoje.year() + 1;
                        // 29 February in a year without it: the 28th.
                        const int dia = p->dia <= 28 ? p->dia : std::min(p->dia, QDate(ano, p->mes, 1).daysInMonth());
                        proximo = QDate(ano, p->mes, dia);
                        anos = ano - p->ano;
                        // The stored form is what escreverData writes for it.
                        nascimento = guardada;
                    }
                } else if (const std::optional<Proximo> q = ProximoAniversario(s.DataNascimento, hoje)) {
                    proximo = q->data;
                    anos = q->anos;
                    nascimentoLido = escreverData(q->nascimento);
                    nascimento = nascimentoLido;
                }
                if (proximo.isValid()) {
                    const int i = dias.indice(proximo);
                    const TextosDias::Dia& dia = dias.dia(i);
                    // Compares the next birthday, never one already past this year. With today
                    // 10-05-2024 and a range of 01-05-2024 to 31-05-2024, a birthday on 5 May has
                    // moved to 2025 and is not listed.
                    if (de <= dia.valor && dia.valor <= ate) {
                        fila[0] = dia.data;
                        fila[1] = dias.anos(anos);
                        poe(2, nascimento);
                        poe(3, semEspacosFinais(s.NumSocio));
                        poe(4, semEspacosFinais(s.Nome));
                        poe(5, semEspacosFinais(s.Morada));
                        poe(6, semEspacosFinais(s.Localidade));
                        // Room for any 64-bit integer, whose longest text is 20 characters with
                        // the sign. poe copies the digits before the buffer goes out of scope.
                        char16_t codigo[24];
                        poe(7, ConsultaSocios::EscreverInteiro(qint64(s.CodInt), codigo));
                        fila[8] = dia.numero;
                        poe(9, QStringView(s.Telemovel).trimmed());
                        linhas.appendRow(fila);
                        diaDaLinha.push_back(i);
                    }
                }
            }
            // Counts the active members read, listed or not. A false answer ends the reading, and
            // the rows gathered so far are still sorted and returned.
            return !progresso || progresso(++lidos, total);
        });
    // The grid's generic order from the day number on (the mobile phone texts
    // break ties); the day numbers are given as the shared texts they were
    // built from.
    const std::vector<int> ordem =
        GridRules::sortOrder(0, linhas.rows() - 1, 8, 9, GridRules::SortGenericAscending, [&](int r, int col) {
            return col == 8 ? dias.dia(diaDaLinha[size_t(r)]).numero : linhas.text(r, col);
        });
    linhas.reorder(0, ordem);
    return linhas;
}

// Estimates the pages from the rows and the runs of equal days, without laying anything out. Rows
// must already be in day order, as a day that comes back later counts as another group. No rows
// give 0.
int EstimarPaginas(int linhas, const GridRules::CellText& texto)
{
    int grupos = 0;
    QString anterior;
    for (int i = 1; i <= linhas; ++i) {
        const QString chave = texto(i, 0);
        if (i == 1 || chave != anterior)
            ++grupos;
        anterior = chave;
    }
    // A page has room for 41 lines of 0.5 between 0.5 and 21, and a day heading takes 0.7, or 1.4
    // lines. 40 rows in 2 groups make 42.8 lines, so 2 pages. The small subtraction stops a
    // rounding error from adding a page to an exact fit, such as 34 rows in 5 groups (41 lines).
    return int(std::ceil((linhas + 1.4 * grupos) / 41.0 - 1e-9));
}

QString LinhaCriterios(const Criterios& c)
{
    return QStringLiteral("Pesquisa efectuada aos sócios com aniversário desde ") + c.desde + QStringLiteral(" até ") +
           c.ate + QStringLiteral("; do sócio nº") + c.socio1 + QStringLiteral(" Até ao Sócio Nº ") + c.socio2;
}

// Writes the listing to `spool` and returns the number of pages written. `texto` gives the cells
// in the column order of Consultar, and `progresso` may stop the job after any row.
int Imprimir(int linhas, const GridRules::CellText& texto, const Criterios& crit, bool comSaldo,
             const ListagensEspeciais::FonteListagem& fonte, int estimativa, const QString& spool,
             const std::function<bool(int feitas, int pagina)>& progresso)
{
    const CoresListagem cores = CoresListagem::Ler();
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    // Halves go to the even neighbour: 8.5 becomes 8 and 9.5 becomes 10.
    const qint16 tamanho = qint16(Regional::roundHalfEven(fonte.tamanho));
    // `de` and `ate` are the left and right edges on the page. `grelha` is the column of the rows
    // to print, or -1 for the balance, which is looked up instead.
    struct Coluna {
        const char* titulo;
        double de, ate;
        int grelha, alinhamento;
    };
    const std::vector<Coluna> colunas = comSaldo ? std::vector<Coluna>{{"Nº", 1, 2.5, 3, 2},
                                                                       {"Nome do Sócio", 2.5, 9, 4, 0},
                                                                       {"Morada", 9, 13.5, 5, 0},
                                                                       {"Localidade", 13.5, 18, 6, 0},
                                                                       {"Saldo c/c", 18, 20, -1, 1}}
                                                 : std::vector<Coluna>{{"Nº", 0, 1.2, 3, 2},
                                                                       {"Nome do Sócio", 1.2, 6.2, 4, 0},
                                                                       {"Morada", 6.2, 10.2, 5, 0},
                                                                       {"Localidade", 10.2, 14.2, 6, 0},
                                                                       {"Nasceu em:", 14.2, 16.2, 2, 2},
                                                                       {"Completa", 16.2, 18.2, 1, 2},
                                                                       {"Telemóvel", 18.2, 20, 9, 2}};
    // The account totals' balances; one that cannot be known is printed as
    // damaged, never as an amount.
    const Saldos saldos = comSaldo ? Saldos::DasContas() : Saldos();

    // Lays the listing out; with `escrever` false it only counts the pages.
    const auto compor = [&](bool escrever, int total) {
        // The boxes of the page in progress. They go to the spool when the next page begins, and
        // the last page's after the loop.
        QList<CxTxt> lote;
        int pagina = 1;
        // Position of the next row, measured from 5. It starts at 0.5 because the column headings
        // take the space from 5 to 5.5.
        double y = 0.5;
        // Returns null in the counting pass. Otherwise the pointer leads into `lote`, and the next
        // box added may move the list, so a box must be finished before another is made.
        const auto caixa = [&](const QString& t, int alinhamento, double esquerda, double direita, double topo,
                               double baixo) -> CxTxt* {
            if (!escrever)
                return nullptr;
            lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
            return &lote.back();
        };
        const auto dados = [&](CxTxt* c) {
            if (!c)
                return;
            c->FontName = fonte.nome;
            c->FontSize = tamanho;
            c->FontBold = flag(fonte.negrito);
            c->FontItalic = flag(fonte.italico);
            c->ForeColor = cores.CorTextoDados;
            c->BackColor = cores.CorFundoDados;
            c->BorderColor = cores.CorRebordoDados;
        };
        const auto inicio = [&] {
            if (!escrever)
                return;
            // The finished page is written first, so that its boxes come before the new page's
            // header, which goes to the spool by its own call.
            ImpreCxTxt::GravarCxTxt(lote);
            lote.clear();
            Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
            CxTxt* t = caixa(QStringLiteral("Relação de Sócios por Dia de Aniversário"), 2, 0, 21, 4, 4.5);
            t->ForeColor = cores.CorTitulo;
            t->BackColor = t->BorderColor = Branco;
            t->FontName = Arial;
            t->FontSize = 14;
            t->FontBold = Sim;
            CxTxt* l = caixa(LinhaCriterios(crit), 1, 1, 20, 4.5, 5);
            l->ForeColor = cores.CorTextoDados;
            l->BackColor = l->BorderColor = Branco;
            l->FontName = Arial;
            l->FontSize = 5;
            l->FontItalic = Sim;
            l->Transparente = Sim;
            for (const Coluna& col : colunas) {
                CxTxt* h = caixa(QString::fromUtf8(col.titulo), 2, col.de, col.ate, 5, 5.5);
                h->FontName = Arial;
                h->FontSize = 10;
                h->FontBold = Sim;
                h->ForeColor = cores.CorTextoFixo;
                h->BackColor = cores.CorFundoFixo;
                h->BorderColor = cores.CorRebordoFixo;
                h->Borda = Sim;
                h->Tipo = fundoFixo;
            }
        };
        // Puts the page number below the last row and, when `outra` is true, opens the next page.
        // The position and page number change before inicio(), which uses the new number.
        const auto fimPagina = [&](bool outra) {
            CxTxt* c = caixa(QStringLiteral("Página Nº ") + QString::number(pagina) + QStringLiteral(" de ") +
                                 QString::number(total),
                             1, 15, 20, 5.5 + y, 6 + y);
            dados(c);
            // Set after dados(), which would otherwise replace it with the data border colour.
            if (c)
                c->BorderColor = 0;
            if (!outra)
                return;
            y = 0.5;
            ++pagina;
            inicio();
        };
        inicio();
        QString anterior;
        for (int i = 1; i <= linhas; ++i) {
            const QString dia = texto(i, 0);
            // `anterior` is kept across a page break, so a day that continues on the next page
            // does not get its heading again.
            if (i == 1 || dia != anterior) {
                y += 0.2;
                if (CxTxt* g = caixa(QStringLiteral("Dia.: ") + dia, 0, 1.2, 20, 5 + y, 5.5 + y)) {
                    dados(g);
                    g->FontSize = 8;
                    g->FontBold = g->FontItalic = 0;
                    g->ForeColor = cores.CorTitulo;
                    g->Transparente = Sim;
                }
                y += 0.5;
                // Tested again after the heading, so that the group's first row does not start
                // beyond the page limit.
                if (y >= 21)
                    fimPagina(true);
            }
            anterior = dia;
            for (const Coluna& col : colunas) {
                QString t;
                if (col.grelha >= 0) {
                    t = SemEspacosFinais(texto(i, col.grelha));
                } else if (escrever) {
                    // Looked up by the internal code in column 7, and only when writing: the
                    // counting pass needs the positions, not the texts.
                    t = saldos.de(Val(texto(i, 7))).moeda();
                }
                CxTxt* c = caixa(t, col.alinhamento, col.de, col.ate, 5 + y, 5.5 + y);
                dados(c);
                if (c)
                    c->Borda = Sim;
            }
            y += 0.5;
            // On a stop the loop ends after the current row, but the code below still adds the
            // page number and writes the boxes gathered.
            const bool parar = escrever && progresso && !progresso(i, pagina);
            if (parar)
                break;
            // Without the `i < linhas` test, a last row that fills its page would open another
            // page with no rows on it.
            if (y >= 21 && i < linhas)
                fimPagina(true);
        }
        fimPagina(false);
        if (escrever)
            ImpreCxTxt::GravarCxTxt(lote);
        return pagina;
    };
    const int compostas = compor(false, 0);
    // The total printed on each page is never below the pages laid out: an estimate of 2 with 3
    // counted prints "de 3". The value returned is what this second pass wrote, which is lower if
    // it was stopped.
    return compor(true, std::max(estimativa, compostas));
}

// Draws one bar per month, scaled so that the largest count reaches the top of the axis, with the
// month's name and count beneath.
QImage Grafico(const std::array<int, 12>& meses, QSize tamanho)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // At least 1, so that twelve empty months do not divide by zero below.
    const int maior = std::max(1, *std::max_element(meses.begin(), meses.end()));
    const double margem = 0.06 * tamanho.width();
    // The axis lies at 72% of the height, which leaves the space under it for the slanted labels.
    const double base = tamanho.height() * 0.72, topo = tamanho.height() * 0.05;
    const double passo = (tamanho.width() - 2 * margem) / 12.0;
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(8, tamanho.height() / 40));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawLine(QPointF(margem, base), QPointF(tamanho.width() - margem, base));
    p.drawLine(QPointF(margem, base), QPointF(margem, topo));
    for (int i = 0; i < 12; ++i) {
        // In a picture 1000 high the bars may use 720 - 50 = 670. With a largest count of 200, a
        // month of 50 gets 670 * 50 / 200 = 167.5.
        const double h = (base - topo) * meses[size_t(i)] / maior;
        const QRectF barra(margem + i * passo + passo * 0.15, base - h, passo * 0.7, h);
        p.fillRect(barra, QColor(0x2E, 0x6B, 0xB0));
        // Saved and restored for each label, since otherwise the shift and rotation would add up
        // and misplace the following bars.
        p.save();
        p.translate(margem + i * passo + passo * 0.5, base + 4);
        p.rotate(60);
        p.drawText(QPointF(0, 0), DataDiasFunc::NomeDoMes(qint16(i + 1)) + QStringLiteral(" (") +
                                      QString::number(meses[size_t(i)]) + u')');
        p.restore();
    }
    return img;
}

// Lays the month statistics out on a single page: title, criteria, a table of twelve rows on the
// left and the picture on the right. `grafico` is passed on as given; the picture is neither made
// nor checked here.
void ImprimirEstatistica(const std::array<int, 12>& meses, const QString& grafico, const Criterios& c,
                         const QString& spool)
{
    const CoresListagem cores = CoresListagem::Ler();
    Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
    QList<CxTxt> lote;
    // The reference returned points into `lote` and may be invalid once another box is added, so
    // each box is completed before the next call.
    const auto caixa = [&](const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(1, t, alinhamento, esquerda, direita, topo, baixo, spool));
        CxTxt& x = lote.back();
        x.FontName = Arial;
        return x;
    };
    CxTxt& t = caixa(QStringLiteral("Estatística de Sócios por Mês de Aniversário"), 2, 1, 20, 6, 7);
    t.ForeColor = cores.CorTitulo;
    t.BackColor = t.BorderColor = Branco;
    t.FontSize = 14;
    t.FontBold = Sim;
    CxTxt& g = caixa({}, 0, 10, 19.5, 7.5, 15);
    g.ForeColor = g.BackColor = g.BorderColor = Branco;
    g.Borda = Sim;
    g.Tipo = grafico;
    CxTxt& l = caixa(LinhaCriterios(c), 2, 1, 20, 7, 8);
    l.ForeColor = cores.CorTextoDados;
    l.BackColor = l.BorderColor = Branco;
    l.FontSize = 5;
    l.FontItalic = Sim;
    l.Transparente = Sim;
    for (const auto& [texto, de, ate] : {std::tuple{"Mês de Aniverário", 1.0, 6.0}, std::tuple{"NºSócios", 6.0, 8.0}}) {
        CxTxt& h = caixa(QString::fromUtf8(texto), 2, de, ate, 8, 8.5);
        h.FontSize = 10;
        h.FontBold = Sim;
        h.ForeColor = cores.CorTextoFixo;
        h.BackColor = cores.CorFundoFixo;
        h.BorderColor = cores.CorRebordoFixo;
        h.Borda = Sim;
        h.Tipo = cores.ImagemFundoFixo.trimmed();
    }
    for (int i = 0; i < 12; ++i) {
        // Rows are 0.5 high and start below the headings at 8.5, so December (i = 11) lies from 14
        // to 14.5, level with the lower part of the picture.
        const double k = 0.5 * i;
        for (const auto& [texto, alinhamento, de, ate] :
             {std::tuple{DataDiasFunc::NomeDoMes(qint16(i + 1)), 0, 1.0, 6.0},
              std::tuple{QString::number(meses[size_t(i)]), 1, 6.0, 8.0}}) {
            CxTxt& r = caixa(texto, alinhamento, de, ate, 8.5 + k, 9 + k);
            r.FontSize = 8;
            r.ForeColor = cores.CorTextoDados;
            r.BackColor = cores.CorFundoDados;
            r.BorderColor = cores.CorRebordoDados;
            r.Borda = Sim;
        }
    }
    ImpreCxTxt::GravarCxTxt(lote);
}

}  // namespace Aniversarios
