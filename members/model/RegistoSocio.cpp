/*
 * Tells whether a file ends inside a record, and writes one whole record only after that check.
 * Cortado and GravarRegisto ask the same helper which record is cut and take the wording from
 * AvisoCortado, so reading and writing agree. Success is an empty Failure.
 */
#include "members/model/RegistoSocio.h"

#include "core/files/RecordFile.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"

#include <QFile>

namespace RegistosSocio {

namespace {

qint64 registoCortado(const RecordFile& f, int antigo)
{
    // The older layout is tested first, since its length need not fit the current records: with
    // 100 bytes per record now and 80 before, 240 bytes are three whole old records, not a cut
    // third.
    if (antigo > 0 && f.size() % antigo == 0)
        return 0;
    return f.registoCortado();
}

}  // namespace

QString AvisoCortado(const QString& ficheiro, qint64 registo, const QString& consequencia)
{
    // The file name and the consequence go in by one arg call, so a "%3" inside the name is not
    // taken for a place still to fill.
    return QStringLiteral("O registo nº %1, o último do ficheiro \"%2\", está cortado a meio (o ficheiro não termina "
                          "num registo inteiro): %3. Reponha uma cópia de segurança do ficheiro.")
        .arg(registo)
        .arg(ficheiro, consequencia);
}

Failure Cortado(const QString& ficheiro, const RecordFile& f, qint64 numero, const QString& consequencia, int antigo)
{
    const qint64 cortado = registoCortado(f, antigo);
    if (cortado == 0 || numero != cortado)
        return {};
    return {VbErrors::DeviceIO, AvisoCortado(ficheiro, cortado, consequencia)};
}

Failure GravarRegisto(const QString& ficheiro, int comprimento, qint64 numero, QByteArrayView registo,
                      const QString& oQue, int antigo, Acrescento acrescento)
{
    const auto falha = [&](int erro, const QString& descricao) {
        return Failure{erro, QStringLiteral("Não foi possível gravar %1 no ficheiro \"%2\".\n%3\nNada foi alterado.")
                                 .arg(oQue, ficheiro, ErrosNomes::NomeErro(qint16(erro), descricao))};
    };
    if (numero < 1 || registo.size() != comprimento)
        return falha(VbErrors::BadRecordNumber, {});
    RecordFile f(ficheiro, comprimento);
    if (!f.isWritable())
        return falha(f.error() ? f.error() : int(VbErrors::PermissionDenied), f.errorDescription());
    // When record 5 is the cut one, record 4 can still be written, 5 needs SobreOInterrompido, and
    // 6 is refused either way.
    if (const qint64 cortado = registoCortado(f, antigo);
        cortado && numero >= cortado && !(acrescento == Acrescento::SobreOInterrompido && numero == cortado))
        return {VbErrors::DeviceIO,
                QStringLiteral("Não foi possível gravar %1 no ficheiro \"%2\".\n%3\nNada foi alterado.")
                    .arg(oQue, ficheiro,
                         AvisoCortado(ficheiro, cortado, QStringLiteral("nada se grava sobre ele nem depois dele")))};
    const qint64 antes = f.size();
    if (f.writeBytes(numero, registo) && f.flush() && !f.error())
        return {};
    // The error and the path are taken before close, and the file is closed before QFile shortens
    // it by name.
    const Failure razao = falha(f.error() ? f.error() : int(VbErrors::DeviceIO), f.errorDescription());
    const QString caminho = f.path();
    f.close();
    // A record that extended the file and was written only in part would read
    // back as a half record: the file gets its old length again.
    QFile emDisco(caminho);
    if (emDisco.size() > antes)
        emDisco.resize(antes);
    return razao;
}

}  // namespace RegistosSocio
