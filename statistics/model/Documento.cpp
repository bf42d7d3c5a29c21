/*
 * Builds print boxes, adds a closing note to a composed document and writes the whole into a spool
 * file. A Documento is plain data until Gravar sends its boxes and page headers to the spool, so
 * ComNota has to be applied before that. The spool is closed on success and on a caught failure
 * alike.
 */
#include "statistics/model/Documento.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/NotaDoRelatorio.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <algorithm>

namespace Estatisticas {

namespace {
const QString Cabecalho = QStringLiteral("soccab.inf");
}

qint16 Documento::paginas() const
{
    qint16 ultima = 1;
    for (const CxTxt& c : caixas)
        ultima = std::max(ultima, c.Pagina);
    for (qint16 p : comCabecalho)
        ultima = std::max(ultima, p);
    return ultima;
}

CxTxt Caixa(const QString& texto, float alinhamento, double esquerda, double direita, double topo, double baixo,
            double corTexto, double corFundo, double corMoldura, qint16 tamanho, bool negrito, bool transparente,
            bool moldura, qint16 pagina, const QString& tipo)
{
    CxTxt c;
    c.Texto = texto;
    c.Alinhamento = alinhamento;
    c.Esquerda = esquerda;
    c.Direita = direita;
    c.Topo = topo;
    c.Baixo = baixo;
    c.ForeColor = corTexto;
    c.BackColor = corFundo;
    c.BorderColor = corMoldura;
    c.FontName = QStringLiteral("Arial");
    c.FontSize = tamanho;
    // Flags are stored as -1 for true and 0 for false.
    c.FontBold = negrito ? -1 : 0;
    c.Transparente = transparente ? -1 : 0;
    c.Borda = moldura ? -1 : 0;
    c.Pagina = pagina;
    c.Tipo = tipo;
    return c;
}

CoresListagem LerCores() { return CoresListagem::Ler(); }

// Works on its own copy of the document and returns it, so the caller's stays without the note.
Documento ComNota(Documento documento, const QString& nota, const CoresListagem& cores)
{
    const qint16 ultima = documento.paginas();
    // Stands when the last page has a header but no boxes. Otherwise the lowest edge found
    // decides: a box ending at 16.2 makes the note start at 16.5.
    double baixo = 4;  // below the page header and the title
    for (const CxTxt& c : documento.caixas)
        if (c.Pagina == ultima)
            baixo = std::max({baixo, c.Baixo, c.Topo});
    // The first function gives a further page its header and returns the height where text may
    // begin; the second turns a piece of the note into a box.
    NotaDoRelatorio::Escrever(
        nota, {ultima, baixo + 0.3, 1, 19.5},
        [&](int pagina) {
            documento.comCabecalho << qint16(pagina);
            return 4.0;
        },
        [&](int pagina, const QString& texto, double topo, double fundo) {
            documento.caixas << Caixa(texto, 0, 1, 19.5, topo, fundo, cores.CorTextoDados, cores.CorFundoDados,
                                      cores.CorRebordoDados, 8, true, true, false, qint16(pagina));
        });
    return documento;
}

Failure Gravar(const Documento& documento, QString& spool)
{
    spool = GerirFicheiros::FicheiroTemporario();
    if (spool.isEmpty())
        return {VbErrors::PathNotFound, QStringLiteral("Não foi possível criar o ficheiro temporário da impressão.")};
    try {
        qint16 pagina = 0;
        QList<qint16> comCabecalho = documento.comCabecalho;
        std::sort(comCabecalho.begin(), comCabecalho.end());
        // Writes the headers still due up to page p, each taken off the sorted list as it is
        // written. With headers on pages 1 and 2, the second waits until the first box of page 2
        // comes up, so a header precedes its page's boxes as long as these come in page order.
        const auto cabecalhosAte = [&](qint16 p) {
            while (!comCabecalho.isEmpty() && comCabecalho.first() <= p)
                Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, comCabecalho.takeFirst());
        };
        for (CxTxt c : documento.caixas) {
            if (c.Pagina != pagina) {
                pagina = c.Pagina;
                cabecalhosAte(pagina);
            }
            c.Ficheiro = spool;
            ImpreCxTxt::GravarCxTxt(c);
        }
        // Pages with a header but no box after them are still waiting in the list.
        cabecalhosAte(std::numeric_limits<qint16>::max());
        ImpreCxTxt::closeSpool();
    } catch (const VbError& e) {
        // Closed before the removal, because Windows does not delete a file that is held open in
        // the usual way.
        ImpreCxTxt::closeSpool();
        QFile::remove(Paths::resolve(spool));
        spool.clear();
        return {e.number, QStringLiteral("Não foi possível compor a impressão: ") + ErrosNomes::Texto(e)};
    }
    return {};
}

// The ending is compared without a dot and in any case, so that a name of another kind is left on
// the disk. False also covers a removal that failed.
bool ApagarSpoolGuardado(const QString& caminho)
{
    if (caminho.isEmpty() || caminho.right(3).compare(QStringLiteral("TMP"), Qt::CaseInsensitive) != 0 ||
        GerirFicheiros::Existencia(caminho).missing())
        return false;
    return QFile::remove(Paths::resolve(caminho));
}

}  // namespace Estatisticas
