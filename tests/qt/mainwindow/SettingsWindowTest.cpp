// The preferences window of the main window over the real controllers: the
// tab it opens at, what its tabs edit, what closing keeps, and what the
// next run of the application reads back from the same settings file.
#include "WidgetsFixture.h"

#include "categories/Controller.h"
#include "categories/Model.h"
#include "image/ImageOptions.h"
#include "image/QuickExportController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <common/CommandLineParser.h>
#include <testsupport/Popups.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QQmlContext>
#include <QTest>
#include <vector>

namespace widgets_test {
namespace {

using Group = ui::settings::Settings::Group;

// Drives the preferences window as a user does and compares three views of each setting: the item
// shown, the controller behind it and the value in the settings file. A test opens the window with
// openPreferences(), edits through clicks, keys or item properties, and closes it before reading
// what was stored. restart() then begins another run, whose controllers must read the same values
// back. The controllers are looked up by context name on each call and not kept, so the accessors
// follow the run that is current. Pointers to windows and items do not, and have to be fetched
// again after restart().
class SettingsWindowTest : public WidgetsFixture {
protected:
    void SetUp() override { showMainWindow(); }

    // The application's own main window, which its start-up loaded.
    void showMainWindow()
    {
        // A failed assertion here during SetUp keeps the test body from running; when called
        // through restart() it ends only this helper.
        mainWindow = engine->rootObjects().isEmpty() ? nullptr
                                                     : qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_EQ(mainWindow->objectName(), QStringLiteral("ApplicationWindow"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow));
    }

    // The next run of the application over the same settings file and database.
    void restart()
    {
        // The base class goes first, as showMainWindow() reads the engine's root objects. Until it
        // has done so, mainWindow still holds the window of the previous run.
        WidgetsFixture::restart();
        showMainWindow();
    }

    // Like the accessors below, gives null when the context name is bound to an object of another
    // type.
    ui::settings::Settings* settings() const { return qobject_cast<ui::settings::Settings*>(contextObject("Settings")); }
    ui::image::ImageOptions* imageOptions() const
    {
        return qobject_cast<ui::image::ImageOptions*>(contextObject("ImageOptions"));
    }
    ui::image::QuickExportController* quickExport() const
    {
        return qobject_cast<ui::image::QuickExportController*>(contextObject("QuickExportController"));
    }
    ui::categories::Controller* categories() const
    {
        return qobject_cast<ui::categories::Controller*>(contextObject("CategoriesController"));
    }

    // Asks for the preferences as the menu does; the window once it shows.
    QQuickWindow* openPreferences(Group tab)
    {
        // The window is looked up right after the signal with no wait, so whatever answers the
        // signal must have created it by the time the emit returns. A window that is missing or is
        // not exposed in time gives null, which the callers assert on.
        Q_EMIT settings()->showPreferences(tab);
        QQuickWindow* preferences = mainWindow->findChild<QQuickWindow*>(QStringLiteral("SettingsWindow"));
        if (!preferences || !QTest::qWaitForWindowExposed(preferences))
            return nullptr;
        return preferences;
    }
    QQuickItem* inPreferences(QQuickWindow* preferences, const QString& name) const
    {
        // Polls because the items of a tab may appear only some time after the switch to it. A
        // timeout is recorded as a failure that does not stop the test, and null is returned,
        // since a fatal assertion cannot be used in a function that returns a value.
        QQuickItem* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (found = findItem(preferences->contentItem(), name)) != nullptr; }))
            << name.toStdString();
        return found;
    }
    QString sectionName(QQuickWindow* preferences) const
    {
        // Empty while no section is current, so a caller that polls for a name simply tries again.
        auto* section = preferences->property("currentSection").value<QObject*>();
        return section ? section->objectName() : QString();
    }
    void click(QQuickItem* target) const
    {
        // Turns a failed lookup into a test failure instead of a crash. It ends only this helper,
        // so the caller goes on.
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target->window(), Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    // By the title bar's close button, as the window has no frame.
    void closeWindow(QQuickWindow* preferences) const
    {
        click(inPreferences(preferences, QStringLiteral("closeButton")));
        // Callers read the settings file straight after this, so the window must have gone first.
        // It is checked for being hidden, not for being destroyed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preferences->isVisible(); }));
    }
    // The fallback tells a missing key from a stored one. Zero would not do, as it is the valid
    // index of a first option; -100 is a value that no test here stores.
    int stored(const char* key, int otherwise = -100) const
    {
        return storedSettings()->value(QLatin1String(key), otherwise).toInt();
    }
    void waitForCategories() const
    {
        // Categories load in the background of the tests, so both the flag and at least one row
        // are awaited. Tests that hide a category call this before they open the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return categories()->isLoaded() && categories()->model()->rowCount() > 0; }));
    }
    // The top row of the workspace tab's first list: its check box and its category.
    QQuickItem* topCategoryRow(QQuickWindow* preferences) const
    {
        QQuickItem* list = inPreferences(preferences, QStringLiteral("velCategoriesLibraryList"));
        if (!list)
            return nullptr;
        // The list can exist before its rows do. If none arrives, the failure is recorded and null
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->childItems().isEmpty(); }));
        return list->childItems().isEmpty() ? nullptr : list->childItems().first();
    }
    // On the workspace tab (after General, HDR and Export), a click on the top row's check box; its category, -1 when it failed.
    int hideTopCategory(QQuickWindow* preferences) const
    {
        click(inPreferences(preferences, QStringLiteral("settingsTab3")));
        QQuickItem* row = topCategoryRow(preferences);
        if (!row)
            return -1;
        // The id is read before the click and followed from there on, since it still identifies
        // the category after the model has been read again.
        const int category = categoryId(row);
        // The click toggles the box, so a category hidden at the start would be shown by it and
        // the wait below would time out.
        EXPECT_FALSE(categoryHidden(category));
        click(row);
        return QTest::qWaitFor([&] { return categoryHidden(category); }) ? category : -1;
    }
    int categoryId(QQuickItem* row) const
    {
        // A row carries only its name, so the id is found by an exact match of that text over the
        // model, from the first row on and stopping at one hit. If two categories shared a name,
        // the first would be taken; no match gives -1.
        auto* model = categories()->model();
        const QModelIndexList found = model->match(model->index(0, 0), ui::categories::Model::NameRole,
                                                   row->property("text"), 1, Qt::MatchExactly);
        return found.isEmpty() ? -1 : model->data(found.first(), ui::categories::Model::IdRole).toInt();
    }

    // Borrowed from the engine's root objects, not owned here, and set again by each
    // showMainWindow().
    QQuickWindow* mainWindow = nullptr;
    bool categoryHidden(int id) const
    {
        auto* model = categories()->model();
        // The lookup may find no row, as while the categories are being read again; such an id
        // counts as not hidden.
        const auto row = model->rowOf(id);
        return row && model->data(model->index(*row, 0), ui::categories::Model::IsHiddenRole).toBool();
    }
};

TEST_F(SettingsWindowTest, PreferencesOpenAtTheAskedTab)
{
    struct Case {
        Group tab;
        const char* section;
    };
    // A group without a tab of its own opens the first tab.
    for (const Case c : {Case{Group::General, "GeneralSection"}, Case{Group::Export, "QuickExportSection"},
                         Case{Group::Workspace, "CategoriesManagement"}, Case{Group::Advanced, "AdvancedSettingsSection"},
                         Case{Group::Hdr, "HDRSection"}, Case{Group::OutSharp, "GeneralSection"}}) {
        SCOPED_TRACE(c.section);
        QQuickWindow* preferences = openPreferences(c.tab);
        ASSERT_NE(preferences, nullptr);
        // The last case follows the HDR one, so a window that merely kept its previous tab would
        // show HDRSection and fail here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sectionName(preferences) == QLatin1String(c.section); }))
            << sectionName(preferences).toStdString();
        // With no frame there is no system close button, which is why closeWindow() clicks the
        // window's own.
        EXPECT_TRUE(preferences->flags() & Qt::FramelessWindowHint);
        // No OK/Cancel block on this platform: closing keeps the changes.
        EXPECT_FALSE(inPreferences(preferences, QStringLiteral("settingsOkButton"))->isVisible());
        closeWindow(preferences);
    }

    // The tabs switch the section.
    QQuickWindow* preferences = openPreferences(Group::General);
    ASSERT_NE(preferences, nullptr);
    // Tabs are numbered from zero, so 4 is the fifth one, Advanced, and 2 and 3 in the tests below
    // are Export and Workspace.
    click(inPreferences(preferences, QStringLiteral("settingsTab4")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sectionName(preferences) == QLatin1String("AdvancedSettingsSection"); }));
}

TEST_F(SettingsWindowTest, OpeningShowsWhatIsStored)
{
    // Edits that no window confirmed are dropped when it opens.
    imageOptions()->setJpegQualityPercentValue(30);
    // The values 30 and 5 differ from the 80 and 1 expected below, so an edit that survived the
    // opening would show.
    settings()->languageControllerPtr()->setCurrentIndex(5);
    QQuickWindow* preferences = openPreferences(Group::General);
    ASSERT_NE(preferences, nullptr);
    // Both the controller and the item are checked: the edit has to be dropped from the
    // controller, and the window has to show the value that replaced it.
    EXPECT_EQ(imageOptions()->jpegQualityPercentValue(), 80);
    EXPECT_EQ(inPreferences(preferences, QStringLiteral("sliderPercentLabel"))->property("text").toString(),
              QStringLiteral("80%"));
    // The combo box name belongs to the labelled row type and is not unique to this row, so the
    // row is found first and the box inside it.
    QQuickItem* language = findItem(inPreferences(preferences, QStringLiteral("languageSetting")),
                                    QStringLiteral("labeledComboBox"));
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->property("currentIndex").toInt(), 1);
}

TEST_F(SettingsWindowTest, ClosingKeepsTheEditsForTheNextRun)
{
    const QString custom = QString::fromStdString((folder / "quick-exports").string());
    QDir().mkpath(custom);
    waitForCategories();

    // General: the language by the keys, the JPEG quality by the slider.
    QQuickWindow* preferences = openPreferences(Group::General);
    ASSERT_NE(preferences, nullptr);
    QQuickItem* language = findItem(inPreferences(preferences, QStringLiteral("languageSetting")),
                                    QStringLiteral("labeledComboBox"));
    ASSERT_NE(language, nullptr);
    language->forceActiveFocus();
    QTest::keyClick(preferences, Qt::Key_Down);
    // Edits reach the controller at once, while the window is still open. Whether they reach the
    // file is checked only after it closes.
    EXPECT_EQ(settings()->languageControllerPtr()->currentIndex(), 2);
    findItem(inPreferences(preferences, QStringLiteral("jpegQualitySetting")), QStringLiteral("Slider"))
        ->setProperty("value", 55);
    EXPECT_EQ(imageOptions()->jpegQualityPercentValue(), 55);

    // Export: JPEG, its quality, the custom folder.
    click(inPreferences(preferences, QStringLiteral("settingsTab2")));
    click(inPreferences(preferences, QStringLiteral("QuickExportSectionVelRadioButtonJPGQuality")));
    // Index 1 is JPEG and 0 is TIFF, the format that the test of unusable settings falls back to.
    EXPECT_EQ(quickExport()->exportFormat()->currentIndex(), 1);
    // There are two JPEG qualities with keys of their own. Giving this one 42 and the general one
    // 55 exposes any mix-up between them.
    findItem(inPreferences(preferences, QStringLiteral("quickExportJpegQuality")), QStringLiteral("Slider"))
        ->setProperty("value", 42);
    click(inPreferences(preferences, QStringLiteral("exportDestionationOptionVelRadioButton1")));
    // Index 1 is the custom folder, and choosing it is what must make the folder row usable.
    EXPECT_EQ(quickExport()->exportDestionationOption()->currentIndex(), 1);
    QQuickItem* folderRow = inPreferences(preferences, QStringLiteral("quickExportFolderSetting"));
    EXPECT_TRUE(folderRow->isEnabled());
    // Emits the row's signal by hand, in place of the dialog. The row alone does not change its
    // path on a choice, so the new text shows that the section handled the signal and passed the
    // path back.
    ASSERT_TRUE(QMetaObject::invokeMethod(folderRow, "folderSelected", Q_ARG(QVariant, QUrl::fromLocalFile(custom))));
    EXPECT_EQ(findItem(folderRow, QStringLiteral("folderPath"))->property("text").toString(), custom);

    // Workspace: one category hidden.
    const int category = hideTopCategory(preferences);
    ASSERT_NE(category, -1);

    // Advanced: the GPU.
    click(inPreferences(preferences, QStringLiteral("settingsTab4")));
    // One click flips the box, so the true expected from the file also means that it started
    // unchecked.
    click(inPreferences(preferences, QStringLiteral("gpuCheckBox")));

    closeWindow(preferences);
    // The keys are spelled out here, so renaming one fails the test even if writing and reading
    // still agree, since existing settings files would lose that value.
    EXPECT_EQ(stored("currentLanguage"), 2);
    EXPECT_EQ(stored("JpegQuality"), 55);
    EXPECT_EQ(stored("EXPORT_FORMAT_OPTION_KEY"), 1);
    EXPECT_EQ(stored("QuickExportJpegQuality"), 42);
    EXPECT_EQ(stored("DESTINATION_OPTION_KEY"), 1);
    EXPECT_TRUE(storedSettings()->value(QStringLiteral("enableGPU")).toBool());

    // From here on preferences and the items taken from it belong to the previous run and must not
    // be used until the window is opened again. The category's id stays valid, as it comes from
    // the database.
    restart();
    EXPECT_EQ(settings()->languageControllerPtr()->currentIndex(), 2);
    EXPECT_EQ(imageOptions()->jpegQualityPercentValue(), 55);
    EXPECT_EQ(quickExport()->exportFormat()->currentIndex(), 1);
    EXPECT_EQ(quickExport()->jpegQualityPercentValue(), 42);
    EXPECT_EQ(quickExport()->exportDestionationOption()->currentIndex(), 1);
    EXPECT_EQ(quickExport()->exportPath(), QUrl::fromLocalFile(custom));
    // The new run loads its categories anew, and until then categoryHidden() would answer false.
    waitForCategories();
    EXPECT_TRUE(categoryHidden(category));
    // And the window shows them.
    preferences = openPreferences(Group::Export);
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(inPreferences(preferences, QStringLiteral("QuickExportSectionVelRadioButtonJPGQuality"))
                    ->property("checked")
                    .toBool());
    EXPECT_EQ(findItem(inPreferences(preferences, QStringLiteral("quickExportJpegQuality")),
                       QStringLiteral("sliderPercentLabel"))
                  ->property("text")
                  .toString(),
              QStringLiteral("42%"));
}

TEST_F(SettingsWindowTest, OutOfRangeSettingsShowDefaultsAndLoseNothing)
{
    struct Stored {
        const char* key;
        // A QVariant, because the cases store both numbers and texts under the same keys.
        QVariant value;
    };
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        // The quality expected both on screen and in the file after closing: 120 is capped to 100,
        // while the text "best" gives the default 80. The other settings end alike in both cases,
        // so their results are written out in the loop.
        int jpegQuality;
        int quickExportJpegQuality;
    };
    // Rows past either end, qualities past 100 (capped) and texts that are no
    // numbers (the defaults).
    const Case cases[] = {
        {"out of range",
         {{"currentLanguage", 99}, {"JpegQuality", 120}, {"EXPORT_FORMAT_OPTION_KEY", 7},
          {"DESTINATION_OPTION_KEY", -3}, {"TIFF_SAMPLE_OPTION_KEY", 5}, {"QuickExportJpegQuality", 250}},
         100, 100},
        {"not numbers",
         {{"currentLanguage", QStringLiteral("de")}, {"JpegQuality", QStringLiteral("best")},
          {"EXPORT_FORMAT_OPTION_KEY", QStringLiteral("jpeg")}, {"DESTINATION_OPTION_KEY", QStringLiteral("custom")},
          {"TIFF_SAMPLE_OPTION_KEY", QStringLiteral("sixteen")}, {"QuickExportJpegQuality", QStringLiteral("best")}},
         80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the restart, so that the new run meets these values as it starts. The
        // second case overwrites what closing the window stored in the first.
        for (const Stored& s : c.stored)
            store->setValue(QLatin1String(s.key), s.value);
        store->setValue(QStringLiteral("someOtherApp/ownKey"), QStringLiteral("kept"));
        restart();

        QQuickWindow* preferences = openPreferences(Group::General);
        ASSERT_NE(preferences, nullptr);
        // Reads a property of a part inside a named row as text. An absent part gives a marker
        // that matches no expected text, so the comparison fails readably.
        auto shownText = [&](const char* row, const char* part, const char* property) {
            QQuickItem* found = findItem(inPreferences(preferences, QString::fromLatin1(row)), QString::fromLatin1(part));
            return found ? found->property(property).toString() : QStringLiteral("<missing>");
        };
        EXPECT_EQ(shownText("languageSetting", "labeledComboBox", "displayText"),
                  QStringLiteral("English (United Kingdom)"));
        EXPECT_EQ(shownText("jpegQualitySetting", "sliderPercentLabel", "text"), QString::number(c.jpegQuality) + "%");
        click(inPreferences(preferences, QStringLiteral("settingsTab2")));
        // Format 7 and the text "jpeg" both fall back to index 0, whose button is TIFF. The
        // destination does the same for -3 and "custom".
        EXPECT_TRUE(inPreferences(preferences, QStringLiteral("QuickExportSectionVelRadioButtonTIFQuality"))
                        ->property("checked")
                        .toBool());
        EXPECT_TRUE(inPreferences(preferences, QStringLiteral("exportDestionationOptionVelRadioButton0"))
                        ->property("checked")
                        .toBool());
        // This option falls back to index 1, not 0, and that row reads "16-bit".
        EXPECT_EQ(inPreferences(preferences, QStringLiteral("quickExportTiffSampleType"))->property("displayText").toString(),
                  QStringLiteral("16-bit"));
        // Reads the number from the quality row itself, where the general quality above was read
        // from its label, so no percent sign is expected.
        EXPECT_EQ(shownText("QuickExportSection", "quickExportJpegQuality", "value"),
                  QString::number(c.quickExportJpegQuality));
        closeWindow(preferences);

        // What was shown is what is kept; other keys stay as they were.
        EXPECT_EQ(stored("currentLanguage"), 1);
        EXPECT_EQ(stored("JpegQuality"), c.jpegQuality);
        EXPECT_EQ(stored("QuickExportJpegQuality"), c.quickExportJpegQuality);
        EXPECT_EQ(stored("EXPORT_FORMAT_OPTION_KEY"), 0);
        EXPECT_EQ(stored("DESTINATION_OPTION_KEY"), 0);
        EXPECT_EQ(stored("TIFF_SAMPLE_OPTION_KEY"), 1);
        EXPECT_EQ(storedSettings()->value(QStringLiteral("someOtherApp/ownKey")).toString(), QStringLiteral("kept"));
    }
}

TEST_F(SettingsWindowTest, WithOkAndCancelOnlyOkKeepsTheEdits)
{
    waitForCategories();
    struct Case {
        const char* button;
        bool kept;
    };
    // Cancel has to come first. Its check expects the language key to be missing from the file,
    // which holds only until OK has stored one, and its rollback leaves the top category shown for
    // the second case to hide.
    for (const Case c : {Case{"settingsCancelButton", false}, Case{"settingsOkButton", true}}) {
        SCOPED_TRACE(c.button);
        QQuickWindow* preferences = openPreferences(Group::General);
        ASSERT_NE(preferences, nullptr);
        // Switches the window to the variant with buttons, which is not the default on this
        // platform, as the test of the tabs shows.
        preferences->setProperty("confirmsWithButtons", true);
        // Read after the window has opened, since opening drops unconfirmed edits and could change
        // the index.
        const int language = settings()->languageControllerPtr()->currentIndex();
        QQuickItem* languageBox =
            findItem(inPreferences(preferences, QStringLiteral("languageSetting")), QStringLiteral("labeledComboBox"));
        // An inactive window gives its keys to no item: an activation of the
        // main window asked for earlier may still arrive after it opened.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (!preferences->isActive())
                preferences->requestActivate();
            languageBox->forceActiveFocus();
            return preferences->isActive() && languageBox->hasActiveFocus();
        }));
        QTest::keyClick(preferences, Qt::Key_Down);
        // The controller changes at once in this variant too, so Cancel has to undo a change
        // already made, not just skip one.
        ASSERT_EQ(settings()->languageControllerPtr()->currentIndex(), language + 1);
        const int category = hideTopCategory(preferences);
        ASSERT_NE(category, -1);

        click(inPreferences(preferences, QString::fromLatin1(c.button)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preferences->isVisible(); }));
        // Starting at row 1, the key moves to 2. Cancel brings the controller back to 1 and leaves
        // no key in the file; OK keeps 2 in both.
        EXPECT_EQ(settings()->languageControllerPtr()->currentIndex(), c.kept ? language + 1 : language);
        EXPECT_EQ(stored("currentLanguage"), c.kept ? language + 1 : -100);
        // Cancelled: the database is rolled back and the categories read again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return categories()->isLoaded() && categoryHidden(category) == c.kept; }));
    }
}

// The workspace tab lists each library under its own menu, which hides or
// shows that library's categories alone.
TEST_F(SettingsWindowTest, EachLibrarysMenuHidesAndShowsItsOwnCategories)
{
    waitForCategories();
    QQuickWindow* preferences = openPreferences(Group::Workspace);
    ASSERT_NE(preferences, nullptr);
    auto* model = categories()->model();
    const auto inLibrary = [&](int row, bool personal) {
        return model->data(model->index(row, 0), ui::categories::Model::IsPersonalRole).toBool() == personal;
    };
    // Whether every category of the library is hidden, or every one shown;
    // and its list shows exactly its categories, each box checked while shown.
    const auto libraryIs = [&](bool personal, bool hidden) {
        // Counts the library's categories so that an empty one cannot pass as all hidden or all
        // shown, and so that the number of rows in the list can be compared with it.
        int count = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (!inLibrary(row, personal))
                continue;
            ++count;
            if (model->data(model->index(row, 0), ui::categories::Model::IsHiddenRole).toBool() != hidden)
                return false;
        }
        // Uses findItem() and not inPreferences(), because this runs inside a polling condition: a
        // list that is not there yet means another try, not a failure.
        QQuickItem* list = findItem(preferences->contentItem(), personal ? QStringLiteral("personalCategoriesLibraryList")
                                                                         : QStringLiteral("velCategoriesLibraryList"));
        if (!list || count == 0)
            return false;
        int rows = 0;
        for (QQuickItem* row : list->childItems()) {
            // The list may have children that are not category rows, and they must not count.
            if (!row->objectName().startsWith(QLatin1String("categoryRow-")))
                continue;
            ++rows;
            // A checked box means a shown category, so the two flags must differ. With hidden
            // true, a box still checked is wrong.
            if (row->property("checked").toBool() == hidden)
                return false;
        }
        // Equal counts rule out rows that are missing or left over, which the check of the boxes
        // alone would not notice.
        return rows == count;
    };
    // The steps below build on this state, so it has to be reached before the first click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return libraryIs(false, false) && libraryIs(true, false); }))
        << "both libraries listed, every category shown";

    // The steps add up: first only the vel library is hidden, then both, then only the personal
    // one, then neither. Each changes one library while the other must keep its state, so a menu
    // that acted on both would fail.
    struct Step {
        const char* menu;
        const char* entry;
        bool velHidden;
        bool personalHidden;
    };
    for (const Step step : {Step{"velCategoriesLibraryMenu", "HideAll", true, false},
                            Step{"personalCategoriesLibraryMenu", "HideAll", true, true},
                            Step{"velCategoriesLibraryMenu", "UnhideAll", false, true},
                            Step{"personalCategoriesLibraryMenu", "UnhideAll", false, false}}) {
        SCOPED_TRACE(std::string(step.menu) + " " + step.entry);
        QQuickItem* menu = inPreferences(preferences, QString::fromLatin1(step.menu));
        ASSERT_NE(menu, nullptr);
        click(menu);
        // The entries of this menu's list, which go once it closes.
        const auto inList = [&](const char* name) -> QQuickItem* {
            // Searches only the popup of the menu just clicked, as both menus have entries of the
            // same names. An entry counts once it is visible and has a height, so that a click can
            // hit it.
            auto* list = menu->property("popup").value<QObject*>();
            auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
            QQuickItem* found = content ? findItem(content, QString::fromLatin1(name)) : nullptr;
            return found && found->isVisible() && found->height() > 0 ? found : nullptr;
        };
        // Closing the menu may destroy its entries. QPointer then turns null, which the last check
        // accepts as closed, while a plain pointer would dangle. The reset entry is used only
        // before the click, so a plain pointer does for it.
        QPointer<QQuickItem> entry;
        QQuickItem* reset = nullptr;
        // Each poll looks up both entries again and succeeds only when both are there, so the two
        // pointers come from the same open list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = inList(step.entry)) && (reset = inList("Resettodefault")); }));
        EXPECT_FALSE(reset->isEnabled()) << "no reset to the shipped choice";
        click(entry);
        // Both libraries are tested in one condition, so the change to one and the untouched state
        // of the other must hold at the same moment.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return libraryIs(false, step.velHidden) && libraryIs(true, step.personalHidden); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !entry || !entry->isVisible(); })) << "the menu closes";
    }
}

} // namespace
} // namespace widgets_test
