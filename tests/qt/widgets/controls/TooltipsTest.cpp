// Explanations: the panel's height follows its texts, the question mark's
// image its state, matches of a search are highlighted without ever turning
// a name into markup, hover areas hand the instant-help topic on, and a
// slider's tip never opens once its row has been released.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include <testsupport/QmlWarningWatch.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

namespace widgets_test {

extern const QByteArray kMenuScene;

namespace {

// Text.StyledText of Qt Quick, which Qt::TextFormat does not name.
constexpr int kStyledText = 4;

class TooltipsTest : public ControlsFixture {
protected:
    using ControlsFixture::ControlsFixture;
};

// Waits for the condition while handling the events as they come, the
// deferred deletions asked for by the test itself left for later (as
// QTest::qWaitFor would not).
bool waitKeepingDeferredDeletions(const std::function<bool()>& done, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

TEST_F(TooltipsTest, ExplanationPanelIsAsHighAsItsTexts)
{
    QQuickWindow* window = scene(R"(
        Column {
            VelTooltipSection { objectName: "empty" }
            VelTooltipSection { objectName: "header"; headerText: "Local Adjustments" }
            VelTooltipSection { objectName: "main"; mainText: "Click on the image to add a control point." }
            VelTooltipSection { objectName: "both"; headerText: "Local Adjustments"; mainText: "Click on the image." }
        })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(item("empty")->height(), 10.0);
    const auto textHeight = [&](const char* panel, const char* text) {
        return findByProperty(item(panel), "text", QString(text))->height();
    };
    EXPECT_EQ(item("header")->height(), 10 + textHeight("header", "Local Adjustments") + 3);
    EXPECT_EQ(item("main")->height(), 10 + textHeight("main", "Click on the image to add a control point.") + 3);
    EXPECT_EQ(item("both")->height(),
              10 + textHeight("both", "Local Adjustments") + textHeight("both", "Click on the image.") + 3);
    QQuickItem* mainOnly = findByProperty(item("main"), "text", QString("Click on the image to add a control point."));
    EXPECT_EQ(mainOnly->mapToItem(item("main"), QPointF(0, 0)).y(), 5.0) << "no header line above the main text";
}

TEST_F(TooltipsTest, QuestionMarkShowsHoverBeforeChecked)
{
    QQuickWindow* window = scene(R"(VelTooltipCheckBox { x: 10; y: 10 })", 200, 100);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QQuickItem* box = item("tooltipCheckbox");
    const auto image = [&] { return box->property("indicator").value<QQuickItem*>()->property("source").toUrl().fileName(); };
    EXPECT_EQ(image(), "Icon-QuestionMark-grey.svg");
    click(window, box);
    EXPECT_TRUE(box->property("checked").toBool());
    EXPECT_EQ(image(), "Icon-QuestionMark-white.svg") << "hovered and checked";
    hover(window, QPoint(190, 90));
    EXPECT_EQ(image(), "Icon-QuestionMark-yellow.svg");
}

// A list remade under the pointer (the parameter rows of a new selection)
// releases the hovered row while its slider's tip waits for its delay: the
// row leaves the window at once but is deleted only later. Its tip must
// not open meanwhile; it has no window to open in. A second slider's tip,
// asked after it with the same delay, shows that the delay has run out.
// Hover effects are on, as on a desktop with a mouse.
TEST_F(TooltipsTest, ASlidersTipPendingWhenItsRowIsReleasedNeverOpens)
{
    for (const char* type : {"VelSlider", "VelStepSlider"}) {
        SCOPED_TRACE(type);
        const QByteArray slider(type);
        QQuickWindow* window = scene(R"(
            Item {
                anchors.fill: parent
                ListView {
                    objectName: "rows"; width: 300; height: 40
                    model: 1
                    delegate: )" + slider + R"( { objectName: "row"; width: 200; hoverEnabled: true; sliderTooltip: "Radius"; sliderTooltipEnable: true }
                }
                )" + slider + R"( { objectName: "other"; y: 100; width: 200; hoverEnabled: true; sliderTooltip: "Feather"; sliderTooltipEnable: true }
            })",
                                     300, 200);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(activate(window));
        QPointer<QQuickItem> row = item("row");
        QQuickItem* other = item("other");
        ASSERT_NE(row, nullptr);
        ASSERT_NE(other, nullptr);
        testsupport::QmlWarningWatch warnings;

        hover(window, centreOf(row));
        ASSERT_TRUE(row->property("hovered").toBool());
        item("rows")->setProperty("model", 0);
        ASSERT_EQ(row->window(), nullptr) << "the released row has left the window";
        hover(window, centreOf(other));
        ASSERT_TRUE(waitKeepingDeferredDeletions([&] {
            QQuickItem* tip = item("FeatherTooltipText");
            return tip && tip->isVisible();
        }));
        ASSERT_NE(row, nullptr) << "the row was deleted before its tip's delay ran out";
        EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().join("\n").toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(row, nullptr);
    }
}

TEST_F(TooltipsTest, HighlightedLabelMarksOnlyTheMatchesAndNeverMakesMarkup)
{
    struct Case {
        const char* text;
        const char* pattern; // a script expression; empty: no pattern
        const char* shown; // [ and ] around a highlighted run
        bool styled;
    };
    const QString on = "<font color=\"#ffcf2e\">";
    const std::vector<Case> cases = {
        {"Levels & Curves", "/e/gi", "L[e]v[e]ls &amp; Curv[e]s", true},
        {"Levels & Curves", "/a/gi", "Levels &amp; Curves", true},
        {"Levels & Curves", "/e/i", "L[e]vels &amp; Curves", true},
        {"Levels & Curves", "/E/gi", "L[e]v[e]ls &amp; Curv[e]s", true},
        {"<b>Bold</b>", "/b/gi", "&lt;[b]&gt;[B]old&lt;/[b]&gt;", true},
        {"<b>Bold</b>", "", "<b>Bold</b>", false},
        {"Levels & Curves", "new RegExp(\"\", \"gi\")", "Levels & Curves", false},
        {"Dirt & Scratches", "TextSearch.searchPattern(\"&\")", "Dirt [&amp;] Scratches", true},
        {"Color (C++) v1.0", "TextSearch.searchPattern(\"(c++)\")", "Color [(C++)] v1.0", true},
        {"Color (C++) v1.0", "TextSearch.searchPattern(\".\")", "Color (C++) v1[.]0", true},
        {"<img src=x>", "", "<img src=x>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.pattern);
        const QByteArray pattern = *c.pattern ? QByteArray("highlightPattern: ") + c.pattern : QByteArray();
        QQuickWindow* window = scene("LabelWithTooltipAndHighlight { objectName: \"label\"; text: \"" +
                                     QByteArray(c.text).replace("\"", "\\\"") + "\"; " + pattern + " }");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(activate(window));
        QQuickItem* label = findByClass(item("label"), "QQuickLabel");
        ASSERT_NE(label, nullptr);
        QString expected = QString::fromUtf8(c.shown);
        // [ and ] stand for the highlight's opening and closing tags.
        if (c.styled)
            expected.replace("[", on).replace("]", "</font>");
        EXPECT_EQ(label->property("text").toString(), expected);
        EXPECT_EQ(label->property("textFormat").toInt(), c.styled ? kStyledText : int(Qt::PlainText));
    }
}

TEST_F(TooltipsTest, HelpAreasDoNothingWhereHelpIsUnavailable)
{
    QObject* help = contextObject("InstantHelpController");
    ASSERT_FALSE(help->property("available").toBool());
    QQuickWindow* window = scene(kMenuScene, 500, 400);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(QMetaObject::invokeMethod(window->findChild<QObject*>("fileMenu"), "open"));
    help->setProperty("currentID", 5);
    hover(window, centreOf(item("SaveAsMenuItem")));
    hover(window, QPoint(490, 390));
    EXPECT_EQ(help->property("currentID").toInt(), 5);
}

class InstantHelpTest : public ControlsFixture {
protected:
    InstantHelpTest() : ControlsFixture(ui::common::ApplicationConfiguration::ZozuraLumo) {}
};

TEST_F(InstantHelpTest, HoverAreaClearsOnlyItsOwnTopic)
{
    QQuickWindow* window = scene(R"(
        Row {
            Rectangle { objectName: "history"; width: 100; height: 100; InstantHelpHover { anchors.fill: parent; hoverId: 32 } }
            Rectangle { objectName: "zoom"; width: 100; height: 100; InstantHelpHover { anchors.fill: parent; hoverId: 40 } }
            Rectangle { objectName: "none"; width: 100; height: 100; InstantHelpHover { anchors.fill: parent } }
        })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    QObject* help = contextObject("InstantHelpController");
    ASSERT_TRUE(help->property("available").toBool());
    EXPECT_NE(item("historyInstantHelp"), nullptr);
    hover(window, centreOf(item("history")));
    EXPECT_EQ(help->property("currentID").toInt(), 32);
    // Another view takes the topic while the pointer is still here.
    help->setProperty("currentID", 40);
    hover(window, QPoint(390, 290));
    EXPECT_EQ(help->property("currentID").toInt(), 40) << "leaving cleared another area's topic";
    hover(window, centreOf(item("zoom")));
    hover(window, QPoint(390, 290));
    EXPECT_EQ(help->property("currentID").toInt(), -1);
    help->setProperty("currentID", 32);
    hover(window, centreOf(item("none")));
    EXPECT_EQ(help->property("currentID").toInt(), -1) << "an area without a topic shows none";
}

} // namespace
} // namespace widgets_test
