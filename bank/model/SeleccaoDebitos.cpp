#include "bank/model/SeleccaoDebitos.h"

#include "accounts/model/LedgerRecords.h"
#include "accounts/model/TabelaSaldos.h"
#include "bank/model/FichaBancaria.h"
#include "bank/model/nibS.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <cmath>

namespace SeleccaoDebitos {

namespace {

struct Candidato {
    qint64 codInt = 0;
    QString numSocio;
    QString nome;
};

// The active members within the number and category ranges, in file order.
std::vector<Candidato> socios(const Criterios& c)
{
    std::vector<Candidato> lista;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.scanFields<&FichaSocio::CodInt, &FichaSocio::Estado, &FichaSocio::Categoria, &FichaSocio::NumSocio,
                 &FichaSocio::Nome>([&](qint64, const FichaSocio& s) {
        if (s.Estado != FichaSocio::EstadoActivo || !(s.CodInt > 0) || s.CodInt > 2147483647.0)
            return true;
        const double numero = FichasSocios::ValorNumSocio(s.NumSocio).value_or(0);
        if (numero < c.SocioDe || numero > c.SocioAte || s.Categoria < c.CategoriaDe || s.Categoria > c.CategoriaAte)
            return true;
        lista.push_back({qint64(s.CodInt), s.NumSocio.trimmed(), s.Nome.trimmed()});
        return true;
    });
    f.check();
    return lista;
}

// Valid debits less valid credits up to the pending-documents date, for each
// member of the member file.
TabelaPorSocio<double> saldos(const Criterios& c)
{
    TabelaPorSocio<double> saldo;
    const double limite = ValorDatas::ValorData(c.DataPendentes);
    QHash<QString, double> dias;  // a ledger holds few distinct dates
    const RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
    f.scanFields<&MovimentoConta::CodInt, &MovimentoConta::Estado, &MovimentoConta::Data, &MovimentoConta::Debito,
                 &MovimentoConta::Credito>([&](qint64, const MovimentoConta& m) {
        if (!m.valido())
            return true;
        auto dia = dias.constFind(m.Data);
        if (dia == dias.cend())
            dia = dias.insert(m.Data, ValorDatas::ValorData(m.Data));
        if (limite >= *dia)
            if (double* s = saldo.em(m.CodInt))
                *s += m.Debito - m.Credito;
        return true;
    });
    f.check();
    saldo.registar(MovimentoConta::fileName);
    return saldo;
}

qint64 centimos(double valor) { return std::llround(Regional::roundHalfEven(valor, 2) * 100); }

}  // namespace

std::vector<LinhaDebito> Seleccionar(const Criterios& c)
{
    const std::vector<Candidato> candidatos = socios(c);
    const TabelaPorSocio<double> saldo = saldos(c);

    const QString bancoDe = c.BancoDe.toUpper(), bancoAte = c.BancoAte.toUpper();
    const RecordFile bancos(FichaBancaria::fileName, FichaBancaria::length);
    std::vector<LinhaDebito> linhas;
    for (const Candidato& s : candidatos) {
        const FichaBancaria b =
            bancos.readFields<&FichaBancaria::NomeBanco, &FichaBancaria::CodBanco, &FichaBancaria::CodBalcao,
                              &FichaBancaria::NumConta, &FichaBancaria::DigitosControlo>(s.codInt);
        const QString banco = b.NomeBanco.trimmed().toUpper();
        if (banco < bancoDe || banco > bancoAte || !b.temAutorizacao())
            continue;
        LinhaDebito l;
        l.CodInt = double(s.codInt);
        l.NumSocio = s.numSocio;
        l.Nome = s.nome;
        l.NIB = b.NIB();
        l.BancoOuMotivo = b.NomeBanco.trimmed();
        const qint64 devido = centimos(saldo.valor(double(s.codInt)));
        if (l.NIB.size() != 21 || nibS::ValidaNIB(l.NIB) != nibS::NIBValido) {
            l.Valor = 0;
            l.EstadoDebito = LinhaDebito::Recusado;
            l.BancoOuMotivo = MotivoNIB;
        } else if (c.ValorFixo != 0) {
            l.Valor = c.ValorFixo;
        } else {
            l.Valor = devido;
            // A credit balance is never debited, whatever range was typed.
            if (devido < c.SaldoMinimo || devido > c.SaldoMaximo || devido < 0) {
                l.EstadoDebito = LinhaDebito::Recusado;
                l.BancoOuMotivo = MotivoForaIntervalo;
            }
        }
        if (l.Valor == 0 && l.aceite()) {
            l.EstadoDebito = LinhaDebito::Recusado;
            l.BancoOuMotivo = MotivoZero;
        }
        if (c.ApenasAceites && !l.aceite())
            continue;
        l.RefEmpresa = DebitosDirectos::RefEmpresa(c.CodEntidadeCredora, l.CodInt);
        l.RefTransferencia = DebitosDirectos::RefTransferencia(c.RefOperacao, l.NumSocio);
        linhas.push_back(std::move(l));
    }
    bancos.check();
    return linhas;
}

}  // namespace SeleccaoDebitos
