// Typing: the search box publishes once per pause, and every text input
// holds the editing flag that keeps the key commands away while it edits.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include <QTest>
#include <vector>

namespace widgets_test {
namespace {

// Works on the fixture's scene through object names, so a test states which input edits and reads
// the shared editing flag without holding pointers across a focus change.
class TypingTest : public ControlsFixture {
protected:
    // Hands the focus over as a click or Tab would end up doing, then runs the events that follow
    // from it. A missing item ends only this helper: the test records the failure and goes on with
    // its next line.
    void focus(const char* name)
    {
        QQuickItem* target = item(QString::fromLatin1(name));
        ASSERT_NE(target, nullptr) << name;
        target->forceActiveFocus();
        QCoreApplication::processEvents();
    }
    QObject* editState() const { return contextObject("TextEditStateContoller"); }
    bool editing() const { return editState()->property("isEditingInProgress").toBool(); }
};

// One step of a person at the search box.
struct Step {
    // Only Type reads keys and only Wait reads ms; the other kinds take neither, so their steps
    // name the kind alone.
    enum Kind { Type, Wait, Return, Escape, FocusAway, ClickIcon } kind;
    QString keys = {};
    int ms = 0;
};

struct Timeline {
    const char* name;
    std::vector<Step> steps;
    // Each change of the published text: when (from the first key) and to what.
    std::vector<std::pair<qint64, QString>> published;
    // Judged by the visible cursor, and it also picks the colour expected of the box at rest or
    // while editing.
    bool focusedAtEnd;
    QString typedAtEnd;
};

// The pause is 500 ms from the last key: with keys at 0, 100 and 200 ms, "sky" is published at 700
// and neither "s" nor "sk" before it. Return or a lost focus publishes at once, and the long wait
// after them shows that the pending pause adds no second report. The cross clicked at 600 starts a
// pause of its own, hence the empty text at 1100.
TEST_F(TypingTest, SearchFieldPublishesOncePerPauseOrWhenEditingEnds)
{
    const std::vector<Timeline> timelines = {
        {"sky at 100 ms a key",
         {{Step::Type, "s"}, {Step::Wait, {}, 100}, {Step::Type, "k"}, {Step::Wait, {}, 100}, {Step::Type, "y"},
          {Step::Wait, {}, 1000}},
         {{700, "sky"}},
         true,
         "sky"},
        {"sk then Return",
         {{Step::Type, "s"}, {Step::Wait, {}, 100}, {Step::Type, "k"}, {Step::Wait, {}, 100}, {Step::Return},
          {Step::Wait, {}, 1000}},
         {{200, "sk"}},
         true,
         "sk"},
        {"focus lost while waiting",
         {{Step::Type, "sk"}, {Step::Wait, {}, 100}, {Step::FocusAway}, {Step::Wait, {}, 1000}},
         {{100, "sk"}},
         false,
         "sk"},
        {"the cross clears and keeps editing",
         {{Step::Type, "sky"}, {Step::Wait, {}, 600}, {Step::ClickIcon}, {Step::Wait, {}, 600}},
         {{500, "sky"}, {1100, ""}},
         true,
         ""},
        {"Escape changes nothing",
         {{Step::Type, "sky"}, {Step::Wait, {}, 600}, {Step::Escape}, {Step::Wait, {}, 600}},
         {{500, "sky"}},
         true,
         "sky"},
    };
    for (const Timeline& row : timelines) {
        SCOPED_TRACE(row.name);
        // Each timeline gets a fresh clock, made before its scene, so no time or callback carries
        // over from the row before.
        VirtualClock clock;
        QQuickWindow* window = scene(R"(
            Column {
                VelSearchField { objectName: "search"; width: 200; closeSearchIconObjectName: "searchIcon" }
                Rectangle { objectName: "plain"; width: 50; height: 20; activeFocusOnTab: true }
                // Timers alone run on the system's clock: a running animation
                // puts them on the test's.
                Item { NumberAnimation on x { from: 0; to: 1; duration: 1000; loops: Animation.Infinite } }
            })");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(activate(window));
        QQuickItem* search = item("search");
        // This input is not named in the scene above: it is the one inside the search field.
        focus("nameInput");
        std::vector<std::pair<qint64, QString>> seen;
        const qint64 start = clock.elapsed();
        // Starts from the text already there, so that only changes made by the steps are recorded.
        QString last = search->property("searchText").toString();
        const auto record = [&](qint64 now) {
            const QString text = search->property("searchText").toString();
            if (text != last)
                seen.emplace_back(now - start, text);
            last = text;
        };
        // Ticks catch what is published in the middle of a wait. The call after each step catches
        // what Return or a lost focus publishes while the clock stands still. A text seen by both
        // is recorded once, as it then equals the last one.
        clock.onTick = record;
        for (const Step& step : row.steps) {
            switch (step.kind) {
            case Step::Type: typeText(window, step.keys); break;
            case Step::Wait: clock.advanceBy(step.ms); break;
            case Step::Return: QTest::keyClick(window, Qt::Key_Return); break;
            case Step::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
            case Step::FocusAway: focus("plain"); break;
            case Step::ClickIcon: click(window, item("searchIcon")); break;
            }
            record(clock.elapsed());
        }
        EXPECT_EQ(seen, row.published);
        EXPECT_EQ(search->property("inputText").toString(), row.typedAtEnd);
        EXPECT_EQ(search->property("cursorVisible").toBool(), row.focusedAtEnd);
        // Dark with a border while editing, mid-grey without one at rest.
        EXPECT_EQ(search->property("color").value<QColor>(), QColor(row.focusedAtEnd ? "#1B1B1B" : "#414141"));
        // The callback refers to locals declared after the clock, which are gone before it is; it
        // must not outlast them.
        clock.onTick = nullptr;
    }
}

// The flag has to follow the set of editing inputs and not the latest report: when focus passes
// between two inputs, one ends and the other begins, and the flag must hold whichever is told
// first.
TEST_F(TypingTest, EveryEditorHoldsTheEditingFlagUntilTheLastOneEnds)
{
    QQuickWindow* window = scene(R"(
        Column {
            VelTextInput { objectName: "input"; width: 100; height: 20 }
            VelTextField { objectName: "field"; width: 100; height: 20 }
            Rectangle { objectName: "plain"; width: 50; height: 20; activeFocusOnTab: true }
            Loader { objectName: "loader"; sourceComponent: VelTextInput { objectName: "loaded"; width: 100; height: 20 } }
        })");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(activate(window));
    EXPECT_FALSE(editing());
    focus("input");
    EXPECT_TRUE(editing());
    focus("plain");
    EXPECT_FALSE(editing());
    focus("input");
    focus("field");
    EXPECT_TRUE(editing()) << "focus passed from one input to another";

    // A popup window reports its active state without naming itself: its
    // closing must not clear the flag under the focused field.
    editState()->setProperty("isEditingInProgress", true);
    // The pair of writes plays the popup: it opens, then closes, while the text field keeps the
    // focus.
    editState()->setProperty("isEditingInProgress", false);
    EXPECT_TRUE(editing()) << "a closing popup cleared the flag while a field edits";
    focus("plain");
    EXPECT_FALSE(editing());

    // An editor that goes away while editing stops counting.
    focus("loaded");
    EXPECT_TRUE(editing());
    item("loader")->setProperty("active", false);
    QCoreApplication::processEvents();
    // The loader drops its item by a deferred deletion, which processEvents leaves pending when
    // called outside an event loop. Sending it here makes the input really go before the flag is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editing());
}

} // namespace
} // namespace widgets_test
