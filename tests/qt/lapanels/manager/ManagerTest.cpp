// The local-adjustments manager: an adding button per kind the controller
// supports, the on-image parameter switch, the explanation, the actions on
// the selection, and the list as it is drawn.
#include "ManagerFixture.h"

#include <QScreen>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>
#include <QSettings>
#include <testsupport/NoXServer.h>

namespace previewarea_test {
// Tells whether there is a display to read pixels back from; the drawing test below depends on it.
extern bool g_haveDisplay;
} // namespace previewarea_test

namespace lapanels_test {
namespace {

using ui::controlPoint::Type;

// The order of the buttons matters: they are expected from left to right, the last is the one
// clicked, and the first serves as the button that must stay unmarked. The added kind has to be
// one that this controller can place.
struct Kinds {
    const char* label;
    VelCorrectionController::LocalAdjustmentsType laType;
    QStringList buttons;
    Type added;
};

class AddingTest : public ManagerFixture, public testing::WithParamInterface<Kinds> {
protected:
    // The controller's kind has to be known when the fixture is constructed, before SetUp builds
    // the panel over it.
    AddingTest() : ManagerFixture(GetParam().laType) {}
};

TEST_P(AddingTest, OneButtonPerSupportedKindChoosesTheKindAndClearsTheSelection)
{
    const Kinds& kinds = GetParam();
    const bool classic = kinds.laType == VelCorrectionController::Old;
    // Equal counts make sure that no supported kind is left without a button in the list, which
    // looking up the names alone would not notice.
    ASSERT_EQ(adjustments->property("supportedTypes").toList().size(), kinds.buttons.size());
    for (const QString& name : kinds.buttons) {
        ASSERT_NE(panelItem(name), nullptr) << name.toStdString();
        EXPECT_TRUE(panelItem(name)->isVisible());
    }
    // Left to right in the list's order, once the row is laid out.
    EXPECT_TRUE(waitFor([&] {
        // Starting at -1 lets the first button stand at 0. Before the layout has run the buttons
        // may share one position, which is not a rising order, so the check is polled.
        qreal left = -1;
        for (const QString& name : kinds.buttons) {
            const qreal x = panelItem(name)->mapToScene(QPointF(0, 0)).x();
            if (x <= left)
                return false;
            left = x;
        }
        return true;
    }));
    EXPECT_EQ(panelItem(QStringLiteral("CPGroup"))->isVisible(), classic);
    EXPECT_EQ(panelItem(QStringLiteral("CPUngroup"))->isVisible(), classic);

    // Clearing can only be seen if something is selected, so an adjustment is placed first, and
    // each round selects it again for the next.
    const int id = add(kinds.added, QPointF(400, 300));
    select({id});
    const QString last = kinds.buttons.back();
    for (int round = 0; round < 2; ++round) { // the second click keeps the kind
        click(panelItem(last));
        EXPECT_TRUE(waitFor([&] { return selectedIds().empty(); }));
        // The last button is matched with the last supported type, so the buttons listed above
        // must follow the controller's order: for the advanced one, AddLumask goes with the last
        // entry.
        EXPECT_EQ(adjustments->property("addingLocalAdjustment").toInt(),
                  adjustments->property("supportedTypes").toList().back().toInt());
        EXPECT_EQ(panelItem(last + QStringLiteral("Background"))->property("source").toUrl().fileName(),
                  QStringLiteral("ButtonRight-Hover.svg"));
        // The chosen button alone carries a background picture. The first button stands for those
        // not chosen, so a case needs at least two buttons.
        EXPECT_EQ(panelItem(kinds.buttons.front() + QStringLiteral("Background"))->property("source").toUrl(), QUrl());
        select({id});
    }
    adjustments->resetAddingLocalAdjustment(Type::None);
}

// The label becomes the end of the test's name, as in AddingTest's case for classic, so it may
// hold letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Controllers, AddingTest,
    testing::Values(Kinds{"classic", VelCorrectionController::Old, {"AddCP", "AddLP"}, Type::PositivePoint},
                    Kinds{"advanced", VelCorrectionController::New,
                          {"AddEllipseCP", "AddLP", "AddCPolygon", "AddLumask"}, Type::EllipticalPoint}),
    [](const testing::TestParamInfo<Kinds>& info) { return std::string(info.param.label); });

class ManagerTest : public ManagerFixture {
protected:
    // Asks the button row's own QML function. Functions without declared types take and return
    // QVariant, so the kind is wrapped as a number. If the call fails the map stays empty and the
    // button's name with it, which the comparisons below would show.
    QVariantMap buttonOf(Type kind)
    {
        QVariant look;
        QMetaObject::invokeMethod(panelItem(QStringLiteral("addLocalAdjustmentLine")), "buttonOf",
                                  Q_RETURN_ARG(QVariant, look), Q_ARG(QVariant, static_cast<int>(kind)));
        return look.toMap();
    }
};

TEST_F(ManagerTest, TheNeutralKeyIsAltOffMacOSAndEveryKindHasAButtonNameOfItsOwn)
{
    EXPECT_EQ(panelItem(QStringLiteral("addLocalAdjustmentLine"))->property("altModifierString").toString(),
              QStringLiteral("Alt"));
    // A set keeps equal names once, so seven kinds give seven entries only when no two names are
    // alike.
    QSet<QString> names;
    for (const Type kind : {Type::PositivePoint, Type::NeutralPoint, Type::NegativePoint, Type::NeutralLine,
                            Type::EllipticalPoint, Type::PositivePolygon, Type::LuminosityMask})
        names.insert(buttonOf(kind).value(QStringLiteral("name")).toString());
    EXPECT_EQ(names.size(), 7) << "two kinds share a button name";
    EXPECT_EQ(buttonOf(Type::AxialLine).value(QStringLiteral("name")).toString(), QStringLiteral("AddLP"));
}

TEST_F(ManagerTest, TheAntennaSwitchIsStoredAndTheExplanationFollowsTheKind)
{
    QQuickItem* antenna = panelItem(QStringLiteral("antennaCheckBox"));
    ASSERT_NE(antenna, nullptr);
    // The switch's first state is not assumed; the checks are all made against its opposite.
    const bool shown = adjustments->property("showAntenna").toBool();
    click(antenna);
    EXPECT_TRUE(waitFor([&] { return adjustments->property("showAntenna").toBool() == !shown; }));
    EXPECT_EQ(antenna->property("checked").toBool(), !shown);
    // Begins with the old value, so a setting that was never written fails the check just as a
    // wrong one does.
    bool stored = shown;
    const auto settings = storedSettings();
    // The key is found by its ending, so the group it is stored under does not matter.
    for (const QString& key : settings->allKeys())
        if (key.endsWith(QStringLiteral("showAntenna")))
            stored = settings->value(key).toBool();
    EXPECT_EQ(stored, !shown);

    QQuickItem* section = panelItem(QStringLiteral("velTooltipSection"));
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isVisible());
    click(panelItem(QStringLiteral("tooltipCheckbox")));
    ASSERT_TRUE(waitFor([&] { return section->isVisible(); }));
    EXPECT_EQ(section->property("headerText").toString(), QStringLiteral("Local Adjustments"));
    // Choosing a kind replaces the general explanation with that kind's own while the section
    // stays open.
    click(panelItem(QStringLiteral("AddLumask")));
    EXPECT_TRUE(waitFor([&] { return section->property("headerText").toString() == QStringLiteral("Lumminosity mask"); }));
    adjustments->resetAddingLocalAdjustment(Type::None);
    // Closing the section by its own button must also untick the checkbox that opened it, or the
    // next click on the checkbox would seem to do nothing.
    click(panelItem(QStringLiteral("closeTooltipSectionButton")));
    EXPECT_TRUE(waitFor([&] { return !section->isVisible(); }));
    EXPECT_FALSE(panelItem(QStringLiteral("tooltipCheckbox"))->property("checked").toBool());
}

TEST_F(ManagerTest, TheActionsWorkOnTheSelectionOnly)
{
    const auto ids = addEllipses(2);
    // Adding may leave an adjustment selected, so the selection is emptied before the buttons are
    // expected to be off.
    adjustments->deselectAllLocalAdjustments();
    QQuickItem* invert = panelItem(QStringLiteral("LAInverse"));
    QQuickItem* duplicate = panelItem(QStringLiteral("CPDuplicate"));
    ASSERT_TRUE(waitFor([&] { return !invert->isEnabled() && !duplicate->isEnabled(); }));
    EXPECT_FALSE(panelItem(QStringLiteral("CPRemove"))->isEnabled());

    select({ids[0]});
    ASSERT_TRUE(waitFor([&] { return invert->isEnabled() && duplicate->isEnabled(); }));
    // Counted after adding and selecting, so that the difference belongs to the inversion alone.
    const unsigned steps = historySteps();
    click(invert);
    EXPECT_TRUE(waitFor([&] { return data(ids[0], "cp_inverted").toBool(); }));
    // The second ellipse is the counter-check: an action on all rows would have inverted it too.
    EXPECT_FALSE(data(ids[1], "cp_inverted").toBool());
    EXPECT_EQ(historySteps(), steps + 1);
    // One selected adjustment out of two is copied, which makes three rows.
    click(duplicate);
    EXPECT_TRUE(waitFor([&] { return model->rowCount() == 3; }));
}

TEST_F(ManagerTest, TheSelectedRowIsDrawnInItsColour)
{
    if (!previewarea_test::g_haveDisplay)
        VZ_NO_X_SERVER("no X server");
    const auto ids = addEllipses(3);
    select({ids[1]});
    ASSERT_TRUE(waitFor([&] { return row(ids[2]) != nullptr; }));
    // A frame already being drawn at the change may be the next one swapped.
    ASSERT_TRUE(settled(row(ids[2])) && nextFrame());
    // The picture is taken from the screen, so it shows what was really drawn and not what the
    // properties say. Dropping the alpha channel lets the pixels be compared directly with opaque
    // colours.
    const QImage picture = panelWindow()->screen()->grabWindow(panelWindow()->winId()).toImage().convertToFormat(
        QImage::Format_RGB888);
    // Saved before the checks, so the picture is there to look at when one of them fails.
    picture.save(QStringLiteral("la-list-selected.png"));

    // The scene position is used as a pixel position in the picture, which holds where one logical
    // unit is one pixel.
    const auto pixelIn = [&](int id) {
        QQuickItem* element = row(id);
        // Between the name and the toggles: the row's own fill.
        const QPointF at = element->mapToScene(QPointF(element->width() * 0.68, element->height() / 2));
        return picture.pixelColor(at.toPoint());
    };
    // The rows above and below are checked as well, so a fill that spilled over or marked the
    // wrong row would be noticed.
    EXPECT_EQ(pixelIn(ids[1]), QColor("#38393A"));
    EXPECT_EQ(pixelIn(ids[0]), QColor("#232323"));
    EXPECT_EQ(pixelIn(ids[2]), QColor("#232323"));
}

class ClassicManagerTest : public ManagerFixture {
protected:
    ClassicManagerTest() : ManagerFixture(VelCorrectionController::Old) {}
    // The role's number is found by its name, and each row of the main type adds one. Members are
    // not counted, so a group of two points counts as 1.
    int groupRows() const
    {
        int count = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            count += model->data(model->index(row, 0), model->roleNames().key("cp_type")).toInt() == 2; // GROUP_MAIN
        return count;
    }
};

TEST_F(ClassicManagerTest, GroupAndUngroupClicksGroupTheSelectionAndTakeTheGroupApartAsOneStepEach)
{
    const int first = add(Type::PositivePoint, QPointF(300, 300));
    const int second = add(Type::PositivePoint, QPointF(600, 300));
    QQuickItem* group = panelItem(QStringLiteral("CPGroup"));
    QQuickItem* ungroup = panelItem(QStringLiteral("CPUngroup"));
    ASSERT_TRUE(group && ungroup);
    // A single point comes first, to show that being selected is not enough to enable the button.
    select({first});
    EXPECT_TRUE(waitFor([&] { return !group->isEnabled(); })) << "one point makes no group";

    select({first, second});
    ASSERT_TRUE(waitFor([&] { return group->isEnabled(); }));
    // Taken after both points are added and selected. Grouping then has to give steps + 1 and
    // ungrouping steps + 2, however many rows each of them changes.
    const unsigned steps = historySteps();
    click(group);
    ASSERT_TRUE(waitFor([&] { return groupRows() == 1; }));
    // The first becomes the group's main point, the other its member.
    EXPECT_EQ(data(first, "cp_type").toInt(), 2); // GROUP_MAIN
    EXPECT_EQ(data(second, "cp_type").toInt(), 1); // GROUP
    EXPECT_EQ(historySteps(), steps + 1);

    // Ungrouping needs no new selection: what grouping leaves selected must be enough to enable
    // the button.
    ASSERT_TRUE(waitFor([&] { return ungroup->isEnabled(); }));
    click(ungroup);
    ASSERT_TRUE(waitFor([&] { return groupRows() == 0; }));
    EXPECT_EQ(data(first, "cp_type").toInt(), 0); // REGULAR
    EXPECT_EQ(data(second, "cp_type").toInt(), 0);
    EXPECT_EQ(historySteps(), steps + 2);
}

// The mode tabs above the selector, as the right panel's mode section holds
// them: a tab asks the correction controller, and only its answer turns the
// tabs, the explanation and the manager's page.
class KindSwitchTest : public ManagerFixture {
protected:
    // The tabs' steps below start from the classic kind, so the controller has to be made with it.
    KindSwitchTest() : ManagerFixture(VelCorrectionController::Old) {}
    void TearDown() override
    {
        // The popup controller is shared by the whole process. A test that stops between the click
        // on a tab and its answer would otherwise leave its popup open for the next one. The
        // popups go before the scene they were opened from.
        while (!ui::velControls::PopupController::instance().isEmpty())
            ui::velControls::PopupController::instance().close(ui::velControls::PopupContent::CLOSE_BUTTON);
        scene.reset();
        ManagerFixture::TearDown();
    }
    // Searches the tabs' own window and not the manager's, which panelItem covers. It may be
    // called only once the scene holds a window.
    QQuickItem* sceneItem(const char* objectName) const
    {
        return testsupport::findItem(qobject_cast<QQuickWindow*>(scene.get())->contentItem(), QString::fromLatin1(objectName));
    }
    // The tab, the explanation and the page are compared as one value, so a switch that turned
    // only some of them does not pass.
    struct Shown {
        bool classicTab;
        QString text;
        int page;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        // Only the first word of the explanation is kept, Classic or Advanced, so the rest of the
        // text can change without touching the test. The three items must exist by now.
        return {sceneItem("legacyLaTabButton")->property("checked").toBool(),
                sceneItem("explanationText")->property("text").toString().section(' ', 0, 0),
                sceneItem("localAdjustmentsPages")->property("currentIndex").toInt()};
    }
    std::unique_ptr<QObject> scene;
};

TEST_F(KindSwitchTest, TheTabsWriteTheKindOnlyWhenTheAnswerIsOk)
{
    scene = create("import QtQuick\nimport QtQuick.Window\nimport QtQuick.Layouts\nimport app\n"
                   "Window { visible: true; color: \"#232323\"; width: 300; height: 600\n"
                   "    Column { width: 255\n"
                   "        UMaskSwitcher { width: parent.width }\n"
                   "        LocalAdustmentsSelector { width: parent.width } } }\n");
    auto* shownScene = qobject_cast<QQuickWindow*>(scene.get());
    ASSERT_NE(shownScene, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shownScene));
    // The items have to be there before shown() is called, since it reads them without a check.
    ASSERT_TRUE(waitFor([&] { return sceneItem("newLaTabButton") && sceneItem("localAdjustmentsPages"); }));
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    auto& popups = ui::velControls::PopupController::instance();
    const Shown classic{true, QStringLiteral("Classic"), 0};
    const Shown advanced{false, QStringLiteral("Advanced"), 1};
    ASSERT_TRUE(waitFor([&] { return shown() == classic; }));

    const struct {
        const char* tab;
        int answer; // 0 OK, 1 Cancel
        VelCorrectionController::LocalAdjustmentsType after;
        // Each step starts from the kind the one before it left. Both directions are refused once
        // and then accepted, so a refusal that switched anyway would show in its own step.
        Shown shows;
    } steps[] = {
        {"newLaTabButton", 1, VelCorrectionController::Old, classic},
        {"newLaTabButton", 0, VelCorrectionController::New, advanced},
        {"legacyLaTabButton", 1, VelCorrectionController::New, advanced},
        {"legacyLaTabButton", 0, VelCorrectionController::Old, classic},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.tab) + (step.answer ? " refused" : " accepted"));
        QQuickItem* tab = sceneItem(step.tab);
        // Clicked directly, because click() sends its events to the manager's window and these
        // tabs are in another one.
        QTest::mouseClick(shownScene, Qt::LeftButton, Qt::NoModifier,
                          tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
        // The click alone must only open the question; the kind may change when the popup is
        // closed with an answer.
        ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); }));
        popups.close(step.answer);
        // Read without waiting: the controller must have taken the answer by the time close
        // returns. The items on screen may follow later and are polled.
        EXPECT_EQ(corrections->getLaType(), step.after);
        EXPECT_TRUE(waitFor([&] { return shown() == step.shows; }));
        // A refused switch leaves everything as it was, also a frame later.
        EXPECT_TRUE(nextFrame());
        // After a refusal the poll above is met at once, since nothing was to change. The events
        // handled while waiting for the frame give a late switch the chance to appear before this
        // second look.
        EXPECT_EQ(shown(), step.shows);
    }
}

} // namespace
} // namespace lapanels_test
