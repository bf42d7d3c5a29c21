/*
 * Lists and prints the cancelled members, keeps the ten cancellation reasons and makes a cancelled
 * member active again. The listing joins three sources: the member file gives the rows, a member's
 * internal code is the record number of the cancellation record, and that record's criterion picks
 * the reason. Printing reads none of these again: it takes its rows from a cell callback, in the
 * order the callback gives them. The two writers, for the reasons and for the readmission, take
 * the server lock before they write, and the readmission also reads and checks under it.
 */
#include "listings/model/SociosAnulados.h"

#include "core/dates/ValorDatas.h"
#include "core/files/RecordFields.h"
#include "core/files/RecordFile.h"
#include "core/files/RecordIO.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/ConsultaSocios.h"
#include "core/listing/Paginador.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/server/Servidor.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextOrder.h"

#include <QList>
#include <algorithm>

namespace SociosAnulados {

namespace {

using ConsultaSocios::SemEspacosFinais;
using ConsultaSocios::Val;

constexpr double Branco = 16777215;
// True in the 16-bit flags of the print boxes, as in VB.
constexpr qint16 Sim = -1;

// A date text shown as "dd-mm-yyyy" when it is a date, as it is otherwise.
QString data(const QString& texto)
{
    // Trimming serves the parse alone: a text that is no date keeps its leading blanks and loses
    // just the trailing ones.
    const std::optional<QDate> d = Regional::parseDate(texto.trimmed());
    return d ? Regional::formatDate(*d) : SemEspacosFinais(texto);
}

QString diaTexto(double dia) { return QString::number(qint64(dia)); }

}  // namespace

Criterios LerCriterios()
{
    Criterios c;
    const RecordFile f(CriterioAnulacao::fileName, CriterioAnulacao::length);
    // Records count from 1 and the array from 0: reason 1 sits at index 0, reason 10 at index 9.
    for (int n = 1; n <= 10; ++n)
        c[size_t(n - 1)] = SemEspacosFinais(f.read<CriterioAnulacao>(n).Descricao);
    return c;
}

// Dropping blanks and sorting lose the reason numbers, so this list serves for choosing by text
// and not for looking up a CodCriterio. Equal texts stay as separate entries.
QStringList ListaCriterios()
{
    QStringList l;
    for (const QString& c : LerCriterios())
        if (!c.isEmpty())
            l << c;
    TextOrder::sort(l);
    return l;
}

Failure GravarCriterios(const Criterios& textos, const ServerLock::Take& reservar)
{
    QByteArray bytes;
    // Blank reasons are written too: a reason's number is its position in the file, so leaving one
    // out would renumber those after it. Each record takes 2 + 30 = 32 bytes, 320 for the ten.
    for (const QString& t : textos) {
        CriterioAnulacao c;
        c.Descricao = t.left(CriterioAnulacao::Largura);
        bytes += recordBytes(c);
    }
    // The bytes are ready before the lock is asked for, so it is held for the save alone. An empty
    // `reservar` falls back to the program's own reservation.
    const ServerLock lock(reservar ? reservar : ServerLock::Take([] { return Servidor::ReservarServidor(); }));
    if (!lock.held()) {
        // An error means the reservation itself failed; no lock and no error is reported as the
        // server being busy.
        if (const VbError* e = lock.error())
            return {e->number, Servidor::TextoFalha(*e)};
        return {0, Servidor::TextoOcupado};
    }
    return saveWholeFile(Paths::resolve(CriterioAnulacao::fileName), bytes);
}

std::vector<QStringList> Consultar(const Filtro& filtro)
{
    std::vector<QStringList> linhas;
    const RecordFile nulos(AnulacaoSocio::fileName, AnulacaoSocio::length);
    const Criterios criterios = LerCriterios();
    // The account totals' balances: "danificado" for a member whose balance cannot be known.
    const Saldos saldos = Saldos::DasContas();
    // The limits become day numbers once, before the scan, so each member costs only comparisons.
    const double demDe = ValorDatas::ValorData(filtro.demitidoDe), demAte = ValorDatas::ValorData(filtro.demitidoAte);
    const double admDe = ValorDatas::ValorData(filtro.admitidoDe), admAte = ValorDatas::ValorData(filtro.admitidoAte);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::DataAdmissao,
                      &FichaSocio::Estado>([&](qint64, const FichaSocio& f) {
        if (f.Estado != FichaSocio::EstadoAnulado)
            return true;
        // The code is checked as a double before the conversion, because converting NaN or a value
        // out of range is undefined. Codes from 1 to below 2^31 pass; any other becomes 0, which
        // reads no cancellation record and leaves the member without a reason.
        const qint64 codigo = f.CodInt >= 1 && f.CodInt < 2147483648.0 ? qint64(f.CodInt) : 0;
        const AnulacaoSocio a = codigo > 0 ? nulos.read<AnulacaoSocio>(codigo) : AnulacaoSocio{};
        const QString motivo =
            a.CodCriterio >= 1 && a.CodCriterio <= 10 ? criterios[size_t(a.CodCriterio - 1)] : QString();
        const double admitido = ValorDatas::ValorData(f.DataAdmissao);
        const double demitido = ValorDatas::ValorData(a.DataAnulacao);
        // `ignorar` skips the three tests together, and the member is listed whatever its dates
        // and reason. Otherwise both ends of each date range belong to it.
        if (!filtro.ignorar) {
            const QString m = motivo.trimmed();
            if (!(admDe <= admitido && admitido <= admAte))
                return true;
            if (!TextOrder::within(m, filtro.criterioDe, filtro.criterioAte))
                return true;
            if (!(demDe <= demitido && demitido <= demAte))
                return true;
        }
        // The order is that of the grid's columns: the reason must stay at 5, where Imprimir
        // filters, the day numbers at 6 and 7, where the date orders sort, and the balance at 8.
        linhas.push_back({QString::number(qint64(f.CodInt)), SemEspacosFinais(f.NumSocio), f.Nome, data(f.DataAdmissao),
                          data(a.DataAnulacao), motivo, diaTexto(admitido), diaTexto(demitido),
                          saldos.de(f.CodInt).mostrado()});
        return true;
    });
    return linhas;
}

QString Contagem(int n) { return QStringLiteral("Nº de Sócios Anulados.:") + QString::number(n); }

// Compares values and not texts, among active members only. The scan goes on after a match because
// the highest number is needed too: with 12, 15 and 40 active, asking for 15 proposes 41, while
// asking for 16 gives 16 back.
Numero ProporNumero(const QString& numero)
{
    Numero r;
    const double pedido = Val(numero);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanFields<&FichaSocio::NumSocio, &FichaSocio::Estado>([&](qint64, const FichaSocio& f) {
        if (f.Estado != FichaSocio::EstadoActivo)
            return true;
        const double n = Val(f.NumSocio);
        if (n == pedido)
            r.tomado = true;
        r.maior = std::max(r.maior, n);
        return true;
    });
    r.proposto = r.tomado ? QString::number(qint64(r.maior + 1)) : numero.trimmed();
    return r;
}

Readmissao Readmitir(double codInt, const QString& numero, const ServerLock::Take& reservar)
{
    Readmissao r;
    if (!(codInt >= 1) || codInt >= 2147483648.0)
        return r;
    // Taken before the record is read and kept until the return, so the checks and the write form
    // one step for every station that takes the same lock.
    const ServerLock lock(reservar ? reservar : ServerLock::Take([] { return Servidor::ReservarServidor(); }));
    if (!lock.held()) {
        const VbError* e = lock.error();
        r.falha = e ? Failure{e->number, Servidor::TextoFalha(*e)} : Failure{0, Servidor::TextoOcupado};
        return r;
    }
    RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 n = qint64(codInt);
    QByteArray bytes = socios.readRecord(n);
    if (socios.error()) {
        r.falha = {socios.error(), socios.errorDescription()};
        return r;
    }
    FichaSocio f = recordFromBytes<FichaSocio>(bytes);
    if (f.Estado != FichaSocio::EstadoAnulado) {
        r.falha = {0, QStringLiteral("A ficha deste sócio já não está anulada: nada foi gravado.")};
        return r;
    }
    // Taken by another workstation since it was proposed: refused, with the next free number.
    const Numero livre = ProporNumero(numero);
    if (livre.tomado) {
        r.falha = {0, TextoNumeroTomado};
        r.proposto = livre.proposto;
        return r;
    }
    f.NumSocio = numero.left(10);
    f.Estado = FichaSocio::EstadoActivo;
    // The record is encoded whole, but just the places of the two changed fields are copied into
    // the bytes read. The rest of the record goes back exactly as it was on disk.
    const QByteArray novos = recordBytes(f);
    for (const FieldPlace& p : {Fields<&FichaSocio::NumSocio>::places()[0], Fields<&FichaSocio::Estado>::places()[0]})
        bytes.replace(p.offset, p.width, novos.mid(p.offset, p.width));
    // A failed flush counts as a failed write. When the file reports no number or text, fixed ones
    // stand in, so the failure never comes back empty.
    if (!socios.writeBytes(n, bytes) || !socios.flush()) {
        r.falha = {socios.error() ? socios.error() : 75,
                   socios.errorDescription().isEmpty() ? QStringLiteral("Não foi possível gravar a ficha do sócio.")
                                                       : socios.errorDescription()};
    }
    return r;
}

int Imprimir(int linhas, const GridRules::CellText& texto, bool comSaldo, const QString& criterioDe,
             const QString& criterioAte, const QString& spool)
{
    const CoresListagem cores = CoresListagem::Ler();
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    std::vector<int> escolhidas;
    // Grid row 0 holds the titles, so rows start at 1. The filter keeps row numbers, not texts,
    // and the cells are read when they are drawn.
    for (int i = 1; i <= linhas; ++i) {
        const QString m = texto(i, 5);
        if (TextOrder::within(m, criterioDe, criterioAte))
            escolhidas.push_back(i);
    }
    // Never fewer pages announced than composed: a print without rows is one page.
    const int total = std::max<int>(1, (int(escolhidas.size()) + 41) / 42);
    struct Coluna {
        const char* titulo;
        int grelha, alinhamento;
        double de, ate;
    };
    // `grelha` is the grid column to read, `de` and `ate` the left and right edges. Both layouts
    // span 0 to 20; without the balance its 2 units go to the dates and the reason.
    const std::vector<Coluna> colunas = comSaldo ? std::vector<Coluna>{{"Nº Sócio", 1, 2, 0, 2},
                                                                       {"Nome do Sócio", 2, 0, 2, 10},
                                                                       {"Data de Admissão", 3, 2, 10, 12},
                                                                       {"Data de Demissão", 4, 2, 12, 14},
                                                                       {"Motivo da Demissão", 5, 0, 14, 18},
                                                                       {"Saldo C/c", 8, 1, 18, 20}}
                                                 : std::vector<Coluna>{{"Nº Sócio", 1, 2, 0, 2},
                                                                       {"Nome do Sócio", 2, 0, 2, 10},
                                                                       {"Data de Admissão", 3, 2, 10, 12.5},
                                                                       {"Data de Demissão", 4, 2, 12.5, 15},
                                                                       {"Motivo da Demissão", 5, 0, 15, 20}};
    QList<CxTxt> lote;
    // The reference points into `lote` and holds only until the next box is appended, so callers
    // finish with one box before they ask for another.
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        CxTxt& c = lote.back();
        c.FontName = QStringLiteral("Arial");
        c.FontSize = 8;
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        return c;
    };
    // Writes out the boxes gathered so far before it heads the new page, so the batch does not
    // grow with the whole listing.
    const auto inicio = [&](int pagina) {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = caixa(pagina, QStringLiteral("Relação de Sócios Anulados"), 2, 1, 19.3, 4, 5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontSize = 14;
        t.FontBold = Sim;
        for (const Coluna& c : colunas) {
            CxTxt& h = caixa(pagina, QString::fromUtf8(c.titulo), 2, c.de, c.ate, 5, 5.5);
            h.ForeColor = cores.CorTextoFixo;
            h.BackColor = cores.CorFundoFixo;
            h.FontBold = Sim;
            h.Borda = Sim;
            h.Tipo = fundoFixo;
        }
    };
    const auto rodape = [&](int pagina, double y) {
        CxTxt& c = caixa(pagina,
                         QStringLiteral("Página nº") + QString::number(pagina) + QStringLiteral(" de ") +
                             QString::number(total),
                         1, 10, 19.3, 5.5 + y, 6 + y);
        c.Transparente = Sim;
    };
    // The 42 rows a page must agree with the 42 in `total`, or the footers would announce a wrong
    // page count.
    Paginador p({42, 0.5, false}, inicio, rodape);
    p.comecar();
    for (size_t k = 0; k < escolhidas.size(); ++k) {
        const double y = p.linha();
        for (const Coluna& c : colunas)
            caixa(p.pagina(), texto(escolhidas[k], c.grelha), c.alinhamento, c.de, c.ate, 5.5 + y, 6 + y).Borda = Sim;
        // The paginator learns whether a row follows: after row 42 of 42 it gets false, after row
        // 42 of 43 true.
        p.quebrar(k + 1 < escolhidas.size());
    }
    const int paginas = p.terminar();
    // Comes after terminar(), so that boxes added while the last page is closed are written as
    // well.
    ImpreCxTxt::GravarCxTxt(lote);
    return paginas;
}

}  // namespace SociosAnulados
