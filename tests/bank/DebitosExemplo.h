#pragma once
// A small association whose direct debits both the model tests and the window
// tests reach: five members paying by bank, three accepted (Rui 12,50, Ana
// 100,00, Bruno 0,01), one refused for his NIB and one owing more than the
// default range. The PS2 file expected of them, sorted by name as a click on
// the "Nome do Sócio" title leaves the list, is typed here by hand.
#include "bank/model/DefinicoesPS2.h"
#include "tests/support/DataFolderBuilder.h"

#include <QByteArray>
#include <QString>

namespace DebitosExemplo {

// NIBs whose check digits were worked out by hand (98 - digits·100 mod 97).
inline const QString NibA = QStringLiteral("003502340012345678988");
inline const QString NibB = QStringLiteral("001000001234567890143");
inline const QString NibC = QStringLiteral("003300000045678901284");
inline const QString NibErrado = QStringLiteral("003502340012345678989");

// Movements dated 01-03-2026; the operation of 01-04-2026 with reference "ABR2026".
inline void construir(DataFolderBuilder& b)
{
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    DefinicoesPS2 d;
    d.CodBanco = QStringLiteral("0035");
    d.CodBalcao = QStringLiteral("0234");
    d.NumConta = QStringLiteral("00123456789");
    d.DigitosControlo = QStringLiteral("88");
    d.CodEntidadeCredora = QStringLiteral("012345");
    b.ps2Settings(d);
    const auto socio = [&](const char* nome, const char* banco, const QString& nib, double deve) {
        const int c = b.member(QString::fromUtf8(nome));
        b.bankData(c, QString::fromUtf8(banco), nib);
        b.debit(c, QStringLiteral("01-03-2026"), deve);
    };
    socio("Rui Costa", "Banco Azul", NibA, 12.50);
    socio("Ana Lopes", "Banco Azul", NibB, 100.00);
    socio("Bruno Dias", "Banco Verde", NibC, 0.01);
    socio("Carla Sousa", "Banco Azul", NibErrado, 20.00);
    socio("Duarte Reis", "Banco Azul", NibA, 150.00);
    b.write();
}

// "1", the internal code in eight digits, 98 - (012345 · 10^11 + 1 code · 100) mod 97.
// clang-format off
inline const QByteArray PorNome =
    "PS21" "61" "000" "0035" "0234" "00123456789" "88" "EUR" "20260401" "ABR2026             " "0000000000000000000" "\r\n"
    "PS22" "61" "000" "001000001234567890143" "0000000010000" "10000000210         " "ABR2026N0002   " "00" "\r\n"
    "PS22" "61" "000" "003300000045678901284" "0000000000001" "10000000307         " "ABR2026N0003   " "00" "\r\n"
    "PS22" "61" "000" "003502340012345678988" "0000000001250" "10000000113         " "ABR2026N0001   " "00" "\r\n"
    "PS29" "61" "000000000" "00000000000003" "0000000011251" "00000000000000000000000000000000000000" "\r\n";
// clang-format on

}  // namespace DebitosExemplo
