// The basic controls' module as every application carries it: its
// definition file with the types in the order of their list.
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace velcontrols_test {
namespace {

TEST(ModuleDefinition, DeclaresTheTypesInTheOrderOfTheirList)
{
    // The ":/" path reads the definition from the resources built into this program, so the
    // assertion on open fails first when the module is not linked in.
    QFile qmldir(QStringLiteral(":/velControls/qmldir"));
    ASSERT_TRUE(qmldir.open(QIODevice::ReadOnly | QIODevice::Text));
    // Blank lines are dropped and may move freely; any other line, even a comment, takes part in
    // the comparison.
    const QStringList lines = QString::fromUtf8(qmldir.readAll()).split('\n', Qt::SkipEmptyParts);
    QStringList expected{"module velControls", "typeinfo velControls.qmltypes", "prefer :/velControls/",
                         "singleton KeyboardHandler 254.0 res/qml/VelControls/KeyboardHandler.qml",
                         "Constants 254.0 res/qml/VelControls/Constants.js"};
    // The name fills both places of %1, so "VelPopup" gives "VelPopup 254.0
    // res/qml/VelControls/VelPopup.qml". The lists are compared element by element: a type added
    // to the module needs its name at the same position here.
    for (const char* type :
         {"VelDottedLineShapePath", "VelDoubleRangeBlackout", "VelDoubleRangeSliders", "VelGradientBackground",
          "VelSliderHandle", "VelPopup", "VelPopupCheckBox", "VelPopupWindow", "VelButton", "VelCheckBox", "VelToolTip",
          "VelDeferredToolTip", "VelScrollBar", "LabelWithTooltip", "SvgImage", "VelTitleBar",
          "VelButtonWithPressAnimation", "VelSvgButton", "PanZoomArea", "VelBorderImage", "VelDarkBackground",
          "VelLightBackground", "SoftShadow"})
        expected.append(QStringLiteral("%1 254.0 res/qml/VelControls/%1.qml").arg(QLatin1String(type)));
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace velcontrols_test
