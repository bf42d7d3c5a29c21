#pragma once
// The progress of a long loop in a window that lets events run while it works: the loop's segmented bar brought up to a
// count of segments (drawn only when the count changes), events let run at least every 40 ms so the window stays live,
// and whether the window has asked the loop to stop.
#include "core/windows/WindowBase.h"

#include <QElapsedTimer>
#include <functional>

class ProgressPicture;

class ProgressoFatiado {
public:
    // The bar drawn in `barra` at top `topo`, left `esquerda`; with none, only the events.
    explicit ProgressoFatiado(const WindowBase::LoopGuard& guarda, ProgressPicture* barra = nullptr, qint16 topo = 0,
                              qint16 esquerda = 0);

    // The bar up to `segmentos`, the events when their time has come; true to go on.
    bool operator()(int segmentos = 0);
    // The next stage of the loop draws its bar from nothing.
    void recomecar() { m_desenhados = -1; }
    // Called just before the events run (a window writes where the loop has got to).
    std::function<void()> antesDosEventos;

private:
    const WindowBase::LoopGuard& m_guarda;
    ProgressPicture* m_barra;
    qint16 m_topo, m_esquerda;
    int m_desenhados = -1;
    QElapsedTimer m_fatia;
};
