#pragma once
// A print run reads every picture it will print before its first page. A box
// of the spool names its picture by path and the renderer reads it only as the
// page is drawn, where a picture that cannot be read draws as nothing: the
// card or letter would go out without it, counted as printed. So each run asks
// here first, for every picture box of each document it is about to place,
// and leaves that document out (telling which file) when one cannot be read.
// A picture is read whole: one cut short cannot be read, though Qt's reader
// decodes it with a grey end. A picture that is missing prints nothing, as it
// always has: a design may name an optional picture, and a member may have no
// photo.
#include "core/print/CxTxt.h"
#include "platform/Failure.h"

#include <QHash>
#include <QList>
#include <QString>

class ImagensDoTrabalho {
public:
    // Why the picture `caminho` (as a box names it) cannot be printed: empty
    // when it can be read or is missing. Each path is read once a run.
    Failure falha(const QString& caminho);
    // The failure of the first picture box of `caixas` that cannot be printed.
    Failure falha(const QList<CxTxt>& caixas);
    // The failure of the first picture box of the composed spool `spool`
    // (its kinds read record by record) that cannot be printed.
    Failure falhaDoSpool(const QString& spool);
    // Whether the picture `caminho` is there and opens as a picture (a
    // member's photo a list shows as "Sim"); its first bytes only are read.
    static bool legivel(const QString& caminho);

    // Why the picture `caminho` cannot be read whole: empty when it can or is
    // missing. A file that is no picture, one that does not decode, and one
    // cut short (ImagemInteira) cannot. Every reader that must show or print a
    // picture whole asks here; `falha` keeps its answer for the run.
    static Failure lerInteira(const QString& caminho);

private:
    QHash<QString, Failure> m_lidas;
};
