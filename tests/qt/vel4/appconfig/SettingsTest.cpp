/*
 * Tests Settings, its non-writing variant ReadOnySettings and the window state in
 * AppWindowSettings, each on a QSettings ini file of its own. Edits live in the controllers until
 * saveSettings() writes them; reloadSettings() drops unsaved ones and resetSettings() returns a
 * group to its defaults without touching the store. Stored entries are read at construction, so
 * tests that need them fill the store first. Placement on several screens is checked in a separate
 * process under Xvfb.
 */
#include "TestEnvironment.h"

#include <settings/Settings.h>

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <testsupport/NoXServer.h>
#include <testsupport/XServer.h>

namespace {

using ui::settings::AppWindowSettings;
using ui::settings::ConfigBoolPropertyController;
using ui::settings::ReadOnySettings;
using ui::settings::Settings;

class SettingsTest : public testing::Test {
protected:
    SettingsTest()
        : file(appconfig_test::root().path() / ("settings-" + std::to_string(++counter) + ".ini")),
          store(QString::fromStdString(file.string()), QSettings::IniFormat)
    {
    }

    // Fetches the controller by the name under which registerInQml() publishes it. The cast gives
    // null if the property is missing or of another type, so the caller checks it. The engine is
    // gone when this returns, yet the pointer is used afterwards, so the controller must not
    // belong to the engine.
    ConfigBoolPropertyController* gpu(Settings& settings)
    {
        QQmlEngine engine;
        settings.registerInQml(engine, "Settings");
        return qobject_cast<ConfigBoolPropertyController*>(
            engine.rootContext()->contextProperty("GPUController").value<QObject*>());
    }

    static inline int counter = 0;
    // Must stay declared before store, whose initialiser reads it. Tests also use it to name
    // further ini files and to tell the probe which file to open.
    std::filesystem::path file;
    QSettings store;
};

TEST_F(SettingsTest, PlainPrefixedAndGroupKeys)
{
    Settings settings(store, "hdrlumo");
    EXPECT_EQ(settings.prefixedKey("categoriesEnabled"), "hdrlumo/categoriesEnabled");
    settings.setPrefixedValue("categoriesEnabled", true);
    EXPECT_TRUE(settings.prefixedValue("categoriesEnabled", false).toBool());
    EXPECT_FALSE(settings.value("categoriesEnabled").isValid()); // the plain key is another entry
    EXPECT_TRUE(store.value("hdrlumo/categoriesEnabled").toBool());

    // Nothing is stored yet and no default is passed, so the answer is false rather than an
    // invalid value.
    EXPECT_FALSE(settings.groupValue("Export", "size").toBool()); // default false
    settings.setGroupValue("Export", "size", 42);
    EXPECT_EQ(settings.groupValue("Export", "size").toInt(), 42);
    EXPECT_EQ(store.value("Export/size").toInt(), 42);
    // A group left open on the shared store would put later plain keys under "Export/".
    EXPECT_TRUE(store.group().isEmpty());

    EXPECT_TRUE(settings.getSectionCheckedState("tone", true));
    settings.setSectionCheckedState("tone", false);
    EXPECT_FALSE(settings.getSectionCheckedState("tone", true));
    EXPECT_EQ(settings.productName(), "Vel Zuradezudi 7");
    EXPECT_EQ(settings.organizationName(), "Orv");
}

TEST_F(SettingsTest, SetValueAnnouncesOnlyChanges)
{
    Settings settings(store, "app");
    QSignalSpy changed(&settings, &Settings::valueChanged);
    // The first write counts as a change because the key was absent. The repeated 1 is silent, so
    // the second signal is the one for 2.
    settings.setValue("k", 1);
    settings.setValue("k", 1);
    settings.setValue("k", 2);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0].toString(), "k");
    EXPECT_EQ(changed[1][1].toInt(), 2);
}

TEST_F(SettingsTest, LanguageListAndStoredChoice)
{
    // Has to be stored before Settings is built, since no reload follows.
    store.setValue("currentLanguage", 4);
    Settings settings(store, "app");
    auto* language = settings.languageControllerPtr();
    ASSERT_EQ(language->model()->rowCount(), 17);
    const auto title = [&](int row) { return language->model()->index(row, 0).data(257).toString(); };
    EXPECT_EQ(title(0), "Deutsch");
    EXPECT_EQ(title(16), QString::fromUtf8("ไทย"));
    EXPECT_EQ(language->currentIndex(), 4);
    // The entry 4 selects a row, and the row supplies the language code. A language added above
    // row 4 would therefore make existing ini files select another one.
    EXPECT_EQ(language->currentValue().toString(), "419");

    QSettings empty(QString::fromStdString(file.string() + ".2"), QSettings::IniFormat);
    Settings fresh(empty, "app");
    EXPECT_EQ(fresh.languageControllerPtr()->currentValue().toString(), "gb");
}

TEST_F(SettingsTest, SaveReloadAndReset)
{
    Settings settings(store, "hdrlumo");
    auto* uMask = settings.uMaskController();
    auto* gpuSwitch = gpu(settings);
    ASSERT_NE(gpuSwitch, nullptr);
    auto* language = settings.languageControllerPtr();

    uMask->setCurrentValue(true);
    gpuSwitch->setCurrentValue(true);
    language->setCurrentIndex(0);
    EXPECT_FALSE(store.contains("enableGPU")); // nothing before saving

    QSignalSpy reloaded(&settings, &Settings::settingsReloaded);
    // Nothing has been saved, so reloading drops all three edits and brings back the defaults:
    // both switches off and language row 1.
    settings.reloadSettings();
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_FALSE(uMask->currentValue());
    EXPECT_FALSE(gpuSwitch->currentValue());
    EXPECT_EQ(language->currentIndex(), 1);

    // The edits are made again because the reload has just discarded them.
    uMask->setCurrentValue(true);
    gpuSwitch->setCurrentValue(true);
    language->setCurrentIndex(0);
    QSignalSpy saved(&settings, &Settings::settingsSaved);
    settings.saveSettings();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(store.value("enableGPU").toBool());
    EXPECT_TRUE(store.value("uMaskToggleVisible").toBool());
    EXPECT_EQ(store.value("currentLanguage").toInt(), 0);

    // The language is not resettable; reset changes only what is shown.
    QSignalSpy reset(&settings, &Settings::settingsReseted);
    // The default of both switches is false, while the saved true stays in the store until the
    // next save.
    settings.resetSettings(Settings::General);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_FALSE(uMask->currentValue());
    EXPECT_FALSE(gpuSwitch->currentValue());
    EXPECT_EQ(language->currentIndex(), 0);
    EXPECT_TRUE(store.value("enableGPU").toBool());

    // The signal is sent even for a group without controllers, so listeners can't conclude from it
    // that a value changed.
    settings.resetSettings(Settings::Hdr); // no controllers there
    EXPECT_EQ(reset.count(), 2);
}

TEST_F(SettingsTest, ReadOnlySettingsConfirmButNeverWrite)
{
    ReadOnySettings settings(store, "hdrlumo");
    QSignalSpy valueChanged(&settings, &Settings::valueChanged);
    QSignalSpy confirmed(settings.uMaskController(), &ConfigBoolPropertyController::currentValueConfirmed);
    QSignalSpy saved(&settings, &Settings::settingsSaved);
    settings.uMaskController()->setCurrentValue(true);
    // Saving goes through its usual announcements, settingsSaved and the confirmation of the
    // controller, although nothing is written.
    settings.saveSettings();
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_TRUE(confirmed[0][0].toBool());
    settings.reloadSettings();
    // The store has no entry that could supply true, so the confirmed value survives the reload
    // from memory alone.
    EXPECT_TRUE(settings.uMaskController()->currentValue()); // confirmed in memory
    // Both setters are silent here as well: a valueChanged would report a value that was never
    // stored.
    settings.setValue("x", 1);
    settings.setLastSaveDialogPath("/somewhere");
    EXPECT_EQ(valueChanged.count(), 0);
    // Syncs with the file first, so that the check for keys covers what is on disk as well as in
    // memory.
    store.sync();
    EXPECT_TRUE(store.allKeys().isEmpty());
}

TEST_F(SettingsTest, DialogFolders)
{
    Settings settings(store, "app");
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty entry is treated like a missing one: the save folder, stored as "", and the load
    // folder, not stored at all, both fall back to the pictures folder.
    store.setValue("lastSaveDialogPath", "");
    EXPECT_EQ(settings.lastSaveDialogPath(), pictures);
    EXPECT_EQ(settings.lastLoadDialogPath(), pictures);

    QSignalSpy saveChanged(&settings, &Settings::lastSaveDialogPathChanged);
    settings.setLastSaveDialogPath(pictures); // the fallback counts as the current value
    EXPECT_EQ(saveChanged.count(), 0);
    settings.setLastSaveDialogPath("/data/out");
    EXPECT_EQ(saveChanged.count(), 1);
    EXPECT_EQ(store.value("lastSaveDialogPath").toString(), "/data/out");

    EXPECT_EQ(settings.lastExportDialogPath(),
              QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    QSignalSpy exportChanged(&settings, &Settings::lastExportDialogPathChanged);
    // The interface uses a QUrl but the entry is a plain local path, "/data/export" without a
    // scheme. Setting the same folder again sends no signal.
    settings.setLastExportDialogPath(QUrl::fromLocalFile("/data/export"));
    EXPECT_EQ(exportChanged.count(), 1);
    EXPECT_EQ(store.value("lastExportDialogPath").toString(), "/data/export");
    settings.setLastExportDialogPath(QUrl::fromLocalFile("/data/export"));
    EXPECT_EQ(exportChanged.count(), 1);
}

TEST_F(SettingsTest, LocalPaths)
{
    Settings settings(store, "app");
    EXPECT_EQ(settings.toLocalPath("file:///data/a b.tif"), "/data/a b.tif");
    EXPECT_EQ(settings.toLocalPath("/data/a.tif"), "/data/a.tif");
    // Holds where "/" is the native separator, so the path comes back unchanged.
    EXPECT_EQ(settings.path2NativeSeparators("/data/a.tif"), "/data/a.tif");
}

TEST_F(SettingsTest, RegisteredInQml)
{
    // Declared before the engine and so destroyed after it; the context property points at this
    // very object and not at a copy.
    Settings settings(store, "app");
    QQmlEngine engine;
    settings.registerInQml(engine, "Settings");
    EXPECT_EQ(engine.rootContext()->contextProperty("Settings").value<QObject*>(), &settings);

    // qmlTypeId() returns a negative number for an unknown type, so 0 or more means that it is
    // registered.
    EXPECT_GE(qmlTypeId("Group", 1, 0, "Group"), 0);
    QQmlComponent component(&engine);
    // The import has to succeed while creating an element fails: the type is registered as one
    // that QML can name but not instantiate. The check is on the message, since a failed import
    // would be an error too.
    component.setData("import Group 1.0\nGroup {}", QUrl());
    EXPECT_TRUE(component.errorString().contains("Can not create Group in QML")) << component.errorString().toStdString();
}

// --- window settings

// Two X screens as the application sees them: 640x480 (0, the primary) and
// 800x600 (1), both from the origin.
TEST_F(SettingsTest, WindowOpensOnTheScreenThatHoldsItsCentre)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    testsupport::XServer server({"-screen", "0", "640x480x24", "-screen", "1", "800x600x24"});
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    // The child process gets a changed copy of the environment, so the display and platform plugin
    // of the test process stay as they are.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(server.display()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // The centre lies 100 to the right of and below the position. (110, 110) is on both screens
    // and the primary wins; (700, 500) is beyond 640x480 but inside 800x600, which gives screen 1;
    // (5100, 5100) is on neither, which gives the primary in full screen.
    const struct {
        const char* name;
        QPointF position; // of a 200x200 window
        const char* chosen;
    } cases[] = {
        {"on both", {10, 10}, "screens 2 screen 0 fullScreen 0"},
        {"centre on the second only", {600, 400}, "screens 2 screen 1 fullScreen 0"},
        {"on neither", {5000, 5000}, "screens 2 screen 0 fullScreen 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored as false for each case, so "fullScreen 1" can only come from the placement rule.
        store.setValue("isFullScreen", false);
        store.setValue("lastAppWindowSize", QSizeF(200, 200));
        store.setValue("lastAppWindowPosition", c.position);
        // The probe is another process and sees only the file, so the entries must be written out
        // before it starts.
        store.sync();
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(WINDOW_PROBE), {QString::fromStdString(file.string())});
        ASSERT_TRUE(probe.waitForFinished(30000));
        // Read before the checks, so that a failure message can show what the probe reported.
        const QString error = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_EQ(probe.exitCode(), 0) << error.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed().toStdString(), c.chosen)
            << error.toStdString();
    }
}

TEST_F(SettingsTest, WindowOnADisconnectedScreenOpensFullScreen)
{
    store.setValue("isFullScreen", false);
    store.setValue("lastAppWindowSize", QSizeF(400, 300));
    store.setValue("lastAppWindowPosition", QPointF(100000, 100000));
    // The centre, (100200, 100150), is on no screen, so the stored false is overridden and the
    // primary screen is taken.
    AppWindowSettings window(store);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(window.screenIndex(), QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

TEST_F(SettingsTest, WindowAtTheOriginKeepsItsFlag)
{
    store.setValue("isFullScreen", false);
    store.setValue("lastAppWindowSize", QSizeF(400, 300));
    // No position is stored, so it reads as (0, 0), and the stored flag is kept.
    AppWindowSettings window(store);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.appWindowPosition(), QPointF(0, 0));

    QSettings empty(QString::fromStdString(file.string() + ".w"), QSettings::IniFormat);
    // With no entries at all the window starts in full screen, and its size is invalid, so callers
    // have to check isValid() before using it.
    AppWindowSettings fresh(empty);
    EXPECT_TRUE(fresh.isFullScreen());
    EXPECT_FALSE(fresh.appWindowSize().isValid());
}

TEST_F(SettingsTest, WindowPropertiesWriteOnlyWhenAsked)
{
    AppWindowSettings window(store);
    QSignalSpy sizeChanged(&window, &AppWindowSettings::appWindowSizeChanged);
    window.setAppWindowSize(QSizeF(800, 600));
    // Setting an equal size again sends no signal.
    window.setAppWindowSize(QSizeF(800, 600));
    EXPECT_EQ(sizeChanged.count(), 1);
    window.setAppWindowPosition(QPointF(5, 6));
    window.setIsFullScreen(false);
    EXPECT_FALSE(store.contains("lastAppWindowSize"));

    // Until this call the setters have changed only memory. It writes size, position and flag
    // together.
    window.writeApplicationWindowSettings();
    EXPECT_EQ(store.value("lastAppWindowSize").toSizeF(), QSizeF(800, 600));
    EXPECT_EQ(store.value("lastAppWindowPosition").toPointF(), QPointF(5, 6));
    EXPECT_FALSE(store.value("isFullScreen").toBool());
}

} // namespace
