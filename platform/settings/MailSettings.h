#pragma once
// The mail server settings of the per-user settings store (application
// Ledora): the section "socmail" (sender, user name, server, port) and the
// section "SSL" (key "ssl"). This program only reads them; the user or the
// installation writes them. The password is not among them: it lives in the
// key store (KeyStore) under `PasswordKey`.
//
// "ssl" above 0 picks TLS from the first byte (implicit TLS on "porta");
// anything else, a text that is no number included, STARTTLS on "porta".
// TLS is required either way: the password never crosses in the clear.
#include <QString>

struct MailSettings {
    QString from;      // "socmail" "from"
    QString userName;  // "socmail" "UserName"
    QString server;    // "socmail" "server"
    QString porta;     // "socmail" "porta", as written
    QString ssl;       // "SSL" "ssl", as written

    static inline const QString PasswordKey = QStringLiteral("socmail/password");

    static MailSettings read();
    // "ssl" read as a number: its value above 0.
    bool sslAcimaDeZero() const;
};
