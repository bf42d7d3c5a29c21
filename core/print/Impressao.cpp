/*
 * Works out where a text begins and how much of it fits, from sizes asked of a TextMeasurer.
 * Routines that take a font first write it into the measurer, where it stays for later
 * measurements, so the order of calls matters. The filling routines share preencher, which passes
 * a text already wide enough to CortarTextoObjecto; PreencherPontos and PreencherEspacos then turn
 * the last character into a colon.
 */
#include "core/print/Impressao.h"

namespace Impressao {

namespace {

double largura(const TextMeasurer& device, const QString& texto) { return device.textWidth(texto).value_or(0); }
double altura(const TextMeasurer& device, const QString& texto) { return device.textHeight(texto).value_or(0); }

// A font without a family, or sized in pixels (its point size is then -1), leaves the device's own
// family or size in place; bold and italic are copied regardless.
void copiarFonte(TextMeasurer& device, const QFont& fonte)
{
    QFont f = device.font();
    if (!fonte.family().isEmpty())
        f.setFamily(fonte.family());
    if (fonte.pointSizeF() > 0)
        f.setPointSizeF(fonte.pointSizeF());
    f.setBold(fonte.bold());
    f.setItalic(fonte.italic());
    device.setFont(f);
}

// Italic stays as the printer's measurer had it, and so does the size when `tamanho` is 0 or less.
void fonteImpressora(const QString& fonte, double tamanho, qint16 negrito)
{
    TextMeasurer& p = printerMeasurer();
    p.setScaleMode(ScaleMode::Centimetres);
    QFont f = p.font();
    f.setFamily(fonte);
    f.setBold(negrito != 0);
    if (tamanho > 0)
        f.setPointSizeF(tamanho);
    p.setFont(f);
}

// Appends `enchimento` until the text reaches the width x2 - x1, or cuts a text
// that is already as wide. Ends also when the device cannot measure or the
// filler adds no width, returning the text as far as it was filled.
QString preencher(const TextMeasurer& device, const QString& texto, double x1, double x2, QChar enchimento)
{
    const double disponivel = x2 - x1;
    const std::optional<double> w = device.textWidth(texto);
    if (!w)
        return texto;
    if (*w >= disponivel)
        return CortarTextoObjecto(device, texto, x1, x2);
    QString r = texto;
    double actual = *w;
    while (actual < disponivel) {
        // The filling may pass x2 by part of a filler: a text of 2 cm in a room of 3 cm with dots
        // of 0.3 cm gets four dots and ends at 3.2 cm.
        r += enchimento;
        const std::optional<double> mais = device.textWidth(r);
        // Without this test a filler of no width would keep the loop running for ever.
        if (!mais || *mais <= actual)
            break;
        actual = *mais;
    }
    return r;
}

QString comDoisPontos(const QString& texto)
{
    if (texto.isEmpty())
        return texto;
    QString r = texto;
    // Replaces instead of appending, so the length in characters stays the same: "Nome...."
    // becomes "Nome...:".
    r[r.size() - 1] = u':';
    return r;
}

}  // namespace

double CentrarX(const TextMeasurer& device, const QString& texto, double x1, double x2)
{
    // Between 2 and 10 a text 3 wide starts at 2 + 4 - 1.5 = 4.5. One wider than the room starts
    // left of x1.
    return x1 + (x2 - x1) / 2 - largura(device, texto) / 2;
}

double CentrarXImpressora(const QString& texto, double x1, double x2)
{
    return CentrarX(printerMeasurer(), texto, x1, x2);
}

double AlinharDireita(const TextMeasurer& device, const QString& texto, double x2)
{
    return x2 - largura(device, texto);
}

double AlinharDireitaImpressora(const QString& texto, double x2)
{
    return AlinharDireita(printerMeasurer(), texto, x2);
}

double CentrarY(const TextMeasurer& device, const QString& texto, double y1, double y2)
{
    // Reckoned back from y2: between 2 and 10 a height of 1 gives 10 - 4 - 0.5 = 5.5, the same
    // place CentrarYImpressora reaches from y1.
    return y2 - (y2 - y1) / 2 - altura(device, texto) / 2;
}

double CentrarYImpressora(const QString& texto, double y1, double y2)
{
    return y1 + (y2 - y1) / 2 - altura(printerMeasurer(), texto) / 2;
}

double LarguraTexto(TextMeasurer& device, const QFont& fonte, const QString& texto)
{
    copiarFonte(device, fonte);
    return largura(device, texto);
}

double AlturaTexto(TextMeasurer& device, const QFont& fonte, const QString& texto)
{
    copiarFonte(device, fonte);
    return altura(device, texto);
}

double LarguraTextoImpressora(const QString& texto, const QString& fonte, double tamanho, qint16 negrito)
{
    fonteImpressora(fonte, tamanho, negrito);
    return largura(printerMeasurer(), texto);
}

QString CortarTexto(const QString& texto, double x1, double x2)
{
    return CortarTextoObjecto(printerMeasurer(), texto, x1, x2);
}

QString CortarTextoObjecto(const TextMeasurer& device, const QString& texto, double x1, double x2)
{
    const double disponivel = x2 - x1;
    QString r = texto;
    // Measures again after each character dropped. A room of no width or less can empty the text,
    // and a failed measurement returns what is left so far.
    while (!r.isEmpty()) {
        const std::optional<double> w = device.textWidth(r);
        if (!w || *w <= disponivel)
            break;
        r.chop(1);
    }
    return r;
}

QString PreencherPontos(const QString& texto, double x1, double x2)
{
    return comDoisPontos(preencher(printerMeasurer(), texto, x1, x2, u'.'));
}

QString PreencherPontosFonte(const QString& texto, double x1, double x2, const QString& fonte, double tamanho,
                             qint16 negrito)
{
    fonteImpressora(fonte, tamanho, negrito);
    return preencher(printerMeasurer(), texto, x1, x2, u'.');
}

QString PreencherEspacos(TextMeasurer& alvo, const QFont& fonte, const QString& texto, double x1, double x2)
{
    // The font must be set before filling, since the number of spaces depends on its widths.
    copiarFonte(alvo, fonte);
    return comDoisPontos(preencher(alvo, texto, x1, x2, u' '));
}

}  // namespace Impressao
