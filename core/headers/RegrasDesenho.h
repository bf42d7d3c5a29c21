#pragma once
// Rules both designers (page headers and card layouts) apply to the records of
// a design file: how the file is read, colours as the files hold them, and
// whether an item lies on the document it belongs to. Kept in one place so that a design moved between
// the two reads the same.
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/files/Snapshot.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace RegrasDesenho {

// Colours as design files hold them: the 32-bit colour number as a signed whole
// number, so system colours are negative.
inline double corGravada(quint32 cor) { return double(qint32(cor)); }

// A stored colour the controls can take (whole, within 32 bits); otherwise nothing.
inline std::optional<quint32> corLida(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 4294967295.0)
        return std::nullopt;
    return r < 0 ? quint32(qint32(r)) : quint32(r);
}

inline bool finito(std::initializer_list<double> vs)
{
    for (double v : vs)
        if (!std::isfinite(v) || std::abs(v) > 1e12)
            return false;
    return true;
}

// Whether an item lies within the document, compared in hundredths of a
// centimetre so that "0.1 beyond" means the same whatever the binary fractions;
// `folga` is the allowance in hundredths. A comparison that cannot be made (a
// document size that is no number, a damaged place) counts as outside.
template <class Registo>
bool dentro(const Registo& r, std::optional<double> altura, std::optional<double> largura, int folga)
{
    if (!altura || !largura || !finito({r.Left, r.top, r.Width, r.Height, *altura, *largura}))
        return false;
    const auto c = [](double v) { return std::llround(v * 100); };
    return c(r.Left) >= 0 && c(r.top) >= 0 && c(r.top + r.Height) <= c(*altura) + folga &&
           c(r.Left + r.Width) <= c(*largura) + folga;
}

// A loaded item's place from its record: a negative size (or none), which no
// control takes, leaves the size the item has.
template <class Lugar, class Registo> void lerLugar(Lugar& l, const Registo& r)
{
    l.Left = r.Left;
    l.Top = r.top;
    if (r.Width >= 0)
        l.Width = r.Width;
    if (r.Height >= 0)
        l.Height = r.Height;
}

// The record with the place an item of place `actual` takes from it (lerLugar),
// so the check of whether it lies within the document (dentro) sees what the
// next save writes, not a stored size the item never took.
template <class Registo, class Lugar> Registo lugarTomado(Registo r, Lugar actual)
{
    lerLugar(actual, r);
    r.Width = actual.Width;
    r.Height = actual.Height;
    return r;
}

// Whether records read from a file are a design: none (an empty file), or at
// least one item of a kind designs hold (the document, a picture, a text). A
// damaged design keeps some; another file read as records (a picture, a data
// file, a text) has none.
template <class Registo> bool desenhoDoTipo(const QList<Registo>& registos)
{
    return registos.isEmpty() || std::any_of(registos.cbegin(), registos.cend(), [](const Registo& r) {
               const QString tipo = r.Tipo.trimmed();
               return tipo.compare(u"MED", Qt::CaseInsensitive) == 0 ||
                      tipo.compare(u"FOTO", Qt::CaseInsensitive) == 0 ||
                      tipo.compare(u"TEXTO", Qt::CaseInsensitive) == 0;
           });
}

// A design file read whole, before anything on screen changes: its records,
// the file as it was for a save's check, and whether it was there (a missing
// file is a new design). A file that is there but cannot be read raises, and
// so does one that is not a design of its kind (`oQue` names the kind: "um
// cabeçalho"), naming it.
template <class Registo> struct Lido {
    QList<Registo> registos;
    FileSnapshot instantaneo;
    bool existia = false;
};
template <class Registo> Lido<Registo> lerDesenho(const QString& nome, const QString& oQue)
{
    Lido<Registo> lido;
    if (nome.trimmed().isEmpty())
        return lido;
    lido.instantaneo = FileSnapshot::take(nome);
    lido.existia = GerirFicheiros::FicheiroExiste(nome);
    if (!lido.existia)
        return lido;
    const RecordFile ficheiro(nome, Registo::length);
    ficheiro.scanRecords<Registo>([&](qint64, const Registo& r) {
        lido.registos << r;
        return true;
    });
    ficheiro.check();
    if (!desenhoDoTipo(lido.registos))
        throw RaisedFailure({0, QStringLiteral("O ficheiro \"%1\" não é %2 ou está danificado: não foi aberto.")
                                    .arg(nome.trimmed(), oQue)});
    return lido;
}

}  // namespace RegrasDesenho
