#include "bank/model/SeleccaoDebitos.h"

#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/nibS.h"
#include "platform/regional/Regional.h"
#include "platform/text/TextOrder.h"

namespace SeleccaoDebitos {

namespace {

// A member's bank record as the selection needs it: his bank's name and NIB.
struct Banco {
    QString nome;  // without trailing blanks
    QString nib;
};

// The bank records with an authorisation and a bank within the range, by
// record number (= the member's CodInt). Only their texts are decoded: most
// members have no authorisation.
struct Bancos {
    std::vector<int> indice;  // record number - 1 -> entry + 1, 0 for none
    std::vector<Banco> entradas;

    const Banco* de(qint64 codInt) const
    {
        return codInt >= 1 && codInt <= qint64(indice.size()) && indice[size_t(codInt - 1)]
                   ? &entradas[size_t(indice[size_t(codInt - 1)] - 1)]
                   : nullptr;
    }
};

// Whether a text field's bytes decode to a text that is blank once trimmed,
// without decoding the usual cases (all blanks or NULs; anything but white
// space and NULs).
bool emBranco(QByteArrayView bytes)
{
    bool outros = false;
    for (const char c : bytes)
        if (c != ' ' && c != '\0') {
            if (c > ' ' && c != '\x7f')
                return false;
            outros = true;
        }
    return !outros || RecordReader::decodeText(bytes).trimmed().isEmpty();
}

Bancos bancos(const Criterios& c)
{
    const FieldBytes nomeBanco(&FichaBancaria::NomeBanco), codBanco(&FichaBancaria::CodBanco),
        codBalcao(&FichaBancaria::CodBalcao), numConta(&FichaBancaria::NumConta),
        digitosControlo(&FichaBancaria::DigitosControlo);
    Bancos b;
    // A file in the older layout is read as it is: these fields lie where the
    // current record has them.
    const FichasBancarias::FicheiroBancario ficheiro = FichasBancarias::FicheiroBancario::Abrir();
    if (!ficheiro.existe())
        return b;
    const RecordFile f = ficheiro.registos();
    f.scan([&](qint64 n, QByteArrayView r) {
        if (emBranco(numConta.stored(r)))
            return true;
        QString nome = nomeBanco.decoded(r);
        if (!TextOrder::within(nome.trimmed(), c.BancoDe, c.BancoAte))
            return true;
        b.entradas.push_back({std::move(nome), codBanco.decoded(r) + codBalcao.decoded(r) + numConta.decoded(r) +
                                                   digitosControlo.decoded(r)});
        b.indice.resize(size_t(n), 0);
        b.indice[size_t(n - 1)] = int(b.entradas.size());
        return true;
    });
    f.check();
    return b;
}

}  // namespace

std::vector<LinhaDebito> Seleccionar(const Criterios& c, QStringList* semSaldo)
{
    const Bancos comBanco = bancos(c);
    // Each member's balance up to the pending-documents date, as the source
    // judges it: a member whose balance cannot be known is never debited, nor
    // is one whose account totals the source cannot reconcile with his
    // movements (a movement the ledger lost shows only there).
    const Saldos saldo = Saldos::DoDiario(Regional::dateFromDayNumber(ValorDatas::ValorData(c.DataPendentes)));
    const Saldos contas = Saldos::DasContas();

    // The active members within the number and category ranges who have a
    // bank within the range, in file order.
    const FieldBytes codInt(&FichaSocio::CodInt), estado(&FichaSocio::Estado), categoria(&FichaSocio::Categoria),
        numSocio(&FichaSocio::NumSocio), nome(&FichaSocio::Nome);
    std::vector<LinhaDebito> linhas;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scan([&](qint64, QByteArrayView r) {
        const double cod = codInt.f64(r);
        if (estado.i16(r) != FichaSocio::EstadoActivo || !(cod > 0) || cod > 2147483647.0)
            return true;
        const qint16 cat = categoria.i16(r);
        const Banco* b = comBanco.de(qint64(cod));
        if (!b || cat < c.CategoriaDe || cat > c.CategoriaAte)
            return true;
        const QString numero = numSocio.decoded(r);
        const double valor = FichasSocios::ValorNumSocio(numero).value_or(0);
        if (valor < c.SocioDe || valor > c.SocioAte)
            return true;
        const Saldo devido = saldo.de(cod);
        if (!devido.conhecido() || !contas.conhecido(cod)) {
            if (semSaldo)
                *semSaldo << numero.trimmed();
            return true;
        }
        LinhaDebito l;
        l.CodInt = double(qint64(cod));
        l.NumSocio = numero.trimmed();
        l.Nome = nome.decoded(r).trimmed();
        l.NIB = b->nib;
        l.BancoOuMotivo = b->nome.trimmed();
        if (l.NIB.size() != 21 || nibS::ValidaNIB(l.NIB) != nibS::NIBValido) {
            l.Valor = 0;
            l.EstadoDebito = LinhaDebito::Recusado;
            l.BancoOuMotivo = MotivoNIB;
        } else if (c.ValorFixo != 0) {
            l.Valor = c.ValorFixo;
        } else {
            l.Valor = *devido.centimos();
            // A credit balance is never debited, whatever range was typed.
            if (l.Valor < c.SaldoMinimo || l.Valor > c.SaldoMaximo || l.Valor < 0) {
                l.EstadoDebito = LinhaDebito::Recusado;
                l.BancoOuMotivo = MotivoForaIntervalo;
            }
        }
        if (l.Valor == 0 && l.aceite()) {
            l.EstadoDebito = LinhaDebito::Recusado;
            l.BancoOuMotivo = MotivoZero;
        }
        if (c.ApenasAceites && !l.aceite())
            return true;
        l.RefEmpresa = DebitosDirectos::RefEmpresa(c.CodEntidadeCredora, l.CodInt);
        l.RefTransferencia = DebitosDirectos::RefTransferencia(c.RefOperacao, l.NumSocio);
        linhas.push_back(std::move(l));
        return true;
    });
    socios.check();
    return linhas;
}

}  // namespace SeleccaoDebitos
