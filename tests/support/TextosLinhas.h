#pragma once
// The texts of a row store, one list a row: what a test compares with the
// rows it expects.
#include "platform/text/PackedRows.h"

#include <QList>
#include <QStringList>

inline QList<QStringList> TextosLinhas(const PackedRows& linhas)
{
    QList<QStringList> textos;
    for (int r = 0; r < linhas.rows(); ++r) {
        QStringList l;
        for (int c = 0; c < linhas.cols(); ++c)
            l << linhas.text(r, c);
        textos << l;
    }
    return textos;
}
