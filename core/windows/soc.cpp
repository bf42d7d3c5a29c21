/*
 * Builds the main window, runs the start-up checks and turns clicks into other windows. The
 * constructor makes pictures, menu and controls in that order and then calls Form_Load(), which
 * relies on all three. Menu commands, panel images and bar buttons end in executarComando(),
 * abrir() or the WindowRegistry, and the click handlers turn raised failures into message boxes. A
 * one-second timer updates the clock and blinks whatever the flags TemNota, FazAnos and TemCopia
 * call for. Closing the window and the exit command meet in Sair(), which unloads the other
 * windows and ends the event loop.
 */
#include "core/windows/soc.h"

#include "OCX/frame/CaptionControl.h"
#include "core/files/GerirFicheiros.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/menu/MenuPrincipal.h"
#include "core/print/ImpreCxTxt.h"
#include "core/server/Serv.h"
#include "core/startup/Arranque.h"
#include "core/startup/CaminhoFundo.h"
#include "core/startup/Leftovers.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/CabDesigner.h"
#include "core/windows/ControlTable.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/resources/SocPictures.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so it is null while no main
// window exists.
soc* g_instance = nullptr;

// The two backgrounds that piscar() swaps on a bar button. Branco is the resting state, so writing
// it puts a lit button out.
constexpr quint32 Branco = 0xFFFFFF;
constexpr quint32 LuzNota = 0x49F3BC;

int px(double twips) { return Twips::toPixels(twips); }
QRect place(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// The client area's design: 12000 twips wide, the status bar's top at 7440.
constexpr double DesignWidth = 12000;
constexpr double Frame1Top = 7440;
constexpr double Frame1Height = 600;
constexpr double DesignHeight = Frame1Top + Frame1Height;
// Six columns of 1440 and three rows of 1320 twips give a panel of 8760 by 4200. The last 120 of
// the height make room for the strip Image5, which starts at 4050.
constexpr double PanelWidth = 120 + 1440 * 6, PanelHeight = 120 + 1320 * 3 + 120;

// A shortcut image: a picture that shows a single-line border while the mouse
// button is held on it and reports the click.
class ImagemAtalho : public QLabel {
public:
    ImagemAtalho(QWidget* parent, std::function<void()> clicked) : QLabel(parent), m_clicked(std::move(clicked))
    {
        setScaledContents(true);
        setCursor(Qt::PointingHandCursor);
    }
    bool pressed() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left release that follows a left press on this same image counts.
        if (e->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        update();
        // Letting go outside the image cancels the click. The callback comes last, once the
        // pressed state is cleared, because it may open windows and process further events.
        if (rect().contains(e->position().toPoint()))
            m_clicked();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (m_pressed) {
            QPainter p(this);
            p.setPen(QPen(Qt::black, 1));
            // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's
            // size, so without the minus one they would be cut off.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    std::function<void()> m_clicked;
    bool m_pressed = false;
};

// A shape of the panel: an outline only.
class Moldura : public QWidget {
public:
    Moldura(QWidget* parent, const QColor& colour) : QWidget(parent), m_colour(colour)
    {
        // The frame lies over a shortcut image. Without this attribute it would swallow the clicks
        // meant for the image below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(m_colour, 3));
        // The pen is three pixels wide and centred on the line, so the rectangle is moved in by
        // one pixel to keep the whole stroke inside the widget.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }

private:
    QColor m_colour;
};

// The key of m_comandos, independent of case: "MNUEXTRA" with index 3 gives "mnuextra(3)", while a
// negative index gives the bare name in lower case.
QString chave(const QString& nome, int indice)
{
    return indice < 0 ? nome.toLower() : QStringLiteral("%1(%2)").arg(nome.toLower()).arg(indice);
}

}  // namespace

soc::soc(const Recuperacao& recuperar, const QStringList& ficheiros, QWidget* parent)
    : WindowBase(QStringLiteral("soc"), QStringLiteral("Ledora 2022"), QSizeF(DesignWidth, DesignHeight + 330), parent),
      m_nivel(addHiddenLabel(QStringLiteral("Nivel"))),
      m_operador(addHiddenLabel(QStringLiteral("Operador"), QStringLiteral("0")))
{
    // Set before anything else, so that instance() already answers while Form_Load() is still
    // running below.
    g_instance = this;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // The pictures must exist before construirControlos(), because tabela() puts two of them into
    // its rows.
    m_image3 = SocPictures::texturaCabecalho();
    m_image4 = SocPictures::faixa();
    m_image1Picture = SocPictures::fundo(QSize(1280, 800));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->addWidget(m_menuBar);
    m_client = new QWidget(this);
    layout->addWidget(m_client, 1);
    construirMenu();
    construirControlos();
    resize(px(DesignWidth), m_menuBar->sizeHint().height() + px(DesignHeight));
    // From here on each resize of the client area reaches eventFilter(), which lays the controls
    // out again.
    m_client->installEventFilter(this);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &soc::tick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &soc::mostrarAjuda);

    Form_Load(recuperar, ficheiros);
    // A refused start has returned before the window was shown, so the clock and the blinking stay
    // off too.
    if (!m_recusado)
        m_timer->start();
}

soc::~soc()
{
    // Another main window may have taken the pointer over in the meantime. Its entry must survive
    // the end of this one.
    if (g_instance == this)
        g_instance = nullptr;
}

soc* soc::instance() { return g_instance; }

QMessageBox::StandardButton soc::mensagem(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                          QMessageBox::StandardButtons buttons)
{
    return MsgBox::show(parent, icon, text, buttons);
}

// Builds the menu in one pass over the command table. A parent has to stand before its children
// there, because only menus already made are found; an entry without a known parent goes straight
// onto the menu bar.
void soc::construirMenu()
{
    QMap<QString, QMenu*> menus;
    for (const MenuPrincipal::Comando& c : MenuPrincipal::Comandos()) {
        QMenu* pai = menus.value(c.pai.toLower());
        QAction* action = nullptr;
        if (c.accao == MenuPrincipal::Accao::Submenu) {
            QMenu* m = pai ? pai->addMenu(c.legenda) : m_menuBar->addMenu(c.legenda);
            m->setObjectName(c.nome);
            menus.insert(c.nome.toLower(), m);
            // A submenu is filed under its own action, so comando() can hide or disable a whole
            // menu just like a single command.
            action = m->menuAction();
        } else {
            action = pai ? pai->addAction(c.legenda) : m_menuBar->addAction(c.legenda);
            // Name and index are copied into the handler, so it does not depend on the table entry
            // when the command is chosen later.
            const QString nome = c.nome;
            const int indice = c.indice;
            connect(action, &QAction::triggered, this, [this, nome, indice] { executarComando(nome, indice); });
        }
        action->setObjectName(c.nome);
        if (c.indice >= 0)
            action->setProperty("Index", c.indice);  // the fifteen MNUEXTRA commands share their name
        m_comandos.insert(chave(c.nome, c.indice), action);
    }
}

// Null for an unknown command. Callers that use the result without a test rely on the name being
// in the command table.
QAction* soc::comando(const QString& nome, int indice) const { return m_comandos.value(chave(nome, indice)); }

// Looks at the command's own action only. Qt does not count an item as hidden because its menu is,
// so clicarAtalho() tests the top menu separately.
bool soc::comandoActivo(const QString& nome) const
{
    const QAction* a = comando(nome);
    return a && a->isVisible() && a->isEnabled();
}

// The client area as data: class, name, place in twips, starting properties, index, container and
// the sides that follow the window's size. The place of a control inside a container counts from
// that container's corner, and containers stand before their contents.
QList<ControlDesenho> soc::tabela() const
{
    using L = DesignLayout;
    const QPixmap faixa = QPixmap::fromImage(m_image4);
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, DesignWidth, DesignHeight},
         {{"Stretch", true}, {"Picture", QPixmap::fromImage(m_image1Picture)}}, -1, {}, L::Width | L::Height},
        {"VB.Image", "Image4", {0, 15, DesignWidth, 570}, {{"Stretch", true}, {"Picture", faixa}}, -1, {}},
    };
    // The shortcut bar along the top; the last button keeps to the right edge.
    const QStringList legendas = MenuPrincipal::LegendasBarra();
    // Buttons are 1560 wide at steps of 1620, which leaves gaps of 60: the first starts at 120 and
    // the sixth at 8220. The seventh leaves the row and stands at 9960.
    for (int i = 0; i < legendas.size(); ++i)
        t.append({"Orbela.Lb", "LB1", {i < 6 ? 120 + 1620.0 * i : 9960, 105, 1560, 390},
                  {{"LinInfDirCor", 0xA86B2Eu},
                   {"LinSupEsqCor", 0xA86B2Eu},
                   {"BackColor", Branco},
                   {"ForeColor", 0x5C3A1Bu},
                   {"Caption", legendas[i]},
                   {"Shape", qint16(4)},
                   {"BorderSize2", qint16(2)},
                   {"Font", font()},
                   {"Alignment", 2}},
                  i, {}, i == 6 ? int(L::Left) : 0});
    // The panel of shortcut images (six columns, three rows, made beside the table).
    t += {
        {"Dunmar.LabelEscuro", "FRAM1", {0, 0, PanelWidth, PanelHeight},
         {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", 0xF6F1ECu}, {"Caption", QString()},
          {"BorderSize", qint16(2)}},
         -1, {}},
        {"VB.Image", "Image5", {120, PanelHeight - 150, PanelWidth - 240, 60}, {{"Stretch", true}, {"Picture", faixa}},
         -1, "FRAM1"},
    };
    // The status bar.
    QFont pequena = font();
    pequena.setPixelSize(10);
    // Chbx2 starts pressed to agree with the panel, which is visible at the start. Its click
    // handler copies the pressed state to the panel, so the two have to begin alike.
    t += {
        {"VB.Frame", "Frame1", {165, Frame1Top, 11655, Frame1Height}, {}, -1, {}, L::Top | L::Width},
        {"VB.Image", "Image6", {15, 15, 11625, Frame1Height - 30}, {{"Stretch", true}, {"Picture", faixa}}, -1,
         "Frame1"},
        {"VB.Label", "Label4s", {180, 120, 2700, 360}, {{"Caption", "Operador.......:"}}, -1, "Frame1"},
        {"VB.Label", "Lab2", {3000, 120, 1400, 360}, {{"Caption", "Hora Actual...:"}}, -1, "Frame1"},
        {"VB.Label", "Hora", {4440, 120, 900, 360}, {{"Caption", "00:00:00"}}, -1, "Frame1"},
        {"VB.Label", "Data", {5580, 120, 4700, 360}, {}, -1, "Frame1"},
        {"Vindal.ChBx", "Chbx2",
         // 420 twips left of the old place, so that its caption is not cut
         {10020, 105, 1590, 390},
         {{"BackColor", 0x5C3A1Bu}, {"ForeColor", Branco}, {"Caption", QStringLiteral("Apresentar Atalhos")},
          {"Pressed", true}, {"BorderSize", qint16(1)}, {"LinInfDirCor", 0x2A1A0Cu}, {"LinSupEsqCor", 0xA08060u},
          {"Font", pequena}},
         -1, "Frame1", L::Left},
    };
    // The wait panel other windows show while they read, and the grid services' drawing surface.
    t += {
        {"VB.Frame", "Aguarde", {0, 0, 4800, 1140}, {{"Visible", false}}, -1, {}},
        {"VB.Label", "Label3", {120, 120, 4560, 400},
         {{"Caption", "Aguarde a Leitura dos dados Necessários"}, {"Alignment", 2}}, -1, "Aguarde"},
        {"VB.Label", "p1", {120, 600, 4560, 360}, {}, -1, "Aguarde"},
        {"VB.Image", "Imagem", {0, 0, 1500, 450}, {{"Visible", false}}, -1, {}},
    };
    return t;
}

// Creates the controls of tabela(), keeps pointers to those used later, and then adds by hand what
// the table does not hold: the thin top line, the shortcut images and the two coloured frames.
void soc::construirControlos()
{
    QWidget* c = m_client;
    ConstruirControlos(*c, m_clientLayout, tabela());
    m_image1 = Controlo<QLabel>(*c, QStringLiteral("Image1"));
    m_image4Band = Controlo<QLabel>(*c, QStringLiteral("Image4"));
    m_fram1 = Controlo<ControlBase>(*c, QStringLiteral("FRAM1"));
    m_image5 = Controlo<QLabel>(*c, QStringLiteral("Image5"));
    m_image6 = Controlo<QLabel>(*c, QStringLiteral("Image6"));
    m_hora = Controlo<QLabel>(*c, QStringLiteral("Hora"));
    m_data = Controlo<QLabel>(*c, QStringLiteral("Data"));
    m_chbx2 = Controlo<ControlBase>(*c, QStringLiteral("Chbx2"));

    m_linha = new QWidget(c);
    m_linha->setAutoFillBackground(true);
    m_linha->setPalette(QPalette(QColor(0x10, 0x28, 0x40)));
    m_linha->setGeometry(0, 0, px(DesignWidth), 1);

    // The index ties the parts together: clicarBarra() chooses the action by it, and tick() blinks
    // buttons 3, 4 and 5.
    for (int i = 0; i < MenuPrincipal::LegendasBarra().size(); ++i) {
        ControlBase* b = Controlo<ControlBase>(*c, QStringLiteral("LB1"), i);
        b->setCursor(Qt::PointingHandCursor);
        AoClicar(b, this, [this, i] { clicarBarra(i); });
        m_lb1.insert(i, b);
    }

    QMap<int, QWidget*> bot;
    for (const MenuPrincipal::Atalho& a : MenuPrincipal::Atalhos()) {
        // Columns and rows count from 1, so column 2 in row 3 starts at 1560 across and 2760 down.
        const QRect cell = place(120 + 1440 * (a.coluna - 1), 120 + 1320 * (a.linha - 1), 1335, 1215);
        const int i = a.indice;
        auto* image = new ImagemAtalho(m_fram1, [this, i] { clicarAtalho(i); });
        image->setObjectName(QStringLiteral("Bot"));
        image->setProperty("Index", i);
        // Drawn at twice the cell's width and height; the label scales it down to fit.
        image->setPixmap(QPixmap::fromImage(SocPictures::atalho(i, a.legenda, cell.size() * 2)));
        image->setGeometry(cell);
        bot.insert(i, image);
    }
    // The shortcut table must contain indices 16 and 11, since both frames take their place from
    // those images. The frames are made after the images and therefore lie above them, one pixel
    // larger on each side.
    const QRect aniversarios = bot.value(16)->geometry();
    m_shape2 = new Moldura(m_fram1, QColor(0xE0, 0x3A, 0x3A));
    m_shape2->setObjectName(QStringLiteral("Shape2"));
    m_shape2->setGeometry(aniversarios.adjusted(-1, -1, 1, 1));
    m_shape5 = new Moldura(m_fram1, QColor(0xE0, 0xA0, 0x20));
    m_shape5->setObjectName(QStringLiteral("Shape5"));
    m_shape5->setGeometry(bot.value(11)->geometry().adjusted(-1, -1, 1, 1));
    // Stays hidden until tick() finds TemCopia false and starts to blink it.
    m_shape5->hide();

    auto* frame1 = Controlo<QFrame>(*c, QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Panel);
    frame1->setFrameShadow(QFrame::Raised);
    frame1->setAutoFillBackground(true);
    for (QLabel* l : {Controlo<QLabel>(*c, QStringLiteral("Label4s")), Controlo<QLabel>(*c, QStringLiteral("Lab2")),
                      m_hora, m_data})
        l->setStyleSheet(QStringLiteral("color: white;"));
    AoClicar(m_chbx2, this, [this] { m_fram1->setVisible(m_chbx2->readMember(QStringLiteral("Pressed")).toBool()); });

    auto* aguarde = Controlo<QFrame>(*c, QStringLiteral("Aguarde"));
    aguarde->setFrameShape(QFrame::Box);
    aguarde->setAutoFillBackground(true);
    m_aguarde = aguarde;

    m_clientLayout.setDesignSize(QSize(px(DesignWidth), px(DesignHeight)));
    // Adds to the layout what the table's side flags cannot express. The two bands get the
    // screen's width on top of their own, so they still reach the right edge of a maximised
    // window. The panel and the wait box are centred: a box 600 wide in a client area of 1000
    // starts at 200.
    m_clientLayout.addStep([this](int, int) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // With no screen to ask the extra width is 0, and the top line then takes the client
        // area's width.
        const int screenWidth = screen ? screen->geometry().width() : 0;
        m_image4Band->resize(px(DesignWidth) + screenWidth, m_image4Band->height());
        m_image6->resize(px(11625) + screenWidth, m_image6->height());
        for (QWidget* w : {static_cast<QWidget*>(m_fram1), m_aguarde})
            w->move((m_client->width() - w->width()) / 2, (m_client->height() - w->height()) / 2);
        m_linha->resize(std::max(screenWidth, m_client->width()), 1);
    });
    // The background goes to the bottom of the stack, or it could cover the other controls.
    m_image1->lower();
}

// Serves two watched objects: the client area, for its resizes, and the help window, for the
// moment it hides. The event is then passed on to the base class, so neither object loses it.
bool soc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        m_clientLayout.apply(m_client->size());
    else if (event->type() == QEvent::Hide && watched->objectName() == u"HelpFrm")
        m_fram1->show();
    return WindowBase::eventFilter(watched, event);
}

// Keeps the image as well as showing it, so that the field and the label always hold the same
// picture.
void soc::setImage1(const QImage& picture)
{
    m_image1Picture = picture;
    m_image1->setPixmap(QPixmap::fromImage(picture));
}

// The start in its fixed order: leftovers and first installation, check of the data files,
// recovery, menus and flags, background, desktop shortcut, and only then the window itself. The
// one early return is for unreadable member data; it sets m_recusado and leaves the window
// unshown.
void soc::Form_Load(const Recuperacao& recuperar, const QStringList& ficheiros)
{
    const WaitCursor busy;
    Leftovers::RemoverNoArranque();  // what stopped instances left behind
    const Arranque::Instalacao instalacao = Arranque::InstalarPrimeiraExecucao();
    switch (instalacao.resultado) {
    case Arranque::Instalacao::NaoEPrimeira: break;
    case Arranque::Instalacao::Instalada: mensagem(this, QMessageBox::Information, instalacao.mensagem); break;
    case Arranque::Instalacao::SemArquivo: mensagem(this, QMessageBox::NoIcon, instalacao.mensagem); break;
    case Arranque::Instalacao::Falhou: mensagem(this, QMessageBox::Critical, instalacao.mensagem); break;
    }
    // Data files that are there but cannot be read or written are named once,
    // now, rather than found one job at a time; the program works on without
    // them, except without its members.
    if (instalacao.resultado != Arranque::Instalacao::Falhou) {
        // Skipped after a failed installation, which has already been reported above.
        const QList<Arranque::FicheiroInutilizavel> inutilizaveis = Arranque::FicheirosInutilizaveis(ficheiros);
        if (Arranque::SociosIlegiveis(inutilizaveis)) {
            mensagem(this, QMessageBox::Critical, Arranque::MensagemSociosIlegiveis(inutilizaveis));
            m_recusado = true;
            return;
        }
        if (!inutilizaveis.isEmpty())
            mensagem(this, QMessageBox::Warning, Arranque::MensagemFicheiros(inutilizaveis));
    }
    // The recovery is a callable that may be empty; then the step is left out.
    if (recuperar) {
        Serv aviso;
        // The recovery reads the accounts: one it cannot read is told, and the start goes on.
        EventBoundary::Run(this, [&] {
            if (const Failure f = recuperar(&aviso); f)
                mensagem(this, QMessageBox::Critical, f.text);
        });
    }

    setEnabled(true);
    m_nivel->setCaption(QStringLiteral("9"));
    for (const QString& menu : MenuPrincipal::MenusPrincipais()) {
        comando(menu)->setVisible(true);
        comando(menu)->setEnabled(true);
    }
    m_fram1->setVisible(true);
    m_image5->setPixmap(QPixmap::fromImage(m_image4));
    m_image6->setPixmap(QPixmap::fromImage(m_image4));
    TeclarMsFlexGrid::DefinirTexturaCabecalho(m_image3);

    const auto extras = Arranque::ComandosExtra();
    // Relies on 15 entries in extras and on actions 0 to 14 in the menu. An entry that is neither
    // hidden nor visible leaves its command as the table built it.
    for (int i = 0; i < 15; ++i) {
        QAction* a = comando(QStringLiteral("MNUEXTRA"), i);
        const Arranque::ComandoExtra& e = extras[size_t(i)];
        if (e.estado == Arranque::ComandoExtra::Oculto)
            a->setVisible(false);
        else if (e.estado == Arranque::ComandoExtra::Visivel) {
            a->setVisible(true);
            a->setText(e.legenda);
        }
    }

    // True means no warning: tick() blinks the frame around shortcut 11 only while this is false.
    TemCopia = true;
    const QDate hoje = Clock::today();
    // After a failed installation the folder stays a first run, so that the kept
    // archive is tried again at the next start: reading the member file here
    // would create it.
    FazAnos = instalacao.resultado != Arranque::Instalacao::Falhou && Arranque::HaAniversarios(hoje);
    TemNota = Arranque::HaNotas(hoje);
    // One birthday flag feeds two reminders. Each has its own copy, so that clicking one bar
    // button stops that button and leaves the other blinking.
    m_smsAniversario = m_emailAniversario = FazAnos;

    // The picture chosen for the background, when there is one that loads.
    const QString fundo = CaminhoFundo::Ler();
    // With no path, or with a file that does not load as an image, the painted background from the
    // constructor stays.
    if (!fundo.isEmpty()) {
        const QImage escolhida(Paths::resolve(fundo));
        if (!escolhida.isNull())
            setImage1(escolhida);
    }

    // The shortcut starts the program that is running, never a file of that
    // name that anyone with access to the shared folder could have put there.
    if (GerirFicheiros::Existencia(Arranque::FicheiroPrograma()).there())
        CriarAtalho(QCoreApplication::applicationFilePath(),
                    GerirFicheiros::PastaEspecial(GerirFicheiros::CSIDL_DESKTOP), QStringLiteral("Ledora"), QString(),
                    QDir::currentPath(), 1, 0);

    // The clock is filled in before the window appears, so its placeholder of zeros is not seen
    // until the first tick.
    relogio();
    show();
    // Lets the window paint itself while clicks and keys are held back, so no command can start
    // during the pause that follows.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A moment for the window to settle; the wait counts elapsed time and takes no input.
    Clock::sleep(1000);
    setEnabled(true);
}

void soc::CriarAtalho(const QString& alvo, const QString& pastaEspecial, const QString& nome,
                      const QString& argumentos, const QString& pastaTrabalho, qint16 estilo, qint16 indiceIcone)
{
    // Speaks up only when a shortcut was really made; otherwise the start goes on without a word.
    if (Arranque::CriarAtalho(alvo, pastaEspecial, nome, argumentos, pastaTrabalho, estilo, indiceIcone))
        mensagem(this, QMessageBox::NoIcon, QStringLiteral("Foi criado um icone no ambiante de trabalho."));
}

void soc::relogio()
{
    // Time and date come from a single reading, so around midnight they cannot belong to different
    // days.
    const QDateTime agora = Clock::now();
    m_hora->setText(Arranque::LinhaHora(agora.time()));
    m_data->setText(Arranque::LinhaData(agora.date()));
}

// Runs once a second, so a blinking item changes at each call and is lit every other second.
void soc::tick()
{
    relogio();
    if (TemNota)
        piscar(m_lb1.value(5));
    // A birthday button blinks only if its menu command is visible, so nobody is reminded of a job
    // the menu does not offer.
    if (FazAnos && m_smsAniversario && comando(QStringLiteral("mnu04102"))->isVisible())
        piscar(m_lb1.value(3));
    if (FazAnos && m_emailAniversario && comando(QStringLiteral("mnu04101"))->isVisible())
        piscar(m_lb1.value(4));
    if (!TemCopia)
        m_shape5->setVisible(!m_shape5->isVisible());
}

// Anything other than white turns white, so a button with an unexpected colour is back at rest
// after one call.
void soc::piscar(ControlBase* button)
{
    const quint32 cor = button->readMember(QStringLiteral("Backcolor")).toUInt();
    button->writeMember(QStringLiteral("Backcolor"), cor == Branco ? LuzNota : Branco);
}

void soc::relatarErro(int numero, const QString& descricao)
{
    mensagem(this, QMessageBox::Critical,
             ErrosNomes::NomeErro(qint16(numero), descricao) + QStringLiteral("\n\nDescrição: ") + descricao);
}

// Loads a window, passes it its parameters and shows it if asked. Failures raised while loading
// are not caught here, so each caller needs its own handlers.
void soc::abrir(const QString& janela, const QList<std::pair<QString, QString>>& etiquetas, bool mostrar)
{
    WindowRegistry& registry = WindowRegistry::instance();
    WindowBase* w = registry.load(janela);
    if (!w) {
        mensagem(this, QMessageBox::Information, MenuPrincipal::NaoDisponivel);
        return;
    }
    // The labels are filled between load and show, so the window has its values before it becomes
    // visible. A label the window does not have is passed over.
    for (const auto& [nome, valor] : etiquetas)
        if (HiddenLabel* l = w->hiddenLabel(nome))
            l->setCaption(valor);
    if (mostrar)
        registry.show(janela);
}

// The common way in for menu items, for shortcuts that stand for a command, and for the second bar
// button. An unknown command does nothing. Raised failures end here as a message, so callers need
// no handlers of their own for them.
void soc::executarComando(const QString& nome, int indice)
{
    using MenuPrincipal::Accao;
    const MenuPrincipal::Comando* c = MenuPrincipal::Procurar(nome, indice);
    if (!c)
        return;
    try {
        switch (c->accao) {
        case Accao::Submenu:
        case Accao::Nenhuma: break;
        case Accao::NaoDisponivel: mensagem(this, QMessageBox::Information, MenuPrincipal::NaoDisponivel); break;
        case Accao::Sair: Sair(); break;
        case Accao::FichaSocio: abrirFichaSocio(); break;
        case Accao::Email: abrirEmail(QStringLiteral("2"), QString()); break;
        // The two values are taken by position, not by label name. A missing one arrives as an
        // empty text.
        case Accao::Cabecalho: CabDesigner::Abrir(c->etiquetas.value(0).valor, c->etiquetas.value(1).valor); break;
        case Accao::Abrir: {
            QList<std::pair<QString, QString>> etiquetas;
            for (const MenuPrincipal::Etiqueta& e : c->etiquetas)
                etiquetas.push_back({e.nome, e.valor});
            // The wait pointer must last until abrir() is done but is wanted for some commands
            // only. The optional allows both: it stays empty or is filled, and it ends with this
            // block.
            std::optional<WaitCursor> busy;
            if (c->ampulheta)
                busy.emplace();
            abrir(c->janela, etiquetas, c->mostrar);
            break;
        }
        }
    } catch (const RaisedFailure& e) {
        mensagem(this, QMessageBox::Critical, e.failure.text);  // the file and why, as the user is told it
    } catch (const VbError& e) {
        relatarErro(e.number, e.description);
    }
}

// Opens the member window and then hides the buttons whose menu commands are hidden, so the window
// offers no way round the menu.
void soc::abrirFichaSocio()
{
    QCoreApplication::processEvents();
    abrir(QStringLiteral("SOC12"), {}, true);
    WindowBase* ficha = WindowRegistry::instance().find(QStringLiteral("SOC12"));
    // abrir() gives no result, so the window is looked up again. Null means it could not be opened
    // and the user has been told.
    if (!ficha)
        return;
    for (const MenuPrincipal::BotoesFicha& regra : MenuPrincipal::BotoesOcultos()) {
        // One hidden command is enough to hide all buttons of the rule. A command missing from the
        // menu does not count as hidden.
        const bool oculto = std::any_of(regra.comandos.begin(), regra.comandos.end(), [this](const QString& n) {
            const QAction* a = comando(n);
            return a && !a->isVisible();
        });
        if (!oculto)
            continue;
        for (const QString& botao : regra.botoes)
            if (auto* b = ficha->findChild<QWidget*>(botao))
                b->hide();
    }
}

// The e-mail window from the menu (mode "2", it shows itself) or for the
// birthday e-mail (mode "3" with its title, shown here). A failure to load it
// is reported with its error text.
void soc::abrirEmail(const QString& modo, const QString& titulo)
{
    WindowBase* w = WindowRegistry::instance().load(QStringLiteral("socMail"));
    if (!w) {
        mensagem(this, QMessageBox::Information, MenuPrincipal::NaoDisponivel);
        return;
    }
    if (HiddenLabel* l = w->hiddenLabel(QStringLiteral("PLiq")))
        l->setCaption(modo);
    // The mode has been handed over in either case; without a title there is nothing more to pass
    // on and show() is not called.
    if (titulo.isEmpty())
        return;
    if (HiddenLabel* l = w->hiddenLabel(QStringLiteral("Topo")))
        l->setCaption(titulo);
    WindowRegistry::instance().show(QStringLiteral("socMail"));
}

// Finds the shortcut's entry by its index, not by its position in the table, and ignores an index
// that is not there.
void soc::clicarAtalho(int i)
{
    const auto& atalhos = MenuPrincipal::Atalhos();
    const auto it = std::find_if(atalhos.begin(), atalhos.end(), [i](const auto& a) { return a.indice == i; });
    if (it == atalhos.end())
        return;
    const WaitCursor busy;
    // An empty name sets no condition. The command must be visible and enabled, its top menu only
    // visible; otherwise the click has no effect and gives no message.
    const bool permitido = (it->comando.isEmpty() || comandoActivo(it->comando)) &&
                           (it->menuTopo.isEmpty() || comando(it->menuTopo)->isVisible());
    if (permitido) {
        if (it->processarEventos)
            QCoreApplication::processEvents();
        if (it->executa)
            executarComando(it->comando);
        else {
            // executarComando() catches failures itself, but abrir() does not, so this branch
            // needs its own handlers.
            try {
                abrir(it->janela, {}, true);
            } catch (const RaisedFailure& e) {
                mensagem(this, QMessageBox::Critical, e.failure.text);
            } catch (const VbError& e) {
                relatarErro(e.number, e.description);
            }
        }
    }
}

// The buttons of the top bar. Failures from any of the cases arrive at the handlers at the end,
// including those that case 4 throws on.
void soc::clicarBarra(int i)
{
    ControlBase* botao = m_lb1.value(i);
    if (!botao)
        return;
    // Puts out a button that was caught while lit. The matching flag is cleared in its case below,
    // or the next tick would light it again.
    botao->writeMember(QStringLiteral("Backcolor"), Branco);
    ImpreCxTxt::closeSpool();
    const WaitCursor busy;
    WindowRegistry& registry = WindowRegistry::instance();
    try {
        switch (i) {
        case 0: abrir(QStringLiteral("Web"), {{QStringLiteral("Label4"), MenuPrincipal::PaginaInicial()}}, true); break;
        case 1: executarComando(QStringLiteral("mnu04101")); break;
        case 2:
            if (WindowBase* w = registry.show(QStringLiteral("socSms")))
                w->raise();
            break;
        case 3:
            // Cleared before the window opens, so this reminder ends even if opening fails. Case 4
            // does the same.
            m_smsAniversario = false;
            registry.show(QStringLiteral("SocSmsAniv"));
            break;
        case 4:
            m_emailAniversario = false;
            try {
                abrirEmail(QStringLiteral("3"), QStringLiteral("E-mail aos Sócios Aniversariantes"));
            } catch (const RaisedFailure&) {
                throw;  // a data file that cannot be read is always told
            } catch (const VbError& e) {
                if (e.number == 339)  // a missing component is worth telling; anything else is not
                    throw;
            }
            break;
        case 5:
            registry.show(QStringLiteral("SocNota1"));
            // Cleared only after the call, unlike the birthday flags: if opening raises a failure,
            // the button goes on blinking.
            TemNota = false;
            break;
        case 6: mostrarAjuda(); break;
        }
    } catch (const RaisedFailure& e) {
        mensagem(this, QMessageBox::Critical, e.failure.text);
    } catch (const VbError& e) {
        relatarErro(e.number, e.description);
    }
}

// Takes the shortcut panel away while the help window is open. If that window cannot be had, the
// panel returns at once; otherwise eventFilter() brings it back. Asking for help again does no
// harm, as Qt keeps a filter object only once per watched object.
void soc::mostrarAjuda()
{
    m_fram1->hide();
    QCoreApplication::processEvents();
    WindowBase* ajuda = WindowRegistry::instance().show(QStringLiteral("HelpFrm"));
    if (!ajuda) {
        m_fram1->show();
        return;
    }
    // The panel comes back when the help index goes, however it is closed.
    ajuda->installEventFilter(this);
}

// Ends the program from the exit command or from a closed main window.
void soc::Sair()
{
    // The two ways can lead into each other, since unloading windows may cause further close
    // events. The flag lets the work run only once.
    if (m_saindo)
        return;
    m_saindo = true;
    // Stopped first, so no tick falls in while the windows are being unloaded.
    m_timer->stop();
    WindowRegistry::instance().unloadAll();
    if (QThread::currentThread()->loopLevel() > 0)  // only a running program has a loop to end
        QCoreApplication::quit();
}

void soc::closeEvent(QCloseEvent* event)
{
    // The base class decides first. If it refuses the close, the event is not accepted and the
    // program keeps running with its windows untouched.
    WindowBase::closeEvent(event);
    if (event->isAccepted())
        Sair();
}
