/*
 * Keeps two running counts in one small file and will not count on from a damaged one. Reading the
 * counters and counting a sent message go through the same check, which gives either both counters
 * or a reason. Saving typed values skips that check, so it can replace damaged contents.
 * PodeContar belongs before a sending and ContarEnviada after each accepted message.
 */
#include "communication/model/ContadoresSms.h"

#include "core/files/RecordFile.h"
#include "core/server/ServerLock.h"

#include <cmath>
#include <optional>

namespace {

// Why a write of the counters failed: the file and the system's reason.
Failure naoGravado(const RecordFile& f)
{
    // The most telling reason comes first: no right to write, then the error the file holds. The
    // general text at the end keeps a failed write from returning an empty Failure.
    if (Failure u = f.unwritable(); u)
        return u;
    if (Failure e = f.failure(); e)
        return e;
    return {75, QStringLiteral("Não foi possível gravar o contador de mensagens \"%1\".").arg(ContadorSms::fileName)};
}

// The end of the used counter: a file that holds anything holds both counters whole.
constexpr qint64 TamanhoMinimo =
    (ContadorSms::RegistoUtilizada - 1) * ContadorSms::comprimentoRegisto + ContadorSms::length;

// Up to 1e15 a double holds whole numbers exactly, so adding 1 to an accepted count changes it.
// Values such as 12.5, -1 or NaN are refused.
bool contagem(double v) { return std::isfinite(v) && v >= 0 && v <= 1e15 && v == std::floor(v); }

// The counters of an open file; none, with the reason, when it is damaged.
std::optional<ContadoresSms> ler(const RecordFile& f, Failure& motivo)
{
    ContadoresSms c;
    const qint64 tamanho = f.size();
    // Tested before the length check, which would otherwise take an empty file for a damaged one.
    if (tamanho == 0)
        return c;
    c.QuantidadeCarregada = f.read<ContadorSms>(ContadorSms::RegistoCarregada).Quantidade;
    c.QuantidadeUtilizada = f.read<ContadorSms>(ContadorSms::RegistoUtilizada).Quantidade;
    // The second counter ends at byte (2 - 1) * 128 + 8 = 136, so a file of 130 bytes fails even
    // if both values look whole.
    if (tamanho >= TamanhoMinimo && contagem(c.QuantidadeCarregada) && contagem(c.QuantidadeUtilizada))
        return c;
    motivo = {52, QStringLiteral("O ficheiro dos contadores de mensagens \"%1\" está danificado: os contadores não "
                                 "foram lidos nem alterados. Confira-os e grave-os de novo.")
                      .arg(ContadorSms::fileName)};
    return std::nullopt;
}

}  // namespace

ContadoresSms ContadoresSms::Ler(Failure* danificado)
{
    const RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    Failure motivo;
    const std::optional<ContadoresSms> c = ler(f, motivo);
    if (danificado)
        *danificado = motivo;
    return c.value_or(ContadoresSms{});
}

Failure ContadoresSms::Gravar() const
{
    RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    const bool ok = f.write(ContadorSms::RegistoCarregada, ContadorSms{QuantidadeCarregada}) &&
                    f.write(ContadorSms::RegistoUtilizada, ContadorSms{QuantidadeUtilizada}) && f.flush();
    if (!ok || f.error())
        return naoGravado(f);
    return {};
}

Failure ContadoresSms::ContarEnviada()
{
    // Held from the read to the flush: without it two workstations could both read 40 and both
    // write 41, counting two messages as one.
    const ServerLock lock;
    if (!lock.held())
        return {lock.error() ? lock.error()->number : 70,
                lock.error() ? QStringLiteral("O contador de mensagens não foi actualizado.\n") +
                                   Servidor::TextoFalha(*lock.error())
                             : QStringLiteral("O contador de mensagens não foi actualizado: o servidor está ocupado.")};
    RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    Failure danificado;
    const std::optional<ContadoresSms> c = ler(f, danificado);
    if (!c)
        return danificado;
    const double usadas = c->QuantidadeUtilizada;
    if (!f.write(ContadorSms::RegistoUtilizada, ContadorSms{usadas + 1}) || !f.flush() || f.error())
        return naoGravado(f);
    return {};
}

Failure ContadoresSms::PodeContar()
{
    const RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    if (const Failure u = f.unwritable(); u)
        return {u.number, QStringLiteral("Nenhuma mensagem foi enviada: o contador de mensagens não poderia ser "
                                         "actualizado.\n") +
                              u.text};
    return {};
}

double ContadoresSms::DoTexto(const QString& caixa)
{
    bool ok = false;
    const double v = caixa.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Format 'f' keeps large counts free of an exponent: 1500000 stays "1500000".
QString ContadoresSms::Texto(double valor) { return QString::number(valor, 'f', 0); }
