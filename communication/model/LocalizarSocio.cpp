/*
 * Finds a member by one field in a single pass over the member file that reads just the fields the
 * test needs, then reads the whole record of the match.
 */
#include "communication/model/LocalizarSocio.h"

namespace LocalizarSocio {

namespace {

struct Regra {
    QString FichaSocio::*campo;
    const char* mensagem;
};

const Regra& regra(Campo campo)
{
    // Indexed by the value of Campo, so the rows must keep the enum's order: NumSocio is row 0,
    // Telemovel row 4.
    static const Regra regras[] = {
        {&FichaSocio::NumSocio, "Nº de Sócio não atribuido."},
        {&FichaSocio::NumBI, "Nº de B.I não atribuido."},
        {&FichaSocio::NIF, "Nº de Contribuinte não atribuido."},
        {&FichaSocio::Telefone, "Nº de Telefone não atribuido."},
        {&FichaSocio::Telemovel, "Nº de Telemóvel não atribuido."},
    };
    return regras[int(campo)];
}

}  // namespace

QString NaoEncontrado(Campo campo) { return QString::fromUtf8(regra(campo).mensagem); }

std::optional<FichaSocio> Procurar(Campo campo, const QString& texto)
{
    const Regra& r = regra(campo);
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const Projection<FichaSocio> campos(&FichaSocio::CodInt, &FichaSocio::Estado, r.campo);
    qint64 encontrado = 0;
    f.scanFields(campos, [&](qint64 n, const FichaSocio& s) {
        if (s.activo() && (s.*r.campo).trimmed() == texto)
            encontrado = n;
        // False once a record number is held, so the first match is the one kept.
        return encontrado == 0;
    });
    if (encontrado == 0)
        return std::nullopt;
    return f.read<FichaSocio>(encontrado);
}

}  // namespace LocalizarSocio
