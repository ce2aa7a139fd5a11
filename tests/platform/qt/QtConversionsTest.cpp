/*
 * Checks that text survives the trip to QString and back as UTF-8, that two colors keep their
 * channels, and that font substitution gives the same family through both entry points.
 */
#include <zolt/platform/qt/QtConversions.h>
#include <zolt/platform/qt/QtForms.h>

#include <gtest/gtest.h>

namespace {

TEST(QtConversionsTest, TextsRoundTripAsUtf8) {
    // The escapes are the three UTF-8 bytes of the euro sign.
    const std::string text = "Bedienflächen \xE2\x82\xAC";
    EXPECT_EQ(vcl::ToQString(text), QString::fromUtf8("Bedienflächen €"));
    EXPECT_EQ(vcl::FromQString(vcl::ToQString(text)), text);
    EXPECT_EQ(vcl::ToQColor(vcl::clOlive), QColor(128, 128, 0));
    EXPECT_EQ(vcl::ToRgb(vcl::clTeal), qRgb(0, 128, 128));
}

// Canvases and forms substitute the same faces, whatever the letter case.
TEST(QtConversionsTest, OneSubstitutionForCanvasAndFormFonts) {
    for (const char* name :
         {"MS Sans Serif", "ms sans serif", "MS Shell Dlg", "MS Shell Dlg 2", "Arial", "ARIAL"}) {
        EXPECT_EQ(vcl::MapFontFamily(name), "Liberation Sans") << name;
        vcl::TFormFont font;
        font.Name = name;
        EXPECT_EQ(vcl::MapFont(font).family(), "Liberation Sans") << name;
    }
    // Names that merely contain a substituted one, such as Arial Black, must pass unchanged.
    EXPECT_EQ(vcl::MapFontFamily("Courier New"), "Courier New");
    EXPECT_EQ(vcl::MapFontFamily("Arial Black"), "Arial Black");
}

} // namespace
