/*
 * Checks two helpers that work on controls from outside: one selects a text box's whole text, the
 * other sets font and text colour through a shared ControlBase reference.
 */
#include "OCX/Marvo/Botao.h"
#include "OCX/Quilla/Txt.h"
#include "core/controls/ControlFonts.h"
#include "core/controls/FocarTextoBox.h"
#include "OcxTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(FocarTextoBox, SelectsTheWholeTextFromTheStart)
{
    Txt box;
    box.writeTexto("Lisboa");
    // Starts the selection in the middle, so the helper has to move it back to 0.
    box.writeSelStart(3);
    FocarTextoBox::SeleccionarTexto(box);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 6);
    box.writeTexto(QString());
    FocarTextoBox::SeleccionarTexto(box);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(FontesCores, DefinirFonteOnControlsSetsFontAndTextColour)
{
    Txt box;
    Botao button;
    for (ControlBase* control : std::initializer_list<ControlBase*>{&box, &button}) {
        Notifications seen(*control);
        // -1 stands for true and 0 for false, giving bold but not italic. The colour is 255 + 128
        // × 256 = 33023, or 0x0080FF.
        FontesCores::DefinirFonte(*control, "Liberation Serif", 12, -1, 0, 255 + 128 * 256);
        const QFont font = control->readMember("Font").value<QFont>();
        EXPECT_EQ(font.family(), "Liberation Serif");
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_TRUE(font.bold());
        EXPECT_FALSE(font.italic());
        EXPECT_EQ(control->readMember("ForeColor").value<quint32>(), 0x0080FFu);
        EXPECT_EQ(seen.keys, QStringList({"Font", "ForeColor"}));
    }
    EXPECT_EQ(button.captionColour(), 0x0080FFu);
}

}  // namespace
