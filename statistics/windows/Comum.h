#pragma once
// What the six statistics windows share: the property bags of their controls,
// a grid filled from the model's texts, the chart routine's three outputs, and
// the chart picture box that the left button drags about.
#include "core/windows/ControlTable.h"
#include "core/windows/WindowBase.h"
#include "statistics/model/Graficos.h"
#include "statistics/model/Leituras.h"

#include <QObject>
#include <QPoint>

class MSFlexGrid;
class ProgressPicture;

namespace Janelas {

PropertyBag Botao(const QString& legenda);
PropertyBag Painel(quint32 fundo, const QString& legenda = {}, quint32 texto = 0, int tamanho = 10);
PropertyBag Rotulo(const QString& legenda, int tamanho = 8, bool negrito = false);
PropertyBag CaixaData();
PropertyBag CaixaAno();
PropertyBag Faixa();
PropertyBag Textura(int serie);

// The grid holds exactly these rows of texts (row 0 the headings).
void Preencher(MSFlexGrid& grelha, const QList<QStringList>& textos);
// The grid's texts.
QList<QStringList> Textos(const MSFlexGrid& grelha);

// Draws page 1 of a spool into the picture box, `tamanhoTwips` large.
void DesenharPagina(ProgressPicture& caixa, const QString& spool, QSizeF tamanhoTwips);

// The chart routine's output by the mode label's caption: "0" preview, "1"
// printer, "2" page 1 into `caixa`. The spool's path comes back (empty when
// none could be written; the user has been told why).
QString SaidaGrafico(QWidget* janela, const Graficos::Parametros& parametros, const QString& modo,
                     ProgressPicture* caixa, QSizeF tamanhoTwips);

// What a statistic could not count, told once its figures are shown (nothing
// when it counted everything); the words told come back, for its print.
QString AvisarDeixados(QWidget* janela, const Estatisticas::Deixados& deixados);

// The document of a table or report printed ("1") or previewed (anything else),
// with `nota` (what its figures left out, as told) under it; a failure is told
// to the user.
void SaidaDocumento(QWidget* janela, const Estatisticas::Documento& documento, const QString& nota, bool imprimir,
                    const QString& titulo = {});

// A query or print panel shown in front with its drop shadow, the focus on
// `foco`; and hidden again with its shadow.
void MostrarPainel(WindowBase& janela, const char* sombra, const char* painel, QWidget* foco);
void EsconderPainel(WindowBase& janela, const char* sombra, const char* painel);

// A pass's progress drawn as a bar of up to `segmentos` in the picture box,
// with pending events let run on a time slice.
Estatisticas::Progresso Barra(ProgressPicture* caixa, int segmentos, int topo, int esquerda);

// A button that takes no clicks while disabled and shows its caption greyed.
void Activar(QWidget* botao, bool activo);

// The main window's enabled state, cleared while a window that needs it so is
// open and set again however it closes.
void ActivarPrincipal(bool activa);

// The chart of a ten-year or monthly window: its mode label, the label that
// keeps the spool path after every run, the picture box in its frame.
class GraficoGuardado {
public:
    GraficoGuardado(QWidget* janela, HiddenLabel* modo, HiddenLabel* caminho, ProgressPicture* caixa, QWidget* moldura);
    // The chart routine (the mode label's click): builds a new spool from the
    // parameters, shows, prints or draws it by the mode, and keeps its path;
    // drawn into the picture box, the box is centred across its frame.
    void Correr(const Graficos::Parametros& parametros);
    // "Imprimir Gráfico": the kept spool in the preview while it still exists,
    // otherwise a new chart in the preview.
    void Imprimir(const Graficos::Parametros& parametros);
    // Deletes the kept spool by the rule of ApagarSpoolGuardado and then
    // clears the label; a spool already gone leaves the label as it was.
    void Apagar();

private:
    QWidget* m_janela;
    HiddenLabel* m_modo;
    HiddenLabel* m_caminho;
    ProgressPicture* m_caixa;
    QWidget* m_moldura;
};

// Moves the chart picture box with the left button held alone; with no button
// down the pointer's place is remembered.
class Arrastar : public QObject {
public:
    explicit Arrastar(QWidget* caixa);

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    QWidget* m_caixa;
    QPoint m_lembrado;
};

// Lets pending events run at most every few tens of milliseconds, so a long
// pass keeps the window alive without paying for it on every record.
class FatiaTempo {
public:
    void talvez();

private:
    qint64 m_ultimo = -1;
};

}  // namespace Janelas
