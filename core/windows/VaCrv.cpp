/*
 * Shows a spooled document one page at a time, with zoom, dragging, printing and export to JPEG.
 * Mostrar puts the spool's path into the hidden label Directorio, whose handler takes charge of
 * the file, and then fills Combo1; each change of page there leads to Render, which draws into
 * m_p1 and, for a grey printer, converts into m_p2. m_lugar holds the page's place and size in
 * twips, and zoom, scroll bars, wheel and mouse all move the page through moverPagina. The window
 * owns the spool and deletes it when another document replaces it or the window is destroyed.
 * Registar has to run before Mostrar, since it registers the window's factory and the renderers'
 * print host.
 */
#include "core/windows/VaCrv.h"

#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "core/print/ImagensDocumento.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/print/PaginaJPG.h"
#include "core/print/PrintHost.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "core/windows/soc.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

// In twips, 1440 to the inch: at 96 dots to the inch this is 800 by 600 pixels.
constexpr double DesignLargura = 12000, DesignAltura = 9000;
const QString Cancelada = QStringLiteral("Operação cancelada...");

// Replacements for the message and save dialogs, shared by all windows of this class. A member
// left empty keeps the real dialog.
VaCrv::Dialogos g_dialogos;

PropertyBag botao(const QString& legenda)
{
    // Built on the first call and shared by the buttons. They cannot be globals, because a QPixmap
    // needs the application object to exist.
    static const QPixmap normal = BotoesImagem::Gradiente(QColor(0xD8, 0xC3, 0xA5)),
                         foco = BotoesImagem::Gradiente(QColor(0xF0, 0xB0, 0x50));
    return {{"BackColor", 0xECF1F6u}, {"ForeColor", 0x1B3A5Cu}, {"ForeColorFoco", 0x000000u},
            {"Caption", legenda},     {"ImgNrm", normal},       {"ImgFoc", foco},
            {"Font", QFont(QStringLiteral("Liberation Sans"), 8)}};
}

PropertyBag painel(quint32 face, const QString& legenda = {}, quint32 texto = 0)
{
    QFont fonte(QStringLiteral("Liberation Sans"), 10);
    fonte.setBold(true);
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", face}, {"ForeColor", texto},
            {"Caption", legenda},        {"BorderSize", qint16(2)},   {"Alignment", 2},    {"Font", fonte}};
}

// The buttons of the toolbar, from the left: the order of the focus ring, then the export.
struct Botao {
    const char* nome;
    const char* legenda;
};
// The constructor pairs entry i with comandos[i] and puts the first six in the focus ring, so a
// change of order here must be made there too. The numbers in the names do not follow the
// positions.
constexpr Botao Botoes[] = {{"Botao2", "Pág. Anterior"}, {"Botao1", "Pág. Seguinte"}, {"Botao4", "Imprimir Pág."},
                            {"Botao3", "Voltar"},        {"Botao6", "Impressora"},    {"Botao5", "Centrar Pág."},
                            {"BtImg1", "Exportar p/Ficheiro"}};

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    // The strip comes from the main window when there is one, otherwise from the built-in
    // pictures.
    const QPixmap faixa = QPixmap::fromImage(soc::instance() ? soc::instance()->Image4() : SocPictures::faixa());
    const PropertyBag decoracao{{"Stretch", true}, {"Picture", faixa}};
    QList<ControlDesenho> t = {
        {"VB.Image", "Image4", {0, 0, 12000, 90}, decoracao, 0, {}, L::Width},
        {"Dunmar.LabelEscuro", "Info", {120, 120, 11775, 375}, painel(0x5C3A1B, "Visualizar uma Listagem", 0xFFFFFF),
         -1, {}, L::Width},
        {"VB.Image", "Image4", {0, 555, 12000, 120}, decoracao, 1, {}, L::Width},
        {"Dunmar.LabelEscuro", "LB2", {120, 720, 11775, 735}, painel(0xECF1F6), -1, {}, L::Width},
        {"VB.Label", "Label1", {120, 75, 960, 255}, {{"Caption", "Página Nº"}}, -1, "LB2"},
        {"VB.ComboBox", "Combo1", {120, 345, 960, 315}, {}, -1, "LB2"},
        {"VB.Label", "Label2", {1200, 75, 840, 255}, {{"Caption", "% Zoom"}}, -1, "LB2"},
        {"VB.ComboBox", "Combo2", {1200, 345, 840, 315}, {}, -1, "LB2"},
        {"VB.Image", "Image4", {0, 1470, 12000, 60}, decoracao, 2, {}, L::Width},
        {"Dunmar.LabelEscuro", "FR1", {0, 1550, 12000, 7455}, painel(0x808080), -1, {}, L::Width | L::Height},
        {"VB.Image", "P1s", {0, 120, 11906, 16838}, {{"Stretch", true}}, -1, "FR1"},
        {"VB.VScrollBar", "VS1", {11640, 120, 255, 6855}, {{"SmallChange", 100}, {"LargeChange", 1000}}, -1, "FR1",
         L::Left | L::Height},
        {"VB.HScrollBar", "HS1", {120, 7080, 11775, 255}, {{"SmallChange", 100}, {"LargeChange", 1000}}, -1, "FR1",
         L::Top | L::Width},
    };
    // Buttons 1290 wide at steps of 1350 leave gaps of 60. The seventh starts at 2160 + 6 × 1350 =
    // 10260 and ends at 11550, still inside LB2's 11775.
    double esquerda = 2160;
    for (const Botao& b : Botoes) {
        t.append({"Kestrin.BtImg", b.nome, {esquerda, 120, 1290, 495}, botao(QString::fromUtf8(b.legenda)), -1, "LB2",
                  L::Left});
        esquerda += 1350;
    }
    return t;
}

// The whole sheet, margins included, in its current orientation. Portrait A4, 210 by 297 mm, gives
// 11905.5 and 16837.8, rounded to 11906 by 16838 twips.
QSizeF paginaImpressoraTwips()
{
    const QSizeF mm = currentPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
    return QSizeF(std::nearbyint(mm.width() / 25.4 * 1440), std::nearbyint(mm.height() / 25.4 * 1440));
}

bool monocromatica() { return currentPrinter().colorMode() == QPrinter::GrayScale; }

double tw(int pixeis) { return Twips::fromPixels(pixeis); }
int px(double twips) { return Twips::toPixels(twips); }

QImage superficie(QSizeF twips)
{
    // At least one pixel each way, because an image of zero size is null and cannot be painted on.
    QImage imagem(std::max(1, px(twips.width())), std::max(1, px(twips.height())), QImage::Format_RGB32);
    imagem.setDotsPerMeterX(3780);  // 96 dots to the inch, as the screen
    imagem.setDotsPerMeterY(3780);
    imagem.fill(Qt::white);
    return imagem;
}

void mensagem(const QString& titulo, const QString& texto)
{
    if (g_dialogos.mensagem) {
        g_dialogos.mensagem(titulo, texto);
        return;
    }
    MsgBox::show(nullptr, QMessageBox::Information, texto, QMessageBox::Ok, titulo);
}

// An empty answer means that the user cancelled; ExportarFicheiro relies on this.
QString pedirNome(QWidget* dono, const QString& titulo, const QString& nome)
{
    if (g_dialogos.gravar)
        return g_dialogos.gravar(dono, titulo, nome);
    return QFileDialog::getSaveFileName(dono, titulo, nome, QStringLiteral("Imagens JPEG (*.jpg *.jpeg)"));
}

// What the renderers need of the windows: the notice "A preparar impressão em
// segundo plano" with its bar, the preview's visibility, the file a printer
// writes, the no-printer message.
class AnfitriaoImpressao : public PrintHost {
public:
    void abrirAviso() override
    {
        // The notice is repainted at once because drawing would otherwise wait for the event loop,
        // which a long print job may not reach.
        m_aviso = new SeeEspera;
        m_aviso->raise();
        m_aviso->repaint();
    }
    void barraAviso(int segmentos) override
    {
        // m_aviso is a QPointer and turns null if the notice is destroyed elsewhere, so late
        // progress calls do nothing.
        if (!m_aviso)
            return;
        BarraProgresso::DesenharBarra(*m_aviso->Picture1(), qint16(segmentos), 2, 5, 172, 0, 0);
        m_aviso->Picture1()->repaint();
    }
    void fecharAviso() override
    {
        if (!m_aviso)
            return;
        m_aviso->lower();
        // Deleting the notice also clears the QPointer, so a second call returns early.
        delete m_aviso;
    }
    bool previsaoVisivel() const override
    {
        const WindowBase* previsao = WindowRegistry::instance().find(QStringLiteral("VaCrv"));
        return previsao && previsao->isVisible();
    }
    bool impressoraDisponivel(const QPaintDevice& dispositivo) const override
    {
        // Without an installed printer Qt prints to a PDF file; with no file named there is nowhere to print.
        const auto* impressora = dynamic_cast<const QPrinter*>(&dispositivo);
        return !impressora || impressora->outputFormat() != QPrinter::PdfFormat ||
               !impressora->outputFileName().isEmpty();
    }
    QString ficheiroDe(const QPaintDevice& dispositivo) const override
    {
        // A name comes back only for a printer that writes PDF; other devices give an empty
        // string.
        const auto* impressora = dynamic_cast<const QPrinter*>(&dispositivo);
        return impressora && impressora->outputFormat() == QPrinter::PdfFormat ? impressora->outputFileName()
                                                                               : QString();
    }
    void escreverEm(QPaintDevice& dispositivo, const QString& ficheiro) override
    {
        // A name without ".pdf" leaves the printer writing PDF.
        if (auto* impressora = dynamic_cast<QPrinter*>(&dispositivo))
            impressora->setOutputFileName(ficheiro);
    }
    void semImpressao(const QString& texto) override { soc::mensagem(nullptr, QMessageBox::Critical, texto); }

private:
    QPointer<SeeEspera> m_aviso;
};

}  // namespace

void VaCrv::Mostrar(const QString& spool, int paginas, const QString& info)
{
    WindowRegistry& registo = WindowRegistry::instance();
    auto* previsao = qobject_cast<VaCrv*>(registo.load(QStringLiteral("VaCrv")));
    if (!previsao)
        return;
    // The path goes in before the page numbers because its change handler clears Combo1. An empty
    // info leaves the heading as it is.
    previsao->Directorio()->setCaption(spool);
    if (!info.isEmpty())
        previsao->Info()->writeMember(QStringLiteral("Caption"), info);
    // The first number added to the empty list becomes current by itself, which already draws page
    // 1. With no pages the list stays empty and nothing is drawn.
    for (int p = 1; p <= paginas; ++p)
        previsao->Combo1()->addItem(QString::number(p));
    previsao->Combo1()->setCurrentText(QStringLiteral("1"));
    registo.show(QStringLiteral("VaCrv"));
}

VaCrv::VaCrv(QWidget* parent)
    : WindowBase(QStringLiteral("VaCrv"), QStringLiteral("Visualizar uma Listagem"),
                 QSizeF(DesignLargura, DesignAltura), parent),
      m_directorio(addHiddenLabel(QStringLiteral("Directorio"))),
      m_portrait(addHiddenLabel(QStringLiteral("Portrait"), QStringLiteral("0"))),
      m_pronto(addHiddenLabel(QStringLiteral("pronto"), QStringLiteral("0"))),
      m_npags(addHiddenLabel(QStringLiteral("NpagS"), QStringLiteral("0"))),
      m_imagens(std::make_unique<ImagensDocumento>())
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Info());
    m_combo1 = Controlo<QComboBox>(*this, QStringLiteral("Combo1"));
    m_combo2 = Controlo<QComboBox>(*this, QStringLiteral("Combo2"));
    m_p1s = Controlo<QLabel>(*this, QStringLiteral("P1s"));
    m_fr1 = Controlo(*this, QStringLiteral("FR1"));
    m_vs1 = Controlo<QScrollBar>(*this, QStringLiteral("VS1"));
    m_hs1 = Controlo<QScrollBar>(*this, QStringLiteral("HS1"));
    // Without tracking, moves arrive only while a button is held, and eventFilter could not note
    // the point where a drag begins.
    m_p1s->setMouseTracking(true);
    m_p1s->installEventFilter(this);
    // The page shows only in the part of the frame the two bars close off: a
    // clipping view holds it, in the frame's own coordinates, and ends where
    // the vertical bar and the horizontal bar begin.
    auto* visor = new QWidget(m_fr1);
    visor->setObjectName(QStringLiteral("VisorPagina"));
    visor->lower();
    m_p1s->setParent(visor);
    const auto ajustarVisor = [this, visor] { visor->setGeometry(0, 0, m_vs1->x(), m_hs1->y()); };
    ajustarVisor();

    const std::function<void()> comandos[] = {[this] { PaginaAnterior(); }, [this] { PaginaSeguinte(); },
                                               [this] { ImprimirPagina(); }, [this] { Voltar(); },
                                               [this] { Impressora(); },     [this] { CentrarPagina(); },
                                               [this] { ExportarFicheiro(); }};
    // The seventh button, the export, gets its command but stays out of the focus ring.
    for (int i = 0; i < 7; ++i) {
        QWidget* b = Controlo(*this, QString::fromLatin1(Botoes[i].nome));
        AoClicar(b, this, comandos[i]);
        if (i < 6)
            m_anel << b;
    }
    // Clearing the list reports index -1, which must not draw: there is no page to show yet.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Render();
    });
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this] { mudarZoom(); });
    // A bar's value is the page's offset with the sign turned: 300 puts the page's top at -300
    // twips. The other coordinate is kept.
    connect(m_vs1, &QScrollBar::valueChanged, this, [this](int v) { moverPagina({m_lugar.left(), -double(v)}); });
    connect(m_hs1, &QScrollBar::valueChanged, this, [this](int v) { moverPagina({-double(v), m_lugar.top()}); });
    // The hidden labels work as the window's inputs: writing a new caption to one runs its
    // handler. They are connected after their initial values are set, so those values start
    // nothing.
    connect(m_directorio, &HiddenLabel::changed, this, &VaCrv::mudarDirectorio);
    connect(m_portrait, &HiddenLabel::changed, this, &VaCrv::mudarOrientacao);
    connect(m_pronto, &HiddenLabel::changed, this, [this](const QString& v) {
        if (v == u"1")
            Render();
    });
    connect(m_npags, &HiddenLabel::changed, this, [this](const QString& v) {
        m_combo1->clear();
        const int n = v.toInt();
        for (int i = 1; i <= n; ++i)
            m_combo1->addItem(QString::number(i));
        if (n > 0)
            m_combo1->setCurrentIndex(0);
    });
    // The page image follows the window's middle; the window sees arrow keys before its controls.
    designLayout().addStep([this, ajustarVisor](int, int) {
        ajustarVisor();
        moverPagina({tw(width()) / 2 - tw(m_p1.width()) / 2, 120});
    });
    // P1s already has this filter; installing it again does not make it run twice.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Runs last because it uses the combos, the bars and the page label set up above.
    Form_Load();
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());
}

VaCrv::~VaCrv()
{
    // Every way out ends here: the spool holds the document's names and addresses.
    m_emUso.release();
    if (!m_spoolAnterior.isEmpty())
        QFile::remove(Paths::resolve(m_spoolAnterior));
}

void VaCrv::Registar(WindowRegistry& registry)
{
    // Static because the renderers keep using the host after this function has returned.
    static AnfitriaoImpressao anfitriao;
    setPrintHost(&anfitriao);
    registry.add(QStringLiteral("VaCrv"), [] { return new VaCrv; });
}

void VaCrv::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

ControlBase* VaCrv::Info() const { return Controlo<ControlBase>(*this, QStringLiteral("Info")); }

// An empty list or text that is not a number gives 0.
int VaCrv::zoom() const { return m_combo2->currentText().toInt(); }

void VaCrv::Form_Load()
{
    const WaitCursor busy;
    // Filling the list selects its first entry, 10, and would draw at once. The signals stay
    // blocked and mudarZoom is called by hand, after index 9, which is 100, has been chosen.
    const QSignalBlocker semZoom(m_combo2);
    for (int z = 10; z <= 200; z += 10)
        m_combo2->addItem(QString::number(z));
    m_p1 = superficie(paginaImpressoraTwips());
    m_combo2->setCurrentIndex(9);
    mudarZoom();
    dimensionarPagina();
    calcularLimites();
}

// Takes the paper's full size from the printer and leaves a blank image; the top left corner stays
// where it was. Drawing the page is Render's work.
void VaCrv::dimensionarPagina()
{
    const QSizeF pagina = paginaImpressoraTwips();
    m_p1 = superficie(pagina);
    m_lugar.setSize(pagina);
    moverPagina(m_lugar.topLeft());
}

// The exact place stays in twips and only the label is rounded to pixels, so repeated small moves
// do not add up rounding errors. The scroll bars are not changed here.
void VaCrv::moverPagina(QPointF topoEsquerdo)
{
    m_lugar.moveTopLeft(topoEsquerdo);
    m_p1s->setGeometry(px(m_lugar.left()), px(m_lugar.top()), px(m_lugar.width()), px(m_lugar.height()));
}

void VaCrv::calcularLimites()
{
    // In whole twips, halves to even; the page can be moved until a third of
    // its overflow shows above and left of it, and until its far corner meets the frame's.
    const auto limites = [](double imagem, double moldura) {
        // A page 16838 high in a frame of 7455 overflows by 9383, which gives -3128 and 9383. A
        // page smaller than the frame turns the signs: 1684 high gives 1924 and -5771, which is
        // why the range below is ordered with min and max.
        return Limites{std::nearbyint(-(imagem - moldura) / 3), std::nearbyint(imagem - moldura)};
    };
    m_limitesV = limites(m_lugar.height(), tw(m_fr1->height()));
    m_limitesH = limites(m_lugar.width(), tw(m_fr1->width()));
    const auto aplicar = [](QScrollBar* barra, Limites l) {
        // A new range can force the bar to another value; with its signals open that would move
        // the page.
        const QSignalBlocker bloqueio(barra);
        barra->setRange(int(std::min(l.minimo, l.maximo)), int(std::max(l.minimo, l.maximo)));
    };
    aplicar(m_vs1, m_limitesV);
    aplicar(m_hs1, m_limitesH);
}

void VaCrv::mudarZoom()
{
    const QSizeF antes = m_lugar.size();
    m_p1 = superficie(antes);
    // Worked out from the paper, not from the present size, so going through several zooms loses
    // nothing.
    const QSizeF pagina = paginaImpressoraTwips() * zoom() / 100.0;
    // The centre stays where it was.
    m_lugar.setSize(pagina);
    moverPagina(m_lugar.topLeft() - QPointF((pagina.width() - antes.width()) / 2,
                                            (pagina.height() - antes.height()) / 2));
    calcularLimites();
    Render();
}

// Draws the current page again from the spool into an image of m_lugar's size. With no page number
// the image stays white.
void VaCrv::Render()
{
    const WaitCursor busy;
    m_p1 = superficie(m_lugar.size());
    const int pagina = m_combo1->currentText().toInt();
    // The pictures at the size the printer will print them, drawn smaller here.
    m_imagens->porCmImpressao = currentPrinter().logicalDpiX() / 2.54;
    if (pagina > 0)
        ImpreCxTxt::ImprimirCxTxtZoom(m_p1, qint16(pagina), qint16(pagina), m_directorio->caption(), -1, zoom(),
                                      m_imagens.get());
    m_p2 = QImage(m_p1.size(), QImage::Format_RGB32);
    m_p2.fill(Qt::white);
    // The choice is remembered so that mostrarPagina and ExportarFicheiro use the same image, grey
    // or colour. m_p2 stays white when the printer is not grey.
    m_mostraCinzento = monocromatica();
    if (m_mostraCinzento)
        ImpreCxTxt::ConverterCinzentos(m_p1, m_p2);
    mostrarPagina();
}

void VaCrv::mostrarPagina() { m_p1s->setPixmap(QPixmap::fromImage(m_mostraCinzento ? m_p2 : m_p1)); }

void VaCrv::PaginaSeguinte()
{
    const WaitCursor busy;
    // Changing the index is enough, since its signal calls Render. On the last page, or with an
    // empty list (-1 against -1), nothing happens.
    const int i = m_combo1->currentIndex();
    if (i < m_combo1->count() - 1)
        m_combo1->setCurrentIndex(i + 1);
}

void VaCrv::PaginaAnterior()
{
    const WaitCursor busy;
    const int i = m_combo1->currentIndex();
    if (i > 0)
        m_combo1->setCurrentIndex(i - 1);
}

void VaCrv::ImprimirPagina()
{
    const WaitCursor busy;
    QPrinter& impressora = currentPrinter();
    // "1" is landscape and "0" portrait; any other value leaves the printer's own orientation.
    if (m_portrait->caption() == u"1")
        impressora.setPageOrientation(QPageLayout::Landscape);
    else if (m_portrait->caption() == u"0")
        impressora.setPageOrientation(QPageLayout::Portrait);
    const int pagina = m_combo1->currentText().toInt();
    ImpreCxTxt::ResultadoImpressao r;
    // The page is drawn again from the spool at 100 per cent, so neither the zoom nor the
    // resolution of the screen affects the paper.
    if (pagina > 0)
        r = ImpreCxTxt::ImprimirCxTxtZoom(impressora, qint16(pagina), qint16(pagina), m_directorio->caption(), 0, 100,
                                          m_imagens.get());
    // A page with nothing on it starts no job: the user learns that nothing went to the printer.
    if (r.folhas == 0 && !r.semImpressora)
        MsgBox::info(
            this,
            QStringLiteral("A página %1 não tem nada para imprimir: nada foi impresso.").arg(m_combo1->currentText()));
}

void VaCrv::Voltar()
{
    const WaitCursor busy;
    unload();  // the spool goes with the window
}

void VaCrv::Impressora()
{
    // What follows runs whatever the user did in the dialog. Render also asks for the colour mode
    // again, so a switch to grey shows at once.
    ImpreCxTxt::ConfigurarImpressora(this);
    // The page shown follows the (possibly new) paper at the zoom the list shows, drawn afresh:
    // a picture stretched from another zoom would be a blurred page under the wrong figure.
    m_lugar.setSize(paginaImpressoraTwips() * zoom() / 100.0);
    moverPagina(m_lugar.topLeft());
    calcularLimites();
    Render();
}

// Centred across the window, 500 twips below the top: in a window 12000 wide a page 5953 wide
// starts at 3023.5. The scroll bars keep their values.
void VaCrv::CentrarPagina() { moverPagina({(tw(width()) - m_lugar.width()) / 2, 500}); }

// Saves the page as it is drawn now, so the zoom decides how many pixels the file has. With a
// proposed name a successful save is silent; without one, as on the right click, the user is told
// where the file went.
void VaCrv::ExportarFicheiro(bool proporNome)
{
    // Kept because a file dialog may change the working folder; it is put back before any message
    // is shown.
    const QString pasta = QDir::currentPath();
    const QString proposto = proporNome ? Info()->readMember(QStringLiteral("Caption")).toString() +
                                              QStringLiteral(" - Pagina nº ") + m_combo1->currentText()
                                        : QString();
    const QString nome = pedirNome(this, QStringLiteral("Guardar a imagem com o nome de ..."), proposto);
    const QString ficheiro = nome.isEmpty() ? QString() : NomeComJpg(nome);
    // A cancelled dialog writes nothing and gives an empty Failure, so the messages below must
    // test for the cancellation first.
    const Failure falha =
        ficheiro.isEmpty() ? Failure{} : GravarPaginaJPG(m_mostraCinzento ? m_p2 : m_p1, ficheiro, 80);
    Paths::setCurrent(pasta);
    if (ficheiro.isEmpty())
        mensagem({}, Cancelada);
    else if (falha)
        mensagem({}, falha.text);  // what stopped it, not a cancellation
    else if (!proporNome)
        mensagem(QStringLiteral("Imagem Gravada em:"), ficheiro);
}

void VaCrv::mudarDirectorio(const QString& novo)
{
    // The document shown before is gone: its spool with it, unless it is the same file.
    if (!m_spoolAnterior.isEmpty() && Paths::resolve(m_spoolAnterior) != Paths::resolve(novo)) {
        // The hold on the old spool is given up before the file is removed, as in the destructor.
        m_emUso.release();
        QFile::remove(Paths::resolve(m_spoolAnterior));
    }
    m_spoolAnterior = novo;
    m_emUso.hold(Paths::resolve(novo));
    m_imagens = std::make_unique<ImagensDocumento>();  // the pictures of the document shown before go too
    // The page numbers belong to the old document. Whoever sets the path must fill the list
    // afterwards, as Mostrar does.
    m_combo1->clear();
}

void VaCrv::mudarOrientacao() { dimensionarPagina(); }

bool VaCrv::teclaSeta(int tecla)
{
    if (tecla != Qt::Key_Right && tecla != Qt::Key_Left)
        return false;
    const bool seguinte = tecla == Qt::Key_Right;
    seguinte ? PaginaSeguinte() : PaginaAnterior();
    // The focus moves along the ring with the page: Left from the first of the six goes to (0 + 5)
    // % 6 = 5, the last, and Right from there returns to 0. If the focus is outside the ring, only
    // the page turns.
    const qsizetype i = m_anel.indexOf(QApplication::focusWidget());
    if (i >= 0)
        m_anel[(i + (seguinte ? 1 : m_anel.size() - 1)) % m_anel.size()]->setFocus(Qt::TabFocusReason);
    return true;
}

void VaCrv::keyPressEvent(QKeyEvent* event)
{
    // Catches the arrows sent to the window itself; those sent to a control are taken earlier by
    // eventFilter.
    if (!teclaSeta(event->key()))
        WindowBase::keyPressEvent(event);
}

bool VaCrv::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the arrow from the control, so a combo does not also change its entry,
    // and from the window, which would turn a second page.
    if (event->type() == QEvent::KeyPress && teclaSeta(static_cast<QKeyEvent*>(event)->key()))
        return true;
    // The event is consumed so that a turn over the page does not go on to the frame and scroll
    // twice.
    if (event->type() == QEvent::Wheel && (watched == m_p1s || watched == m_fr1)) {
        rodarPagina(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == m_p1s) {
        if (event->type() == QEvent::MouseMove) {
            const auto* e = static_cast<QMouseEvent*>(event);
            // The position is relative to the page label, which moves during a drag. Grabbed at
            // 1000 with the pointer now at 1150, the page moves 150 and the pointer is over 1000
            // again, so m_agarrado needs no update while the button is down.
            const QPointF aqui(tw(e->position().x()), tw(e->position().y()));
            if (e->buttons() == Qt::NoButton)
                m_agarrado = aqui;
            else if (e->buttons() & Qt::LeftButton)
                moverPagina(m_lugar.topLeft() + aqui - m_agarrado);
        } else if (event->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            ExportarFicheiro(false);
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

// The wheel moves the page as the vertical bar does, Shift+wheel (or a sideways
// wheel) as the horizontal one, as far as the bars' ranges go.
void VaCrv::rodarPagina(const QWheelEvent& e)
{
    const QPoint d = e.angleDelta();
    const bool lado = (e.modifiers() & Qt::ShiftModifier) || std::abs(d.x()) > std::abs(d.y());
    // Some systems report Shift+wheel as a sideways turn and others leave it vertical, so the
    // sideways amount is used when there is one.
    const int delta = lado && d.x() != 0 ? d.x() : d.y();
    QScrollBar* barra = lado ? m_hs1 : m_vs1;
    // A wheel notch is 120: at 3 lines and a step of 100 the bar moves 300 twips. Multiplying
    // before dividing keeps the small turns of a touchpad, 15 giving 37. setValue stops at the
    // range's ends, and its signal moves the page.
    barra->setValue(barra->value() - delta * QApplication::wheelScrollLines() * barra->singleStep() / 120);
}
