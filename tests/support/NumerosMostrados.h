#pragma once
// What a window shows that reads as a number that is none ("nan", "inf",
// "-inf", any letter case): every text box, combo box, label, control caption
// and grid cell, hidden panels included (the user opens them). A word that
// only begins so ("Informação") or a file's extension (".inf") is no such number.
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QWidget>

inline QStringList NaoNumerosMostrados(const QWidget& janela)
{
    QStringList textos;
    for (const QLineEdit* e : janela.findChildren<QLineEdit*>())
        textos << e->text();
    for (const QComboBox* c : janela.findChildren<QComboBox*>())
        textos << c->currentText();
    for (const QLabel* l : janela.findChildren<QLabel*>())
        textos << l->text();
    for (const QWidget* w : janela.findChildren<QWidget*>())
        for (const char* propriedade : {"Caption", "Texto"})
            if (const QVariant v = w->property(propriedade); v.isValid())
                textos << v.toString();
    for (const MSFlexGrid* g : janela.findChildren<MSFlexGrid*>())
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                textos << g->TextMatrix(r, c);
    static const QRegularExpression naoNumero(QStringLiteral(R"((?<![\p{L}\p{N}.])[-+]?(nan|inf)(?!\p{L}))"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList achados;
    for (const QString& t : textos)
        if (t.contains(naoNumero))
            achados << t;
    return achados;
}
