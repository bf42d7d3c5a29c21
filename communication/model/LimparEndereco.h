#pragma once
// The cleaning every stored e-mail address gets before it is shown or
// checked: blanks around it go, then one ";" at its start, then one ";" or
// "." at its end (what is left of a list typed into the member file).
#include <QByteArrayView>
#include <QString>

QString LimparEndereco(const QString& endereco);
// The same on a view, without a copy: the cleaned part of `endereco`.
QStringView LimparEndereco(QStringView endereco);
// The same on an address's bytes as stored (Windows-1252), its blanks being
// the bytes that stand for blank characters.
QByteArrayView LimparEndereco(QByteArrayView guardado);
