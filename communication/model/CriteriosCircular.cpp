/*
 * Picks the active members that meet a set of ranges and builds a row for each. Seleccionar checks
 * the member counter and works out the balances first, then scans the member file, joining to each
 * record the collector and second record of the same number. Passa holds the range tests and reads
 * no file. A member with an unknown balance, or an unknown e-mail where the e-mail decides, gets
 * no row; he is named if the remaining tests hold, which is why Passa also runs with loosened
 * criteria.
 */
#include "communication/model/CriteriosCircular.h"

#include "core/dates/ValorDatas.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "platform/regional/Cents.h"
#include "platform/text/TextOrder.h"

#include <limits>

namespace CriteriosCircular {

QStringList Categorias()
{
    QStringList entradas;
    const RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    for (int n = 1; n <= CategoriaSocio::Maximo; ++n) {
        const QString nome = f.readFields<&CategoriaSocio::Designacao>(n).Designacao;
        // The code stays the record number when blank names are skipped: with record 2 blank the
        // entries run 1, 3, so a position in the list is not a code.
        if (!nome.trimmed().isEmpty())
            entradas << EntradasCodigo::Entrada(n, nome);
    }
    return entradas;
}

QStringList Sexos() { return {"Feminino", "Masculino", "Empresa", "Outro"}; }

QStringList Idades()
{
    QStringList l;
    for (int i = 0; i <= 120; i += 10)
        l << QString::number(i);
    return l;
}

int Idade(const QString& nascimento, const QDate& hoje)
{
    const QString n = nascimento.trimmed();
    // The pieces are cut at fixed places, day at 0, month at 3 and year at 6, so other lengths are
    // refused. Such a member counts as age 0 and fails a range that starts at 10.
    if (ValorDatas::ValorData(n) == 0 || n.size() != 10)
        return 0;
    const int idade = hoje.year() - n.mid(6, 4).toInt();
    const QString mmddHoje = hoje.toString(QStringLiteral("MMdd"));
    const QString mmddNasc = n.mid(3, 2) + n.mid(0, 2);
    // Month and day as four digits sort like dates. Born 20-05-1990 and seen on 10 March 2024:
    // "0310" is before "0520", so 34 - 1 = 33.
    return mmddHoje < mmddNasc ? idade - 1 : idade;
}

bool Passa(const Criterios& c, const FichaSocio& s, const Dados& d, const QDate& hoje)
{
    // Both ends of every range belong to it. A member number that is no number fails whatever the
    // range.
    const std::optional<double> numero = FichasSocios::ValorNumSocio(s.NumSocio);
    if (!numero || *numero < c.desdeNumero || *numero > c.ateNumero)
        return false;
    if (s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
        return false;
    if (d.cobrador < c.cobradorDe || d.cobrador > c.cobradorAte)
        return false;
    QString sexo = s.Sexo;
    sexo.remove(u' ');
    if (!TextOrder::within(sexo, c.sexoDe, c.sexoAte))
        return false;
    const int idade = Idade(s.DataNascimento, hoje);
    if (idade < c.idadeDe || idade > c.idadeAte)
        return false;
    // Compared in whole cents, so that a sum like 0.1 + 0.2 meets a bound of 0.30 despite its
    // binary remainder.
    const qint64 saldo = Cents::ofSum(d.saldo);
    if (saldo < Cents::ofSum(c.saldoDe) || saldo > Cents::ofSum(c.saldoAte))
        return false;
    // An "@" anywhere is enough to count as having an e-mail; the address is not checked further
    // here.
    const bool comEmail = d.email.contains(u'@');
    QString telemovel = s.Telemovel;
    telemovel.remove(u' ');
    switch (c.email) {
    case Email::Todos:
        return true;
    case Email::SemEmail:
        return !comEmail;
    case Email::ComEmail:
        return comEmail;
    case Email::SemEmailNemTelemovel:
        return !comEmail && telemovel.isEmpty();
    }
    return false;
}

QList<Linha> Seleccionar(const Criterios& c, const QDate& hoje, const std::function<bool(int, qint64)>& progresso,
                         QStringList* semSaldo, QString* avisoSemSocio, QString* segundaCortada)
{
    // The same criteria with the balance range wide open, for testing a member whose balance is
    // unknown on everything else.
    Criterios qualquerSaldo = c;
    qualquerSaldo.saldoDe = -std::numeric_limits<double>::infinity();
    qualquerSaldo.saldoAte = std::numeric_limits<double>::infinity();
    // The members whose e-mail cannot be known: their second record is damaged.
    FichasSocios::SegundasDanificadas segundas;
    QList<Linha> linhas;
    // A member counter damaged or behind the member file is told, never taken for a selection of no one.
    Failure contador;
    if (!ContadorCodInt::UltimoNum(&contador))
        throw RaisedFailure(contador);
    const Saldos saldos = Saldos::DoDiario(hoje);
    if (avisoSemSocio)
        *avisoSemSocio = saldos.avisoDoDiario();
    const FicheiroSocios socios;
    const RecordFile socios2(FichaSocio2::fileName, FichaSocio2::length);
    const RecordFile cobradores(CobradorSocio::fileName, CobradorSocio::length);
    const qint64 registos = socios.recordCount();
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                      &FichaSocio::Localidade, &FichaSocio::Categoria, &FichaSocio::Telemovel,
                      &FichaSocio::DataNascimento, &FichaSocio::Sexo, &FichaSocio::Estado>(
        [&](qint64 n, const FichaSocio& s) {
            // Returning true moves on to the next record, while false ends the scan.
            if (!s.activo())
                return true;
            Dados d;
            // A member without a collector record (a shorter file) is the office's, code 0.
            d.cobrador = cobradores.readFields<&CobradorSocio::CodCobrador>(n).CodCobrador;
            const QByteArray segunda = socios2.readRecord(n);
            const bool danificada = segundas.danificada(n, segunda);
            // A damaged record has no address to show or send to.
            if (!danificada)
                d.email = recordFromBytes<FichaSocio2>(segunda).Email.remove(u' ');
            // The 0 for an unknown balance is a filler: such a member leaves through one of the
            // branches below before a row is made.
            const std::optional<qint64> saldo = saldos.de(s.CodInt).centimos();
            d.saldo = saldo ? Cents::euros(*saldo) : 0;
            if (cobradores.error() || socios2.error())
                return false;  // the tests cannot be read for anyone from here on
            // Where the e-mail decides, he is left out and named.
            if (danificada && c.email != Email::Todos) {
                // The e-mail test is switched off because its answer is unknown, and the balance
                // range is opened too when the balance is missing. A member lacking both is
                // therefore named here and not in semSaldo.
                Criterios resto = saldo ? c : qualquerSaldo;
                resto.email = Email::Todos;
                if (Passa(resto, s, d, hoje))
                    segundas.deFora(s.NumSocio.trimmed(), n);
                return true;
            }
            if (!saldo) {
                // The e-mail choice still applies here, so a member it would have left out is not
                // reported.
                if (semSaldo && Passa(qualquerSaldo, s, d, hoje))
                    *semSaldo << s.NumSocio.trimmed();
                return true;
            }
            if (!Passa(c, s, d, hoje))
                return true;
            linhas.append({s.CodInt, s.NumSocio, s.Nome, s.Morada, s.Localidade, d.email, d.saldo});
            // Called after a row is added, with the rows so far against all records of the file,
            // so the first figure need not reach the second. A false answer stops the scan but
            // keeps the rows already made.
            return !progresso || progresso(int(linhas.size()), registos);
        });
    if (segundaCortada)
        *segundaCortada = segundas.aviso(QStringLiteral("da selecção"));
    return linhas;
}

}  // namespace CriteriosCircular
