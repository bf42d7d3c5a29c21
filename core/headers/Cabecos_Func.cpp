/*
 * Reads a design's records into a list of unplaced print boxes, then copies that list for a page,
 * adding shifts and spool name. The class does both steps, so each free function only builds a
 * temporary object and writes its boxes once.
 */
#include "core/headers/Cabecos_Func.h"

#include "core/files/RecordFile.h"
#include "core/headers/ItemCabecalho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/sheets/CaixasDesenho.h"

#include <cmath>
#include <limits>

namespace Cabecos_Func {

namespace {

// A box of the header, on no page yet and unshifted; fonts "Arial" 10 unless a text item says otherwise.
CxTxt caixa(const ItemCabecalho& i)
{
    return CaixasDesenho::Caixa({}, 0, i.Left, i.Left + i.Width, i.top, i.top + i.Height);
}

// Only the whole part counts: -1 and 1 give -1, while 0.5 reads back as 0 and gives 0.
qint16 flag(double valor) { return relidoComPonto(valor) != 0 ? -1 : 0; }

void imprimir(const QString& design, const QString& spool, qint16 pagina, double dy, double dx)
{
    ImpreCxTxt::GravarCxTxt(Cabecalho(design).caixas(spool, pagina, dy, dx));
}

}  // namespace

Cabecalho::Cabecalho(const QString& design)
{
    const RecordFile ficheiro(design, ItemCabecalho::length);
    ficheiro.scanRecords<ItemCabecalho>([&](qint64, ItemCabecalho i) {
        // Must come before caixa, which adds Left to Width and top to Height: a damaged number
        // would otherwise reach the box edges. The item is a copy, so the file is not changed.
        SanearMedidas(i);
        if (i.Tipo == u"MED") {
            // One such record can give two boxes, the picture first and the frame after it, or
            // none.
            if (!i.ToolTipText.isEmpty()) {
                CxTxt fundo = caixa(i);
                fundo.Tipo = i.ToolTipText;
                m_caixas << fundo;
            }
            if (i.BorderStyle == -1) {
                CxTxt moldura = caixa(i);
                moldura.BorderColor = i.BorderColor;
                moldura.Transparente = moldura.Borda = -1;
                m_caixas << moldura;
            }
        } else if (i.Tipo == u"FOTO") {
            if (i.Tag == u"F1") {
                CxTxt foto = caixa(i);
                foto.Transparente = -1;
                foto.Tipo = i.ToolTipText;
                m_caixas << foto;
            }
        } else if (i.Tipo == u"TEXTO") {
            // The size in whole points, halves to even; a size no 16-bit number holds is a damaged item.
            const double tamanho = std::nearbyint(relidoComPonto(i.FontSize));
            // The repaired size is already within 0 to 2160, so this guards the cast below; the
            // negation also catches a value that is no number. Returning true drops only this
            // item.
            if (!(std::abs(tamanho) <= std::numeric_limits<qint16>::max()))
                return true;
            CxTxt texto = caixa(i);
            texto.Texto = i.Texto;
            CaixasDesenho::Estilo(texto, i);
            texto.FontName = i.FontName;
            texto.FontSize = static_cast<qint16>(tamanho);
            texto.Transparente = flag(i.BackStile);
            texto.Borda = flag(i.BorderStyle);
            texto.Tipo = i.ToolTipText;
            m_caixas << texto;
        }
        return true;
    });
}

QList<CxTxt> Cabecalho::caixas(const QString& spool, qint16 pagina, double dy, double dx) const
{
    // The shifts go into a copy, so they never add up between pages: a Topo of 1 with dy 10 gives
    // 11 on each call.
    QList<CxTxt> caixas = m_caixas;
    for (CxTxt& c : caixas) {
        c.Pagina = pagina;
        c.Ficheiro = spool;
        c.Esquerda += dx;
        c.Direita += dx;
        c.Topo += dy;
        c.Baixo += dy;
    }
    return caixas;
}

void ImprimirCabecalho(const QString& design, const QString& spool, qint16 pagina)
{
    imprimir(design, spool, pagina, 0, 0);
}

void ImprimirCabecalhoDesloc(const QString& design, const QString& spool, qint16 pagina, double desloc)
{
    imprimir(design, spool, pagina, desloc, 0);
}

void ImprimirCabecalhoDeslocX(const QString& design, const QString& spool, qint16 pagina, double deslocX)
{
    imprimir(design, spool, pagina, 0, deslocX);
}

void ImprimirCabecalhoDeslocXY(const QString& design, const QString& spool, qint16 pagina, double deslocY,
                               double deslocX)
{
    imprimir(design, spool, pagina, deslocY, deslocX);
}

}  // namespace Cabecos_Func
