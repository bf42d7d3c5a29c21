/*
 * Turns a NIB check result into the texts to show, and reads, checks and stores the creditor code
 * that the member's reference is computed from. When CodigoCredor gives none, an answer has to
 * pass CodigoCredorValido before GravarCodigoCredor, which does no check of its own.
 */
#include "bank/model/DadosBancariosSocio.h"

#include "bank/model/DefinicoesPS2.h"
#include "bank/model/LinhaDebito.h"
#include "core/files/RecordFile.h"
#include "core/records/nibS.h"

namespace DadosBancariosSocio {
namespace {

const QString FvNIB = QStringLiteral("Fv introduzir novamente o NIB Válido!");

bool soDigitos(const QString& t, int maximo)
{
    if (t.isEmpty() || t.size() > maximo)
        return false;
    // Compares with the ASCII digits, so digits of other scripts are refused.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

Graduacao Graduar(int resultado)
{
    switch (resultado) {
    case nibS::NIBValido: return {true, {}, {}};
    case nibS::NIBDigitosErrados: return {false, FvNIB + QStringLiteral("  "), QStringLiteral("NIB Inválido!")};
    case nibS::NIBForaDoIntervalo:
        return {false, FvNIB + u'\n' + QStringLiteral("Comprimento do NIB é Inválido, são 21 dígitos!  "),
                QStringLiteral("Comprimento do NIB é Inválido")};
    // Any result not named above is reported as a wrong bank.
    default:
        return {false, FvNIB + u'\n' + QStringLiteral("Banco do NIB é Inválido!  "),
                QStringLiteral("Banco do Nib Inválido")};
    }
}

std::optional<QString> CodigoCredor()
{
    const RecordFile f(DefinicoesPS2::fileName, DefinicoesPS2::length);
    const QByteArray registo = f.readRecord(DefinicoesPS2::registos);
    // An empty array takes this exit too, since 0 == 0.
    if (registo.count('\0') == registo.size())
        return std::nullopt;
    const QString codigo = RecordReader::decodeText(registo).trimmed();
    // The limit is the record's 100 characters, not the prompt's six, so a longer stored code is
    // still accepted.
    if (!soDigitos(codigo, 100) || !DefinicoesPS2::Definido(codigo))
        return std::nullopt;
    return codigo;
}

bool CodigoCredorValido(const QString& resposta) { return soDigitos(resposta.trimmed(), 6); }

bool GravarCodigoCredor(const QString& codigo)
{
    // Read first, because Gravar writes all six fields.
    DefinicoesPS2 d = DefinicoesPS2::Ler();
    d.CodEntidadeCredora = codigo.trimmed();
    return d.Gravar();
}

QString RefADC(const QString& codigoCredor, double codInt) { return DebitosDirectos::RefEmpresa(codigoCredor, codInt); }

}  // namespace DadosBancariosSocio
