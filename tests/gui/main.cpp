// The gui tests run on the offscreen platform inside one QApplication, with the Japanese font
// that the program uses; without that font the rendering tests would pass on boxes of tofu, so
// they refuse to run.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "gui/fonts.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (!trovel::gui::JapaneseFontInstalled()) {
        std::fprintf(stderr, "The Japanese font (fonts-ipafont-gothic) is not installed; run scripts/setup.\n");
        return 1;
    }
    trovel::gui::ApplyJapaneseUiFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
