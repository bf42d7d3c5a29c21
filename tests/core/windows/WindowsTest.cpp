#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/PlaceholderWindow.h"
#include "core/windows/WindowRegistry.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/QtPortuguese.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(HiddenLabel, FiresOnceForAChangeAndNotForTheSameText)
{
    HiddenLabel label(QStringLiteral("Apresenta"));
    QStringList seen;
    QObject::connect(&label, &HiddenLabel::changed, [&](const QString& t) { seen << t; });
    label.setCaption(QStringLiteral("137"));
    EXPECT_EQ(seen, QStringList{"137"});  // synchronously, before setCaption returned
    label.setCaption(QStringLiteral("137"));
    label.setCaption(QStringLiteral("138"));
    label.setCaption(QString());
    label.setCaption(QString());
    EXPECT_EQ(seen, (QStringList{"137", "138", ""}));
}

TEST(DesignLayout, ResizingBackToTheDesignSizePutsEveryControlBack)
{
    WindowBase w(QStringLiteral("Soc12"), QStringLiteral("Teste"), QSizeF(12000, 9000));
    auto* title = new QLabel(&w);
    title->setGeometry(0, 0, 780, 40);
    auto* panel = new QWidget(&w);
    panel->setGeometry(20, 60, 760, 480);
    auto* button = new QWidget(panel);  // inside the panel: moves with its right edge
    button->setGeometry(600, 430, 120, 30);
    auto* bar = new QWidget(&w);
    bar->setGeometry(20, 560, 760, 30);
    auto* fixed = new QWidget(&w);
    fixed->setGeometry(5, 5, 10, 10);
    DesignLayout& l = w.designLayout();
    l.setFirstPanel(title);
    l.add(title, DesignLayout::Width);
    l.add(panel, DesignLayout::Width | DesignLayout::Height);
    l.add(button, DesignLayout::Left | DesignLayout::Top);
    l.add(bar, DesignLayout::Top | DesignLayout::Width);
    int lastDx = 0;
    l.addStep([&](int dx, int) { lastDx = dx; });
    const QList<QWidget*> controls{title, panel, button, bar, fixed};
    QList<QRect> design;
    for (QWidget* c : controls)
        design << c->geometry();

    const QSize designSize = w.size();
    EXPECT_EQ(designSize, QSize(800, 600));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(1300, 950);  // maximised
    EXPECT_EQ(title->width(), 780 + 500);
    EXPECT_EQ(panel->geometry(), QRect(20, 60, 1260, 830));
    EXPECT_EQ(button->pos(), QPoint(1100, 780));
    EXPECT_EQ(bar->geometry(), QRect(20, 910, 1260, 30));
    EXPECT_EQ(lastDx, 500);
    w.resize(1000, 700);
    w.resize(designSize);  // restored
    for (int i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), design[i]) << i;
    EXPECT_EQ(lastDx, 0);

    // A first panel that would not fit leaves everything where it is.
    l.setFirstPanel(panel);
    panel->resize(900, 480);
    l.setFirstPanel(panel);
    w.resize(810, 600);
    EXPECT_EQ(title->width(), 780);
}

TEST(ControlTable, AClickAnywhereOnAnOptionButtonChoosesIt)
{
    WindowBase w(QStringLiteral("Soc12"), QStringLiteral("Teste"), QSizeF(6000, 3000));
    ConstruirControlos(w,
                       {{"VB.OptionButton", "Op", {120, 120, 3000, 360}, {{"Caption", "Sim"}, {"Value", true}}, 0, {}},
                        {"VB.OptionButton", "Op", {120, 600, 3000, 360}, {{"Caption", "Não"}}, 1, {}}});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* sim = Controlo<QRadioButton>(w, QStringLiteral("Op"), 0);
    auto* nao = Controlo<QRadioButton>(w, QStringLiteral("Op"), 1);
    ASSERT_TRUE(sim && nao);
    // Beside the caption's words, and at its top edge above them.
    const QPoint sitios[] = {{nao->width() - 4, nao->height() / 2}, {30, 1}};
    for (const QPoint p : sitios) {
        sim->setChecked(true);
        QTest::mouseClick(nao, Qt::LeftButton, {}, p);
        EXPECT_TRUE(nao->isChecked()) << p.x() << "," << p.y();
    }
}

TEST(FileDialogs, TypeListsBecomeTheDialogsFilters)
{
    const struct {
        const char* lista;
        QStringList filtros;
    } casos[] = {
        {"Imagens |*.bmp;*.ico;*.jpg", {"Imagens (*.bmp *.ico *.jpg)"}},
        {"Todos os Ficheiros (*.*)|*.*|Ficheiros HTML (*.htm;*.html)|*.htm;*.html",
         {"Todos os Ficheiros (*.*)", "Ficheiros HTML (*.htm *.html)"}},
        {"Ficheiros de texto (*.txt)", {"Ficheiros de texto (*.txt)"}},
        {"", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FileDialogs::nameFilters(QString::fromUtf8(c.lista)), c.filtros) << c.lista;
}

TEST(WindowBase, ChildEnablesItsOwnerWhenItCloses)
{
    WindowBase owner(QStringLiteral("soc"), QStringLiteral("Principal"), QSizeF(6000, 4000));
    auto* child = new WindowBase(QStringLiteral("Pesq"), QStringLiteral("Pesquisa"), QSizeF(3000, 2000));
    child->setAttribute(Qt::WA_DeleteOnClose);
    owner.show();
    owner.openChild(child);
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_TRUE(child->isVisible());
    child->close();
    EXPECT_TRUE(owner.isEnabled());
}

TEST(WindowBase, GuardedLoopCannotBeReenteredNorClosedUnderIt)
{
    WindowRegistry registry;
    registry.add(QStringLiteral("Soc30"), [] { return new WindowBase(QStringLiteral("Soc30"), QStringLiteral("Lista"), QSizeF(3000, 2000)); });
    QPointer<WindowBase> w = registry.show(QStringLiteral("Soc30"));
    ASSERT_TRUE(w);
    int runs = 0, refused = 0, steps = 0;
    bool stoppedEarly = false;
    std::function<void()> click = [&] {
        WindowBase::LoopGuard guard(*w);
        if (!guard.entered()) {
            ++refused;
            return;
        }
        ++runs;
        for (int i = 0; i < 50; ++i) {
            if (i == 5)
                QTimer::singleShot(0, [&] { click(); });  // a second click on the same button
            if (i == 10) {
                QTimer::singleShot(0, [&] { w->close(); });
                QTimer::singleShot(0, [&] { registry.unload(QStringLiteral("Soc30")); });
            }
            QCoreApplication::processEvents();
            ++steps;
            if (guard.stopRequested()) {
                stoppedEarly = true;
                break;
            }
        }
        ASSERT_TRUE(w);  // still alive inside its own loop
        EXPECT_TRUE(w->isVisible());
    };
    click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(stoppedEarly);
    EXPECT_LT(steps, 50);
    // Once the loop is over, the unload asked for happens.
    QTRY_VERIFY(w.isNull());
    EXPECT_TRUE(registry.loaded().isEmpty());
}

TEST(WindowRegistry, OneInstancePerNameAndPlaceholdersShowTheirLabels)
{
    WindowRegistry registry;
    int made = 0;
    registry.add(QStringLiteral("SocEmail"), [&] {
        ++made;
        return new PlaceholderWindow(QStringLiteral("SocEmail"), QStringLiteral("E-mail aos Sócios"), {"PLiq", "CDInt"});
    });
    registry.add(QStringLiteral("Pesq"), [] { return new PlaceholderWindow(QStringLiteral("Pesq"), QStringLiteral("Pesquisa"), {}); });
    EXPECT_EQ(registry.load(QStringLiteral("nada")), nullptr);
    WindowBase* a = registry.load(QStringLiteral("SocEmail"));
    EXPECT_EQ(registry.show(QStringLiteral("socemail")), a);
    EXPECT_EQ(made, 1);
    registry.load(QStringLiteral("Pesq"));
    EXPECT_EQ(registry.loaded(), (QStringList{"SocEmail", "Pesq"}));

    a->hiddenLabel(QStringLiteral("PLiq"))->setCaption(QStringLiteral("1"));
    a->hiddenLabel(QStringLiteral("CDInt"))->setCaption(QStringLiteral("137"));
    EXPECT_EQ(static_cast<PlaceholderWindow*>(a)->shownText(), "E-mail aos Sócios\nPLiq: 1\nCDInt: 137");
    EXPECT_EQ(a->hiddenLabel(QStringLiteral("pliq"))->caption(), "1");
    EXPECT_EQ(a->hiddenLabel(QStringLiteral("Apresenta")), nullptr);  // a name the window does not have

    registry.unload(QStringLiteral("SocEmail"));
    EXPECT_EQ(registry.find(QStringLiteral("SocEmail")), nullptr);
    EXPECT_EQ(registry.loaded(), QStringList{"Pesq"});
    WindowBase* b = registry.load(QStringLiteral("SocEmail"));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(b->hiddenLabel(QStringLiteral("PLiq"))->caption(), QString());  // a fresh instance
    registry.unloadAll();
    QTRY_VERIFY(registry.loaded().isEmpty());
}

TEST(QtPortuguese, StandardButtonsAndQtTextsInEuropeanPortuguese)
{
    QtPortuguese::install();
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } buttons[] = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Yes, "Sim"},        {QMessageBox::No, "Não"},
        {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Abort, "Abortar"}, {QMessageBox::Retry, "Repetir"},
        {QMessageBox::Ignore, "Ignorar"}, {QMessageBox::Close, "Fechar"},   {QMessageBox::Save, "Gravar"},
    };
    for (const auto& b : buttons) {
        QMessageBox box(QMessageBox::Question, "Ledora", "?", b.button);
        EXPECT_EQ(box.button(b.button)->text().remove(u'&'), QString::fromUtf8(b.text)) << b.text;
    }

    // The user's answer comes back through the button he reads.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QStringList shown;
        for (QAbstractButton* b : box->buttons())
            shown << b->text().remove(u'&');
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"Abortar", "Ignorar", "Repetir"}));
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Repetir")
                QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(MsgBox::abortRetryIgnore(nullptr, "Erro"), QMessageBox::Retry);

    // Qt's own texts beyond the buttons: a text box's context menu, the colour dialog.
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text().remove(u'&').section(u'\t', 0, 0);
    EXPECT_EQ(items, (QStringList{"Desfazer", "Refazer", "Cortar", "Copiar", "Colar", "Apagar", "Seleccionar Tudo"}));
    QColorDialog colours;
    EXPECT_EQ(colours.windowTitle(), "Seleccionar Cor");
}

TEST(EscolhaFonte, ThePanelsFontAndItsSizeText)
{
    const QFont f = EscolhaFonte::DoPainel(QStringLiteral("Arial"), QStringLiteral("10,5"), 8, true, false);
    EXPECT_EQ(f.family(), "Arial");
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 10.5);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    // A size box holding no number, or nothing that can be a size, opens the dialog on the panel's default.
    EXPECT_DOUBLE_EQ(EscolhaFonte::DoPainel({}, QStringLiteral("x"), 8, false, false).pointSizeF(), 8);
    EXPECT_DOUBLE_EQ(EscolhaFonte::DoPainel({}, QStringLiteral("-3"), 8, false, false).pointSizeF(), 1);
    EXPECT_EQ(EscolhaFonte::TextoTamanho(10), "10");
    EXPECT_EQ(EscolhaFonte::TextoTamanho(10.5), "10,5");
}
