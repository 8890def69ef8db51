// The mode section over the output-sharpening application's display-mode
// controller, published as the application publishes it: the closed box shows the current row's short text or its mode
// icon, a row chosen in the list becomes the controller's mode, a mode set
// elsewhere shows, and the groups of rows are parted by separators.
#include "PreviewStripsFixture.h"

#include "displayMode/OutSharpDisplayModeController.h"

#include <QQmlContext>

#include <QTest>
#include <functional>

namespace previewarea_test {
namespace {

class ModeSectionTest : public PreviewStripsFixture {
protected:
    ModeSectionTest() : PreviewStripsFixture(ui::common::ApplicationConfiguration::ZRTOS)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("DisplayModeController"), &displayModes);
    }
    // The scene goes before the controller it binds to.
    ~ModeSectionTest() override { window.reset(); }
    QObject* modes() const { return contextObject("DisplayModeController"); }

    ui::out_sharp::DisplayModeController displayModes;
    int visibleNamed(const QString& name) const
    {
        int count = 0;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* in) {
            if (in->objectName() == name && in->isVisible())
                ++count;
            for (QQuickItem* child : in->childItems())
                walk(child);
        };
        walk(shown()->contentItem());
        return count;
    }
};

TEST_F(ModeSectionTest, ChosenRowBecomesTheModeAndTheClosedBoxShowsIt)
{
    ASSERT_NE(modes(), nullptr);
    ASSERT_NE(stripScene("ModeSection { y: 4 }", 400, 300), nullptr);
    QQuickItem* button = item(QStringLiteral("modeButton"));
    QObject* popup = item(QStringLiteral("modeButtonComboBox"))->property("popup").value<QObject*>();
    ASSERT_TRUE(button && popup);
    struct Step {
        const char* row; // chosen in the list; null: set through the controller
        int setMode;
        int mode; // the controller's afterwards; < 0: not checked
        const char* text;
        bool modeIcon;
    };
    const int rgb = modes()->property("currentMode").toInt();
    for (const Step& s : {Step{nullptr, rgb, rgb, "IMG", false}, Step{"Sharpening Soft Proof", 0, 1, "SSP", false},
                          Step{"Effect Overlay", 0, -1, "", true}, Step{nullptr, rgb, rgb, "IMG", false}}) {
        SCOPED_TRACE(s.row ? s.row : "controller");
        if (s.row) {
            click(QStringLiteral("modeButton"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
            if (s.row == std::string("Sharpening Soft Proof")) {
                // "", "", "0", "0": one line, before the third row.
                EXPECT_EQ(visibleNamed(QStringLiteral("modeSeparator")), 1);
            }
            click(QStringLiteral("modeName") + QString::fromLatin1(s.row));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
        } else {
            QMetaObject::invokeMethod(modes(), "setMode", Q_ARG(int, s.setMode));
        }
        if (s.mode >= 0) {
            EXPECT_EQ(modes()->property("currentMode").toInt(), s.mode);
        }
        EXPECT_EQ(button->property("labelText").toString(), QString::fromLatin1(s.text));
        // The picture the button draws its icon with.
        QUrl icon;
        for (QQuickItem* child : button->findChildren<QQuickItem*>())
            if (child->property("source").typeId() == QMetaType::QUrl)
                icon = child->property("source").toUrl();
        EXPECT_EQ(icon.toString().endsWith("EffectOverlay.svg"), s.modeIcon) << icon.toString().toStdString();
    }
}

} // namespace
} // namespace previewarea_test
