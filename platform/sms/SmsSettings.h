#pragma once
// The SMS gateway settings of the per-user settings store (application
// Ledora), section "Dll Tester": the account's user name, the gateway number,
// the sender's number, the country prefix and the gateway's address ("url",
// empty until set: nothing is sent). The password is not among them: it lives
// in the key store (KeyStore) under `PasswordKey`.
#include <QString>

struct SmsSettings {
    QString user = QStringLiteral("utilizador");
    QString gateway = QStringLiteral("0");
    QString sender = QStringLiteral("Seu numero");
    QString pais = QStringLiteral("+351");
    QString url;

    static inline const QString PasswordKey = QStringLiteral("Dll Tester/password");

    static SmsSettings read();
    // Stores user, gateway, sender and prefix, each trimmed (the address is
    // the installation's and is not written here).
    void write() const;
};
