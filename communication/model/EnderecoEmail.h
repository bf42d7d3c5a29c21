#pragma once
// The rules of the e-mail window on one address: the check that decides
// whether a member with an address is listed (or his address is offered for
// correction), and the server and domain parts shown beside it.
#include <QByteArrayView>
#include <QString>
#include <utility>

namespace EnderecoEmail {

enum class Verificacao {
    Vazio,      // no address: not listed
    Aceite,     // well formed, with a "." after the "@"
    SemPonto,   // well formed, no "." after the "@": not listed, nothing said
    MalFormado  // no "@", or one of "[", "]", ";", "?", "/", "\", "|": offered for correction
};
Verificacao Verificar(QStringView enderecoLimpo);
// The same on an address's bytes, as stored (Windows-1252) or as UTF-8: the
// rules look only at ASCII characters, which are single bytes in both.
Verificacao Verificar(QByteArrayView enderecoLimpo);

// The part between the first "@" (the start when there is none) and the next
// "."; empty when no "." follows.
QString Servidor_mail(const QString& endereco);
QStringView Servidor_mail(QStringView endereco);
QByteArrayView Servidor_mail(QByteArrayView endereco);
// The part after the first "." that follows the first "@"; the whole part
// after the "@" when no "." follows.
QString Servidor_mail2(const QString& endereco);
QStringView Servidor_mail2(QStringView endereco);
QByteArrayView Servidor_mail2(QByteArrayView endereco);
// Both parts at once, Servidor_mail's then Servidor_mail2's: a query lists many.
std::pair<QByteArrayView, QByteArrayView> Partes(QByteArrayView endereco);

// The check with, for an accepted address, where its parts are cut: the
// first "@" and the first "." after it. A query checks and splits the address
// of every member, so both come from one look at its bytes.
struct Verificado {
    Verificacao verificacao = Verificacao::Vazio;
    qsizetype arroba = -1, ponto = -1;
};
Verificado VerificarComCortes(QByteArrayView enderecoLimpo);
// The parts at the cuts VerificarComCortes found in the same bytes.
std::pair<QByteArrayView, QByteArrayView> Partes(QByteArrayView endereco, qsizetype arroba, qsizetype ponto);

// The prompt of the correction box for a member.
QString PedidoCorreccao(const QString& numSocio, const QString& nome);

// A one-character text with a leading "0"; any other text as it is.
QString DoisDigitos(const QString& texto);

}  // namespace EnderecoEmail
