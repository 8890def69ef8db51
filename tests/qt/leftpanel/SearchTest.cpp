// The search of the colour-filter panel: applied once after typing pauses,
// at once on Return; it opens the section that still shows something, says
// when nothing matches, and highlights matches literally.

#include "LeftPanelFixture.h"

#include "preset/PresetsController.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTest>

namespace leftpanel_test {
namespace {

// Drives the panel's search field with key presses and mouse clicks and reads the outcome back
// from the panel's items by object name. SetUp shows the panel, keeps the search block in the
// shared search pointer and clicks into the field, so a test body can start typing. The typed text
// and the applied text are two values: the field holds the first, the block's searchText the
// second, and they differ while the typing pause runs. Results that arrive later are polled with
// qWaitFor, which keeps the event loop turning.
class SearchTest : public LeftPanelFixture {
protected:
    SearchTest() : LeftPanelFixture(Type::ColorLumo) {}

    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use search
        // without checking it again.
        ASSERT_NE(showPanel(), nullptr);
        search = inPanel(QStringLiteral("globalSearchBlock"));
        ASSERT_NE(search, nullptr);
        click(testsupport::findItem(inPanel(QStringLiteral("searchField")), QStringLiteral("nameInput")));
    }

    QString applied() const { return search->property("searchText").toString(); }
    bool appliedIs(const QString& text) const
    {
        // Returns true as soon as the text matches and false once qWaitFor's time runs out, so the
        // caller has to assert the result.
        return QTest::qWaitFor([&] { return applied() == text; });
    }
    // False both for an item that does not exist and for one that is hidden. isVisible() also
    // takes the parents into account, so an item inside a hidden section counts as not shown.
    bool shown(const char* name) const
    {
        QQuickItem* found = inPanel(QString::fromLatin1(name));
        return found && found->isVisible();
    }
    // Every name of a role of the model, in row order.
    static QStringList names(QAbstractItemModel* model, const QByteArray& role)
    {
        QStringList all;
        // roleNames() maps numbers to names, so key() searches it backwards; -1 stands for a role
        // name the model does not have.
        const int key = model->roleNames().key(role, -1);
        for (int row = 0; row < model->rowCount(); ++row)
            all << model->index(row, 0).data(key).toString();
        return all;
    }

    QQuickItem* search = nullptr;
};

TEST_F(SearchTest, TypingAppliesOnceAfterThePauseAndReturnAtOnce)
{
    // The item's signal is declared to C++ only by name, so the spy takes the string form of the
    // signature.
    QSignalSpy changes(search, SIGNAL(searchTextChanged()));
    type(QStringLiteral("bla"));
    // Read before the pause has run out: the letters are in the field, but the applied text is
    // still empty.
    EXPECT_EQ(applied(), QString());
    ASSERT_TRUE(appliedIs(QStringLiteral("bla")));
    // Three letters give one change, which shows that the pause starts again with each letter
    // instead of applying "b", "bl" and "bla" in turn.
    EXPECT_EQ(changes.count(), 1);

    type(QStringLiteral("c"));
    QTest::keyClick(window(), Qt::Key_Return);
    // Read with no wait after Return. The new letter is added to the text already there, so "bla"
    // and "c" make "blac", the second change.
    EXPECT_EQ(applied(), QStringLiteral("blac"));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(SearchTest, TextMatchingOnlyFiltersOpensTheFiltersAndNothingMatchingSaysSo)
{
    // A filter whose name no preset's shown name holds.
    auto* presets = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    auto* filters = qobject_cast<QAbstractItemModel*>(contextObject("FiltersDBModel"));
    ASSERT_NE(presets, nullptr);
    ASSERT_NE(filters, nullptr);
    const QStringList presetNames = names(presets, "preset_ui_name");
    QString onlyFilter;
    for (const QString& filter : names(filters, "filter_name")) {
        // A filter qualifies only if no preset name contains it, whatever the case: a filter "Sky"
        // is ruled out by a preset "Blue sky". An empty filter name is contained in any string, so
        // it is ruled out as soon as there is one preset.
        if (std::none_of(presetNames.begin(), presetNames.end(),
                         [&](const QString& p) { return p.contains(filter, Qt::CaseInsensitive); })) {
            onlyFilter = filter;
            break;
        }
    }
    ASSERT_FALSE(onlyFilter.isEmpty());
    // The presets section has to be open at the start, otherwise its closing below would prove
    // nothing.
    ASSERT_TRUE(sectionOpen(QStringLiteral("presetsSectionSwitch")));
    // Kept to compare with after the search is cleared, so the test does not depend on which of
    // the two lists the panel shows at the start.
    const bool presetsBefore = shown("regularPresetsAccordion");
    const bool filtersBefore = shown("filters");

    type(onlyFilter);
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionOpen(QStringLiteral("filtersSectionSwitch")); }));
    EXPECT_FALSE(shown("regularPresetsAccordion"));
    EXPECT_FALSE(sectionOpen(QStringLiteral("presetsSectionSwitch")));
    EXPECT_FALSE(shown("noResultsText"));
    EXPECT_FALSE(shown("Categories"));

    // Nothing at all: the notice, and the history still there.
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A has selected the earlier text, so this replaces it instead of adding to it.
    type(QStringLiteral("zzqxw"));
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("noResultsText"); }));
    EXPECT_EQ(inPanel(QStringLiteral("noResultsHeader"))->property("text").toString(),
              QStringLiteral("0 results for \"zzqxw\""));
    EXPECT_FALSE(shown("filters"));
    EXPECT_TRUE(shown("historyScrollViewAccordion"));

    // A click on the notice itself clears the search. A null and an empty QString compare equal,
    // so the wait below accepts either.
    click(inPanel(QStringLiteral("noResultsText")));
    ASSERT_TRUE(appliedIs(QString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("Categories"); }));
    EXPECT_FALSE(shown("noResultsText"));
    EXPECT_EQ(shown("regularPresetsAccordion"), presetsBefore);
    EXPECT_EQ(shown("filters"), filtersBefore);
    // The section the last search opened stays open.
    EXPECT_TRUE(sectionOpen(QStringLiteral("historySectionSwitch")));
}

TEST_F(SearchTest, MatchesAreHighlightedAsTypedAndTheNameStaysText)
{
    auto* presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    ASSERT_NE(presets, nullptr);
    // The name is chosen for its signs: "&" has to be escaped in rich text, and "(" has a meaning
    // of its own in a regular expression.
    presets->savePreset(QStringLiteral("Black & White amp (1)"), false, QVariant());
    testsupport::closeAllPopups();
    // The saved notice's banner took the keyboard.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    struct Case {
        const char* typed;
        const char* shown;
    };
    // Escaped, the name reads "Black &amp; White amp (1)", which holds "amp" twice. Only the word
    // may be coloured; a match inside the entity would break the markup. The second case expects
    // "(" to be found as a plain character.
    for (const Case& c : {Case{"amp", "Black &amp; White <font color=\"#ffcf2e\">amp</font> (1)"},
                          Case{"(", "Black &amp; White amp <font color=\"#ffcf2e\">(</font>1)"}}) {
        click(testsupport::findItem(inPanel(QStringLiteral("searchField")), QStringLiteral("nameInput")));
        // On the second pass the field still holds "amp"; selecting it first makes the new text
        // replace it.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(QString::fromLatin1(c.typed));
        QTest::keyClick(window(), Qt::Key_Return);
        QQuickItem* label = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The preset's item is named after the preset without its spaces and signs. It is
            // looked up anew on each poll, and label keeps the result of the last one.
            QQuickItem* item = inPanel(QStringLiteral("BlackWhiteamp1"));
            QQuickItem* name = item ? testsupport::findItem(item, QStringLiteral("presetNameDisplay")) : nullptr;
            label = name;
            return name != nullptr;
        })) << c.typed;
        // value(0) gives null for an item without children, which the next line catches.
        QQuickItem* text = label->childItems().value(0);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return text->property("text").toString() == QString::fromLatin1(c.shown); }))
            << c.typed << ": " << text->property("text").toString().toStdString();
    }
}

// A person who searched, picked and then clicks on the photograph has left
// the search: the field lets the keyboard go, so Ctrl+Z undoes the last step
// instead of the typing.
TEST_F(SearchTest, AClickOnThePhotographEndsTheTypingAndCtrlZUndoesTheLastStep)
{
    open(photo("600x400"));
    QObject* history = contextObject("HistoryCommandController");
    auto* presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
    QObject* editing = contextObject("TextEditStateContoller");
    ASSERT_TRUE(history && presets && model && editing);
    const uint before = history->property("currentIndex").toUInt();
    // Presets are applied by preset_name, not by the preset_ui_name that the filter search test
    // reads.
    presets->applyPreset(model->index(0, 0).data(model->roleNames().key("preset_name")).toString());
    // Applying may raise a popup, so each poll answers the one on screen with its first button
    // until the history has moved on by exactly one step.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (testsupport::shownPopup())
            testsupport::answerPopup(0);
        return history->property("currentIndex").toUInt() == before + 1;
    }));
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    QQuickItem* input = testsupport::findItem(inPanel(QStringLiteral("searchField")), QStringLiteral("nameInput"));
    ASSERT_NE(input, nullptr);
    click(input);
    type(QStringLiteral("bla"));
    // Both the focus and the editing flag must be set before the click, so that their loss below
    // is the click's doing.
    ASSERT_TRUE(input->hasActiveFocus());
    ASSERT_TRUE(editing->property("isEditingInProgress").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputImage() != nullptr; }));
    click(outputImage());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !input->hasActiveFocus(); }));
    EXPECT_FALSE(editing->property("isEditingInProgress").toBool());
    // Leaving the field ends the typing, not the search: the text stays applied.
    EXPECT_EQ(applied(), QStringLiteral("bla"));

    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return history->property("currentIndex").toUInt() == before; }))
        << history->property("currentIndex").toUInt();
    // The unchanged field shows that Ctrl+Z went to the history and not to the text input.
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("bla"));
}

} // namespace
} // namespace leftpanel_test
