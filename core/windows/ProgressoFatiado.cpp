/*
 * Called at each step of a loop: redraws the bar if its segment count moved, lets events run once
 * the time slice is used up, then reports whether to continue.
 */
#include "core/windows/ProgressoFatiado.h"

#include "core/progress/SeeEspera.h"

#include <QCoreApplication>

namespace {

constexpr int FatiaMs = 40;

}  // namespace

ProgressoFatiado::ProgressoFatiado(const WindowBase::LoopGuard& guarda, ProgressPicture* barra, qint16 topo,
                                   qint16 esquerda)
    : m_guarda(guarda), m_barra(barra), m_topo(topo), m_esquerda(esquerda)
{
    m_fatia.start();
}

bool ProgressoFatiado::operator()(int segmentos)
{
    if (m_barra && segmentos != m_desenhados) {
        m_desenhados = segmentos;
        BarraProgresso::DesenharBarra(*m_barra, qint16(segmentos), m_topo, m_esquerda, 172, 0, 0);
    }
    if (m_fatia.elapsed() >= FatiaMs) {
        if (antesDosEventos)
            antesDosEventos();
        QCoreApplication::processEvents();
        // Restarted after the events, so time spent in their handlers is not charged to the next
        // slice.
        m_fatia.restart();
    }
    // Read after the events, so a stop requested during them is reported by this same call.
    return !m_guarda.stopRequested();
}
