// The categories of an application over the real database: the model and its
// write-back, the controller's popups, notifications, settings and
// transactions, and the proxies the views sort and filter them with.

#include "CategoriesFixture.h"
#include "ModelRecorder.h"

#include <categories/CategoryProxyModels.h>
#include <common/TextInputPopup.h>
#include <testsupport/QtMessageCapture.h>
#include <velControls/PopupController.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJSEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace presets_test;
using testsupport::answerPopup;
using testsupport::shownPopup;
using ui::categories::CategoriesTypeModel;
using ui::categories::Model;
using ui::common::TextInputPopup;
using ui::velControls::PopupContent;
namespace category = common::db::category;

// Each test starts with a controller whose first load is done. The controller is given the
// settings by reference and the notification bar by pointer. Both are members of the base class,
// so they are destroyed after it.
class Categories : public CategoriesFixture {
protected:
    // The base must run first: it creates the row of "Mine" in the database, and the controller's
    // first load then brings that row into the model.
    void SetUp() override
    {
        CategoriesFixture::SetUp();
        categories = makeCategories();
    }
    Model& model() { return *categories->model(); }
    // An id without a row becomes row -1, so data() and setData() meet an index that stands for no
    // row.
    QModelIndex rowOf(int id) { return model().index(model().rowOf(id).value_or(-1), 0); }
    // A column of the category's database row.
    QVariant stored(int id, const char* column)
    {
        // The first arg() fills %1 and the second %2: stored(7, "name") reads "SELECT name FROM
        // Categories WHERE id = 7". A missing row gives an invalid QVariant, which the tests use
        // as proof that a category is gone.
        return CategoriesFixture::stored(QStringLiteral("SELECT %1 FROM Categories WHERE id = %2").arg(column).arg(id));
    }
    // An empty title stands for "no popup", so comparing with an empty string checks that nothing
    // is shown.
    QString popupTitle()
    {
        PopupContent* popup = shownPopup();
        return popup ? popup->title() : QString();
    }
    // Null both when nothing is shown and when the popup is of another kind, so the tests assert
    // on it before they type into it.
    TextInputPopup* textPopup() { return qobject_cast<TextInputPopup*>(shownPopup()); }
    // The database refuses every statement on categories from now on.
    void breakCategoriesTable()
    {
        // Writes asked for earlier must run before the table is renamed, or they would fail as
        // well and the test would see an error it did not mean to cause.
        settle();
        dbtest::Peek peek(userFile());
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(peek.exec("ALTER TABLE Categories RENAME TO Gone"));
    }

    std::unique_ptr<ui::categories::Controller> categories;
    // Exists from the construction of the fixture, so it is in place before SetUp starts the first
    // load.
    testsupport::QtMessageCapture log;
};

// The cases run in order on one row and build on each other: "Portrait" becomes "portrait", then
// the favourite flag is set and set again, then the row is hidden and shown. Reordering them
// changes which edits count as changes.
TEST_F(Categories, EditsReachTheViewsAndTheDatabaseOnlyWhenTheyChangeSomething)
{
    // Checks the model's signals and indexes during the whole test and aborts the run as soon as
    // the model breaks the rules of QAbstractItemModel.
    QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int portrait = idOf("Portrait");
    const int row = rowOf(portrait).row();
    // arg() replaces both places of %1, so row 2 gives "changed 2-2 " and a case appends its role,
    // as in "changed 2-2 [258]".
    const std::string changed = QStringLiteral("changed %1-%1 ").arg(row).toStdString();
    struct Case {
        int role;
        QVariant value;
        bool accepted;
        std::string log;
        const char* column;
        QVariant stored;
    };
    // An edit that repeats the present value is refused without a signal. Names are compared with
    // their case, so "portrait" is a change. Roles 261 and 262 refuse even a new value, and their
    // columns keep what was stored.
    const Case cases[] = {
        {258, QStringLiteral("Portrait"), false, "", "name", QStringLiteral("Portrait")},
        {258, QStringLiteral("portrait"), true, changed + "[258]", "name", QStringLiteral("portrait")},
        {259, true, true, changed + "[259]", "isFavorite", 1},
        {259, true, false, "", "isFavorite", 1},
        {260, true, true, changed + "[260]", "isHidden", 1},
        {260, false, true, changed + "[260]", "isHidden", 0},
        {261, true, false, "", "isPersonal", 0},
        {262, int(category::Custom), false, "", "source", 0},
    };
    for (const Case& c : cases) {
        Recorder recorder(model());
        EXPECT_EQ(model().setData(rowOf(portrait), c.value, c.role), c.accepted) << c.role;
        EXPECT_EQ(recorder.log, c.log) << c.role;
        // The read settles the database first, so it sees the write of an accepted edit and would
        // also see one that a refused edit had wrongly sent.
        EXPECT_EQ(stored(portrait, c.column), c.stored) << c.role << " " << c.column;
    }
    // The row after the last one has no valid index, and setData() must refuse it instead of
    // reaching past the end.
    EXPECT_FALSE(model().setData(model().index(model().rowCount(), 0), true, 259));
}

TEST_F(Categories, ShippedNamesAreShownTranslatedAndFoundOnlyAsStored)
{
    MapTranslator translator({{{"ui::categories::Model", "Portrait"}, QStringLiteral("Bildnis")}});
    // A user's category may carry the name of a shipped one. It is created behind the model's
    // back, directly in the database, so the model learns of it by the reload below.
    const int custom = controller().createCategory(kHdr, QStringLiteral("Portrait"), false).value().id;
    categories->reloadModel();
    // reloadModel() returns before the rows are there. Reading the model without this wait would
    // look at an unfinished load.
    ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));

    // Two rows are now stored as "Portrait". The shipped one is shown translated, while the user's
    // own keeps the text the user typed.
    EXPECT_EQ(rowOf(idOf("Portrait")).data(Model::NameRole).toString(), "Bildnis");
    EXPECT_EQ(rowOf(custom).data(Model::NameRole).toString(), "Portrait");
    // The search goes by the stored name among the shipped categories: the translated "Bildnis" is
    // not found, and neither is "Mine", although it has a row.
    EXPECT_EQ(categories->findCategory("Portrait"), idOf("Portrait"));
    EXPECT_EQ(categories->findCategory("Bildnis"), -1);
    EXPECT_EQ(categories->findCategory("Mine"), -1);

    EXPECT_TRUE(model().isCustomCategory(custom));
    EXPECT_FALSE(model().isCustomCategory(idOf("Portrait")));
    // An unknown id is answered like a shipped category, with false, and the warning is what tells
    // the two apart.
    EXPECT_FALSE(model().isCustomCategory(9999));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Failed to check is category 9999 is custom as not found!"));
}

// First the calls that must leave the model alone, then one real removal, which has to reach both
// the views and the database.
TEST_F(Categories, RowsGoOneAtATimeAfterTheirDatabaseRow)
{
    const int last = model().rowCount() - 1;
    struct Case {
        int row;
        int count;
        bool removed;
        const char* critical;
    };
    // No rows, a row before the first and a row after the last are refused silently. Asking for
    // two rows at once is the one case that also logs a critical message.
    const Case cases[] = {
        {0, 0, false, nullptr},
        {-1, 1, false, nullptr},
        {last + 1, 1, false, nullptr},
        {0, 2, false, "One row at a time!"},
    };
    for (const Case& c : cases) {
        // A capture for each case, so that a message from an earlier case can't satisfy or spoil
        // the check of a later one.
        testsupport::QtMessageCapture capture;
        Recorder recorder(model());
        EXPECT_FALSE(model().removeRows(c.row, c.count)) << c.row << " " << c.count;
        EXPECT_EQ(recorder.log, "");
        if (c.critical) {
            EXPECT_TRUE(capture.contains(QtCriticalMsg, c.critical));
        } else {
            EXPECT_TRUE(capture.empty());
        }
    }
    // The row is kept from before the removal, because afterwards the id has no row to ask for.
    const int row = rowOf(mine).row();
    Recorder recorder(model());
    // QAbstractItemModel::removeRow() calls removeRows() with a count of one, so this takes the
    // same path as the refused calls above.
    EXPECT_TRUE(model().removeRow(row));
    EXPECT_EQ(recorder.log, QStringLiteral("removed %1-%1").arg(row).toStdString());
    EXPECT_FALSE(stored(mine, "id").isValid());
}

TEST_F(Categories, AllCategoriesOrOneLibraryAreHiddenAndShownRowByRow)
{
    const int mineToo = controller().createCategory(kHdr, QStringLiteral("Mine too"), false).value().id;
    categories->reloadModel();
    ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
    // Sorted by id, so the comparison does not depend on the order of the model's rows.
    const auto hidden = [&] {
        QList<int> ids;
        for (int row = 0; row < model().rowCount(); ++row)
            if (model().index(row, 0).data(Model::IsHiddenRole).toBool())
                ids.append(model().index(row, 0).data(Model::IdRole).toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const QList<int> shipped{idOf("Essentials"), idOf("Portrait"), idOf("Landscape")};
    const QList<int> all = QList<int>(shipped) << mine << mineToo;
    // "Mine" is hidden beforehand, so hiding everything has four rows left to change out of five.
    ASSERT_TRUE(model().setData(rowOf(mine), true, Model::IsHiddenRole));
    struct Case {
        bool visible;
        QVariant library;
        bool changed;
        QList<int> hidden;
        // The underscore is needed because Qt defines "signals" as a macro.
        int signals_;
    };
    // An invalid library means both, true the user's own, false the shipped ones. The counts
    // follow from the state left by the case before: hiding all changes 4 rows, then none; showing
    // the personal ones changes 2, showing the shipped ones 3, and hiding the personal ones 2
    // again.
    const Case cases[] = {
        {false, QVariant(), true, all, 4},
        {false, QVariant(), false, all, 0},
        {true, true, true, shipped, 2},
        {true, false, true, {}, 3},
        {false, true, true, {mine, mineToo}, 2},
    };
    for (const Case& c : cases) {
        // One dataChanged is expected for each row that changes, rather than one for the whole
        // range.
        QSignalSpy changes(&model(), &QAbstractItemModel::dataChanged);
        EXPECT_EQ(model().setAllVisible(c.visible, c.library), c.changed) << c.visible << c.library.toString().toStdString();
        QList<int> expected = c.hidden;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hidden(), expected);
        EXPECT_EQ(changes.count(), c.signals_);
    }
    // The last case left the personal categories hidden and the shipped ones visible, and the
    // database has to agree with the model.
    EXPECT_EQ(stored(mineToo, "isHidden"), 1);
    EXPECT_EQ(stored(idOf("Essentials"), "isHidden"), 0);
}

// The type model needs neither database nor controller, so this test does without the fixture.
TEST(CategoriesTypeModelTest, AtMostOneLibraryIsSelectedAndTheFavouritesSwitchIsPlain)
{
    MapTranslator translator({{{"SharedTranslations", "Personal"}, QStringLiteral("Persönlich")}});
    CategoriesTypeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data(257).toString(), "Vel");
    EXPECT_EQ(model.index(1, 0).data(257).toString(), "Persönlich");
    EXPECT_EQ(model.roleNames().value(258), "selected");

    struct Case {
        int row;
        QVariant value;
        int role;
        bool changed;
        std::string log;
        bool vel;
        bool personal;
    };
    // Selecting row 1 while row 0 is selected clears row 0 first and then sets row 1, hence two
    // entries in the log. Clearing a row that is not selected changes nothing, role 257 can't be
    // written, and clearing the selected row leaves none selected.
    const Case cases[] = {
        {0, true, 258, true, "changed 0-0 [258]", true, false},
        {1, true, 258, true, "changed 0-0 [258]; changed 1-1 [258]", false, true},
        {1, true, 258, false, "", false, true},
        {0, false, 258, false, "", false, true},
        {1, true, 257, false, "", false, true},
        {1, false, 258, true, "changed 1-1 [258]", false, false},
    };
    for (const Case& c : cases) {
        Recorder recorder(model);
        EXPECT_EQ(model.setData(model.index(c.row, 0), c.value, c.role), c.changed) << c.row << c.value.toBool();
        EXPECT_EQ(recorder.log, c.log);
        EXPECT_EQ(model.index(0, 0).data(258).toBool(), c.vel);
        EXPECT_EQ(model.index(1, 0).data(258).toBool(), c.personal);
    }

    // The switch starts off, so setting false is no change, the first true is one and the second
    // true none: a single signal.
    QSignalSpy favorites(&model, &CategoriesTypeModel::showFavoritesChanged);
    model.setProperty("showFavorites", false);
    model.setProperty("showFavorites", true);
    model.setProperty("showFavorites", true);
    EXPECT_EQ(favorites.count(), 1);
}

// --- the controller

TEST_F(Categories, TheCurrentCategoryAndTheSwitchAreKeptPerApplication)
{
    // A first start picks the first category of the database's list.
    const int first = model().index(0, 0).data(Model::IdRole).toInt();
    // With nothing stored yet, the choice is made during the load and written to the settings at
    // once.
    EXPECT_EQ(categories->currentCategoryId(), first);
    EXPECT_EQ(settings.prefixedValue("selectedCategoryId"), first);

    // The spies start after the first load, so the signals of that load are not counted.
    QSignalSpy current(categories.get(), &ui::categories::IController::currentCategoryIdChanged);
    QSignalSpy enabled(categories.get(), &ui::categories::IController::categoriesEnabledChanged);
    QSignalSpy written(&settings, &ui::settings::Settings::valueChanged);
    categories->setCurrentCategoryId(first);
    categories->setCategoriesEnabled(true);
    // Counts can't be negative, so a sum of zero means that setting the present values neither
    // signalled nor wrote anything.
    EXPECT_EQ(current.count() + enabled.count() + written.count(), 0);

    categories->setCurrentCategoryId(mine);
    categories->setCategoriesEnabled(false);
    // Two changes: one from choosing "Mine", one from switching categories off, since the current
    // id reads as invalid while they are off.
    EXPECT_EQ(current.count(), 2);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_FALSE(categories->currentCategoryId().isValid());
    EXPECT_EQ(categories->property("categoriesEnabled"), false);

    // Another application of the suite keeps its own values in the same store.
    ui::settings::Settings other(*store, QStringLiteral("Another application"));
    ui::categories::Controller otherCategories(controller(), kHdr, other, &notifications);
    // The switch is on by default. Reading true here shows that the false written above went under
    // the other application's prefix.
    EXPECT_TRUE(otherCategories.property("categoriesEnabled").toBool());

    // A restart, which reads the store's file afresh, brings both back, the id as a number.
    categories.reset();
    // Writes the pending values to the file, as the copy below is made from the file and not from
    // memory.
    store->sync();
    // A copy: QSettings shares one cache per file within a process.
    const QString copy = store->fileName() + ".restarted.ini";
    ASSERT_TRUE(QFile::copy(store->fileName(), copy));
    QSettings reread(copy, QSettings::IniFormat);
    // The prefix without its last character serves as the name here, so that this object reads the
    // keys that the first one wrote.
    ui::settings::Settings restarted(reread, settings.prefixedKey("").chopped(1));
    ui::categories::Controller again(controller(), kHdr, restarted, &notifications);
    ASSERT_TRUE(dbtest::waitUntil([&] { return again.isLoaded(); }));
    EXPECT_FALSE(again.property("categoriesEnabled").toBool());
    EXPECT_FALSE(again.currentCategoryId().isValid());
    // The chosen id survives while the switch is off, and switching it on gives the id back.
    again.setCategoriesEnabled(true);
    EXPECT_EQ(again.currentCategoryId(), QVariant(mine));
    // An INI file hands numbers back as text, so the type is checked apart from the value.
    EXPECT_EQ(again.currentCategoryId().typeId(), QMetaType::Int);
}

TEST_F(Categories, AFirstStartsCategoryIsCurrentWhenItsRowsArrive)
{
    // The views sort the rows and make their own first row current when the
    // current category is none of theirs: on a first start the controller's
    // choice must stand before any row reaches them.
    ui::settings::Settings firstStart(*store, QStringLiteral("A first start"));
    ui::categories::Controller fresh(controller(), kHdr, firstStart, &notifications);
    // Holds the current id as it stood at each arrival of rows, which the state after the load
    // could no longer show.
    std::vector<QVariant> currentAtRows;
    QObject::connect(fresh.model(), &QAbstractItemModel::rowsInserted, fresh.model(),
            [&] { currentAtRows.push_back(fresh.currentCategoryId()); });
    ASSERT_TRUE(dbtest::waitUntil([&] { return fresh.isLoaded(); }));
    ASSERT_FALSE(currentAtRows.empty());
    // Row 0 of the model itself, in the order of its rows and not in that of a sorting proxy.
    const QVariant first = fresh.model()->index(0, 0).data(Model::IdRole);
    EXPECT_EQ(currentAtRows.front(), first);
    EXPECT_EQ(fresh.currentCategoryId(), first);

    // A later reload keeps the current category through the rows' arrival.
    fresh.setCurrentCategoryId(mine);
    // Without this, front() would still be the value from the first load.
    currentAtRows.clear();
    fresh.reloadModel();
    ASSERT_TRUE(dbtest::waitUntil([&] { return fresh.isLoaded(); }));
    ASSERT_FALSE(currentAtRows.empty());
    EXPECT_EQ(currentAtRows.front(), QVariant(mine));
}

TEST_F(Categories, ACategoryIsCreatedThroughItsPopupAndAnnounced)
{
    // A value that can't be called is refused before any popup opens, so the user is never asked
    // for a name that nobody would receive.
    categories->createCategoryPopup(QJSValue(42));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Callback should be callable!"));
    EXPECT_EQ(shownPopup(), nullptr);

    // The callback collects ids in a script array, which lets the test read both the id and the
    // number of calls.
    QJSEngine js;
    js.evaluate("var created = [];");
    const QJSValue callback = js.evaluate("(function (id) { created.push(id); })");
    categories->createCategoryPopup(callback);
    TextInputPopup* popup = textPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Create new Category");
    EXPECT_EQ(popup->text(), "Category name");
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Create", "Cancel"}));
    EXPECT_EQ(popup->checkBoxText(), "Make favorite");
    EXPECT_FALSE(popup->checkBoxValue());
    EXPECT_FALSE(popup->showAgain());
    EXPECT_EQ(popup->getInputText(), "");
    EXPECT_EQ(popup->textTemplate(), "");

    // The field's rule holds for the button too: an empty name creates nothing.
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    // The very same popup is still open after OK with an empty field.
    ASSERT_EQ(textPopup(), popup);
    popup->setInputText(QStringLiteral("Night sky"));
    popup->setCheckBoxValue(true);
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);

    // idOf() gives -1 for an unknown name, so a positive id proves that the category was stored.
    const int created = idOf("Night sky");
    ASSERT_GT(created, 0);
    EXPECT_EQ(stored(created, "isFavorite"), 1);
    EXPECT_EQ(stored(created, "isPersonal"), 1);
    EXPECT_EQ(stored(created, "source"), int(category::Custom));
    // The new row is in the model without a reload.
    EXPECT_TRUE(model().isCustomCategory(created));
    // Joining the array gives exactly one id, so the callback ran once.
    EXPECT_EQ(js.evaluate("created.join(',')").toString(), QString::number(created));
    EXPECT_EQ(notification(), "A new Category Night sky has been created");
    EXPECT_TRUE(settings.value("NewCategoryAsFavorite").toBool());

    // The next popup remembers the box; a database that fails says so, later.
    categories->createCategoryPopup(callback);
    ASSERT_NE(textPopup(), nullptr);
    EXPECT_TRUE(textPopup()->checkBoxValue());
    // The opposite of the stored choice, so that the check of the setting below can see this
    // answer being saved.
    textPopup()->setCheckBoxValue(false);
    // A single space passes the name rule, so what stops this creation is the database and not the
    // field.
    textPopup()->setInputText(QStringLiteral(" "));
    breakCategoriesTable();
    const int rows = model().rowCount();
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    // The failed creation leaves no row behind and does not call the callback again, yet the
    // choice of the box is kept.
    EXPECT_EQ(model().rowCount(), rows);
    EXPECT_EQ(popupTitle(), "Database error");
    EXPECT_FALSE(settings.value("NewCategoryAsFavorite").toBool());
    EXPECT_EQ(js.evaluate("created.length").toInt(), 1);
}

TEST_F(Categories, TheNameRuleAcceptsAnyOneLine)
{
    struct Case {
        QString name;
        bool acceptable;
    };
    // A space or any other text on one line will do; an empty name and a line break won't.
    const Case cases[] = {{" ", true}, {"Überall ~ #1", true}, {"", false}, {"a\nb", false}};
    for (const Case& c : cases) {
        // validate() takes its text and position by non-const reference, so it gets copies.
        QString text = c.name;
        int position = 0;
        EXPECT_EQ(ui::categories::kCategoryNameValidator.validate(text, position) == QValidator::Acceptable,
                  c.acceptable)
            << c.name.toStdString();
    }
}

TEST_F(Categories, ACategoryIsRenamedThroughItsPopup)
{
    MapTranslator translator({{{"ui::categories::Model", "Landscape"}, QStringLiteral("Landschaft")}});
    const int landscape = idOf("Landscape");
    categories->renameCategoryPopup(landscape);
    TextInputPopup* popup = textPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Rename Category");
    EXPECT_EQ(popup->text(), "Rename Category");
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Rename", "Cancel"}));
    EXPECT_EQ(popup->checkBoxText(), "");
    // The field starts with the name as the user sees it, translated, not with the stored
    // "Landscape".
    EXPECT_EQ(popup->textTemplate(), "Landschaft");
    popup->setInputText(QStringLiteral("Hills"));
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    EXPECT_EQ(stored(landscape, "name"), "Hills");
    EXPECT_EQ(notification(), "Hills is renamed");

    // A popup answered after the list was reloaded renames nothing.
    categories->renameCategoryPopup(mine);
    ASSERT_NE(textPopup(), nullptr);
    textPopup()->setInputText(QStringLiteral("Other"));
    categories->reloadModel();
    ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    EXPECT_EQ(stored(mine, "name"), "Mine");

    // An unknown id is logged, and no popup opens for it.
    categories->renameCategoryPopup(9999);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Failed to find category with id 9999"));
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(Categories, OnlyTheUsersOwnCategoriesAreDeleted)
{
    const int portrait = idOf("Portrait");
    struct Case {
        int id;
        int button;
        bool deleted;
        QString popupAfter;
    };
    // The successful deletion of "Mine" comes last, because the cases before it need the row. A
    // shipped or unknown id is still asked about, and the error appears after the user has
    // confirmed.
    const Case cases[] = {
        {mine, PopupContent::CANCEL_BUTTON, false, {}},
        {mine, PopupContent::CLOSE_BUTTON, false, {}},
        {portrait, PopupContent::DEFAULT_OK_BUTTON, false, "Database error"},
        {9999, PopupContent::DEFAULT_OK_BUTTON, false, "Database error"},
        {mine, PopupContent::DEFAULT_OK_BUTTON, true, {}},
    };
    for (const Case& c : cases) {
        QSignalSpy deleted(categories.get(), &ui::categories::IController::categoryDeleted);
        categories->deleteCategory(c.id);
        PopupContent* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title(), "Delete Category");
        EXPECT_EQ(popup->text(),
                  "Are you sure you want to delete Category? Content that is inside this category won`t be deleted.");
        EXPECT_EQ(popup->settingsKey(), "showDeleteCategory");
        EXPECT_TRUE(popup->showAgain());
        EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Delete", "Cancel"}));
        answerPopup(c.button);
        EXPECT_EQ(popupTitle(), c.popupAfter) << c.id << " " << c.button;
        // An error popup left open could be taken for the next case's question.
        testsupport::closeAllPopups();
        EXPECT_EQ(deleted.count(), c.deleted ? 1 : 0);
        if (c.deleted) {
            EXPECT_EQ(deleted.front().front().toInt(), c.id);
        }
        // The row must be there exactly when it existed and was not deleted: 9999 never had one,
        // and "Mine" loses its row in the last case.
        EXPECT_EQ(stored(c.id, "id").isValid(), c.id != 9999 && !c.deleted) << c.id;
    }
    EXPECT_EQ(notification(), "Mine is deleted");
    EXPECT_FALSE(model().rowOf(mine));

    // Once the user chose not to be asked again, "Delete" runs at once.
    QSettings answers(QString::fromStdString((root.path() / "popups.ini").string()), QSettings::IniFormat);
    // The key is the one that the popup named as its settingsKey() above.
    answers.setValue("showDeleteCategory", false);
    ui::velControls::PopupController::instance().setSettings(&answers);
    const int other = controller().createCategory(kHdr, QStringLiteral("Other"), false).value().id;
    categories->reloadModel();
    ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
    QSignalSpy deleted(categories.get(), &ui::categories::IController::categoryDeleted);
    categories->deleteCategory(other);
    // The popup controller is shared by the whole process. It has to let go of the settings before
    // they go out of scope, and later tests must be asked again.
    ui::velControls::PopupController::instance().setSettings(nullptr);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_FALSE(stored(other, "id").isValid());
}

TEST_F(Categories, ShowingOrHidingAllSaysSoOnceWithTheKeysAsTheyStand)
{
    MapTranslator translator({{{"SharedTranslations", "Personal"}, QStringLiteral("Persönlich")}});
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "a" of "ategories" would become part of \x81.
    const QByteArray hiddenKey = "%1 \xD1\x81" "ategories are hidden";
    const QByteArray unhiddenKey = "%1 \xD1\x81" "ategories are unhidden";
    struct Case {
        bool visible;
        QVariant library;
        QString notification;
        QByteArray key;
    };
    // A call that changes no row gives no notification, as when the personal ones are hidden
    // twice. An invalid library is announced as "All", the others by their library's name.
    const Case cases[] = {
        {false, true, QString::fromUtf8("Persönlich \xD1\x81" "ategories are hidden"), hiddenKey},
        {false, true, {}, {}},
        {false, false, QString::fromUtf8("Vel \xD1\x81" "ategories are hidden"), hiddenKey},
        {true, QVariant(), QString::fromUtf8("All \xD1\x81" "ategories are unhidden"), unhiddenKey},
        {true, QVariant(), {}, {}},
    };
    for (const Case& c : cases) {
        // The old message is removed, so an empty one afterwards proves that nothing new was
        // shown.
        notifications.deleteNotification();
        translator.asked.clear();
        categories->setAllCategoriesVisible(c.visible, c.library);
        EXPECT_EQ(notification(), c.notification.toStdString()) << c.visible << " " << c.library.toString().toStdString();
        if (!c.key.isEmpty()) {
            // The translator must be asked for the key with its %1 still in place; the library's
            // name is filled in later.
            EXPECT_TRUE(translator.asked.contains(c.key));
        }
    }
    // One row alone tells of itself.
    model().setData(rowOf(mine), true, Model::IsHiddenRole);
    EXPECT_EQ(notification(), "Mine is hidden");
    model().setData(rowOf(mine), false, Model::IsHiddenRole);
    EXPECT_EQ(notification(), "Mine is unhidden");
    model().setData(rowOf(mine), true, Model::IsFavoriteRole);
    // Marking a favourite is not announced, so the message of the change before is still there.
    EXPECT_EQ(notification(), "Mine is unhidden");
}

TEST_F(Categories, CopiesGoOnlyIntoTheUsersOwnCategoriesAndTurnTheNewsOfANewOne)
{
    QSignalSpy copies(categories.get(), &ui::categories::IController::copyCategoriesInfoRequested);
    const int portrait = idOf("Portrait");
    // The second id is the target. A shipped category is refused as one, with a warning and no
    // signal.
    categories->copyCategoriesInfo(mine, portrait);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Category with id %1 is not custom").arg(portrait)));
    // The source is not checked: even an unknown id is passed on. The count of one below covers
    // both calls.
    categories->copyCategoriesInfo(9999, mine);
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.front(), (QVariantList{9999, mine}));

    QJSEngine js;
    categories->createCategoryPopup(js.evaluate("(function (id) {})"));
    ASSERT_NE(textPopup(), nullptr);
    textPopup()->setInputText(QStringLiteral("Copy"));
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    const int copy = idOf("Copy");
    EXPECT_EQ(notification(), "A new Category Copy has been created");
    // Copying into the category just announced replaces its message with one that also names the
    // source.
    categories->copyCategoriesInfo(portrait, copy);
    EXPECT_EQ(notification(), "A new Category Copy has been created as a copy of Portrait Category");

    // The announcement is gone, and with it the link to later copies.
    notifications.showNotification(ui::notification::Model::Info, QStringLiteral("something else"));
    // The copy itself is still allowed, but it must leave the newer, unrelated message alone.
    categories->copyCategoriesInfo(mine, copy);
    EXPECT_EQ(notification(), "something else");
}

TEST_F(Categories, AReloadIsNoNewsEvenOfASingleCategory)
{
    // Quell ships two categories; with one left, its load is one inserted row.
    {
        dbtest::Peek peek(userFile());
        ASSERT_TRUE(peek.exec("DELETE FROM Categories WHERE applicationId = 5 AND name = 'Custom'"));
    }
    auto quell = makeCategories(common::db::ApplicationType::Quell);
    EXPECT_EQ(quell->model()->rowCount(), 1);
    // The bar is shared with the fixture's own controller, so an empty message shows that neither
    // load announced anything.
    EXPECT_EQ(notification(), "");
}

TEST_F(Categories, AFailedLoadSaysSoAndStillEnds)
{
    breakCategoriesTable();
    // The spy is in place before the reload so that it can't miss the signal, and wait() then runs
    // the event loop until the failed load reports its end.
    QSignalSpy reloaded(categories.get(), &ui::categories::IController::categoriesReloaded);
    categories->reloadModel();
    EXPECT_FALSE(categories->isLoaded());
    ASSERT_TRUE(reloaded.wait());
    EXPECT_TRUE(categories->isLoaded());
    // The rows from before the failure are gone, so the model does not go on showing what it could
    // no longer read.
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(popupTitle(), "Database error");
}

TEST_F(Categories, TheSettingsWindowKeepsOrDiscardsItsChangesTogether)
{
    const int portrait = idOf("Portrait");
    // One edit of each kind: a rename, hiding the shipped library (which includes "Portrait") and
    // a removal. All of them go through the usual calls, so the transaction has to cover each.
    const auto change = [&] {
        model().setData(rowOf(portrait), QStringLiteral("People"), Model::NameRole);
        categories->setAllCategoriesVisible(false, false);
        model().removeRow(rowOf(mine).row());
    };
    categories->beginTransaction();
    change();
    // Discarding undoes the database and starts a reload, as the model has already taken the
    // edits. Until that ends, its rows can't be relied on.
    categories->endTransaction(false);
    EXPECT_FALSE(categories->isLoaded());
    ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
    EXPECT_EQ(stored(portrait, "name"), "Portrait");
    EXPECT_EQ(stored(portrait, "isHidden"), 0);
    EXPECT_EQ(stored(mine, "name"), "Mine");
    EXPECT_EQ(rowOf(portrait).data(Model::NameRole).toString(), "Portrait");
    EXPECT_FALSE(rowOf(portrait).data(Model::IsHiddenRole).toBool());
    // The removed category is back under its old id.
    EXPECT_TRUE(model().rowOf(mine));

    categories->beginTransaction();
    change();
    categories->endTransaction(true);
    EXPECT_EQ(stored(portrait, "name"), "People");
    EXPECT_EQ(stored(portrait, "isHidden"), 1);
    EXPECT_FALSE(stored(mine, "id").isValid());
}

// --- the proxies

class CategoryProxies : public Categories {
protected:
    // The names differ in case to test the sorting, and "a" alone is no favourite, so the grid
    // keeps it apart from "A". One favourite is hidden and one is shipped, so that each filter has
    // something to leave out.
    void SetUp() override
    {
        Categories::SetUp();
        for (const char* name : {"b", "A", "a", "Hidden favourite"})
            ids[name] = controller().createCategory(kHdr, QString::fromUtf8(name), false).value().id;
        categories->reloadModel();
        ASSERT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
        for (const char* name : {"b", "A", "Hidden favourite"})
            model().setData(rowOf(ids[name]), true, Model::IsFavoriteRole);
        model().setData(rowOf(ids["Hidden favourite"]), true, Model::IsHiddenRole);
        model().setData(rowOf(idOf("Essentials")), true, Model::IsFavoriteRole);
    }
    static QStringList names(const QAbstractItemModel& proxy)
    {
        QStringList shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
            shown << proxy.index(row, 0).data(Model::NameRole).toString();
        return shown;
    }

    // Used on both sides of a comparison, to check which names are shown without regard to their
    // order.
    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }
    // "A" and "a" are equal to a sort that ignores case: their order is not asked for.
    static QStringList withoutTies(QStringList names)
    {
        names.removeAll("A");
        names.removeAll("a");
        return names;
    }

    // operator[] adds 0 for a name that is not there, so a misspelt name would give a wrong id and
    // no error.
    std::map<std::string, int> ids;
};

TEST_F(CategoryProxies, TheGridShowsTheChosenLibraryAndFavouritesFirst)
{
    ui::categories::ProxySortingModelByFavouritesAndNameAndDisabled grid;
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    {
        testsupport::QtMessageCapture capture;
        grid.setSourceModel(&model());
        // Without a type model the grid can't tell which library is chosen, so it shows no rows
        // and warns.
        EXPECT_EQ(grid.rowCount(), 0);
        EXPECT_TRUE(capture.contains(QtWarningMsg, "m_categoriesTypeModel is nullptr"));
    }
    CategoriesTypeModel& libraries = *categories->categoryTypeModel();
    grid.setCategoriesTypeModel(&libraries);
    QSignalSpy counts(&grid, &ui::categories::ProxySortingModelByFavouritesAndNameAndDisabled::countChanged);
    // Filters the rows again, which were turned away while the type model was not yet set.
    grid.invalidate();

    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList shown;
    };
    // Each change builds on the ones before. With both libraries the favourites "A", "b" and
    // "Essentials" come first, then the rest, each group by name without regard to case. At the
    // end the favourites switch is still on, so choosing "vel" leaves "Essentials" alone.
    const Case cases[] = {
        {"both libraries", [] {}, {"A", "b", "Essentials", "a", "Landscape", "Mine", "Portrait"}},
        {"personal", [&] { libraries.setData(libraries.index(1, 0), true, 258); }, {"A", "b", "a", "Mine"}},
        {"personal favourites", [&] { libraries.setShowFavorites(true); }, {"A", "b"}},
        {"favourites of both", [&] { libraries.setData(libraries.index(1, 0), false, 258); }, {"A", "b", "Essentials"}},
        {"a hidden favourite shown",
         [&] { model().setData(rowOf(ids["Hidden favourite"]), false, Model::IsHiddenRole); },
         {"A", "b", "Essentials", "Hidden favourite"}},
        {"vel", [&] { libraries.setData(libraries.index(0, 0), true, 258); }, {"Essentials"}},
    };
    for (const Case& c : cases) {
        counts.clear();
        c.change();
        EXPECT_EQ(names(grid), c.shown) << c.what;
        EXPECT_EQ(grid.property("count").toInt(), c.shown.size()) << c.what;
    }
    // Asked in the state of the last case: "Essentials" is shown, "Mine" is not, and an unknown id
    // counts as filtered out.
    EXPECT_FALSE(grid.isCategoryFiltered(idOf("Essentials")));
    EXPECT_TRUE(grid.isCategoryFiltered(mine));
    EXPECT_TRUE(grid.isCategoryFiltered(9999));
    // The spy is cleared at the start of each case, so this speaks for the last change.
    EXPECT_GT(counts.count(), 0);
}

TEST_F(CategoryProxies, TheTargetsAreTheUsersOwnCategoriesNotYetChosen)
{
    ui::categories::AvailableCustomCategoriesModel targets;
    QAbstractItemModelTester tester(&targets, QAbstractItemModelTester::FailureReportingMode::Fatal);
    targets.setSourceModel(&model());
    QSignalSpy unavailable(&targets, &ui::categories::AvailableCustomCategoriesModel::unavailableIdsChanged);
    QSignalSpy filtered(&targets, &QAbstractItemModel::layoutChanged);
    struct Case {
        QList<int> unavailable;
        QString search;
        QStringList shown;
    };
    // Hidden categories may be targets, and favourites get no place of their own. The search
    // ignores case, and both filters hold together: "Hidden favourite" contains an "a" too, but
    // its id is unavailable, so "A" and "a" remain.
    const Case cases[] = {
        {{}, "", {"A", "a", "b", "Hidden favourite", "Mine"}},
        {{mine}, "", {"A", "a", "b", "Hidden favourite"}},
        {{mine}, "HIDDEN", {"Hidden favourite"}},
        {{mine, ids["Hidden favourite"]}, "a", {"A", "a"}},
    };
    for (const Case& c : cases) {
        targets.setUnavailableIds(c.unavailable);
        targets.setFilterString(c.search);
        const QStringList shown = names(targets);
        // First the full set of names, then the order of those whose place is certain.
        EXPECT_EQ(sorted(shown), sorted(c.shown)) << c.search.toStdString();
        EXPECT_EQ(withoutTies(shown), withoutTies(c.shown)) << c.search.toStdString();
    }
    unavailable.clear();
    filtered.clear();
    // The same ids as in the last case, so there is nothing to announce and nothing to sort again.
    targets.setUnavailableIds({mine, ids["Hidden favourite"]});
    EXPECT_EQ(unavailable.count(), 0);
    EXPECT_EQ(filtered.count(), 0);
}

TEST_F(CategoryProxies, TheSettingsListShowsHiddenCategoriesOfOneOrBothLibraries)
{
    ui::categories::ProxySortingModelForCategoriesInSettings list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.setSourceModel(&model());
    QSignalSpy changes(&list, &ui::categories::ProxySortingModelForCategoriesInSettings::isPersonalChanged);
    struct Case {
        QVariant library;
        QStringList shown;
        int signals_;
    };
    // The first false counts as a change, so the list does not start out on the shipped library;
    // repeating it does not. Hidden categories are listed and favourites are not put first, so "b"
    // comes before "Essentials". "A" and "a" are removed from the list before it is compared.
    const Case cases[] = {
        {false, {"Essentials", "Landscape", "Portrait"}, 1},
        {false, {"Essentials", "Landscape", "Portrait"}, 0},
        {true, {"b", "Hidden favourite", "Mine"}, 1},
        {QVariant(), {"b", "Essentials", "Hidden favourite", "Landscape", "Mine", "Portrait"}, 1},
    };
    for (const Case& c : cases) {
        changes.clear();
        list.setIsPersonal(c.library);
        EXPECT_EQ(withoutTies(names(list)), c.shown) << c.library.toString().toStdString();
        EXPECT_EQ(changes.count(), c.signals_);
    }
}

} // namespace
