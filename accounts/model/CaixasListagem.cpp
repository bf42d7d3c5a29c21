/*
 * Thin layer between the listings and the print spool: it reads the colours, puts a box and its
 * style together for the spool, and passes amounts and numbers on to the regional formatting.
 */
#include "accounts/model/CaixasListagem.h"

#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Regional.h"

namespace CaixasListagem {

CoresListagem LerCores()
{
    return RecordFile(CoresListagem::fileName, CoresListagem::length).read<CoresListagem>(1);
}

void Gravar(const QString& spool, qint16 pagina, const Estilo& estilo, const Caixa& caixa)
{
    // The flags are written as -1 for true and 0 for false.
    const auto sim = [](bool b) { return qint16(b ? -1 : 0); };
    // The bottom edge goes before the top one, the reverse of their order in Caixa; the two zeros
    // are italic and underline.
    ImpreCxTxt::GravarCxTxt(caixa.texto, float(caixa.alinhamento), caixa.x1, caixa.x2, caixa.baixo, caixa.topo,
                            estilo.corTexto, estilo.corFundo, estilo.corBorda, QStringLiteral("Arial"),
                            estilo.tamanho, sim(estilo.negrito), 0, 0, sim(estilo.transparente),
                            sim(estilo.moldura), pagina, spool, estilo.tipo);
}

void Cabecalho(const QString& spool, qint16 pagina)
{
    Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, pagina);
}

QString Moeda(double valor) { return MoedaMostrada(valor); }

std::optional<double> Numero(const QString& texto) { return Regional::parseNumber(texto); }

}  // namespace CaixasListagem
