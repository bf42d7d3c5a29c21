#pragma once
// The two printed lists of the SMS and events windows, composed into a spool:
// "Relação de mensagens Sms enviadas" (member number, name and the message
// sent, 42 rows a page) and the attendance list of an event (number, name,
// address and locality, 43 rows a page, with the number of members listed).
#include "core/records/CoresListagem.h"

#include <QString>
#include <array>
#include <functional>

namespace ListasImpressas {

struct Fonte {
    QString nome = QStringLiteral("Arial");
    double tamanho = 8;  // printed at its nearest whole number
    bool negrito = false;
    bool italico = false;
};

inline constexpr int LinhasSms = 42;
inline constexpr int LinhasPresencas = 43;
inline const QString TituloSms = QStringLiteral("Relação de mensagens Sms enviadas");

// Rows 1..linhas of the SMS grid, `texto(linha)` giving number, name and the
// message sent; returns the pages. `progresso` hears (row, page) after each
// row. Raises VbError when the spool or the page header cannot be written; the
// spool is then deleted.
using LinhaSms = std::array<QString, 3>;
int ComporSms(int linhas, const std::function<LinhaSms(int linha)>& texto, const Fonte& fonte,
              const CoresListagem& cores, const QString& spool, const std::function<void(int, int)>& progresso = {});

// Rows 1..linhas of the attendance list (number, name, address, locality) under
// the title `titulo`; returns the pages.
using LinhaPresenca = std::array<QString, 4>;
int ComporPresencas(int linhas, const std::function<LinhaPresenca(int linha)>& texto, const QString& titulo,
                    const Fonte& fonte, const CoresListagem& cores, const QString& spool,
                    const std::function<void(int, int)>& progresso = {});

}  // namespace ListasImpressas
