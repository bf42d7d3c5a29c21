#include "MainWindowSupport.h"
#include "accounts/model/PostingJournal.h"
#include "core/files/GerirFicheiros.h"
#include "core/menu/MenuPrincipal.h"
#include "core/startup/Arranque.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/PlaceholderWindow.h"
#include "core/windows/resources/SocPictures.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "tests/core/mainwindow/ZipArchive.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/support/UserPath.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <sys/stat.h>

using namespace UserPath;

namespace {

quint32 backcolor(ControlBase* c) { return c ? c->readMember("Backcolor").toUInt() : 0; }

ControlBase* barra(const QWidget* w, int i) { return control<ControlBase>(w, "LB1", i); }

// The clock, stopped so that the test lets each second pass.
QTimer* relogio(const QWidget* w)
{
    auto* t = w->findChild<QTimer*>("Timer1");
    if (t)
        t->stop();
    return t;
}
// One second passes: the clock's timer fires once.
void segundo(QTimer* t) { ASSERT_TRUE(t && QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection)); }

// What a menu shows: the captions of its visible entries, in order.
QStringList entradas(const QWidget* w, const char* menu)
{
    QStringList out;
    if (const auto* m = w->findChild<QMenu*>(menu))
        for (const QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator())
                out << a->text();
    return out;
}

}  // namespace

// The start recovers what a stopped workstation left half-done before anything
// reads the data folder: the program's window table hands the main window the
// payment recovery, which drops a damaged journal; a recovery that fails is
// told and the start goes on.
TEST_F(MainWindowTest, StartRunsTheRecoveryItIsHanded)
{
    DataFolderBuilder().write();
    folder.writeBytes(PostingJournal::fileName, QByteArrayLiteral("Ledora posting journal 1\n\x03\x00\x00"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.path() + u'/' + PostingJournal::fileName));
    unloadAllBut({});

    int runs = 0;
    auto* w = new soc([&](Servidor::AvisoEspera*) {
        ++runs;
        return Failure{0, QStringLiteral("Não foi possível concluir o pagamento interrompido.")};
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Critical, "Não foi possível concluir o pagamento interrompido."}}));
    EXPECT_EQ(w->Nivel()->caption(), "9");
    delete w;
}

TEST_F(MainWindowTest, StartsWithCaptionMenusAlertsAndBlinkingNoteLight)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana");
    b.ficha(ana).DataNascimento = "05-03-1970";
    b.note(ana, "05-03-2021");
    b.extraField(1, "DATA DE ENTRADA  ").extraField(2, "quota", 0);
    b.write();

    soc* w = start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(w->windowTitle(), "Ledora 2022");
    EXPECT_EQ(w->Nivel()->caption(), "9");
    EXPECT_EQ(w->Operador()->caption(), "0");
    EXPECT_TRUE(w->FazAnos);
    EXPECT_TRUE(w->TemNota);
    EXPECT_EQ(shown(control(w, "Data")), "Sexta-Feira, 5 de Março de 2021");
    EXPECT_EQ(shown(control(w, "Hora")), "10:00:00");

    // The folder's one shown extra field is the one extra command of its menu.
    const QStringList relacao = entradas(w, "mnu0401");
    const qsizetype observacoes = relacao.indexOf("Observações");
    ASSERT_GE(observacoes, 0) << relacao.join(" | ").toStdString();
    EXPECT_EQ(relacao.mid(observacoes + 1), QStringList{"Data De Entrada"});
    for (const QString& top : MenuPrincipal::MenusPrincipais()) {
        const QAction* menu = w->findChild<QAction*>(top);
        EXPECT_TRUE(menu && menu->isVisible() && menu->isEnabled()) << top.toStdString();
    }

    // The note light blinks every second until it is clicked.
    QTimer* clock = relogio(w);
    ControlBase* light = barra(w, 5);
    EXPECT_EQ(backcolor(light), 0xFFFFFFu);
    QList<quint32> seen;
    for (int i = 0; i < 3; ++i) {
        segundo(clock);
        seen << backcolor(light);
    }
    EXPECT_EQ(seen, (QList<quint32>{0x49F3BC, 0xFFFFFF, 0x49F3BC}));
    click(light);
    EXPECT_EQ(backcolor(light), 0xFFFFFFu);
    EXPECT_FALSE(w->TemNota);
    ASSERT_TRUE(loaded("SocNota1"));
    EXPECT_TRUE(loaded("SocNota1")->isVisible());
    segundo(clock);
    segundo(clock);
    EXPECT_EQ(backcolor(light), 0xFFFFFFu);
    // A backup copy is known: the reminder marker has not blinked in five seconds.
    EXPECT_FALSE(control(w, "Shape5")->isVisible());
    // The notes window holds the main window until it is closed.
    EXPECT_FALSE(w->isEnabled());
    ASSERT_TRUE(loaded("SocNota1")->windowHandle());
    loaded("SocNota1")->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->isEnabled());

    // The birthday buttons blink with the birthday alert, each until it is clicked.
    EXPECT_NE(backcolor(barra(w, 3)), 0xFFFFFFu);
    click(barra(w, 3));
    EXPECT_TRUE(loaded("SocSmsAniv"));
    segundo(clock);
    segundo(clock);
    EXPECT_EQ(backcolor(barra(w, 3)), 0xFFFFFFu);
    EXPECT_NE(backcolor(barra(w, 4)), backcolor(barra(w, 3)));
}

// A folder whose every file another account made (this account may read
// them, not write them): the start-up names them in one box that fits on a
// 1280 x 1024 screen, its title and its button included.
TEST_F(MainWindowTest, TheStartUpBoxOfEveryUnusableFileFitsOnTheScreen)
{
    if (!UnprivilegedUser::runHere([] {
            for (const QString& nome : Registration::FicheirosDoPrograma()) {
                if (QDir::isAbsolutePath(nome))
                    continue;  // the program's own settings, outside the data folder
                QFile f(nome.toLower());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome.toStdString();
            }
        }))
        return;
    ASSERT_TRUE(Paths::setCurrent(UnprivilegedUser::preparedFolder()));
    RealMessageBoxes caixas;
    ASSERT_TRUE(start());
    ASSERT_EQ(caixas.texts.size(), 1);
    EXPECT_TRUE(caixas.texts[0].contains(QStringLiteral("ao todo"))) << caixas.texts[0].toStdString();
    EXPECT_LE(caixas.sizes[0].width(), 1280);
    EXPECT_LE(caixas.sizes[0].height(), 1024);
}

// The start-up check covers the files read by a name of their own beyond the
// data files: the letters' letterhead and pictures, each event's attendance.
TEST_F(MainWindowTest, TheStartUpCheckCoversTheLettersAndEachEventsAttendance)
{
    folder.writeBytes(QStringLiteral("Eventos.db_"), "\"2024-11-09 - Jantar\"\r\n\"../fora\"\r\n");
    const QStringList nomes = Registration::FicheirosDoPrograma();
    for (const char* nome : {"soccab3.inf", "assinatura.jpg", "multibanco.jpg", "2024-11-09 - Jantar.db_"})
        EXPECT_TRUE(nomes.contains(QString::fromUtf8(nome), Qt::CaseInsensitive)) << nome;
    EXPECT_FALSE(nomes.contains(QStringLiteral("../fora.db_")));
}

// A FIFO in a data file's place, or a link to a device, is told at start-up
// at once: never opened in a way that waits, never read for ever.
TEST_F(MainWindowTest, AFifoOrADeviceInADataFilesPlaceIsToldAtOnce)
{
    ASSERT_EQ(::mkfifo("socobs.db_", 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("Eventos.db_")));
    Paths::noteChange();
    QElapsedTimer tempo;
    tempo.start();
    ASSERT_TRUE(start());
    EXPECT_LT(tempo.elapsed(), 1000);
    ASSERT_FALSE(messages.empty());
    for (const char* nome : {"\"socobs.db_\" não é um ficheiro", "\"Eventos.db_\" não é um ficheiro"})
        EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(nome))) << messages[0].text.toStdString();
}

TEST_F(MainWindowTest, ClockAndDateLineFollowMidnight)
{
    Clock::pin(QDateTime(QDate(2020, 12, 25), QTime(23, 59, 59)));
    soc* w = start();
    QTimer* clock = relogio(w);
    EXPECT_EQ(shown(control(w, "Data")), "Sexta-Feira, 25 de Dezembro de 2020");
    EXPECT_EQ(Clock::now(), QDateTime(QDate(2020, 12, 26), QTime(0, 0, 0)));  // the start waited one second
    segundo(clock);
    EXPECT_EQ(shown(control(w, "Hora")), "00:00:00");
    EXPECT_EQ(shown(control(w, "Data")), "Sábado, 26 de Dezembro de 2020");
}

TEST_F(MainWindowTest, FirstStartWithoutArchiveAndTheDesktopShortcut)
{
    QFile::remove(folder.file("socsave.dbf"));
    folder.writeBytes(Arranque::FicheiroPrograma(), "#!/bin/sh\n");  // anyone's file in the shared folder
    const QString desktop = GerirFicheiros::PastaEspecial(GerirFicheiros::CSIDL_DESKTOP);
    QDir().mkpath(desktop);
    const QString entry = QDir(desktop).filePath("Ledora.desktop");
    QFile::remove(entry);

    start();
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Não foi encontrado o ficheiro de configuração."},
                                        {QMessageBox::NoIcon, "Foi criado um icone no ambiante de trabalho."}}));
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The entry starts the running program in the data folder.
    EXPECT_TRUE(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=" + folder.path() + "\n")) << text.toStdString();
    EXPECT_FALSE(text.contains(folder.file(Arranque::FicheiroPrograma()))) << text.toStdString();

    // The next start finds the shortcut, and the member file the first one created.
    unloadAllBut({});
    messages.clear();
    start();
    EXPECT_TRUE(messages.isEmpty());
    QFile::remove(entry);
}

TEST_F(MainWindowTest, AFailedInstallationIsTriedAgainAtTheNextStart)
{
    QFile::remove(folder.file("socsave.dbf"));
    folder.writeBytes(Arranque::ArquivoConfiguracao, "PK\x03\x04 not an archive");
    start();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.startsWith("Não foi possível instalar os ficheiros de configuração."));
    EXPECT_FALSE(QFile::exists(folder.file("socsave.dbf")));  // still a first run
    EXPECT_TRUE(QFile::exists(folder.file(Arranque::ArquivoConfiguracao)));

    unloadAllBut({});
    messages.clear();
    writeArchive(folder.file(Arranque::ArquivoConfiguracao), {"soctipo.dbf", "subficha.par"});
    start();
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Information, "Foram instalados ficheiros de configuração."}}));
    EXPECT_EQ(folder.bytes("soctipo.dbf"), "soctipo.dbf");
    EXPECT_FALSE(QFile::exists(folder.file(Arranque::ArquivoConfiguracao)));
}

TEST_F(MainWindowTest, ShortcutImagesActOnlyWhileTheirCommandIsVisibleAndEnabled)
{
    soc* w = start();
    w->comando("mnu0407")->setEnabled(false);
    click(control(w, "Bot", 3));
    EXPECT_FALSE(loaded("Soc35"));
    w->comando("mnu040101")->setVisible(false);
    click(control(w, "Bot", 13));
    EXPECT_FALSE(loaded("soc311"));
    w->comando("mnu01")->setVisible(false);  // the top menu of the member file
    click(control(w, "Bot", 0));
    EXPECT_FALSE(loaded("SOC12"));

    w->comando("mnu0407")->setEnabled(true);
    click(control(w, "Bot", 3));
    EXPECT_TRUE(loaded("Soc35"));

    // The location maps act whatever the menu state.
    for (const QString& top : MenuPrincipal::MenusPrincipais())
        w->comando(top)->setVisible(false);
    click(control(w, "Bot", 15));
    EXPECT_TRUE(loaded("SocPort"));

    // An image that runs its command writes the command's mode.
    for (const QString& top : MenuPrincipal::MenusPrincipais())
        w->comando(top)->setVisible(true);
    click(control(w, "Bot", 4));
    ASSERT_TRUE(loaded("SocList"));
    EXPECT_EQ(loaded("SocList")->hiddenLabel("FileInf")->caption(), "SocCrd");
    EXPECT_TRUE(messages.isEmpty());
}

namespace {

// A surface that keeps count of what is painted on it: texts (glyphs of a
// font) apart from every other shape.
class Contagem : public QPaintDevice {
public:
    int textos = 0, formas = 0;
    QPaintEngine* paintEngine() const override { return &m_motor; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 200;
        case PdmHeight: return 180;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Motor : public QPaintEngine {
    public:
        explicit Motor(Contagem& c) : QPaintEngine(QPaintEngine::AllFeatures), m_c(c) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++m_c.formas; }
        void drawTextItem(const QPointF&, const QTextItem&) override { ++m_c.textos; }
        void drawPath(const QPainterPath&) override { ++m_c.formas; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++m_c.formas; }
        Type type() const override { return QPaintEngine::User; }

    private:
        Contagem& m_c;
    };
    mutable Motor m_motor{*this};
};

}  // namespace

TEST(ShortcutImages, EverySymbolIsDrawnFromOurOwnShapesNotFromAFont)
{
    // A symbol drawn from a font shows an empty box on a system whose fonts
    // lack it; ours are shapes, and the caption is the only text.
    for (int i = 0; i < 18; ++i) {
        Contagem sem, com;
        {
            QPainter p(&sem);
            SocPictures::desenharAtalho(p, i, QString(), {200, 180});
        }
        {
            QPainter p(&com);
            SocPictures::desenharAtalho(p, i, QStringLiteral("Balancete"), {200, 180});
        }
        EXPECT_EQ(sem.textos, 0) << i;
        EXPECT_EQ(com.textos, 1) << i;
        EXPECT_GE(sem.formas, 3) << i << ": the tile, the badge and the symbol's strokes";
    }
}

TEST_F(MainWindowTest, MemberFileFromTheMenuHidesButtonsOfHiddenCommands)
{
    const QStringList buttons{"Botao12", "Botao11", "Botao3", "Botao9", "Botao10", "BtImg1", "Botao4"};
    WindowRegistry::instance().add("SOC12", [buttons] {
        auto* w = new WindowBase("SOC12", "Ficha", QSizeF(3000, 2000));
        for (const QString& b : buttons)
            (new QWidget(w))->setObjectName(b);
        return w;
    });
    soc* w = start();
    auto hidden = [] {
        QStringList out;
        for (QWidget* b : loaded("SOC12")->findChildren<QWidget*>())
            if (b->isHidden())
                out << b->objectName();
        return out;
    };
    w->comando("mnu012")->setVisible(false);
    w->comando("mnu03")->setVisible(false);
    click(control(w, "Bot", 0));  // the image shows every button
    EXPECT_TRUE(hidden().isEmpty());
    unloadAllBut("soc");

    EXPECT_TRUE(command(w, "Visualizar uma Ficha de Sócio"));
    EXPECT_EQ(hidden(), (QStringList{"Botao12", "Botao11", "Botao9", "Botao10"}));
}

TEST_F(MainWindowTest, EmailComponentErrorIsReportedWithItsTextOnly)
{
    WindowRegistry::instance().add("socMail", []() -> WindowBase* { throw VbError(339, "Componente em falta"); });
    soc* w = start();
    const Message expected{QMessageBox::Critical,
                           ErrosNomes::NomeErro(339, "Componente em falta") + "\n\nDescrição: Componente em falta"};
    EXPECT_TRUE(command(w, "Enviar E-mail aos Sócios"));
    EXPECT_EQ(messages, QList<Message>{expected});
    messages.clear();
    click(barra(w, 4));  // the birthday e-mail
    EXPECT_EQ(messages, QList<Message>{expected});
    EXPECT_EQ(WindowRegistry::instance().loaded(), QStringList{"soc"});

    WindowRegistry::instance().add("socMail", []() -> WindowBase* { throw VbError(7, "Sem memória"); });
    messages.clear();
    click(barra(w, 4));  // other failures of the birthday e-mail pass quietly
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowAndHelpHidesThePanel)
{
    soc* w = start();
    QWidget* status = control(w, "Frame1");
    QWidget* panel = control(w, "FRAM1");
    QWidget* help = barra(w, 6);
    ASSERT_TRUE(status && panel && help);
    const QWidget* client = status->parentWidget();  // the area below the menu bar
    const QRect frame = status->geometry(), bar6 = help->geometry();
    const int bottomGap = client->height() - frame.bottom();
    w->resize(w->width() + 300, w->height() + 200);
    EXPECT_EQ(client->height() - status->geometry().bottom(), bottomGap);
    EXPECT_EQ(status->width(), frame.width() + 300);
    EXPECT_EQ(help->x(), bar6.x() + 300);
    EXPECT_LE(std::abs(panel->geometry().center().x() - client->rect().center().x()), 1);
    EXPECT_LE(std::abs(panel->geometry().center().y() - client->rect().center().y()), 1);
    w->resize(w->width() - 300, w->height() - 200);
    EXPECT_EQ(status->geometry(), frame);

    click(help);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(loaded("HelpFrm"));
    loaded("HelpFrm")->close();
    EXPECT_TRUE(panel->isVisible());

    click(control(w, "Chbx2"));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MainWindowTest, ExitUnloadsEveryWindow)
{
    soc* w = start();
    EXPECT_TRUE(command(w, "Extracto de Conta de um Sócio"));
    EXPECT_TRUE(command(w, "Documentos Recebidos"));
    EXPECT_EQ(WindowRegistry::instance().loaded(), (QStringList{"soc", "soc32", "SOC37"}));
    EXPECT_TRUE(command(w, "SAIR"));
    EXPECT_TRUE(WindowRegistry::instance().loaded().isEmpty());
}
