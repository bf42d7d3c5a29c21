#pragma once
// The SMS credit counters of "SocSms.db_": record 1 the credits loaded (bought)
// in all, record 2 the credits used, each a 64-bit float at the start of a
// 128-byte record (the rest of a record is never read). The credits available
// are the difference and are not stored. A missing or empty file reads 0; a
// file cut inside a counter, or holding a counter that is no whole number of
// credits from 0, is damaged: it is told, read as 0 for the boxes, and never
// written over by a send (only the user's "Gravar" of typed values repairs it).
#include "platform/Failure.h"

#include <QString>

struct ContadorSms {
    static constexpr int length = 8;  // the value; the file's records are 128 bytes long
    static constexpr int comprimentoRegisto = 128;
    static inline const QString fileName = QStringLiteral("socsms.db_");
    static constexpr int RegistoCarregada = 1;
    static constexpr int RegistoUtilizada = 2;

    double Quantidade = 0;

    template <class IO> void fields(IO& io) { io.f64(Quantidade); }
};

struct ContadoresSms {
    double QuantidadeCarregada = 0;
    double QuantidadeUtilizada = 0;
    double disponivel() const { return QuantidadeCarregada - QuantidadeUtilizada; }

    // The counters; when the file is damaged, the reason goes to `danificado`
    // (when given) and both read 0.
    static ContadoresSms Ler(Failure* danificado = nullptr);
    // "Gravar" of the counter panel: both records, as typed.
    [[nodiscard]] Failure Gravar() const;
    // A message the gateway accepted: the used counter read again and one
    // added, under the shared-workstation lock, so two workstations sending
    // at once both count. A damaged file is left as it is and told.
    [[nodiscard]] static Failure ContarEnviada();
    // Why a sending may not start: the counter file is one this account may
    // not write (another account's, a read-only folder), so no message it
    // sent could be counted.
    [[nodiscard]] static Failure PodeContar();

    // A counter box as typed: digits only, an empty box 0.
    static double DoTexto(const QString& caixa);
    // A counter as the boxes show it, a plain decimal text.
    static QString Texto(double valor);
};
