#pragma once
// Drop shadows under panels and child windows, panels painted with the window
// behind them, rounded windows, and the captures they are made from. Shadow
// boxes are labels placed by the window; their background colour tints the
// shadow. All effects but the rounding obey the effects switch (OpcoesEfeitos);
// a switch that cannot be read is told over the window and leaves them off,
// but for a child window's shadow, which raises it.
// A panel's shadow then follows its panel: moved, resized or hidden with it.
#include <QImage>
#include <QRgb>

class QLabel;
class QPrinter;
class QWidget;

namespace Sombras {

void SombraPainel(QLabel& caixa, QWidget& painel, QWidget& janela);
void SombraJanela(QLabel& caixa, QWidget& filha, QWidget& dona);
void FundoPainel(QLabel& caixa, QWidget& painel, QWidget& janela);
// Rounded corners (ellipses of 20 x 20 pixels), whatever the switch says.
void JanelaArredondada(QWidget& objecto);
void TransparenciaEcra(QLabel& caixa, QWidget& janela);
void TransparenciaFormulario(QLabel& caixa, QWidget& contentor, QWidget& janela);
void TransparenciaQuadro(QLabel& caixa, QWidget& quadro, QWidget& janela);

}  // namespace Sombras

namespace Cap_Pictures_Screen_Mod {

QImage CapturarArea(QWidget& janela, bool soCliente, int left, int top, int width, int height);
QImage CapturarJanela(QWidget& janela);
QImage CapturarCliente(QWidget& janela);
QImage CapturarEcra();
QImage CapturarJanelaActiva();
// Prints the picture as large as the page allows; ending the page is the caller's.
void ImprimirImagemAjustada(QPrinter& printer, const QImage& picture);
// A frame of lines along the window's edges: light at the top and left, dark
// at the right and bottom (Windows colour numbers), kept while the window lives.
void Moldura3D(QWidget& janela, double clara, double escura, qint16 largura);

}  // namespace Cap_Pictures_Screen_Mod
