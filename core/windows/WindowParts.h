#pragma once
// What the windows of every subsystem share: the looks of their panels,
// buttons, boxes, captions and option buttons as property bags for the control
// tables; a panel shown over the window with its shadow; and a composed spool
// handed to the preview.
#include "OCX/frame/PropertyBag.h"

#include <QRectF>
#include <QString>

class MSFlexGrid;
struct FichaSocio;
class ProgressPicture;
class QLabel;
class QWidget;
class WindowBase;

namespace WindowParts {

constexpr quint32 Face = 0xECF1F6;       // panels
constexpr quint32 Escuro = 0x5C3A1B;     // title bars
constexpr quint32 Branco = 0xFFFFFF;

PropertyBag Painel(quint32 face, const QString& legenda = {}, quint32 texto = 0, int alinhamento = 2);
PropertyBag Botao(const QString& legenda);
PropertyBag Caixa(bool soNumero = false, int alinhamento = 0);
PropertyBag Legenda(const QString& texto, int tamanho = 9);
PropertyBag Marca(const QString& legenda, bool ligada);
PropertyBag Opcao(const QString& legenda, bool marcada = false);
PropertyBag Oculta();  // a shadow picture, hidden until a panel shows
PropertyBag Mostrador(int alinhamento = 0);  // a framed white box that shows a value
PropertyBag CaixaData();                     // a date typed: digits only, centred, checked as a date
// The strip across the top and foot of a window: the main window's picture
// (the built-in one while there is none), stretched.
PropertyBag Faixa();

// A grid or progress picture built on its own, at `lugar` (twips) on the
// control named `contentor` (the window when empty), following the window's
// resize rule `redimensionar`. A window's table is the place for new ones.
MSFlexGrid* Grelha(WindowBase& janela, const QString& nome, const QRectF& lugar, const QString& contentor = {},
                   int redimensionar = 0);
ProgressPicture* ImagemProgresso(WindowBase& janela, const QString& nome, const QRectF& lugar,
                                 const QString& contentor);

// Shows `painel` in front, with its shadow in `sombra`.
void MostrarPainel(QLabel& sombra, QWidget& painel, WindowBase& janela);
void EsconderPainel(QLabel& sombra, QWidget& painel);

// Keeps `painel` centred in the window's inner area as it resizes.
void Centrar(WindowBase& janela, QWidget& painel);

// A statement window's member panel: number and name in the boxes Nsoc and
// Nome, the internal code in the hidden Label18, and number, name, address
// and town in Label24 to Label27.
void MostrarSocio(WindowBase& janela, const FichaSocio& s);
// The member search on the name typed in the box Nome, answering `janela`.
void PesquisarNome(WindowBase& janela);

// Opens the preview on the spool's pages 1 to `paginas`, with the title `info` when given.
void Previsao(const QString& spool, int paginas, const QString& info = {});

}  // namespace WindowParts
