/*
 * Reads a spool's boxes in file order and paints those of a page range, for three public entries
 * that hand desenharSpool their target and mode. That function scans the records, has PlanearCaixa
 * turn each wanted box into a plan and gives the plan to a Superficie, made at the first such box
 * unless the caller lends a painter. Sheets begun, a refusal or a failure go back in
 * ResultadoImpressao, and the PrintHost shared through printHost() tells the user.
 * DesenharRectArredondado stands apart: it paints one rectangle and needs no spool.
 */
#include "core/print/ImpreCxTxtDesenho.h"

#include "core/files/RecordFile.h"
#include "core/print/FicheiroImpresso.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/PlanoCaixa.h"
#include "core/print/PrintHost.h"
#include "core/print/Superficie.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>
#include <optional>

namespace {

PrintHost g_silencioso;
PrintHost* g_host = nullptr;

constexpr int SegmentosAviso = 21;
// Byte place of the page number in a raw record, read before the box is decoded; it has to change
// with the layout of the fields ahead of it.
constexpr int OffsetPagina = 322;  // CxTxt::Pagina

const QString SemImpressora = QStringLiteral(
    "Não foi possível imprimir: não há nenhuma impressora disponível.\nVerifique se a impressora está instalada e ligada.");

// The notice lives exactly as long as the drawing.
class Aviso {
public:
    explicit Aviso(bool mostrar) : m_mostrar(mostrar)
    {
        if (m_mostrar)
            printHost().abrirAviso();
    }
    ~Aviso()
    {
        if (!m_mostrar)
            return;
        // The bar runs through segments 1 to 20 before the notice closes, wherever the drawing
        // stopped.
        for (int i = 1; i < SegmentosAviso; ++i)
            printHost().barraAviso(i);
        printHost().fecharAviso();
    }
    void progresso(qint64 lidas, qint64 total)
    {
        // Multiplying before dividing keeps the fraction: 10 boxes of 42 give 210 / 42 = 5
        // segments, where 10 / 42 alone would give 0.
        if (m_mostrar && total > 0)
            printHost().barraAviso(int(SegmentosAviso * lidas / total));
    }

private:
    bool m_mostrar;
};

// Draws the pages `primeira` to `ultima` of the spool on `alvo`, or, for the
// overlay, with the caller's `painterDoChamador`.
ImpreCxTxt::ResultadoImpressao desenharSpool(QPaintDevice* alvo, QPainter* painterDoChamador, qint16 primeira,
                                             qint16 ultima, const QString& spool, const ModoDesenho& modo,
                                             ImagensDocumento* documento = nullptr)
{
    const RegrasEntrada& regras = RegrasDe(modo.entrada);
    // Has to come before the records are counted, since closing also writes the boxes a Lote still
    // holds.
    ImpreCxTxt::closeSpool();
    ImpreCxTxt::ResultadoImpressao resultado;
    {
        Aviso aviso(regras.aviso);
        std::optional<RecordFile> ficheiro;
        const QString caminho = Paths::resolve(spool);
        if (!spool.isEmpty() && QFileInfo(caminho).isFile())  // a spool that is not there draws nothing
            ficheiro.emplace(caminho, CxTxt::length);
        const qint64 total = ficheiro ? ficheiro->recordCount() : 0;

        FontMetricsMeasurer medidor(alvo, ScaleMode::Centimetres);
        std::optional<FicheiroImpresso> ficheiroImpresso;  // outlives the painter: it names the printer's file again
        QPainter proprio;
        // Declared after the painter, so it is destroyed before the painter it draws with.
        std::unique_ptr<Superficie> superficie;
        if (painterDoChamador) {
            // The caller's transform is put aside while the boxes are drawn; the restore below
            // gives it back, and the two must stay paired.
            painterDoChamador->save();
            painterDoChamador->resetTransform();
            superficie = std::make_unique<Superficie>(*painterDoChamador, documento);
        }
        // Null for a picture, for an entry that does not own the job and for a device without
        // pages. New sheets, the printer check and FicheiroImpresso all hang on this pointer.
        auto* paginado = regras.donoDoTrabalho && !modo.naImagem ? dynamic_cast<QPagedPaintDevice*>(alvo) : nullptr;
        // At 600 dots to the inch this gives 600 / 2.54, about 236 dots per cm.
        if (paginado && documento)  // the pictures at the size this printer prints them
            documento->porCmImpressao = paginado->logicalDpiX() / 2.54;
        qint16 paginaActual = 0;
        qint64 lidas = 0;
        QPointF posicao;
        if (ficheiro) {
            ficheiro->scan([&](qint64, QByteArrayView registo) {
                // Only the boxes of the pages asked for are decoded; the rest are counted.
                const qint16 pagina = qFromLittleEndian<qint16>(registo.data() + OffsetPagina);
                // Boxes outside the range count as read, so the bar follows the place in the file.
                bool contada = true;
                if (pagina >= primeira && pagina <= ultima) {
                    if (!superficie) {
                        // The job begins with the first box drawn.
                        // A printer that cannot print is not asked to begin: a refused job
                        // leaves it marked busy, and then it takes no setting any more.
                        const bool recusada = paginado && !printHost().impressoraDisponivel(*alvo);
                        if (!recusada && paginado)
                            ficheiroImpresso.emplace(*alvo);
                        if (recusada || !proprio.begin(alvo)) {
                            // A picture that cannot be painted on is not reported as a missing
                            // printer; either way the scan ends with folhas still 0.
                            resultado.semImpressora = !modo.naImagem;
                            return false;
                        }
                        superficie = std::make_unique<Superficie>(proprio, documento);
                    }
                    // 0 means no box drawn yet: the first one uses the sheet the job opens with,
                    // even when `primeira` is 5.
                    if (paginaActual == 0)
                        resultado.folhas = 1;
                    else if (pagina != paginaActual && paginado) {
                        // A sheet begins when the page number differs from that of the box drawn
                        // before: pages 3, 3, 4 make two sheets. Without a paged device folhas
                        // stays at 1.
                        paginado->newPage();
                        superficie->novaPagina();
                        ++resultado.folhas;
                    }
                    paginaActual = pagina;
                    const PlanoCaixa plano = PlanearCaixa(recordFromBytes<CxTxt>(registo), modo, medidor, posicao);
                    superficie->desenhar(plano);
                    contada = plano.contaProgresso;
                }
                if (contada)
                    aviso.progresso(++lidas, total);
                // Stopping at the first box beyond `ultima` relies on the spool being in page
                // order.
                return pagina <= ultima;
            });
        }
        // The surface goes while its painter is still active; only then is the painter restored or
        // ended.
        superficie.reset();
        if (painterDoChamador)
            painterDoChamador->restore();
        else if (proprio.isActive()) {
            proprio.end();  // on the printer this ends the document and releases the job
            if (ficheiroImpresso)
                resultado.falha = ficheiroImpresso->concluir();
        }
    }
    // Told once the notice has gone.
    if (resultado.semImpressora)
        printHost().semImpressao(SemImpressora);
    else if (resultado.falha)
        printHost().semImpressao(resultado.falha.text);
    const bool apagar = regras.apagaSempre || (!modo.naImagem && !printHost().previsaoVisivel());
    if (apagar && !spool.isEmpty())
        QFile::remove(Paths::resolve(spool));
    return resultado;
}

}  // namespace

// With no host set, calls land on a plain PrintHost, so callers need not test for one.
PrintHost& printHost() { return g_host ? *g_host : g_silencioso; }
// The pointer is kept, not owned: the host must stay alive until another, or null, is set.
void setPrintHost(PrintHost* host) { g_host = host; }

namespace ImpreCxTxt {

ResultadoImpressao ImprimirCxTxt(QPaintDevice& alvo, qint16 primeira, qint16 ultima, const QString& spool,
                                 qint16 naImagem, ImagensDocumento* documento)
{
    return desenharSpool(&alvo, nullptr, primeira, ultima, spool, {Entrada::ImprimirCxTxt, naImagem != 0, 100},
                         documento);
}

ResultadoImpressao ImprimirCxTxtZoom(QPaintDevice& alvo, qint16 primeira, qint16 ultima, const QString& spool,
                                     qint16 naImagem, double zoom, ImagensDocumento* documento)
{
    return desenharSpool(&alvo, nullptr, primeira, ultima, spool, {Entrada::ImprimirCxTxtZoom, naImagem != 0, zoom},
                         documento);
}

ResultadoImpressao SobreporCxTxt(QPainter& alvo, qint16 primeira, qint16 ultima, const QString& spool,
                                 qint16 naImagem)
{
    return desenharSpool(alvo.device(), &alvo, primeira, ultima, spool, {Entrada::SobreporCxTxt, naImagem != 0, 100});
}

void DesenharRectArredondado(QPainter& alvo, ScaleMode unidade, double esquerda, double topo, double largura,
                             double altura, double cantos, double caneta, double corMoldura, double corFundo,
                             qint16 transparente, qint16 moldura)
{
    Superficie superficie(alvo);
    // Centimetres in one unit: 72 points give 72 × 2.54 / 72 = 2.54 cm. A unit not listed below
    // keeps 1.
    double cm = 1;
    switch (unidade) {
    case ScaleMode::Twips: cm = 1 / 567.0; break;
    case ScaleMode::Points: cm = 2.54 / 72; break;
    case ScaleMode::Pixels: cm = superficie.cmPorPixel(); break;
    case ScaleMode::Inches: cm = 2.54; break;
    case ScaleMode::Millimetres: cm = 0.1; break;
    case ScaleMode::Centimetres: cm = 1; break;
    }
    // The range is tested before the cast, because converting a double that does not fit an
    // integer is undefined in C++; such a colour becomes 0.
    auto numero = [](double c) { return c >= 0 && c <= 0xFFFFFFFFu ? quint32(c) : 0u; };
    superficie.rectArredondado(esquerda, topo, largura, altura, cantos, caneta, numero(corMoldura), numero(corFundo),
                               transparente == -1, moldura == -1, cm);
}

}  // namespace ImpreCxTxt
