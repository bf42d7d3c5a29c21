/*
 * Gives the statistics windows their control settings, grid copying, chart and table output, and
 * helpers for panels, progress and dragging. Output runs one way: a document is composed and
 * written to a spool, and that spool is previewed, printed or drawn, so a failed write ends the
 * run before anything is shown. GraficoGuardado keeps its state in two labels, the mode and the
 * last spool's path, so whatever sets those labels steers it. Barra lets pending events run during
 * a long pass, which means other handlers can fire before the pass ends.
 */
#include "statistics/windows/Comum.h"

#include "OCX/frame/ControlBase.h"
#include "core/effects/Sombras.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/VaCrv.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QPrinter>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace Janelas {

namespace {

QFont fonte(int tamanho, bool negrito)
{
    QFont f(QStringLiteral("Liberation Sans"), tamanho);
    f.setBold(negrito);
    return f;
}


}  // namespace

PropertyBag Botao(const QString& legenda)
{
    return {{"BackColor", 0xE7DFC2u}, {"ForeColor", 0x5C3A1Bu}, {"CorFoco", 0xF0D8A8u},
            {"ForeColorFoco", 0x000000u}, {"Caption", legenda}, {"Font", fonte(8, true)}};
}

PropertyBag Painel(quint32 fundo, const QString& legenda, quint32 texto, int tamanho)
{
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xF4ECE0u}, {"BackColor", fundo},
            {"ForeColor", texto},        {"Caption", legenda},        {"BorderSize", qint16(2)},
            {"Alignment", 2},            {"Font", fonte(tamanho, true)}};
}

PropertyBag Rotulo(const QString& legenda, int tamanho, bool negrito)
{
    return {{"Caption", legenda}, {"Font", fonte(tamanho, negrito)}};
}

namespace {
// A white entry box, light yellow with the focus, sunk into its panel.
PropertyBag caixaTexto(PropertyBag bag)
{
    const PropertyBag cores{{"LinInfDirCor", 0xFFFFFFu}, {"LinSupEsqCor", 0x808080u}, {"BackColor", 0xFFFFFFu},
                            {"CorFoco", 0xC0FFFFu},      {"CorEnabled", 0xE0E0E0u},   {"ForeColor", 0x000000u},
                            {"ForeColorFoco", 0x000000u}};
    for (const PropertyBag::Entry& e : cores.entries())
        bag.add(e.key, e.value);
    return bag;
}
}  // namespace

PropertyBag CaixaData()
{
    return caixaTexto({{"ValData", true}, {"SoNumero", true}, {"Alinhamento", 2}, {"AplicarFoco", true},
                       {"FormatarData", "dd-mm-yyyy"}, {"Texto", "00-00-0000"}, {"Font", fonte(9, false)}});
}

PropertyBag CaixaAno()
{
    return caixaTexto({{"SoNumero", true}, {"Alinhamento", 2}, {"AplicarFoco", true}, {"Font", fonte(11, true)}});
}

PropertyBag Faixa()
{
    // The main window's picture is used when that window exists; otherwise the stored one, so the
    // band does not depend on it being open.
    const QImage faixa = soc::instance() ? soc::instance()->Image4() : SocPictures::faixa();
    return {{"Stretch", true}, {"Picture", QPixmap::fromImage(faixa)}};
}

PropertyBag Textura(int serie)
{
    return {{"Stretch", true}, {"Picture", QPixmap::fromImage(Graficos::Textura(serie))}, {"Visible", false}};
}

void Preencher(MSFlexGrid& grelha, const QList<QStringList>& textos)
{
    // The row count comes first so that every row written below exists. A short line is padded
    // with empty texts, and texts beyond the grid's columns are dropped.
    grelha.setRows(int(textos.size()));
    for (int r = 0; r < textos.size(); ++r)
        for (int c = 0; c < grelha.Cols(); ++c)
            grelha.setTextMatrix(r, c, textos[r].value(c));
}

QList<QStringList> Textos(const MSFlexGrid& grelha)
{
    QList<QStringList> t;
    // The heading row is read too, so row numbers stay as Preencher wrote them; PorDescricao finds
    // its totals by those numbers.
    for (int r = 0; r < grelha.Rows(); ++r) {
        QStringList linha;
        for (int c = 0; c < grelha.Cols(); ++c)
            linha << grelha.TextMatrix(r, c);
        t << linha;
    }
    return t;
}

void DesenharPagina(ProgressPicture& caixa, const QString& spool, QSizeF tamanhoTwips)
{
    QImage pagina(Twips::toPixels(tamanhoTwips.width()), Twips::toPixels(tamanhoTwips.height()),
                  QImage::Format_RGB32);
    pagina.setDotsPerMeterX(3780);  // 96 dots to the inch, as the screen
    pagina.setDotsPerMeterY(3780);
    // A new QImage has undefined pixels, so the page must be filled before the boxes are drawn on
    // it.
    pagina.fill(Qt::white);
    ImpreCxTxt::ImprimirCxTxt(pagina, 1, 1, spool, -1);
    caixa.resize(pagina.size());
    caixa.image() = pagina;
    caixa.update();
}

QString SaidaGrafico(QWidget* janela, const Graficos::Parametros& parametros, const QString& modo,
                     ProgressPicture* caixa, QSizeF tamanhoTwips)
{
    WaitCursor busy;
    Graficos::EscreverTexturasEmFalta();
    const Estatisticas::Documento documento = Graficos::Compor(parametros, Estatisticas::LerCores());
    QString spool;
    if (const Failure f = Estatisticas::Gravar(documento, spool)) {
        MsgBox::critical(janela, f.text);
        return {};
    }
    // Any other mode, or "2" without a picture box, shows nothing, yet the spool has been written
    // and its path is still returned.
    if (modo == u"0")
        VaCrv::Mostrar(spool, documento.paginas());
    else if (modo == u"1")
        ImpreCxTxt::ImprimirCxTxt(currentPrinter(), 1, documento.paginas(), spool, 0);
    else if (modo == u"2" && caixa)
        DesenharPagina(*caixa, spool, tamanhoTwips);
    return spool;
}

void SaidaDocumento(QWidget* janela, const Estatisticas::Documento& semNota, const QString& nota, bool imprimir,
                    const QString& titulo)
{
    WaitCursor busy;
    // The note goes in before the spool is written and may add a page, so the page count below
    // must come from this document and not from semNota.
    const Estatisticas::Documento documento = Estatisticas::ComNota(semNota, nota, Estatisticas::LerCores());
    QString spool;
    if (const Failure f = Estatisticas::Gravar(documento, spool)) {
        MsgBox::critical(janela, f.text);
        return;
    }
    if (imprimir)
        ImpreCxTxt::ImprimirCxTxt(currentPrinter(), 1, documento.paginas(), spool, 0);
    else
        VaCrv::Mostrar(spool, documento.paginas(), titulo);
}

void MostrarPainel(WindowBase& janela, const char* sombra, const char* painel, QWidget* foco)
{
    auto* caixa = Controlo<QLabel>(janela, QString::fromLatin1(sombra));
    QWidget* p = Controlo(janela, QString::fromLatin1(painel));
    Sombras::SombraPainel(*caixa, *p, janela);
    caixa->show();
    p->show();
    // Raised after the shadow is shown, so that the panel lies above it.
    p->raise();
    if (foco)
        foco->setFocus();
}

void EsconderPainel(WindowBase& janela, const char* sombra, const char* painel)
{
    Controlo(janela, QString::fromLatin1(painel))->hide();
    Controlo(janela, QString::fromLatin1(sombra))->hide();
}

Estatisticas::Progresso Barra(ProgressPicture* caixa, int segmentos, int topo, int esquerda)
{
    // The time slice lives inside the returned function, hence mutable, and lasts from call to
    // call. The picture box is held by plain pointer and must outlive the function.
    return [caixa, segmentos, topo, esquerda, fatia = FatiaTempo()](qint64 feitos, qint64 total) mutable {
        // Multiplied before dividing, as whole numbers: 30 of 120 records with 50 segments draws
        // 12. An empty pass divides by 1 instead of 0.
        BarraProgresso::DesenharBarra(caixa->image(), qint16(segmentos * feitos / std::max<qint64>(total, 1)),
                                      qint16(topo), qint16(esquerda), 172, 0, 0);
        caixa->update();
        fatia.talvez();
    };
}

void Activar(QWidget* botao, bool activo)
{
    botao->setEnabled(activo);
    if (auto* c = qobject_cast<ControlBase*>(botao))
        c->writeMember(QStringLiteral("Enabled"), activo);
}

void ActivarPrincipal(bool activa)
{
    // The state is set and not counted, so a single call with true enables the window however many
    // calls with false came before.
    if (soc* principal = soc::instance())
        principal->setEnabled(activa);
}

// The widgets are only pointed to, never deleted here, and must outlive this object.
GraficoGuardado::GraficoGuardado(QWidget* janela, HiddenLabel* modo, HiddenLabel* caminho, ProgressPicture* caixa,
                                 QWidget* moldura)
    : m_janela(janela), m_modo(modo), m_caminho(caminho), m_caixa(caixa), m_moldura(moldura)
{
}

void GraficoGuardado::Correr(const Graficos::Parametros& parametros)
{
    const QString modo = m_modo->caption();
    // Wiped first, so that a run whose spool cannot be written does not leave the previous chart
    // in the image.
    if (modo == u"2")
        m_caixa->image().fill(Qt::white);
    const QString spool = SaidaGrafico(m_janela, parametros, modo, m_caixa, QSizeF(11907, 16443));
    // Must follow the drawing, which resizes the box. A box 800 wide in a frame of 600 goes to
    // −100, so it overhangs equally on both sides.
    if (modo == u"2")
        m_caixa->move(m_moldura->width() / 2 - m_caixa->width() / 2, m_caixa->y());
    // Stored even when empty: after a failed run Imprimir finds no kept spool and builds a new
    // chart.
    m_caminho->setCaption(spool);
}

void GraficoGuardado::Imprimir(const Graficos::Parametros& parametros)
{
    const QString guardado = m_caminho->caption();
    if (!guardado.isEmpty() && GerirFicheiros::FicheiroExiste(guardado)) {
        // Every page of it: a note too long for the chart's page goes on the next.
        ImpreCxTxt::closeSpool();
        // The highest page number among the boxes is the page count; starting from 1 gives a spool
        // without boxes one page.
        int paginas = 1;
        for (const CxTxt& c : ImpreCxTxt::readSpool(guardado))
            paginas = std::max<int>(paginas, c.Pagina);
        VaCrv::Mostrar(guardado, paginas);
        return;
    }
    // The label stays at "0" afterwards, so the next Correr also previews unless the mode is set
    // again.
    m_modo->setCaption(QStringLiteral("0"));
    Correr(parametros);
}

void GraficoGuardado::Apagar()
{
    if (Estatisticas::ApagarSpoolGuardado(m_caminho->caption()))
        m_caminho->setCaption(QString());
}

Arrastar::Arrastar(QWidget* caixa) : QObject(caixa), m_caixa(caixa)
{
    // Without tracking, Qt sends move events only while a button is down, and the grab point would
    // not be known when a drag starts.
    caixa->setMouseTracking(true);
    caixa->installEventFilter(this);
}

bool Arrastar::eventFilter(QObject* objecto, QEvent* evento)
{
    if (objecto == m_caixa && evento->type() == QEvent::MouseMove) {
        const auto* e = static_cast<QMouseEvent*>(evento);
        const QPoint aqui = e->position().toPoint();
        // Positions are relative to the box, so the grab point stays fixed during a drag:
        // remembered at 40 and now at 45, the box moves 5 and the pointer is over 40 again. With a
        // second button also down, neither branch applies.
        if (e->buttons() == Qt::LeftButton)
            m_caixa->move(m_caixa->pos() + aqui - m_lembrado);
        else if (e->buttons() == Qt::NoButton)
            m_lembrado = aqui;
    }
    return QObject::eventFilter(objecto, evento);
}

void FatiaTempo::talvez()
{
    const qint64 agora = Clock::elapsedMs();
    // The negative start value lets the first call through at once; after that, calls at 10 and 39
    // ms return and one at 40 ms runs the events.
    if (m_ultimo >= 0 && agora - m_ultimo < 40)
        return;
    // Noted before the events run, so a nested call on the same object returns early and the time
    // the handlers take counts towards the next slice.
    m_ultimo = agora;
    QCoreApplication::processEvents();
}

QString AvisarDeixados(QWidget* janela, const Estatisticas::Deixados& deixados)
{
    // Fetched once, so the words shown and the words returned for the print are the same.
    const QString aviso = deixados.Aviso();
    if (!aviso.isEmpty())
        MsgBox::exclamation(janela, aviso);
    return aviso;
}

}  // namespace Janelas
