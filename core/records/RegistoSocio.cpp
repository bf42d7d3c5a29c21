/*
 * Judges whether a member's record is damaged and writes records without going over damage. One
 * field scan and one test for a cut file feed both directions: readers get a failure naming the
 * record, or a blank record in its place, while the writer applies the same tests to what is on
 * disk before it touches the file. The writer reports refusals and file errors as a returned
 * Failure, whereas the blank-substituting reader raises when the file cannot be read.
 */
#include "core/records/RegistoSocio.h"

#include "core/files/RecordFile.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"

#include <QFile>
#include <algorithm>

namespace RegistosSocio {

bool TextosComZeros(const std::vector<FieldPlace>& campos, QByteArrayView registo)
{
    for (const FieldPlace& p : campos) {
        // A field reaching past the bytes given is skipped, since slicing it would be out of
        // range.
        if (p.kind != FieldPlace::Text || p.offset + p.width > registo.size())
            continue;
        const QByteArrayView campo = registo.sliced(p.offset, p.width);
        // Both kinds of byte must be present: "AB" followed by zeros is damage, but all zeros or
        // all spaces is not.
        if (campo.contains('\0') && std::any_of(campo.begin(), campo.end(), [](char c) { return c != '\0'; }))
            return true;
    }
    return false;
}

QString AvisoCortado(const QString& ficheiro, qint64 registo, const QString& consequencia)
{
    return QStringLiteral("O registo nº %1, o último do ficheiro \"%2\", está cortado a meio (o ficheiro não termina "
                          "num registo inteiro): %3. Reponha uma cópia de segurança do ficheiro.")
        .arg(registo)
        .arg(ficheiro, consequencia);
}

QString AvisoZeros(const QString& ficheiro, qint64 registo, const QString& consequencia)
{
    return QStringLiteral("O registo nº %1 do ficheiro \"%2\" está danificado: %3: %4. Reponha uma cópia de "
                          "segurança do ficheiro.")
        .arg(registo)
        .arg(ficheiro, ZerosNoMeio, consequencia);
}

Failure Danificado(const QString& ficheiro, const RecordFile& f, qint64 numero, const std::vector<FieldPlace>& campos,
                   QByteArrayView registo, const QString& consequencia)
{
    // The cut is tested first, so a half record is reported as cut even when its text also holds
    // zeros.
    if (const qint64 cortado = f.registoCortado(); cortado > 0 && numero == cortado)
        return {VbErrors::DeviceIO, AvisoCortado(ficheiro, cortado, consequencia)};
    if (TextosComZeros(campos, registo))
        return {VbErrors::DeviceIO, AvisoZeros(ficheiro, numero, consequencia)};
    return {};
}

QByteArray LerSeInteiro(const QString& ficheiro, int comprimento, qint64 numero, const std::vector<FieldPlace>& campos)
{
    const RecordFile f(ficheiro, comprimento);
    QByteArray registo = f.readRecord(numero);
    // Must precede the judgement, or a failed read could pass for a record never written.
    f.check();
    // Only whether there is a failure matters here, so the consequence is left empty.
    if (Danificado(ficheiro, f, numero, campos, registo, {}))
        return QByteArray(comprimento, '\0');
    return registo;
}

Failure GravarRegisto(const QString& ficheiro, int comprimento, qint64 numero, QByteArrayView registo,
                      const QString& oQue, const std::vector<FieldPlace>& campos, Acrescento acrescento)
{
    const auto falha = [&](int erro, const QString& descricao) {
        return Failure{erro, QStringLiteral("Não foi possível gravar %1 no ficheiro \"%2\".\n%3\nNada foi alterado.")
                                 .arg(oQue, ficheiro, ErrosNomes::NomeErro(qint16(erro), descricao))};
    };
    const auto recusa = [&](const QString& aviso) {
        return Failure{VbErrors::DeviceIO, QStringLiteral("Não foi possível gravar %1 no ficheiro \"%2\".\n%3\n"
                                                          "Nada foi alterado.")
                                               .arg(oQue, ficheiro, aviso)};
    };
    if (numero < 1 || registo.size() != comprimento)
        return falha(VbErrors::BadRecordNumber, {});
    RecordFile f(ficheiro, comprimento);
    if (!f.isWritable())
        return falha(f.error() ? f.error() : int(VbErrors::PermissionDenied), f.errorDescription());
    // With record 8 cut, 7 may be written, 8 only with SobreOInterrompido, and 9 is refused in
    // either mode.
    if (const qint64 cortado = f.registoCortado();
        cortado && numero >= cortado && !(acrescento == Acrescento::SobreOInterrompido && numero == cortado))
        return recusa(AvisoCortado(ficheiro, cortado, QStringLiteral("nada se grava sobre ele nem depois dele")));
    if (numero <= f.recordCount()) {
        const QByteArray antigo = f.readRecord(numero);
        if (f.error())
            return falha(f.error(), f.errorDescription());
        if (TextosComZeros(campos, antigo))
            return recusa(AvisoZeros(ficheiro, numero, QStringLiteral("nada se grava sobre ele")));
    }
    // Taken before the write, as the length to go back to if it fails.
    const qint64 antes = f.size();
    if (f.writeBytes(numero, registo) && f.flush() && !f.error())
        return {};
    // Built before the close, while the file object still holds its error.
    const Failure razao = falha(f.error() ? f.error() : int(VbErrors::DeviceIO), f.errorDescription());
    const QString caminho = f.path();
    f.close();
    // A record that extended the file and was written only in part would read
    // back as a half record: the file gets its old length again.
    QFile emDisco(caminho);
    // With 100-byte records, a failed append that grew the file from 1000 to 1040 bytes is cut
    // back to 1000.
    if (emDisco.size() > antes)
        emDisco.resize(antes);
    return razao;
}

}  // namespace RegistosSocio
