#pragma once
// The payment request as an HTML e-mail message: the association's heading,
// the letter's texts, the table of the member's pending documents with their
// running balance, the optional collector, Multibanco and transfer blocks and
// the total to pay, then the closing lines. Pictures are named by the
// attachment paths; turning them into inline parts is the sender's business.
//
// Every data text (the association's, the member's, the collector's, the
// documents', the settings') is escaped, so a name holding "&" or "<" reads as
// typed and cannot change the message's markup. The head declares UTF-8, the
// encoding the message is sent in.
#include "collection/model/DefinicoesPedidoLiq.h"
#include "core/records/Cobrador.h"
#include "core/records/DadosColectividade.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace PedidoEmail {

struct Mensagem {
    DadosColectividade associacao;  // texts trimmed here
    // "#RRGGBB" of the listing colours: fixed text, fixed background, data border.
    QString corTexto, corFundo, corBorda;
    QString logo, barras, multibanco;  // the attachment paths
    QString dataExtenso;               // today in words
    DefinicoesPedidoLiq definicoes;    // the settings as the panel shows them
    QString numero, nome;              // the member
    double cobrador = 0;               // his collector code
    Cobrador fichaCobrador;            // that collector's record
    // Document lines: date, description, document number, debit, credit, balance.
    std::vector<QStringList> documentos;
    double total = 0;
    bool localCobranca = false, pagamentoMultibanco = false, transferencia = false;  // Check1 to Check3
};

// The whole message.
QString composeRequestHtml(const Mensagem& m);

// The nine digits of the member's Multibanco reference, empty when he has none.
QString ReferenciaMensagem(const DefinicoesPedidoLiq& d, const QString& numero, double total);

// The three attachment paths of the data folder `pasta`, with the system's separator.
QStringList Anexos(const QString& pasta);

}  // namespace PedidoEmail
