#pragma once
// What the payment tests share: the files a posting writes, and a payment
// asked for as the payment window asks for it (the member's open documents as
// listed, those chosen by NumReg, their shown amounts added up, and the
// receipt number proposed, or "Acerto c/c" for a total of 0).
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/Recebimentos.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"

#include <vector>

// Every file a posting may write.
inline const QStringList AccountFiles = {MovimentoConta::fileName,
                                         ContaCorrente::fileName,
                                         ContadorRegistos::ficheiroMovimentos,
                                         ContadorRegistos::ficheiroLinhas,
                                         LinhaLiquidacao::fileName,
                                         NumeracaoRecibos::fileName,
                                         CabecalhoRecibo::fileName,
                                         DocPagamentoRecibo::fileName,
                                         LinhaRecibo::fileName};

// From documents listed earlier (`linhas`, as DocumentosEmAberto gives them).
inline PedidoPagamento pedidoDe(double codInt, const QList<QStringList>& linhas, const std::vector<int>& numRegs,
                                int modo = 31, const QString& data = QStringLiteral("15-03-2026"))
{
    PedidoPagamento p;
    p.CodInt = codInt;
    p.NumSocio = QString::number(codInt);
    p.Data = data;
    p.CodigoModo = modo;
    for (const QString& entrada : Recebimentos::ModosPagamento())
        if (Recebimentos::CodigoModo(entrada) == modo)
            p.Modo = Recebimentos::NomeModo(entrada);
    p.Operador = 3;
    QString total = QStringLiteral("0");
    for (int numReg : numRegs)
        for (const QStringList& linha : linhas)
            if (linha[Recebimentos::DocNumReg].toDouble() == numReg) {
                p.Documentos.push_back(Recebimentos::DocumentoDaLinha(linha));
                total = Recebimentos::SomarAoTotal(total, linha[Recebimentos::DocValor], true).value_or(total);
            }
    p.Valor = Regional::parseNumber(total).value_or(0);
    p.NumeroProposto = Recebimentos::NumeroReciboProposto();
    p.NumDocPag = p.Valor == 0 ? MovimentoConta::AcertoCC : p.NumeroProposto;
    return p;
}

inline PedidoPagamento pedidoDe(double codInt, const std::vector<int>& numRegs, int modo = 31,
                                const QString& data = QStringLiteral("15-03-2026"))
{
    return pedidoDe(codInt, Recebimentos::DocumentosEmAberto(codInt), numRegs, modo, data);
}
