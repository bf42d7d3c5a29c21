#pragma once
// Why something the user asked for did not happen: the error number as users
// know it (see VbError; 0 when there is none) and the Portuguese text to show.
// An empty text means success.
#include <QString>

struct Failure {
    int number = 0;
    QString text;

    explicit operator bool() const { return !text.isEmpty(); }
};
