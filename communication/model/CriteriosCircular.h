#pragma once
// The selection of circular recipients by criteria: member number, category,
// collector, sex, age, balance and e-mail, tested in that order. A member whose
// records or a test's value cannot be read is left out, never selected.
#include "platform/Failure.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct FichaSocio;

namespace CriteriosCircular {

// The four e-mail choices, in the order of their option buttons.
enum class Email { SemEmail, ComEmail, Todos, SemEmailNemTelemovel };

struct Criterios {
    double desdeNumero = 1;
    double ateNumero = 0;
    int categoriaDe = 0, categoriaAte = 0;
    int cobradorDe = 0, cobradorAte = 0;
    QString sexoDe, sexoAte;
    int idadeDe = 0, idadeAte = 0;
    double saldoDe = 0, saldoAte = 0;
    Email email = Email::SemEmailNemTelemovel;
};

// The entries of the lists of the criteria panel.
QStringList Categorias();  // "01 - Efectivo" for every category in use
QStringList Sexos();       // "Feminino", "Masculino", "Empresa", "Outro"
QStringList Idades();      // "0", "10", ... "120"

// Whole years from the birth date ("dd-mm-yyyy") to today, a year less while
// today's "mmdd" comes before the birthday's; 0 for a text that is no date.
int Idade(const QString& nascimento, const QDate& hoje);

// What a member brings to the tests besides his record.
struct Dados {
    double cobrador = 0;
    QString email;  // without blanks
    double saldo = 0;
};
bool Passa(const Criterios& c, const FichaSocio& socio, const Dados& dados, const QDate& hoje);

// One selected member, as the recipient list shows him.
struct Linha {
    double codInt = 0;
    QString numSocio, nome, morada, localidade, email;
    double saldo = 0;
};
// Every valid member that passes, in file order. `progresso` gets (members
// selected, records) after each one and returns false to stop. The balances
// are summed from the ledger up to `hoje` (Saldos::DoDiario; a ledger that
// cannot be read throws, as does a member counter damaged or behind the
// member file). A member whose balance cannot be known is in no
// range of balances: when he passes every other test his number goes to
// `semSaldo`, for the window to tell; what the pass says of the ledger's
// movements of no member goes to `avisoSemSocio`. A member whose record in
// "socsave2.dbf" is damaged (the file ends inside it, or its texts hold
// zeros: FichasSocios::SegundasDanificadas) has no address to show or send
// to; where the e-mail decides he is left out, his address unknown, and when
// he passes every other test `segundaCortada` gets the message that names
// him. A member record whose texts hold zeros is none (FicheiroSocios).
QList<Linha> Seleccionar(const Criterios& c, const QDate& hoje, const std::function<bool(int, qint64)>& progresso = {},
                         QStringList* semSaldo = nullptr, QString* avisoSemSocio = nullptr,
                         QString* segundaCortada = nullptr);

}  // namespace CriteriosCircular
