#include "communication/model/ContadoresSms.h"

#include "core/files/RecordFile.h"
#include "core/server/ServerLock.h"

#include <cmath>

namespace {

const QString NaoGravado = QStringLiteral("Não foi possível gravar o contador de mensagens (%1).");

}  // namespace

ContadoresSms ContadoresSms::Ler()
{
    const RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    ContadoresSms c;
    c.QuantidadeCarregada = f.read<ContadorSms>(ContadorSms::RegistoCarregada).Quantidade;
    c.QuantidadeUtilizada = f.read<ContadorSms>(ContadorSms::RegistoUtilizada).Quantidade;
    return c;
}

Failure ContadoresSms::Gravar() const
{
    RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    const bool ok = f.write(ContadorSms::RegistoCarregada, ContadorSms{QuantidadeCarregada}) &&
                    f.write(ContadorSms::RegistoUtilizada, ContadorSms{QuantidadeUtilizada}) && f.flush();
    if (!ok || f.error())
        return {f.error() ? f.error() : 75, NaoGravado.arg(f.errorDescription())};
    return {};
}

Failure ContadoresSms::ContarEnviada()
{
    const ServerLock lock;
    if (!lock.held())
        return {lock.error() ? lock.error()->number : 70,
                lock.error() ? QStringLiteral("O contador de mensagens não foi actualizado.\n") +
                                   Servidor::TextoFalha(*lock.error())
                             : QStringLiteral("O contador de mensagens não foi actualizado: o servidor está ocupado.")};
    RecordFile f(ContadorSms::fileName, ContadorSms::comprimentoRegisto);
    const double usadas = f.read<ContadorSms>(ContadorSms::RegistoUtilizada).Quantidade;
    if (!f.write(ContadorSms::RegistoUtilizada, ContadorSms{usadas + 1}) || !f.flush() || f.error())
        return {f.error() ? f.error() : 75, NaoGravado.arg(f.errorDescription())};
    return {};
}

double ContadoresSms::DoTexto(const QString& caixa)
{
    bool ok = false;
    const double v = caixa.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString ContadoresSms::Texto(double valor) { return QString::number(valor, 'f', 0); }
