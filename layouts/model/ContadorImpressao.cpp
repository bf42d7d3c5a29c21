/*
 * Keeps the per-member print counts on disk. A job's tally goes through Aplicar, which holds the
 * lock for the whole pass and has Somado work out each new record before it is written.
 */
#include "layouts/model/ContadorImpressao.h"

#include "core/server/ServerLock.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"

namespace ContadoresImpressao {

QString Ficheiro(const QString& fileInf)
{
    if (fileInf.toLower() == u"soccrd")
        return QStringLiteral("SocuCrd.db_");
    return fileInf + QStringLiteral("_Cont.db_");
}

ContadorImpressao Somado(ContadorImpressao c, int vezes, const QDate& dia)
{
    c.UltImpressao = dia.toString(QStringLiteral("yyyy-MM-dd"));
    // The sum is made in int and bounded before it is narrowed to qint16: 32760 and 10 more gives
    // 32767, not a negative count.
    c.NumImpressoes = qint16(qBound(0, int(c.NumImpressoes) + vezes, int(ContadorImpressao::Maximo)));
    return c;
}

Aplicados Aplicar(const QString& fileInf, const Contagens& contagens, const QDate& dia)
{
    Aplicados r;
    if (contagens.isEmpty())
        return r;
    const ServerLock lock;
    if (!lock.held()) {
        const VbError* e = lock.error();
        // No error object means that the lock was merely busy.
        r.falha = e ? Failure{e->number, Servidor::TextoFalha(*e)} : Failure{0, Servidor::TextoOcupado};
        return r;
    }
    try {
        RecordFile f(Ficheiro(fileInf), ContadorImpressao::length);
        for (auto it = contagens.begin(); it != contagens.end(); ++it) {
            const ContadorImpressao c = Somado(f.read<ContadorImpressao>(it.key()), it.value(), dia);
            // Checked before writing, so that a failed read is not written back as a count
            // starting from zero.
            f.check();
            if (!f.write(it.key(), c))
                f.check();
            r.contadores.insert(it.key(), c);
        }
        f.close();
    } catch (const VbError& e) {
        r.falha = {e.number, ErrosNomes::Texto(e)};
    }
    return r;
}

}  // namespace ContadoresImpressao
