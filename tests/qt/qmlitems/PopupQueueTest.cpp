// The process-wide popup queue: order and signals, identities, the
// show-again store, what each button runs, refusing buttons, the disabled
// mode, contents from other threads. The views are the basic controls'.
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qmlitems_test {
namespace {

using testsupport::answerPopup;
using testsupport::closeAllPopups;
using testsupport::shownPopup;
using ui::velControls::PopupContent;
using ui::velControls::PopupController;
using Journal = std::vector<std::string>;

// Refuses to end with the first button while its input is not accepted.
class GuardedContent : public PopupContent {
public:
    using PopupContent::PopupContent;
    // Buttons other than the first pass at any time; the first is held back until a test sets
    // accepted.
    bool canClose(int button) const override { return button != DEFAULT_OK_BUTTON || accepted; }
    bool accepted = false;
};

// The journal takes the controller's signals and the contents' callbacks in one list, so a test
// can compare the order between them. The controller outlives each test, so the constructor and
// the destructor both bring it back to an empty, enabled queue.
class PopupQueue : public testing::Test {
protected:
    PopupQueue()
    {
        // Done before the signals are connected, so popups left by an earlier test add nothing to
        // this journal.
        closeAllPopups();
        popups.setEnabled(true);
        // Choices go to an ini file in this test's own folder, so none carries over to another
        // test.
        popups.setSettings(&store);
        QObject::connect(&popups, &PopupController::visibleChanged, &popups,
                         [this](bool visible) { note(visible ? "shown" : "hidden"); });
        // getContent() is used without a null check: this relies on the signal coming only with a
        // content on show. Closing the last popup notes "hidden" and no "content" line.
        QObject::connect(&popups, &PopupController::contentChanged, &popups, [this] {
            note("content " + popups.getContent()->title().toStdString());
        });
    }
    ~PopupQueue() override
    {
        // The lambdas capture this fixture while the controller lives on, so they must go first;
        // closing the remaining popups then also notes nothing through them.
        QObject::disconnect(&popups, nullptr, &popups, nullptr);
        closeAllPopups();
        // The store is a member and dies after this body, so the controller must let go of it
        // here.
        popups.setSettings(nullptr);
        popups.setEnabled(true);
        // Carries out pending deleteLater() calls now, while the fixture that the contents'
        // callbacks capture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void note(const std::string& line)
    {
        // Keeps appends from different threads apart; the tests read the journal without this
        // lock.
        std::lock_guard lock(journalMutex);
        journal.push_back(line);
    }

    // Tests fill this by position and leave off the trailing fields, so the order of the fields
    // matters to them.
    struct Recipe {
        std::string title = "popup";
        QStringList labels{"OK", "Cancel"};
        QString key = {};
        bool storeForAnyButton = false;
        QString id = {};
        std::optional<std::size_t> callbacks = std::nullopt; // all labels when unset
    };
    // A content whose callbacks note "<title> <button>" and "<title> final".
    PopupContent* make(const Recipe& recipe)
    {
        std::vector<PopupContent::Callback> callbacks;
        // With three labels and callbacks = 2, buttons 0 and 1 get a callback and button 2 gets
        // none.
        const std::size_t count = recipe.callbacks.value_or(static_cast<std::size_t>(recipe.labels.size()));
        for (std::size_t i = 0; i < count; ++i)
            callbacks.push_back([this, recipe, i](const PopupContent*) { note(recipe.title + " " + std::to_string(i)); });
        // An identity selects the constructor that takes neither key nor final callback: such a
        // content ignores key and storeForAnyButton and never notes "final".
        if (!recipe.id.isEmpty()) {
            return new PopupContent(QString::fromStdString(recipe.title), QStringLiteral("text"), recipe.labels, callbacks,
                                    recipe.id);
        }
        // The lambdas copy the recipe, since the caller's is a temporary that is gone before a
        // button is pressed. The returned pointer is handed to showPopup(), and the tests don't
        // delete it.
        return new PopupContent(PopupContent::DoNotShowAgainPopup, QString::fromStdString(recipe.title), QString(),
                                QStringLiteral("text"), recipe.key, recipe.labels, callbacks, QString(),
                                recipe.storeForAnyButton,
                                [this, recipe](const PopupContent*) { note(recipe.title + " final"); });
    }

    // Must stay above the store, whose path lies in this folder: members are destroyed in reverse,
    // so the settings are written out before the folder's owner goes.
    testsupport::TestRoot root;
    QSettings store{QString::fromStdString((root.path() / "settings.ini").string()), QSettings::IniFormat};
    PopupController& popups = PopupController::instance();
    std::mutex journalMutex;
    Journal journal;
};

TEST_F(PopupQueue, ShowsOneAtATimeInArrivalOrderAndReopensForTheNext)
{
    for (const char* title : {"first", "second", "third"})
        popups.showPopup(make({title}));
    // Queuing the second and third sends no signal while the first is on show.
    EXPECT_EQ(journal, (Journal{"shown", "content first"}));
    EXPECT_EQ(shownPopup()->title(), "first");
    journal.clear();
    answerPopup(0);
    // The popup hides before its callbacks run, and the next one opens only after both have
    // finished.
    EXPECT_EQ(journal, (Journal{"hidden", "first 0", "first final", "shown", "content second"}));
    journal.clear();
    answerPopup(1);
    answerPopup(0);
    EXPECT_EQ(journal, (Journal{"hidden", "second 1", "second final", "shown", "content third", "hidden", "third 0",
                                "third final"}));
    EXPECT_FALSE(popups.isVisible());
    EXPECT_TRUE(popups.isEmpty());
    testsupport::QtMessageCapture messages;
    EXPECT_EQ(popups.getContent(), nullptr);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Request of content for non-existing popup. Popup queue is empty!"));
    popups.close(0); // nothing on show: nothing happens
    // Still the eight lines compared above: three for closing "second", two for opening "third",
    // three for closing it.
    EXPECT_EQ(journal.size(), 8u);
}

TEST_F(PopupQueue, OneContentOfAnIdentityAtATime)
{
    popups.showPopup(make({"error", {"OK"}, {}, false, "DB_ERROR_POPUP_ID"}));
    // Dropped, because a content of the same identity is still in the queue; its callback never
    // runs.
    popups.showPopup(make({"again", {"OK"}, {}, false, "DB_ERROR_POPUP_ID"}));
    // Contents without an identity are never taken for one another, whatever their texts.
    popups.showPopup(make({"plain"}));
    popups.showPopup(make({"plain"}));
    // Three answers empty the queue: "error" and the two "plain". A queued "again" would use up
    // one of them and show in the list below.
    for (int i = 0; i < 3; ++i)
        answerPopup(0);
    // The first content of this identity has been answered by now, so the identity is free again.
    popups.showPopup(make({"after", {"OK"}, {}, false, "DB_ERROR_POPUP_ID"}));
    answerPopup(0);
    Journal answered;
    // Keeps the first-button callbacks only, leaving out the signals and the "final" lines that
    // just the "plain" contents note.
    for (const std::string& line : journal) {
        if (line.ends_with(" 0"))
            answered.push_back(line);
    }
    EXPECT_EQ(answered, (Journal{"error 0", "plain 0", "plain 0", "after 0"}));
}

TEST_F(PopupQueue, TheShowAgainChoiceIsStoredForTheButtonsItCountsFor)
{
    struct Case {
        const char* name;
        bool storeForAnyButton;
        int pressed;
        // Unset means that the key must be missing from the store, which differs from a stored
        // false.
        std::optional<bool> stored;
        const char* nextRuns; // what the next content of that key runs at once, or "" when it is shown
    };
    // A stored false makes the next content run its first button's callback, even where the choice
    // was stored by pressing the second. Closing the window stores nothing, even when any button
    // counts.
    const Case cases[] = {
        {"first button", false, 0, false, "next 0"},
        {"second button, first only", false, 1, std::nullopt, ""},
        {"second button, any button", true, 1, false, "next 0"},
        {"window closed", true, PopupContent::CLOSE_BUTTON, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A false left by the case before would answer "asked" at once, and there would be no
        // shown popup to tick.
        store.clear();
        popups.showPopup(make({"asked", {"OK", "Cancel"}, "showTestPopup", c.storeForAnyButton}));
        shownPopup()->setShowAgainValue(false); // the check box ticked
        answerPopup(c.pressed);
        EXPECT_EQ(store.contains("showTestPopup") ? std::optional(store.value("showTestPopup").toBool()) : std::nullopt,
                  c.stored);
        journal.clear();
        popups.showPopup(make({"next", {"OK", "Cancel"}, "showTestPopup", c.storeForAnyButton}));
        // An empty string marks the case where the content is shown. When the choice is stored,
        // the callbacks run without a "shown" line and the queue stays empty.
        if (*c.nextRuns) {
            EXPECT_EQ(journal, (Journal{c.nextRuns, "next final"}));
            EXPECT_FALSE(shownPopup());
        } else {
            EXPECT_EQ(journal, (Journal{"shown", "content next"}));
            // Takes "next" off the queue so that the following case starts with nothing on show.
            answerPopup(PopupContent::CLOSE_BUTTON);
        }
    }
}

TEST_F(PopupQueue, EachButtonRunsItsOwnCallbackThenTheFinalOne)
{
    struct Case {
        const char* name;
        QStringList labels;
        std::optional<std::size_t> callbacks;
        int pressed;
        Journal runs;
        bool outOfRange;
    };
    // Closing runs callback 1 if there are two buttons; with one button only the final callback is
    // left. In the four-button case make() does supply a callback for button 3, yet it must not
    // run.
    const Case cases[] = {
        {"closing counts as the second button", {"Yes", "No"}, {}, PopupContent::CLOSE_BUTTON, {"p 1", "p final"}, false},
        {"closing a one-button popup", {"OK"}, {}, PopupContent::CLOSE_BUTTON, {"p final"}, false},
        {"third of three", {"A", "B", "C"}, {}, PopupContent::CUSTOM_BUTTON, {"p 2", "p final"}, false},
        {"a fourth button has no callback of its own", {"A", "B", "C", "D"}, {}, 3, {"p final"}, false},
        {"a missing callback does nothing", {"A", "B", "C"}, 2, 2, {"p final"}, false},
        {"return on a popup without buttons", {}, {}, PopupContent::DEFAULT_OK_BUTTON, {"p final"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.showPopup(make({"p", c.labels, {}, false, {}, c.callbacks}));
        // Drops the "shown" and "content p" lines, which are not part of the expected runs.
        journal.clear();
        testsupport::QtMessageCapture messages;
        answerPopup(c.pressed);
        // The place of "hidden" is checked by the ordering test; here only the callbacks count.
        journal.erase(std::remove_if(journal.begin(), journal.end(),
                                     [](const std::string& line) { return line == "hidden"; }),
                      journal.end());
        EXPECT_EQ(journal, c.runs);
        // Pressing a button that a popup without buttons lacks is logged as critical; a label that
        // merely has no callback is not.
        EXPECT_EQ(messages.contains(QtCriticalMsg, "index out of range"), c.outOfRange);
    }
}

TEST_F(PopupQueue, ARefusedButtonLeavesThePopupOnShow)
{
    // There are no callbacks, so closing it can add only "hidden" to the journal.
    auto* content = new GuardedContent(PopupContent::SimplePopup, QStringLiteral("name"), QStringLiteral("Name it"),
                                       QString(), {"OK", "Cancel"}, {}, false);
    popups.showPopup(content);
    journal.clear();
    // A refused close sends no signal and keeps the same content, so the pointer stays usable for
    // the second attempt.
    popups.close(0);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(popups.isVisible());
    EXPECT_EQ(shownPopup(), content);
    content->accepted = true;
    answerPopup(0);
    EXPECT_EQ(journal, Journal{"hidden"});
    EXPECT_TRUE(popups.isEmpty());
}

TEST_F(PopupQueue, WhileDisabledTheFirstButtonAnswersAndNoChoiceIsReplaced)
{
    // One key already holds a refusal and the other is absent, so the test sees both an existing
    // choice kept and no new one written.
    store.setValue("showDeclinedPopup", false);
    popups.setEnabled(false);
    popups.showPopup(make({"declined", {"OK", "Cancel"}, "showDeclinedPopup"}));
    popups.showPopup(make({"fresh", {"OK", "Cancel"}, "showFreshPopup"}));
    // Both are answered inside showPopup(), with no "shown" or "hidden" between the callbacks.
    EXPECT_EQ(journal, (Journal{"declined 0", "declined final", "fresh 0", "fresh final"}));
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_FALSE(store.value("showDeclinedPopup").toBool());
    EXPECT_FALSE(store.contains("showFreshPopup"));
}

TEST_F(PopupQueue, ContentsFromOtherThreadsAreAnsweredOnTheGuiThread)
{
    QThread* gui = QThread::currentThread();
    std::vector<QThread*> ranOn;
    std::mutex ranOnMutex;
    // The same recorder serves as button callback and as final callback, so each answered content
    // adds two entries: 2 after the first, 4 after the second.
    const auto content = [&](const char* title) {
        const auto record = [&](const PopupContent*) {
            std::lock_guard lock(ranOnMutex);
            ranOn.push_back(QThread::currentThread());
        };
        return new PopupContent(PopupContent::SimplePopup, QString::fromLatin1(title), QString(), QStringLiteral("text"),
                                QString(), {"OK"}, {record}, QString(), false, record);
    };
    // Answered at once while disabled, and answered by the user.
    popups.setEnabled(false);
    // The content is built on the pool thread, so as a QObject it belongs to that thread at first.
    QThreadPool::globalInstance()->start([&] { popups.showPopup(content("at once")); });
    QThreadPool::globalInstance()->waitForDone();
    // waitForDone() shows only that showPopup() has returned. The answer comes through this
    // thread's event loop, which qWaitFor() keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn.size() == 2u; }));
    popups.setEnabled(true);
    QThreadPool::globalInstance()->start([&] { popups.showPopup(content("asked")); });
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popups.isEmpty(); }));
    // The content must have been moved to this thread on its way to the queue.
    EXPECT_EQ(popups.getContent()->thread(), gui);
    answerPopup(0);
    ASSERT_EQ(ranOn.size(), 4u);
    EXPECT_EQ(std::count(ranOn.begin(), ranOn.end(), gui), 4);
}

// The application ends before a content from a worker reaches the queue.
TEST_F(PopupQueue, AContentFromAnotherThreadThatIsNeverDeliveredIsDeleted)
{
    // Atomic because the slot runs directly in whichever thread deletes the content.
    std::atomic<bool> deleted{false};
    QThreadPool::globalInstance()->start([&] {
        PopupContent* late = make({.title = "late"});
        QObject::connect(late, &QObject::destroyed, [&] { deleted = true; });
        popups.showPopup(late);
    });
    // Waits without running this thread's events, so the delivery to the controller is still
    // pending afterwards.
    QThreadPool::globalInstance()->waitForDone();
    // Discards that pending delivery; the content must be deleted along with it, as nothing else
    // would do so.
    QCoreApplication::removePostedEvents(&popups);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(popups.isEmpty());
}

TEST(PopupButtons, FirstIsMainAndOnlyTheEnabledStateIsWritable)
{
    PopupContent content(QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("x"), {"Save", "Discard", "Cancel"},
                         false);
    QAbstractItemModel* buttons = content.buttons();
    ASSERT_EQ(buttons->rowCount(), 3);
    // The role numbers are used as plain literals below. Role 0 is also Qt::DisplayRole, so data()
    // without a role gives the type, not the text.
    EXPECT_EQ(buttons->roleNames(), (QHash<int, QByteArray>{{0, "buttonType"}, {1, "buttonEnabled"}, {2, "buttonText"}}));
    QStringList types;
    for (int row = 0; row < 3; ++row)
        types.append(buttons->index(row, 0).data(0).toString());
    EXPECT_EQ(types, (QStringList{"main", "secondary", "secondary"}));
    EXPECT_EQ(buttons->index(1, 0).data(2).toString(), "Discard");
    EXPECT_FALSE(content.boldSubject());
    EXPECT_FALSE(content.showAgain());

    QSignalSpy changed(buttons, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(buttons->setData(buttons->index(0, 0), false, 1));
    EXPECT_FALSE(buttons->index(0, 0).data(1).toBool());
    EXPECT_TRUE(buttons->setData(buttons->index(0, 0), false, 1)); // announced even when unchanged
    EXPECT_EQ(changed.count(), 2);
    // Text and type are refused, even when the type written equals the present one. Row 3 lies
    // past the last row, 2.
    EXPECT_FALSE(buttons->setData(buttons->index(0, 0), "Other", 2));
    EXPECT_FALSE(buttons->setData(buttons->index(0, 0), "main", 0));
    EXPECT_FALSE(buttons->setData(buttons->index(3, 0), true, 1));
    EXPECT_EQ(buttons->index(0, 0).data(2).toString(), "Save");
    // Refused writes announce nothing, so the count stays at the two accepted ones.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace qmlitems_test
