#pragma once
// What the statistics tests share: a pinned day, a record changed in place
// after the builder wrote the folder (amounts, states and codes the real
// posting never writes), and members' cancellations.
#include "statistics/model/AnulacaoSocio.h"
#include "platform/time/Clock.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace statstest {

// Today is 15-06-2026 while it lives.
struct DiaFixo {
    DiaFixo() { Clock::pin(QDateTime(QDate(2026, 6, 15), QTime(10, 0))); }
    ~DiaFixo() { Clock::unpin(); }
};

template <class R, class F> void alterar(qint64 n, F&& mudar)
{
    RecordFile f(R::fileName, R::length);
    R r = f.template read<R>(n);
    mudar(r);
    ASSERT_TRUE(f.write(n, r));
}

inline void anulacao(qint64 codInt, const QString& data, qint16 criterio = 1)
{
    RecordFile f(AnulacaoSocio::fileName, AnulacaoSocio::length);
    ASSERT_TRUE(f.write(codInt, AnulacaoSocio{double(codInt), criterio, data}));
}

}  // namespace statstest
