// The layout designer as its user meets it: opened from "Definir Cartão" of
// the mass-printing window at level 9, items added and dragged with the mouse
// on the page, saved, "Voltar" with and without unsaved changes, the title
// click, and "Ver Teste" handing the unsaved design to the preview.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/files/RecordIO.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/PinturaDesenho.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "layouts/windows/CartoesDef.h"
#include "layouts/windows/PaginaCartoes.h"
#include "layouts/windows/TrabalhoImpressao.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NumerosMostrados.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

ItemModelo documento()
{
    ItemModelo i;
    i.Tipo = "MED";
    i.Left = 1;
    i.top = 1;
    i.Width = 8.6;
    i.Height = 5.4;
    i.NcardH = 2;
    i.NcardV = 5;
    i.Backcolor = 0xFFFFFF;
    i.BorderColor = 0xC00000;  // the frame's colour, though the frame is off
    return i;
}

ItemModelo texto(const QString& t, double left, double top)
{
    ItemModelo i;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.Left = left;
    i.top = top;
    i.Width = 4;
    i.Height = 0.6;
    i.FontName = "Arial";
    i.FontSize = 10;
    i.Tag = "5";
    i.Visible = -1;
    i.Backcolor = 0xFFFFFF;
    return i;
}

struct Desenhador : ::testing::Test {
    static void SetUpTestSuite()
    {
        for (auto registar : {Dunmar_Register, Kestrin_Register, Orbela_Register, Quilla_Register, Vindal_Register})
            registar(ControlRegistry::instance());
    }
    Desenhador()
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        Clock::pin(QDateTime(QDate(2026, 7, 9), QTime(10, 0)));
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        for (int n = 1; n <= 12; ++n)
            b.member(QStringLiteral("Sócio %1").arg(n, 2, 10, QLatin1Char('0')), QString::number(n));
        b.design("SocCrd1.inf", {documento(), texto("CD05", 0.5, 0.5)});
        b.write();
    }
    ~Desenhador() override
    {
        CartoesDef::setDialogos({});
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    static void clicar(const QWidget* w, const char* nome)
    {
        QWidget* c = Controlo(*w, QString::fromLatin1(nome));
        ASSERT_TRUE(c) << nome;
        ASSERT_TRUE(c->isVisible()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    static QString legenda(const QWidget* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, QString::fromLatin1(nome))->readMember("Caption").toString();
    }
    static CartoesDef* designer()
    {
        auto* d = qobject_cast<CartoesDef*>(WindowRegistry::instance().find("CartoesDef"));
        return d && d->isVisible() ? d : nullptr;
    }
    static void adicionar(CartoesDef* d, int k)
    {
        auto* combo = Controlo<QComboBox>(*d, "Combo1");
        combo->setCurrentIndex(k);
        emit combo->activated(k);
        clicar(d, "Botao2");
    }

    // The designer opened on SocCrd1.inf, as a caller opens it.
    static CartoesDef* abrir()
    {
        WindowRegistry& r = WindowRegistry::instance();
        auto* d = qobject_cast<CartoesDef*>(r.load("CartoesDef"));
        if (!d)
            return nullptr;
        d->hiddenLabel("OpFile")->setCaption("SocCrd1.inf");
        r.show("CartoesDef");
        d->activateWindow();
        (void)QTest::qWaitForWindowActive(d);
        return d;
    }
    // The middle of an item on the page, in pixels.
    static QPoint meio(CartoesDef* d, RefItem r)
    {
        return PinturaDesenho::rectangulo(d->modelo().lugar(r), PaginaCartoes::PixeisPorCm).center().toPoint();
    }
    static void clicarItem(CartoesDef* d, RefItem r, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseClick(Controlo(*d, "Picture2"), Qt::LeftButton, m, meio(d, r));
    }
    // A key as the user presses it: to the control with the focus.
    static void tecla(CartoesDef* d, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QWidget* alvo = QApplication::focusWidget();
        QTest::keyClick(alvo && d->isAncestorOf(alvo) ? alvo : d, k, m);
    }
    static void teclar(CartoesDef* d, const char* caixa, const QString& novo)
    {
        QLineEdit* e = Controlo<Txt>(*d, QString::fromLatin1(caixa))->box();
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, novo);
    }
    static QStringList linhas(CartoesDef* d)
    {
        auto* g = Controlo<MSFlexGrid>(*d, "Grid1");
        QStringList r;
        for (int i = 1; i < g->Rows(); ++i)
            r << g->TextMatrix(i, 2) + g->TextMatrix(i, 1);
        return r;
    }
    static QStringList ecra(CartoesDef* d)
    {
        QStringList r;
        for (const RefItem& i : d->modelo().ordemEcra())
            r << QString(i.tipo) + QString::number(i.n);
        return r;
    }

    TempDataFolder pasta;
    MessageRecorder mensagens;
    QStringList respostas;
    QList<std::optional<quint32>> cores;
    void responder()
    {
        CartoesDef::setDialogos(
            {[this](QWidget*, quint32) { return cores.isEmpty() ? std::nullopt : cores.takeFirst(); },
             {},
             [this](QWidget*, const QString&, const QString&, const QString&) {
                 return respostas.isEmpty() ? std::nullopt : std::optional<QString>(respostas.takeFirst());
             },
             {}});
    }
};

}  // namespace

TEST_F(Desenhador, OpenedFromDefinirCartaoEditedWithTheMouseAndSaved)
{
    auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
    principal->Nivel()->setCaption("9");
    QAction* comando = nullptr;
    for (QAction* a : principal->findChildren<QAction*>())
        if (a->text() == "Cartões de Sócio c/Foto - Selecção")
            comando = a;
    ASSERT_TRUE(comando);
    comando->trigger();
    WindowBase* lista = WindowRegistry::instance().find("SocList");
    ASSERT_TRUE(lista);
    ASSERT_EQ(legenda(lista, "Botao3"), "Definir Cartão");
    clicar(lista, "Botao3");

    CartoesDef* d = designer();
    ASSERT_TRUE(d);
    EXPECT_EQ(legenda(d, "Lb6"), "Definir Cartões");
    EXPECT_EQ(d->hiddenLabel("OpFile")->caption(), "SocCrd1.inf");
    EXPECT_FALSE(Controlo(*d, "Botao13")->isVisible());
    auto* grid = Controlo<MSFlexGrid>(*d, "Grid1");
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 3), "CD05");
    EXPECT_EQ(Controlo<Txt>(*d, "Txt1")->Texto(), "5,4");

    // A fixed text added lands at the page's corner; the user drags it with the mouse.
    adicionar(d, 3);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(2, 2), "T");
    QWidget* pagina = Controlo(*d, "Picture2");
    ASSERT_TRUE(pagina);
    const QPoint inicio(20, 10);  // inside the new item at (0, 0)
    QTest::mousePress(pagina, Qt::LeftButton, {}, inicio);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(pagina, inicio + QPoint(4 * i, 0));
    QTest::mouseRelease(pagina, Qt::LeftButton, {}, inicio + QPoint(20, 0));
    const LugarCm l = d->modelo().lugar({u'T', 1});
    EXPECT_DOUBLE_EQ(l.Left, 0.5);  // five move events, 0.1 cm each
    EXPECT_EQ(l.Top, 0);
    EXPECT_EQ(Controlo<Txt>(*d, "NCampo")->Texto(), "1");

    // "Voltar" after a click on an item asks; No stays.
    mensagens.answers = {QMessageBox::No};
    clicar(d, "Botao1");
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_EQ(mensagens.texts().last(), "Ainda não gravou o documento. Deseja sair sem gravar?");
    ASSERT_TRUE(designer());

    clicar(d, "Botao8");
    EXPECT_EQ(mensagens.texts().last(), "O ficheiro SocCrd1.inf foi gravado com sucesso.");
    const QList<ItemModelo> gravado = ModelosDesenho::LerModelo("SocCrd1.inf");
    ASSERT_EQ(gravado.size(), 3);
    EXPECT_EQ(gravado[2].Texto.trimmed(), "Duplo clique alterar texto");
    EXPECT_DOUBLE_EQ(gravado[2].Left, 0.5);

    // Saved: "Voltar" closes at once.
    const int vistas = int(mensagens.texts().size());
    clicar(d, "Botao1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mensagens.texts().size(), vistas);
    EXPECT_FALSE(designer());
}

TEST_F(Desenhador, AMissingFileOpensTheStartDocumentAndTheTitleClickStartsAfresh)
{
    WindowRegistry& r = WindowRegistry::instance();
    auto* d = qobject_cast<CartoesDef*>(r.load("CartoesDef"));
    ASSERT_TRUE(d);
    d->hiddenLabel("OpFile")->setCaption("SocCrd7.inf");
    r.show("CartoesDef");
    EXPECT_EQ(Controlo<Txt>(*d, "Txt1")->Texto(), "5,4");
    EXPECT_EQ(Controlo<Txt>(*d, "Txt2")->Texto(), "8,6");
    EXPECT_EQ(Controlo<Txt>(*d, "Txt10")->Texto(), "2");
    EXPECT_EQ(Controlo<MSFlexGrid>(*d, "Grid1")->Rows(), 1);
    EXPECT_EQ(Controlo<QComboBox>(*d, "Combo1")->count(), 62);

    clicar(d, "Botao6");
    EXPECT_TRUE(Controlo(*d, "FRame2")->isVisible());
    clicar(d, "Botao4");
    EXPECT_FALSE(Controlo(*d, "FRame2")->isVisible());

    // The title click saves and starts again with no file name.
    clicar(d, "Lb6");
    EXPECT_EQ(mensagens.texts().last(), "O ficheiro SocCrd7.inf foi gravado com sucesso.");
    EXPECT_EQ(QFileInfo("SocCrd7.inf").size(), 572);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CartoesDef* novo = designer();
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->hiddenLabel("OpFile")->caption(), "");
    EXPECT_EQ(legenda(novo, "Lb6"), "Definições do Cartão de Sócio com Foto");
    // With no file name the save is refused and said so.
    clicar(novo, "Botao8");
    EXPECT_TRUE(mensagens.texts().last().contains("não tem nome de ficheiro"));
    EXPECT_EQ(designer(), novo);
}

TEST_F(Desenhador, TheItemPanelStartsWithItsOwnValues)
{
    WindowRegistry& r = WindowRegistry::instance();
    auto* d = qobject_cast<CartoesDef*>(r.load("CartoesDef"));
    ASSERT_TRUE(d);
    d->hiddenLabel("OpFile")->setCaption("SocCrd7.inf");
    r.show("CartoesDef");
    QStringList caixas;
    for (const char* nome : {"NCampo", "Topo", "Esq", "Comp", "Alt", "Txt11"})
        caixas << Controlo<Txt>(*d, nome)->Texto();
    EXPECT_EQ(caixas, QStringList({"0", "0,50", "0,50", "2,00", "0,50", "Arial"}));
    QList<quint32> amostras;
    for (const char* nome : {"Fundo", "Borda", "Letra"})
        amostras << Controlo<ControlBase>(*d, nome)->readMember("Backcolor").value<quint32>();
    EXPECT_EQ(amostras, (QList<quint32>{0xFFFFFF, 0x800000, 0x800000}));
    EXPECT_EQ(Controlo<QComboBox>(*d, "Combo2")->currentText(), "10");
}

TEST_F(Desenhador, VerTesteShowsTheUnsavedDesignForTheFirstMembersOnOneSheet)
{
    WindowRegistry& r = WindowRegistry::instance();
    auto* d = qobject_cast<CartoesDef*>(r.load("CartoesDef"));
    ASSERT_TRUE(d);
    d->hiddenLabel("OpFile")->setCaption("SocCrd1.inf");
    r.show("CartoesDef");
    clicar(d, "ChBx7");  // framed, not saved
    clicar(d, "Botao5");
    auto* v = qobject_cast<VaCrv*>(r.find("VaCrv"));
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Combo1()->count(), 1);  // 12 members, 2 x 5 a sheet: page 1 only
    ImpreCxTxt::closeSpool();
    const QList<CxTxt> caixas = ImpreCxTxt::readSpool(v->Directorio()->caption());
    QStringList nomes;
    int molduras = 0;
    for (const CxTxt& c : caixas) {
        if (!c.Texto.isEmpty())
            nomes << c.Texto.trimmed();
        molduras += c.Borda == -1 && c.BorderColor == 0xC00000 ? 1 : 0;
    }
    ASSERT_EQ(nomes.size(), 10);
    EXPECT_EQ(nomes.first(), "Sócio 01");
    EXPECT_EQ(nomes.last(), "Sócio 10");
    EXPECT_EQ(molduras, 10);  // the frame as on screen, though never saved
    EXPECT_EQ(caixas.last().Pagina, 1);
    // The design file itself is untouched.
    EXPECT_EQ(ModelosDesenho::LerModelo("SocCrd1.inf")[0].BorderStyle, 0);
}

TEST_F(Desenhador, TheWindowFitsOnceAndLaterResizesMoveNothing)
{
    WindowRegistry& r = WindowRegistry::instance();
    auto* d = qobject_cast<CartoesDef*>(r.load("CartoesDef"));
    ASSERT_TRUE(d);
    d->resize(1000, 700);
    r.show("CartoesDef");
    QWidget* lb2 = Controlo(*d, "LB2");
    QWidget* voltar = Controlo(*d, "Botao1");
    QWidget* pagina = Controlo(*d, "Picture2");
    const QRect canvas = lb2->geometry(), botao = voltar->geometry(), folha = pagina->geometry();
    EXPECT_GT(canvas.width(), 8535 / 15);  // stretched by the fit
    d->resize(1200, 900);
    d->resize(700, 500);
    EXPECT_EQ(lb2->geometry(), canvas);
    EXPECT_EQ(voltar->geometry(), botao);
    EXPECT_EQ(pagina->geometry(), folha);
}

TEST_F(Desenhador, KeysReachThePageBeforeTheFocusedControlAndOneDeleteRemovesOneItem)
{
    responder();
    CartoesDef* d = abrir();
    ASSERT_TRUE(d);
    adicionar(d, 3);          // text 1, on top of the page's corner
    teclar(d, "Esq", "4.5");  // the box turns the point into a comma
    EXPECT_DOUBLE_EQ(d->modelo().lugar({u'T', 1}).Left, 4.5);

    // F3 asks how far and moves everything down, whichever control has the focus.
    respostas = {"1"};
    tecla(d, Qt::Key_F3);
    EXPECT_DOUBLE_EQ(d->modelo().lugar({u'T', 0}).Top, 1.5);
    EXPECT_DOUBLE_EQ(d->modelo().lugar({u'T', 1}).Top, 1);

    // A Del typed in a box edits the box; after a click on an item it deletes the item.
    clicarItem(d, {u'T', 1});
    teclar(d, "Topo", "1");
    tecla(d, Qt::Key_Delete);
    EXPECT_EQ(linhas(d), (QStringList{"T0", "T1"}));
    clicarItem(d, {u'T', 0});
    tecla(d, Qt::Key_Delete);
    EXPECT_EQ(linhas(d), QStringList{"T1"});

    // Shift alone starts the Shift mode; two texts clicked, Ctrl+V copies them behind everything.
    adicionar(d, 3);
    clicarItem(d, {u'T', 1});
    tecla(d, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(d->modelo().modoShift());
    clicarItem(d, {u'T', 1});
    clicarItem(d, {u'T', 2});
    EXPECT_EQ(d->modelo().List1(), (QList<int>{1, 2}));
    tecla(d, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(mensagens.texts().last(), "Foi efectuada uma cópia da selecção. Arraste para destapar a cópia.");
    EXPECT_EQ(linhas(d), (QStringList{"T4", "T3", "T1", "T2"}));
    EXPECT_EQ(ecra(d), linhas(d));

    // In the fields grid Delete removes the row's item, once.
    auto* grid = Controlo<MSFlexGrid>(*d, "Grid1");
    grid->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(d->modelo().Grid1Tag(), "1");
    grid->setRow(1);
    QTest::keyClick(grid, Qt::Key_Down);  // entering a row selects its item
    ASSERT_EQ(grid->Row(), 2);
    EXPECT_EQ(d->modelo().CampoActual(), 4);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(linhas(d), (QStringList{"T4", "T1", "T2"}));
    EXPECT_EQ(grid->Rows(), 4);
}

TEST_F(Desenhador, TheRightPressMenuTheEditorAndThePanelButtons)
{
    responder();
    CartoesDef* d = abrir();
    ASSERT_TRUE(d);
    QWidget* pagina = Controlo(*d, "Picture2");
    clicar(d, "BtImg2");  // a rectangle, on top at the page's corner
    teclar(d, "Esq", "5");
    EXPECT_EQ(linhas(d), (QStringList{"T0", "T1"}));

    // A right press on the rectangle pops the menu; "Enviar Para Tráz" puts it first in the grid too.
    QTest::mousePress(pagina, Qt::RightButton, {}, meio(d, {u'T', 1}));
    auto* menu = d->findChild<QMenu*>("Px");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->title(), "Posicionamento");
    auto* tras = menu->findChild<QAction*>("Pxs1");
    ASSERT_TRUE(tras);
    EXPECT_EQ(tras->text(), "Enviar Para Tráz");
    tras->trigger();
    menu->hide();
    QTest::mouseRelease(pagina, Qt::RightButton, {}, meio(d, {u'T', 1}));
    EXPECT_EQ(linhas(d), (QStringList{"T1", "T0"}));

    // A double click opens the editor over the text; moving the focus writes it and leaves it open.
    QTest::mouseDClick(pagina, Qt::LeftButton, {}, meio(d, {u'T', 0}));
    auto* editor = Controlo<Txt>(*d, "Txt3");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Texto(), "CD05");
    EXPECT_EQ(QApplication::focusWidget(), editor->box());
    QTest::keyClick(editor->box(), Qt::Key_End);  // the box selects all on entry
    QTest::keyClicks(editor->box(), " CD06");
    QTest::keyClick(editor->box(), Qt::Key_Delete);  // the editor's key, not a deletion
    Controlo<Txt>(*d, "Txt11")->box()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(d->modelo().textos()[0].x.Caption, "CD05 CD06");
    // Every caption change reaches the fields grid (and "Texto a Apresentar" when linked, below).
    auto* grelha = Controlo<MSFlexGrid>(*d, "Grid1");
    const auto textoNaGrelha = [grelha](int n) {
        for (int r = 1; r < grelha->Rows(); ++r)
            if (grelha->TextMatrix(r, 2) == u"T" && grelha->TextMatrix(r, 1) == QString::number(n))
                return grelha->TextMatrix(r, 3);
        return QStringLiteral("(sem linha)");
    };
    EXPECT_EQ(textoNaGrelha(0), "CD05 CD06");
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(pagina, Qt::LeftButton, {}, {300, 190});  // the empty page
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(linhas(d), (QStringList{"T1", "T0"}));

    // "Substituir Texto" asks twice and reports; "Substituir Cor" stops at a cancelled dialog.
    respostas = {"cd05 cd06", "CD05"};
    clicar(d, "Botao10");
    EXPECT_EQ(mensagens.texts().last(), "Foram substituidos 1 textos");
    EXPECT_EQ(d->modelo().textos()[0].x.Caption, "CD05");
    EXPECT_EQ(textoNaGrelha(0), "CD05");
    const int antes = int(mensagens.texts().size());
    cores = {std::nullopt};
    clicar(d, "Botao11");
    EXPECT_EQ(mensagens.texts().mid(antes), QStringList{"Indique a cor a ser substituida."});

    // The style boxes of the text panel act on the current text.
    clicarItem(d, {u'T', 0});
    clicar(d, "ChBx5");
    EXPECT_EQ(d->modelo().textos()[0].x.Alignment, 2);
    clicar(d, "ChBx2");
    EXPECT_TRUE(d->modelo().textos()[0].x.FontItalic);

    // The font dialog opens on the panel's font; its choice goes to the item and the panel.
    QFont inicial;
    CartoesDef::setDialogos({{}, {}, {}, [&inicial](QWidget*, const QFont& f) {
                                 inicial = f;
                                 QFont escolhida(QStringLiteral("DejaVu Serif"));
                                 escolhida.setPointSizeF(14);
                                 escolhida.setBold(true);
                                 return std::optional<QFont>(escolhida);
                             }});
    QTest::mouseDClick(Controlo<Txt>(*d, "Txt11")->box(), Qt::LeftButton);
    EXPECT_EQ(inicial.family(), "Arial");
    EXPECT_TRUE(inicial.italic());
    const ItemTexto& x = d->modelo().textos()[0].x;
    EXPECT_EQ(x.FontName, "DejaVu Serif");
    EXPECT_EQ(x.FontSize, 14);
    EXPECT_TRUE(x.FontBold);
    EXPECT_FALSE(x.FontItalic);
    EXPECT_EQ(Controlo<Txt>(*d, "Txt11")->Texto(), "DejaVu Serif");
    EXPECT_EQ(Controlo<QComboBox>(*d, "Combo2")->currentText(), "14");

    // "Texto a Apresentar": the label follows the typing one key behind, and takes all of it on leaving.
    QLineEdit* caixa = Controlo<Txt>(*d, "Caption2")->box();
    caixa->setFocus(Qt::MouseFocusReason);
    caixa->selectAll();
    QTest::keyClicks(caixa, "Nome");
    EXPECT_EQ(x.Caption, "Nom");
    Controlo<Txt>(*d, "Txt11")->box()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(x.Caption, "Nome");
    EXPECT_EQ(textoNaGrelha(0), "Nome");
}

TEST_F(Desenhador, ADesignRestackedFromTheMenuSavesReopensAndTestPrintsAsTheScreenShowsIt)
{
    responder();
    CartoesDef* d = abrir();
    ASSERT_TRUE(d);
    QWidget* pagina = Controlo(*d, "Picture2");
    // Text 1 "CARTAO DE SOCIO" at the top right, a rectangle behind everything.
    clicar(d, "BtImg1");
    teclar(d, "Esq", "3");
    QTest::mouseDClick(pagina, Qt::LeftButton, {}, meio(d, {u'T', 1}));
    auto* editor = Controlo<Txt>(*d, "Txt3");
    ASSERT_TRUE(editor->isVisible());
    editor->box()->selectAll();
    QTest::keyClicks(editor->box(), "CARTAO DE SOCIO");
    QTest::mouseDClick(editor->box(), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    clicar(d, "BtImg2");
    QTest::mousePress(pagina, Qt::RightButton, {}, meio(d, {u'T', 2}));
    auto* menu = d->findChild<QMenu*>("Px");
    menu->findChild<QAction*>("Pxs1")->trigger();
    menu->hide();
    QTest::mouseRelease(pagina, Qt::RightButton, {}, meio(d, {u'T', 2}));
    // The name to the front.
    QTest::mousePress(pagina, Qt::RightButton, {}, meio(d, {u'T', 0}));
    menu->findChild<QAction*>("Pxs0")->trigger();
    menu->hide();
    QTest::mouseRelease(pagina, Qt::RightButton, {}, meio(d, {u'T', 0}));
    const QStringList vista = ecra(d);
    EXPECT_EQ(vista, (QStringList{"T2", "T1", "T0"}));
    EXPECT_EQ(linhas(d), vista);

    clicar(d, "Botao8");
    EXPECT_EQ(mensagens.texts().last(), "O ficheiro SocCrd1.inf foi gravado com sucesso.");
    const QList<ItemModelo> gravado = ModelosDesenho::LerModelo("SocCrd1.inf");
    ASSERT_EQ(gravado.size(), 4);
    EXPECT_EQ(gravado[1].Texto.trimmed(), "");
    EXPECT_EQ(gravado[1].BorderStyle, 1);
    EXPECT_EQ(gravado[2].Texto.trimmed(), "CARTAO DE SOCIO");
    EXPECT_EQ(gravado[3].Texto.trimmed(), "CD05");

    // The test print lays the first member's card out in the same order.
    clicar(d, "Botao5");
    auto* v = qobject_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    ASSERT_TRUE(v);
    ImpreCxTxt::closeSpool();
    const QList<CxTxt> caixas = ImpreCxTxt::readSpool(v->Directorio()->caption());
    ASSERT_GE(caixas.size(), 4);
    EXPECT_EQ(caixas[1].Texto.trimmed(), "");  // the rectangle after the card's colour box
    EXPECT_EQ(caixas[1].Borda, -1);
    EXPECT_EQ(caixas[2].Texto.trimmed(), "CARTAO DE SOCIO");
    EXPECT_EQ(caixas[3].Texto.trimmed(), "Sócio 01");

    // Reopened, the page stacks the items as before.
    clicar(d, "Botao1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(designer());
    CartoesDef* outro = abrir();
    ASSERT_TRUE(outro);
    QStringList legendas;
    for (const RefItem& i : outro->modelo().ordemEcra())
        legendas << outro->modelo().textos()[i.n].x.Caption;
    EXPECT_EQ(legendas, (QStringList{"", "CARTAO DE SOCIO", "CD05"}));
}

// A measure typed as a Portuguese user types it: entered by Tab, typed key by
// key, left by Tab; the comma and the keypad's point are both the decimal.
TEST_F(Desenhador, AWidthTypedWithACommaOrAPointIsOneAndAHalfCentimetres)
{
    CartoesDef* d = abrir();
    ASSERT_TRUE(d);
    const RefItem item{u'T', 0};
    clicarItem(d, item);
    ASSERT_EQ(Controlo<Txt>(*d, "NCampo")->Texto(), "0");
    for (const char* teclas : {"1,5", "1.5", "1,5,"}) {
        Controlo<Txt>(*d, "Esq")->box()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QLineEdit* comp = Controlo<Txt>(*d, "Comp")->box();
        ASSERT_TRUE(comp->hasFocus()) << teclas;
        comp->selectAll();
        QTest::keyClicks(comp, QString::fromLatin1(teclas));
        QTest::keyClick(comp, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(d->modelo().lugar(item).Width, 1.5) << teclas;
        EXPECT_EQ(Controlo<Txt>(*d, "Comp")->Texto(), "1,5") << teclas;
    }
    clicar(d, "Botao8");
    const QList<ItemModelo> gravado = ModelosDesenho::LerModelo("SocCrd1.inf");
    ASSERT_EQ(gravado.size(), 2);
    EXPECT_DOUBLE_EQ(gravado[1].Width, 1.5);
}

// A design written with numbers that are none, infinite or absurd (places,
// sizes, font sizes, the documents across and down) opens with one message
// naming it; no box, panel or grid cell reads "nan" or "inf" whichever item is
// chosen, and the save writes every number repaired.
TEST_F(Desenhador, ADamagedDesignOpensToldShowsNoNanOrInfAndIsSavedRepaired)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    ItemModelo doc = documento();
    doc.Height = -inf;
    doc.DistVert = nan;
    doc.DistHor = 1e300;
    doc.NcardH = 32767;
    doc.NcardV = -4;
    ItemModelo estragado = texto("estragado", nan, 1e300);
    estragado.Width = -inf;
    estragado.Height = -2;
    estragado.FontSize = 1e300;
    ItemModelo semLetra = texto("sem letra", 0.5, 1.5);
    semLetra.FontSize = nan;
    semLetra.Width = inf;
    ItemModelo negativa = texto("negativa", 0.5, 2.5);
    negativa.FontSize = -7;
    ItemModelo foto;
    foto.Tipo = "FOTO";
    foto.Tag = "F1";
    foto.Left = foto.top = 0.2;
    foto.Width = nan;
    foto.Height = -inf;
    foto.Visible = -1;
    pasta.writeBytes("SocCrd1.inf", ModelosDesenho::BytesModelo({doc, estragado, semLetra, negativa, foto}));

    CartoesDef* d = abrir();
    ASSERT_TRUE(d);
    ASSERT_FALSE(mensagens.texts().isEmpty());
    EXPECT_EQ(mensagens.texts().first(), "O modelo \"SocCrd1.inf\" tinha medidas ou tamanhos de letra inválidos, que "
                                         "foram corrigidos. Confira o modelo antes de o gravar.");
    EXPECT_EQ(mensagens.texts().filter("SocCrd1.inf").size(), 1);
    clicar(d, "Botao6");  // the measures panel
    EXPECT_EQ(Controlo<Txt>(*d, "Txt10")->Texto(), "100");
    EXPECT_EQ(Controlo<Txt>(*d, "Txt12")->Texto(), "0");
    EXPECT_EQ(NaoNumerosMostrados(*d).join(" | ").toStdString(), "");
    auto* grid = Controlo<MSFlexGrid>(*d, "Grid1");
    ASSERT_EQ(grid->Rows(), 5);
    for (int r = 1; r < grid->Rows(); ++r) {
        QCoreApplication::processEvents();
        grid->scrollTo(grid->model()->index(r, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 3)).center());
        EXPECT_EQ(NaoNumerosMostrados(*d).join(" | ").toStdString(), "") << "row " << r;
    }

    clicar(d, "Botao8");
    EXPECT_EQ(mensagens.texts().last(), "O ficheiro SocCrd1.inf foi gravado com sucesso.");
    const QByteArray gravado = pasta.bytes("SocCrd1.inf");
    ASSERT_EQ(gravado.size(), 5 * ItemModelo::length);
    for (int r = 0; r < 5; ++r) {
        const auto i = recordFromBytes<ItemModelo>(gravado.mid(r * ItemModelo::length, ItemModelo::length));
        for (double v : {i.Left, i.top, i.Width, i.Height, i.DistVert, i.DistHor, i.FontSize})
            EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 2160) << "record " << r + 1 << ": " << v;
    }
}

// The page's background picture is stored by its path whole or not at all:
// a letter the code page lacks is refused with the reason, nothing written.
TEST_F(Desenhador, ABackgroundPathTheFileCannotHoldWholeIsRefusedAndNothingIsWritten)
{
    const QString imagem = pasta.file(QStringLiteral("Łódź.png"));
    QImage verde(20, 20, QImage::Format_RGB32);
    verde.fill(Qt::green);
    ASSERT_TRUE(verde.save(imagem, "PNG"));
    const QByteArray antes = pasta.bytes("SocCrd1.inf");
    responder();
    CartoesDef* d = abrir();
    ASSERT_TRUE(d);
    CartoesDef::setDialogos(
        {{}, [imagem](QWidget*, const QString&, const QString&, const QString&) { return imagem; }, {}, {}});
    clicar(d, "Botao14");
    mensagens.shown.clear();
    clicar(d, "Botao8");
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(mensagens.shown[0].text.contains("Imagem de fundo: tem caracteres que os ficheiros não podem guardar "
                                                 "(Ł ź)."))
        << mensagens.shown[0].text.toStdString();
    EXPECT_EQ(pasta.bytes("SocCrd1.inf"), antes);
}

namespace {

// The texts of a design file's text items, in order.
QStringList textosDe(const QString& ficheiro)
{
    QStringList t;
    for (const ItemModelo& i : ModelosDesenho::LerModelo(ficheiro))
        if (i.Tipo.trimmed() == u"TEXTO")
            t << i.Texto.trimmed();
    return t;
}

}  // namespace

// The designer stays open beside the windows that name designs: a design named
// while another is open takes its place, and each "Gravar" writes the design on
// screen into the file it came from.
TEST_F(Desenhador, ADesignNamedWhileAnotherIsOpenIsTheOneShownAndSaved)
{
    auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
    principal->Nivel()->setCaption("9");
    for (const auto& [nome, item] : {std::pair{"SocCardVerso1.inf", "Verso"}, std::pair{"SocCrd2.inf", "Modelo 2"},
                                     std::pair{"socprop.inf", "Proposta"}})
        ASSERT_FALSE(ModelosDesenho::GravarModelo(nome, {documento(), texto(QString::fromUtf8(item), 1, 1)}));
    const QByteArray frente = pasta.bytes("SocCrd1.inf");
    WindowBase* lista = WindowRegistry::instance().load("SocList");
    ASSERT_TRUE(lista);
    lista->hiddenLabel("FileInf")->setCaption("SocCrd");
    lista->hiddenLabel("OpName")->setCaption("Cartões");
    lista->hiddenLabel("verso")->setCaption("1");
    WindowRegistry::instance().show("SocList");

    // Each way another design is named, with the front open and unchanged.
    const struct {
        const char* como;
        std::function<void()> nomear;
        QString ficheiro, titulo, texto;
    } casos[] = {
        {"the back",
         [&] {
             clicar(lista, "BtImg10");
             clicar(lista, "Botao3");
         },
         "SocCardVerso1.inf", "Definir Verso do Cartão", "Verso"},
        {"another model",
         [&] {
             Controlo<QComboBox>(*lista, "Combo3")->setCurrentIndex(1);
             clicar(lista, "Botao3");
         },
         "SocCrd2.inf", "Definir Cartões", "Modelo 2"},
        {"the proposal",
         [&] {
             WindowBase* propostas = WindowRegistry::instance().load("SOC591");
             WindowRegistry::instance().show("SOC591");
             clicar(propostas, "Botao4");
             WindowRegistry::instance().unload("SOC591");
         },
         "socprop.inf", "Definir proposta de Sócio", "Proposta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        Controlo<QComboBox>(*lista, "Combo3")->setCurrentIndex(0);
        if (legenda(lista, "Botao3") != "Definir Cartão")
            clicar(lista, "BtImg10");
        clicar(lista, "Botao3");
        CartoesDef* d = designer();
        ASSERT_TRUE(d);
        ASSERT_EQ(d->hiddenLabel("OpFile")->caption(), "SocCrd1.inf");
        c.nomear();
        ASSERT_EQ(designer(), d) << "the same designer";
        EXPECT_EQ(d->hiddenLabel("OpFile")->caption(), c.ficheiro);
        EXPECT_EQ(legenda(d, "Lb6"), c.titulo);
        EXPECT_EQ(Controlo<MSFlexGrid>(*d, "Grid1")->TextMatrix(1, 3), c.texto);
        clicar(d, "Botao8");
        EXPECT_EQ(mensagens.texts().last(), "O ficheiro " + c.ficheiro + " foi gravado com sucesso.");
        EXPECT_EQ(textosDe(c.ficheiro), QStringList{c.texto});
        EXPECT_EQ(pasta.bytes("SocCrd1.inf"), frente);
        clicar(d, "Botao1");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The front changed and not saved when the back is named: "Sim" saves the front
// into its own file first, "Não" drops the changes, "Cancelar" keeps the front
// as it was; a back that cannot be read changes nothing.
TEST_F(Desenhador, UnsavedChangesAreAskedAboutBeforeAnotherDesignIsOpened)
{
    ASSERT_FALSE(ModelosDesenho::GravarModelo("SocCardVerso1.inf", {documento(), texto("Verso", 1, 1)}));
    const QByteArray frente = pasta.bytes("SocCrd1.inf"), verso = pasta.bytes("SocCardVerso1.inf");
    const QString pergunta =
        "O documento SocCrd1.inf tem alterações que não foram gravadas. Deseja gravá-las antes de abrir "
        "SocCardVerso1.inf?";
    const struct {
        QMessageBox::StandardButton resposta;
        bool ilegivel;
        QString aberto;
        QStringList textosFrente;
    } casos[] = {
        {QMessageBox::Yes, false, "SocCardVerso1.inf", {"CD05", "Duplo clique alterar texto"}},
        {QMessageBox::No, false, "SocCardVerso1.inf", {"CD05"}},
        {QMessageBox::Cancel, false, "SocCrd1.inf", {"CD05"}},
        {QMessageBox::No, true, "SocCrd1.inf", {"CD05"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.resposta) + c.ilegivel);
        pasta.writeBytes("SocCrd1.inf", frente);
        pasta.writeBytes("SocCardVerso1.inf", verso);
        if (c.ilegivel) {
            QFile::remove(pasta.file("SocCardVerso1.inf"));
            ASSERT_TRUE(QDir(pasta.path()).mkdir("SocCardVerso1.inf"));
        }
        TrabalhoImpressao::AbrirDesenhador("SocCrd1.inf", {{"Lb6", "Definir Cartões"}}, false);
        CartoesDef* d = designer();
        ASSERT_TRUE(d);
        adicionar(d, 3);
        mensagens.answers = {c.resposta, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
        const qsizetype vistas = mensagens.texts().size();
        try {
            TrabalhoImpressao::AbrirDesenhador("SocCardVerso1.inf", {{"Lb6", "Definir Verso do Cartão"}}, false);
        } catch (const RaisedFailure&) {
            EXPECT_TRUE(c.ilegivel);
        }
        ASSERT_GT(mensagens.texts().size(), vistas);
        EXPECT_EQ(mensagens.texts()[vistas], pergunta);
        ASSERT_EQ(designer(), d);
        EXPECT_EQ(d->hiddenLabel("OpFile")->caption(), c.aberto);
        EXPECT_EQ(legenda(d, "Lb6"), c.aberto == "SocCrd1.inf" ? "Definir Cartões" : "Definir Verso do Cartão");
        EXPECT_EQ(Controlo<MSFlexGrid>(*d, "Grid1")->Rows(), c.aberto == "SocCrd1.inf" ? 3 : 2)
            << "the design of the file named";
        EXPECT_EQ(textosDe("SocCrd1.inf"), c.textosFrente);

        // "Gravar" writes what the designer shows into the file it shows.
        clicar(d, "Botao8");
        if (c.aberto == "SocCrd1.inf") {
            EXPECT_EQ(textosDe("SocCrd1.inf"), (QStringList{"CD05", "Duplo clique alterar texto"}));
            if (!c.ilegivel) {
                EXPECT_EQ(pasta.bytes("SocCardVerso1.inf"), verso);
            }
        } else {
            EXPECT_EQ(textosDe("SocCrd1.inf"), c.textosFrente) << "the front, saved only when the user said so";
            EXPECT_EQ(textosDe("SocCardVerso1.inf"), QStringList{"Verso"});
        }
        mensagens.answers = {QMessageBox::Yes};
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Text typed in the in-place editor, not yet taken by its item, is a change:
// naming another design asks first; "Cancelar" keeps it on screen, "Sim"
// saves it into the design it was typed in.
TEST_F(Desenhador, TextTypedInTheEditorIsAskedAboutBeforeAnotherDesignIsOpened)
{
    ASSERT_FALSE(ModelosDesenho::GravarModelo("SocCardVerso1.inf", {documento(), texto("Verso", 1, 1)}));
    TrabalhoImpressao::AbrirDesenhador("SocCrd1.inf", {{"Lb6", "Definir Cartões"}}, false);
    CartoesDef* d = designer();
    ASSERT_TRUE(d);
    QTest::mouseDClick(Controlo(*d, "Picture2"), Qt::LeftButton, {}, meio(d, {u'T', 0}));
    auto* editor = Controlo<Txt>(*d, "Txt3");
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClick(editor->box(), Qt::Key_End);
    QTest::keyClicks(editor->box(), " CD06");
    const QString pergunta = "O documento SocCrd1.inf tem alterações que não foram gravadas. Deseja gravá-las antes de "
                             "abrir SocCardVerso1.inf?";
    for (const QMessageBox::StandardButton resposta : {QMessageBox::Cancel, QMessageBox::Yes}) {
        SCOPED_TRACE(int(resposta));
        mensagens.shown.clear();
        mensagens.answers = {resposta, QMessageBox::Ok, QMessageBox::Ok};
        TrabalhoImpressao::AbrirDesenhador("SocCardVerso1.inf", {{"Lb6", "Definir Verso do Cartão"}}, false);
        ASSERT_FALSE(mensagens.texts().isEmpty());
        EXPECT_EQ(mensagens.texts()[0], pergunta);
    }
    EXPECT_EQ(d->hiddenLabel("OpFile")->caption(), "SocCardVerso1.inf");
    EXPECT_EQ(textosDe("SocCrd1.inf"), QStringList{"CD05 CD06"});
}
