/*
 * Builds designs in memory for tests: med gives the document record, the other two builders give
 * the items placed on it, and desenho joins the record bytes in list order without sorting or
 * checking them.
 */
#pragma once
// Design files made by hand for the designer's tests, every field written, as
// another writer of designs would.
#include "core/files/RecordIO.h"
#include "core/headers/ItemCabecalho.h"

#include <QByteArray>
#include <QList>

namespace desenhos {

inline ItemCabecalho med(double altura, double largura)
{
    ItemCabecalho i;
    i.Tipo = "MED";
    i.Height = altura;
    i.Width = largura;
    return i;
}

inline ItemCabecalho texto(double esquerda, double topo, double largura, double altura,
                           const QString& legenda = "Texto")
{
    ItemCabecalho i;
    i.Tipo = "TEXTO";
    i.Left = esquerda;
    i.top = topo;
    i.Width = largura;
    i.Height = altura;
    i.Texto = legenda;
    i.FontName = "Arial";
    i.FontSize = 10;
    i.Tag = "0";
    i.Visible = -1;
    return i;
}

inline ItemCabecalho foto(double esquerda, double topo, double largura, double altura)
{
    // Starting from a text fills the font, size and visibility fields as well; Tipo and Tag must
    // then be replaced to make it a picture.
    ItemCabecalho i = texto(esquerda, topo, largura, altura, "");
    i.Tipo = "FOTO";
    i.Tag = "F1";
    return i;
}

inline QByteArray desenho(const QList<ItemCabecalho>& itens)
{
    QByteArray b;
    for (const ItemCabecalho& i : itens)
        b += recordBytes(i);
    return b;
}

}  // namespace desenhos
