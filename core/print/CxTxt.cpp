/*
 * Reads a box's kind text and tells what to draw, and for lines also how wide and in which pen
 * style. The three public functions work on the text alone and share no state, so a caller asks
 * tipoCaixa first and the other two only for a line. Each drops trailing blanks before comparing,
 * because the spool pads its text fields with them.
 */
#include "core/print/CxTxt.h"

namespace {

// The view points into `tipo`, so it must not outlive that string.
QStringView semEspacosFinais(const QString& tipo)
{
    QStringView v(tipo);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return v;
}

bool igual(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool comecaPor(QStringView tipo, QStringView inicio) { return tipo.startsWith(inicio, Qt::CaseInsensitive); }

// The leading number of a text, as the old Val() read it: blanks skipped, an
// optional sign, digits and one decimal point; 0 when there is none.
double valorInicial(QStringView s)
{
    QString digits;
    bool point = false;
    for (QChar c : s) {
        if (c == u' ' && digits.isEmpty())
            continue;
        if ((c == u'-' || c == u'+') && digits.isEmpty())
            digits += c;
        else if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u'.' && !point)
            point = true, digits += c;
        else
            break;
    }
    return digits.toDouble();
}

}  // namespace

TipoCaixa tipoCaixa(const QString& tipo)
{
    const QStringView t = semEspacosFinais(tipo);
    // The prefix tests come first, so a picture path that begins with "LINHA" or "FLOOD" is never
    // reached as a picture.
    if (comecaPor(t, u"LINHA"))
        return TipoCaixa::Linha;
    if (comecaPor(t, u"FLOOD"))
        return TipoCaixa::Flood;
    if (t.isEmpty())
        return TipoCaixa::Texto;
    if (igual(t, u"Ndiminui"))
        return TipoCaixa::Ndiminui;
    if (igual(t, u"diminui"))
        return TipoCaixa::Diminui;
    // Letter case counts here: "codbar" matches nothing below and ends as a picture path.
    if (t == u"CodBar")
        return TipoCaixa::CodBar;
    if (t == u"CodBar8")
        return TipoCaixa::CodBar8;
    if (t == u"QrCode")
        return TipoCaixa::QrCode;
    if (igual(t, u"RoundRect"))
        return TipoCaixa::RoundRect;
    if (igual(t, u"RoundRect2"))
        return TipoCaixa::RoundRect2;
    return TipoCaixa::Imagem;
}

double larguraLinha(const QString& tipo)
{
    // Skips the five letters of "LINHA": "LINHA2.5" gives 2.5, while "LINHAP1" stops at the "P",
    // reads 0 and gets width 1.
    const double w = valorInicial(semEspacosFinais(tipo).mid(5));
    return w > 0 ? w : 1;
}

EstiloLinha estiloLinha(const QString& tipo)
{
    const QStringView t = semEspacosFinais(tipo);
    if (igual(t, u"LINHAP1"))
        return EstiloLinha::Tracejada;
    if (igual(t, u"LINHAP2"))
        return EstiloLinha::Pontilhada;
    if (igual(t, u"LINHAP3"))
        return EstiloLinha::TracoPonto;
    if (igual(t, u"LINHAP4"))
        return EstiloLinha::TracoPontoPonto;
    return EstiloLinha::Continua;
}
