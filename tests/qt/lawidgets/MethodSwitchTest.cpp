// The panel widgets of the local adjustments in the main window over the real
// correction controller: the classic/advanced tabs only ask for a kind, the
// controller's confirmation decides and the tabs, the explanation and the
// manager page follow its laType; the icon-only tool button's three looks.
#include "LocalAdjustmentsFixture.h"

#include <QFile>
#include <QTest>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

namespace lawidgets_test {
namespace {

using ui::velControls::PopupController;

// Drives three panel widgets with synthetic mouse input and judges them by their QML properties
// and the controller's laType. SetUp lays the switcher over the preview and waits until its tabs
// can be found, which the other helpers rely on. For the switcher, click() presses a tab, the
// popup queue holds the question, and shown() condenses the visible result into one comparable
// value. The selector test skips the question and sets the kind on the controller directly, while
// the tool button test touches neither.
class MethodSwitchTest : public LocalAdjustmentsFixture {
protected:
    MethodSwitchTest() : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, VelCorrectionController::Old)
    {
    }
    void SetUp() override
    {
        LocalAdjustmentsFixture::SetUp();
        corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
        // Above the preview, as the right panel's mode section holds it.
        switcher = create("import QtQuick\nimport app\nUMaskSwitcher { x: 20; y: 20; z: 1000; width: 300 }");
        auto* shownSwitcher = qobject_cast<QQuickItem*>(switcher.get());
        ASSERT_NE(shownSwitcher, nullptr);
        // The visual parent puts the item into the window's scene, where it is drawn and gets
        // mouse events; the unique_ptr still owns it.
        shownSwitcher->setParentItem(window()->contentItem());
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("newLaTabButton")) != nullptr; }));
    }
    void TearDown() override
    {
        // The popup controller is a single instance shared by the tests, so a popup left open by a
        // failed assertion would still be there for the next one. The loop ends only because each
        // close takes a popup away.
        while (!PopupController::instance().isEmpty())
            PopupController::instance().close(ui::velControls::PopupContent::CLOSE_BUTTON);
        LocalAdjustmentsFixture::TearDown();
    }
    void click(const char* objectName)
    {
        QQuickItem* tab = item(QString::fromLatin1(objectName));
        ASSERT_NE(tab, nullptr) << objectName;
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(tab).toPoint());
    }
    // What the switcher shows: the checked tab, which tabs show their picture, the text's start.
    struct Shown {
        bool classicChecked, classicImage, advancedImage;
        QString text;
        // Compares all four members, so waiting for a Shown value accepts only a complete switch,
        // not a checked tab with the old text.
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        QQuickItem* classic = item(QStringLiteral("legacyLaTabButton"));
        QQuickItem* advanced = item(QStringLiteral("newLaTabButton"));
        const QString text = item(QStringLiteral("explanationText"))->property("text").toString();
        // This check runs on each poll when shown() is called inside a wait, so even a passing
        // moment with both tabs checked, or neither, fails the test. It is also why Shown stores
        // the checked state of one tab only.
        EXPECT_NE(classic->property("checked").toBool(), advanced->property("checked").toBool());
        // Sections 0 to 2 are the first three words, such as "Classic local adjustments"; the rest
        // of the explanation can change without touching the constants.
        return {classic->property("checked").toBool(), classic->property("imageVisible").toBool(),
                advanced->property("imageVisible").toBool(), text.section(' ', 0, 2)};
    }
    static inline const Shown kClassic{true, true, false, QStringLiteral("Classic local adjustments")};
    static inline const Shown kAdvanced{false, false, true, QStringLiteral("Advanced local adjustments")};

    VelCorrectionController* corrections = nullptr;
    std::unique_ptr<QObject> switcher;
};

TEST_F(MethodSwitchTest, TheTabsAskForAKindAndFollowOnlyWhatTheControllerDecides)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == kClassic; }));
    auto& popups = PopupController::instance();

    click("legacyLaTabButton");
    // Lets queued events run first, so that a popup opened with a delay would be seen by the
    // emptiness check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(popups.isEmpty()) << "the current kind asks nothing";
    EXPECT_EQ(corrections->getLaType(), VelCorrectionController::Old);

    // Cancel has to come first: it leaves the kind at Old, so the second round starts from the
    // classic look again. After OK the advanced tab would be the current kind, and clicking it
    // would ask nothing.
    const struct {
        int button;
        VelCorrectionController::LocalAdjustmentsType after;
        Shown shows;
    } answers[] = {
        {1, VelCorrectionController::Old, kClassic},  // Cancel
        {0, VelCorrectionController::New, kAdvanced}, // OK
    };
    for (const auto& answer : answers) {
        click("newLaTabButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popups.isEmpty(); }));
        EXPECT_EQ(shown(), kClassic) << "nothing moves before the answer";
        popups.close(answer.button);
        // The kind must have changed by the time close() returns; only the widgets are given time
        // to follow.
        EXPECT_EQ(corrections->getLaType(), answer.after);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == answer.shows; })) << answer.button;
    }
}

// The page holders are the manager's loaders; without them there is no selector.
TEST_F(MethodSwitchTest, TheSelectorShowsThePageOfTheKindAndCannotBeSwiped)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/app/res/qml/VelRightPanel/LocalAdjustmentsManager/LocalAdjustmentsLoader.qml")))
        << "no LocalAdjustmentsLoader in this build";
    // A window of its own: over the preview, the preview takes the presses.
    QQuickWindow* shownScene = scene("LocalAdustmentsSelector { objectName: 'selector'; width: 300; height: 400 }");
    ASSERT_NE(shownScene, nullptr);
    // value(0) yields null for an empty list, which the assertion then reports, where an index
    // access would be out of range.
    QQuickItem* selector = shownScene->contentItem()->childItems().value(0);
    ASSERT_NE(selector, nullptr);
    QQuickItem* pages = selector->findChild<QQuickItem*>(QStringLiteral("localAdjustmentsPages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->property("currentIndex").toInt(), 0);
    // With swiping off, a flick cannot move the page away from the controller's kind.
    EXPECT_FALSE(pages->property("interactive").toBool());

    // Sets the kind without the popup. The index is read straight afterwards with no wait, so the
    // page has to follow within the call.
    corrections->setLaTypeImpl(VelCorrectionController::New);
    EXPECT_EQ(pages->property("currentIndex").toInt(), 1);
    auto* shownLoader = selector->property("newLocalAdjustmentsLoader").value<QQuickItem*>();
    ASSERT_NE(shownLoader, nullptr);
    EXPECT_EQ(shownLoader->objectName(), "newLocalAdjustmentsLoader");
    corrections->setLaTypeImpl(VelCorrectionController::Old);
    EXPECT_EQ(pages->property("currentIndex").toInt(), 0);
}

TEST_F(MethodSwitchTest, TheToolButtonShowsItsBackgroundWhileHoveredOrChecked)
{
    // Controls track hover as the platform's style hints say; the offscreen
    // platform says no, a desktop yes.
    const std::unique_ptr<QObject> made = create(
        "import QtQuick\nimport app\n"
        "Row { x: 10; y: 10; z: 1000; spacing: 20\n"
        "  BrushToolRadioButton { hoverEnabled: true; objectName: 'first'; text: 'qrc:/app/res/images/rightPanel/localAdjustmentsManager/Icon-ControlPoint.svg' }\n"
        "  BrushToolRadioButton { hoverEnabled: true; objectName: 'second'; text: '' } }");
    auto* row = qobject_cast<QQuickItem*>(made.get());
    ASSERT_NE(row, nullptr);
    row->setParentItem(window()->contentItem());
    auto* first = row->findChild<QQuickItem*>(QStringLiteral("first"));
    auto* second = row->findChild<QQuickItem*>(QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    const auto background = [](QQuickItem* button) {
        // The background is found by the button's own name: 'first' has 'first_Background'. A
        // hidden one is reported as an empty string, which stands for "no background" in the table
        // below.
        QQuickItem* image = button->findChild<QQuickItem*>(button->objectName() + "_Background");
        return image->isVisible() ? image->property("source").toUrl().fileName() : QString();
    };
    const QString hover = QStringLiteral("background-kestrel-tool-button-hover.svg");
    const QString onClick = QStringLiteral("background-kestrel-tool-button-on-click.svg");
    // The row sits at 10,10, so -5,-5 inside it is 5,5 in the window: still within the window but
    // over neither button.
    const QPointF away = row->mapToScene({-5, -5});
    QTest::mouseMove(window(), away.toPoint());
    EXPECT_EQ(first->state(), "normal");
    EXPECT_EQ(background(first), QString());
    EXPECT_EQ(first->findChild<QQuickItem*>("first_Icon")->property("source").toUrl().fileName(),
              "Icon-ControlPoint.svg");

    // The steps build on each other and cannot be reordered. The click in the third checks the
    // first button, which keeps its on-click picture through the next two, with the pointer away
    // and then over the sibling; the click in the last one clears it.
    const struct {
        const char* step;
        QQuickItem* pointer; // under the mouse, or none
        QQuickItem* click;
        QString first, second;
    } steps[] = {
        {"hovered", first, nullptr, hover, QString()},
        {"away", nullptr, nullptr, QString(), QString()},
        {"checked and hovered", first, first, onClick, QString()},
        {"checked", nullptr, nullptr, onClick, QString()},
        {"empty icon hovered", second, nullptr, onClick, hover},
        {"the sibling checked", second, second, QString(), onClick},
    };
    for (const auto& step : steps) {
        const QPointF at = step.pointer ? centreOf(step.pointer) : away;
        QTest::mouseMove(window(), at.toPoint());
        // This only says whether to click; the place comes from the pointer column, so a clicking
        // step needs a pointer too.
        if (step.click)
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return background(first) == step.first && background(second) == step.second; }))
            << step.step << ": " << background(first).toStdString() << " / " << background(second).toStdString();
    }
    EXPECT_FALSE(first->property("checked").toBool()) << "radio buttons of one parent are exclusive";
}

} // namespace
} // namespace lawidgets_test
