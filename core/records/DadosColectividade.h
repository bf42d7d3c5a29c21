/*
 * Lays out the association's record as twelve fixed-width texts, listed once in a template that an
 * IO object walks.
 */
#pragma once
// The association's own data, record 1 of "socent.dbf". Readers trim every text.
#include <QString>

struct DadosColectividade {
    static constexpr int length = 546;
    static inline const QString fileName = QStringLiteral("socent.dbf");

    QString Nome;
    QString Morada;
    QString Localidade;
    QString NIF;
    QString Reservado1;
    QString Telefone;
    QString Reservado2;
    QString Reservado3;
    QString Reservado4;
    QString Email;
    QString Reservado5;
    QString Reservado6;

    // The call order is the byte order and the widths add up to `length` (546), so changing one
    // width or moving a line shifts the fields after it.
    template <class IO> void fields(IO& io)
    {
        io.text(Nome, 100);
        io.text(Morada, 100);
        io.text(Localidade, 100);
        io.text(NIF, 12);
        io.text(Reservado1, 12);
        io.text(Telefone, 20);
        io.text(Reservado2, 20);
        io.text(Reservado3, 20);
        io.text(Reservado4, 12);
        io.text(Email, 50);
        io.text(Reservado5, 50);
        io.text(Reservado6, 50);
    }
    bool operator==(const DadosColectividade&) const = default;
};
