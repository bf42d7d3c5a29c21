// The mass-printing window as the user stretches it: the panels widen and
// lengthen, the button column and the remove box follow the right and bottom
// edges, the hidden panels stay centred, and putting the window back to its
// designed size puts every control back. Places are in pixels (15 twips each)
// worked out by hand from the designed twips.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/windows/SocList.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Lugar {
    const char* nome;
    QRect desenho;  // at the designed 800 x 600
    QRect maior;    // at 1100 x 800: 300 wider, 200 taller
};

// clang-format off
const Lugar Lugares[] = {
    // Wider.
    {"Image1",  {0, 0, 800, 6},       {0, 0, 1100, 6}},
    {"LB1",     {8, 8, 784, 28},      {8, 8, 1084, 28}},
    {"LB2",     {8, 40, 784, 152},    {8, 40, 1084, 152}},
    {"Lab4",    {4, 4, 776, 22},      {4, 4, 1076, 22}},
    // Wider and taller.
    {"Image2",  {0, 0, 800, 600},     {0, 0, 1100, 800}},
    {"LB3",     {8, 196, 616, 396},   {8, 196, 916, 596}},
    {"Grid2",   {4, 32, 608, 360},    {4, 32, 908, 560}},
    // Taller.
    {"Image3",  {0, 6, 6, 594},       {0, 6, 6, 794}},
    // Right and taller.
    {"Frame1",  {628, 196, 164, 396}, {928, 196, 164, 596}},
    // Right.
    {"BtImg8",  {712, 10, 73, 24},    {1012, 10, 73, 24}},
    {"BtImg9",  {704, 4, 73, 22},     {1004, 4, 73, 22}},
    {"Label7",  {360, 6, 120, 20},    {660, 6, 120, 20}},
    {"Txt1",    {480, 4, 80, 24},     {780, 4, 80, 24}},
    {"BtImg7",  {564, 4, 40, 24},     {864, 4, 40, 24}},
    // Down, in the button column.
    {"Botao1",  {8, 100, 148, 28},    {8, 300, 148, 28}},
    {"Botao14", {8, 217, 148, 28},    {8, 417, 148, 28}},
    {"BtImg12", {8, 305, 148, 28},    {8, 505, 148, 28}},
    {"BtImg13", {8, 364, 148, 28},    {8, 564, 148, 28}},
    // Not in the rule: they stay.
    {"Combo3",  {8, 28, 148, 21},     {8, 28, 148, 21}},
    {"BtImg1",  {520, 4, 173, 22},    {520, 4, 173, 22}},
    {"Nsoc",    {120, 30, 240, 24},   {120, 30, 240, 24}},
    // Centred in the window.
    {"Frame3",  {140, 120, 520, 360}, {290, 220, 520, 360}},
    {"Frame2",  {200, 260, 400, 80},  {350, 360, 400, 80}},
};
// clang-format on

struct Redimensionar : ::testing::Test {
    static void SetUpTestSuite() { SocList::Registar(WindowRegistry::instance()); }
    Redimensionar()
    {
        DataFolderBuilder b;
        b.member("Ana Silva", "1");
        b.write();
        w = WindowRegistry::instance().show(QStringLiteral("SocList"));
        w->resize(800, 600);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    ~Redimensionar() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QRect lugar(const char* nome) const
    {
        QWidget* c = Controlo(*w, QString::fromLatin1(nome));
        return c ? c->geometry() : QRect();
    }

    TempDataFolder pasta;
    WindowBase* w = nullptr;
};

}  // namespace

TEST_F(Redimensionar, ControlsFollowTheWindowAndComeBack)
{
    for (const Lugar& l : Lugares)
        EXPECT_EQ(lugar(l.nome), l.desenho) << l.nome << " as designed";
    w->resize(1100, 800);
    for (const Lugar& l : Lugares)
        EXPECT_EQ(lugar(l.nome), l.maior) << l.nome << " stretched";
    // Resized twice the same way: nothing grows twice.
    w->resize(1000, 700);
    w->resize(1100, 800);
    EXPECT_EQ(lugar("Grid2"), QRect(4, 32, 908, 560));
    EXPECT_EQ(lugar("Botao1"), QRect(8, 300, 148, 28));
    w->resize(800, 600);
    for (const Lugar& l : Lugares)
        EXPECT_EQ(lugar(l.nome), l.desenho) << l.nome << " restored";
}

TEST_F(Redimensionar, ThePrintPanelStaysCentredAtItsCardHeight)
{
    w->hiddenLabel(QStringLiteral("FileInf"))->setCaption(QStringLiteral("SocCrd"));
    w->resize(1100, 800);
    // 4815 + 480 twips high in the card mode: 353 pixels.
    EXPECT_EQ(lugar("Frame4"), QRect(310, 223, 480, 353));
    w->hiddenLabel(QStringLiteral("FileInf"))->setCaption(QStringLiteral("soceti"));
    w->resize(1000, 700);
    EXPECT_EQ(lugar("Frame4"), QRect(260, 189, 480, 321));
}

TEST_F(Redimensionar, SmallerThanDesignedNoSizeBelowZero)
{
    w->resize(300, 200);  // 500 narrower, 400 shorter
    EXPECT_EQ(lugar("LB1"), QRect(8, 8, 284, 28));
    EXPECT_EQ(lugar("Frame1"), QRect(128, 196, 164, 0));
    EXPECT_EQ(lugar("Grid2").size(), QSize(108, 0));
    EXPECT_EQ(lugar("Image3").size(), QSize(6, 194));
    EXPECT_EQ(lugar("Botao1").topLeft(), QPoint(8, -300));
}
