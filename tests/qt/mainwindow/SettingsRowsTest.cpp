// The rows of the settings window over the real settings object: the
// labelled row, its combo box and folder variants, and the settings combo
// box over a list model and over an array of objects.
#include "WidgetsFixture.h"

#include <QColor>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace widgets_test {
namespace {

// Drives settings rows built from QML snippets as a user would, then checks texts, geometry and
// signals. A test passes its snippet to scene(), fetches the items by object name and sends real
// mouse and key events to their window. Looped tests load a new scene for each case, so item
// pointers are looked up again after every scene() call. Signal spies are set up before the click
// or key they count. The folder dialog has no name to look up, so shownFolderDialog() searches the
// window's objects for it.
class SettingsRowsTest : public WidgetsFixture {
protected:
    // Matches by class name through inherits(), which needs no header for the dialog's type. A
    // dialog that exists but is not visible is passed over, so the result stays null until one is
    // open and can serve as a polling condition.
    QObject* shownFolderDialog() const
    {
        for (QObject* candidate : window->findChildren<QObject*>())
            if (candidate->inherits("QQuickFolderDialogImpl") && candidate->property("visible").toBool())
                return candidate;
        return nullptr;
    }
};

TEST_F(SettingsRowsTest, LabeledItemShowsItsLabelControlAndComment)
{
    // Five characters repeated 80 times make 400, too many for one line within the 300 pixels
    // allowed below, so this case forces the comment to wrap.
    const QString longComment = QString(QStringLiteral("word ")).repeated(80);
    struct Case {
        const char* name;
        QString comment;
        bool commentShown;
    };
    for (const Case& c : {Case{"no comment", QString(), false}, Case{"short", QStringLiteral("Takes effect at once"), true},
                          Case{"long", longComment, true}}) {
        SCOPED_TRACE(c.name);
        // The comment text goes into a QML string literal without escaping, so the texts of the
        // cases must hold no quotes, backslashes or line breaks.
        scene("LabeledSettingsItem { objectName: \"row\"; text: \"Language:\"; comment: \"" + c.comment.toUtf8() +
                  "\"; control: Rectangle { objectName: \"rowControl\"; width: 100; height: 21 } }",
              800, 400);
        QQuickItem* row = item(QStringLiteral("row"));
        ASSERT_NE(row, nullptr);
        QQuickItem* label = item(QStringLiteral("settingsItemLabel"));
        QQuickItem* control = item(QStringLiteral("rowControl"));
        QQuickItem* comment = item(QStringLiteral("settingsItemComment"));
        ASSERT_TRUE(label && control && comment);
        EXPECT_EQ(label->property("text").toString(), QStringLiteral("Language:"));
        EXPECT_EQ(label->property("horizontalAlignment").toInt(), Qt::AlignRight);
        // The position check that follows subtracts one pixel, so a control that starts exactly at
        // the label's right edge still passes.
        EXPECT_EQ(label->width(), 227);
        // The control beside the label, the comment under the control, wrapped.
        EXPECT_GT(control->mapToScene({0, 0}).x(), label->mapToScene({0, 0}).x() + label->width() - 1);
        EXPECT_EQ(comment->isVisible(), c.commentShown);
        if (c.commentShown) {
            // Both tops are mapped to the scene because y() is relative to an item's own parent,
            // and the two need not share one.
            EXPECT_GE(comment->mapToScene({0, 0}).y(), control->mapToScene({0, 0}).y() + control->height());
            EXPECT_LE(comment->width(), 300);
            EXPECT_EQ(comment->property("leftPadding").toReal(), 20);
        }
        // A lower bound only: with no comment the row must be at least the control's 21 pixels
        // high, with one it must also hold the wrapped text.
        EXPECT_GE(row->implicitHeight(), control->height() + (c.commentShown ? comment->height() : 0));

        // The click lands on the label, not on the control, and still has to count as a click on
        // the row.
        QSignalSpy clicked(row, SIGNAL(clicked()));
        QTest::mouseClick(row->window(), Qt::LeftButton, {},
                          label->mapToScene({label->width() / 2, label->height() / 2}).toPoint());
        EXPECT_EQ(clicked.count(), 1);
    }
}

TEST_F(SettingsRowsTest, LabeledComboboxShowsTitlesAndReemitsActivated)
{
    scene(R"(
        LabeledCombobox {
            objectName: "row"
            text: "Language:"
            model: Settings.languageController.model
            currentIndex: 3
        })",
          800, 600);
    QQuickItem* row = item(QStringLiteral("row"));
    QQuickItem* combo = item(QStringLiteral("labeledComboBox"));
    ASSERT_TRUE(row && combo);
    EXPECT_EQ(combo->property("displayText").toString(), QStringLiteral("Español (España)"));
    // Seventeen rows give the indexes 0 to 16; the test of the plain combo box below finds its
    // other language at 16, the last one.
    EXPECT_EQ(combo->property("count").toInt(), 17);

    QSignalSpy activated(row, SIGNAL(activated(int)));
    // Key events go to the item with active focus, so without this the keys below would not reach
    // the combo box.
    combo->forceActiveFocus();
    // The steps build on one another from the initial index 3: Down gives 4, Down gives 5, Up
    // gives 4 again. That leaves row 4 current when the list is opened.
    struct Step {
        Qt::Key key;
        int index;
    };
    // The keys move through the rows; each choice reaches the row's signal.
    for (const Step s : {Step{Qt::Key_Down, 4}, Step{Qt::Key_Down, 5}, Step{Qt::Key_Up, 4}}) {
        QTest::keyClick(combo->window(), s.key);
        ASSERT_EQ(activated.count(), 1) << s.index;
        // Taking the signal out empties the spy, so the next step can again expect a count of
        // exactly one.
        EXPECT_EQ(activated.takeFirst().at(0).toInt(), s.index);
    }

    // And a click on a row of the open list.
    QTest::mouseClick(combo->window(), Qt::LeftButton, {},
                      combo->mapToScene({combo->width() / 2, combo->height() / 2}).toPoint());
    auto* popup = combo->property("popup").value<QObject*>();
    // The list is usable only once it has fully opened; a click sent earlier could miss its row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(list, nullptr);
    QQuickItem* first = nullptr;
    // The list view creates its row items on demand, and itemAtIndex gives null until the item
    // exists, hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
        return first != nullptr;
    }));
    QTest::mouseClick(combo->window(), Qt::LeftButton, {},
                      first->mapToScene({first->width() / 2, first->height() / 2}).toPoint());
    // Row 0 differs from the current row 4, and choosing it must emit once, not once for the press
    // and again for the closing list.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 0);
}

TEST_F(SettingsRowsTest, SettingsComboBoxTakesModelsAndArrays)
{
    scene(R"(
        Column {
            SettingsComboBox {
                objectName: "overModel"
                model: Settings.languageController.model
                textRole: "title"
                valueRole: "value"
                currentIndex: 1
            }
            SettingsComboBox {
                objectName: "overArray"
                model: [{ "name": "Inches", "unit": 0 }, { "name": "Centimeters", "unit": 1 }, { "name": "Pixels", "unit": 2 }]
                textRole: "name"
                valueRole: "unit"
                currentIndex: 2
            }
        })",
          800, 400);
    struct Case {
        const char* name;
        const char* text;
        QVariant value;
        // A second value of the same box, looked up by indexOfValue to show that the value role
        // works for rows other than the current one.
        QVariant otherValue;
        int otherIndex;
    };
    for (const Case& c : {Case{"overModel", "English (United Kingdom)", QStringLiteral("gb"), QStringLiteral("th"), 16},
                          Case{"overArray", "Pixels", 2, 0, 0}}) {
        SCOPED_TRACE(c.name);
        QQuickItem* combo = item(QString::fromLatin1(c.name));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->property("displayText").toString(), QString::fromUtf8(c.text));
        // QVariant compares numbers by value, so the int 2 matches whatever numeric type the
        // JavaScript array yields.
        EXPECT_EQ(combo->property("currentValue"), c.value);
        int index = -1;
        ASSERT_TRUE(QMetaObject::invokeMethod(combo, "indexOfValue", Q_RETURN_ARG(int, index),
                                              Q_ARG(QVariant, c.otherValue)));
        EXPECT_EQ(index, c.otherIndex);
        // Both boxes hold a label of this name, so the search starts at the box and not at the
        // window.
        QQuickItem* label = findItem(combo, QStringLiteral("settingsComboBoxLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("color").value<QColor>(), QColor(Qt::white));
    }
}

TEST_F(SettingsRowsTest, LabeledFolderDialogShowsThePathAndAnnouncesTheChoice)
{
    const QString start = QString::fromStdString((folder / "start").string());
    const QString chosen = QString::fromStdString((folder / "chosen").string());
    QDir().mkpath(start);
    QDir().mkpath(chosen);
    struct Case {
        const char* name;
        QString path;
    };
    // The row takes the folder as a local path or as file URL text.
    for (const Case& c : {Case{"local path", start}, Case{"file URL", QUrl::fromLocalFile(start).toString()}}) {
        SCOPED_TRACE(c.name);
        scene("LabeledFolderDialog { objectName: \"row\"; text: \"Folder:\"; title: \"Pick a folder\"; path: \"" +
                  c.path.toUtf8() + "\" }",
              900, 700);
        QQuickItem* row = item(QStringLiteral("row"));
        ASSERT_NE(row, nullptr);
        // Either form must end as the plain local path: a file URL text is shown without its
        // scheme.
        EXPECT_EQ(item(QStringLiteral("folderPath"))->property("text").toString(), start);
        QSignalSpy selected(row, SIGNAL(folderSelected(QVariant)));
        QQuickItem* browse = item(QStringLiteral("browseFolderButton"));
        ASSERT_NE(browse, nullptr);
        QTest::mouseClick(row->window(), Qt::LeftButton, {},
                          browse->mapToScene({browse->width() / 2, browse->height() / 2}).toPoint());
        QObject* shown = nullptr;
        // The assignment inside the condition keeps the dialog found by the last poll, so no
        // second search is needed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = shownFolderDialog()) != nullptr; }));
        EXPECT_EQ(shown->property("currentFolder").toUrl(), QUrl::fromLocalFile(start));
        EXPECT_EQ(shown->property("title").toString(), QStringLiteral("Pick a folder"));
        // Sets the choice directly and accepts, in place of browsing to the folder. The signal is
        // counted right after accept() with no wait, so the row has to emit it before that call
        // returns.
        shown->setProperty("selectedFolder", QUrl::fromLocalFile(chosen));
        ASSERT_TRUE(QMetaObject::invokeMethod(shown, "accept"));
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(0).toUrl(), QUrl::fromLocalFile(chosen));
        // Showing a choice is the caller's business.
        EXPECT_EQ(item(QStringLiteral("folderPath"))->property("text").toString(), start);
    }
}

} // namespace
} // namespace widgets_test
