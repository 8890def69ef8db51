// The palette's preferences window in the root window over the real
// controller, list model and settings: what it reads, what "Ok" and
// "Cancel" store, and how it follows the palette window.
#include "PaletteWindowFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The palette's settings, noting the keys the views write in their order.
class RecordingSettings : public KestrelSettings {
    Q_OBJECT
public:
    using KestrelSettings::KestrelSettings;
    Q_INVOKABLE void setValue(const QString& key, const QVariant& value)
    {
        written.append(key);
        KestrelSettings::setValue(key, value);
    }
    QStringList written;
};

class PalettePreferences : public palettetest::PaletteWindow {
protected:
    void SetUp() override
    {
        recording = std::make_shared<RecordingSettings>(
            QString::fromStdString((root.path() / "preferences.conf").string()), QSettings::IniFormat);
        settings = recording;
    }

    void open()
    {
        if (!engine)
            ASSERT_NO_FATAL_FAILURE(load());
        if (!window->isVisible()) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        palettetest::clickItem(window, "vel-kt-settings-button");
        preferences = window->findChild<QQuickWindow*>(QStringLiteral("kestrelPreferences"));
        ASSERT_TRUE(preferences);
        ASSERT_TRUE(palettetest::eventually([&] { return preferences->isExposed() && item("preferencesOk"); }));
    }

    QQuickItem* item(const char* name) const
    {
        return preferences->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    bool ticked() const { return item("launchCheckBox")->property("checked").toBool(); }
    int choice(const char* list) const { return item(list)->property("currentIndex").toInt(); }
    void choose(const char* list, int index) { item(list)->setProperty("currentIndex", index); }

    void press(const char* button)
    {
        palettetest::clickItem(preferences, button);
        ASSERT_TRUE(palettetest::eventually([&] { return !preferences->isVisible(); }));
    }

    std::shared_ptr<RecordingSettings> recording;
    QQuickWindow* preferences = nullptr;
};

TEST_F(PalettePreferences, OkStoresAllFourChoicesInTheirOrderCancelNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(preferences->size(), QSize(500, 397));
    EXPECT_EQ(preferences->color(), QColor(QStringLiteral("#323232")));
    EXPECT_EQ(preferences->modality(), Qt::WindowModal);
    EXPECT_TRUE(preferences->property("opened").toBool());
    // The second word starts with a Cyrillic letter, under which the catalogues store the header.
    EXPECT_EQ(item("preferencesHeader")->property("label").toString(),
              QString::fromUtf8("Vel \xD0\xA1ollection Preferences"));

    // The line above the buttons spans the content between the 25 px margins;
    // a long label wraps in its column, its list stays where the others are.
    EXPECT_EQ(item("preferencesBottomLine")->size(), QSizeF(450, 1));
    for (const char* row : {"StampVisible", "ApplyWithLaunch"}) {
        auto* label = item(row)->findChild<QQuickItem*>(QStringLiteral("comboboxLabel"));
        auto* list = item(row)->findChild<QQuickItem*>(QStringLiteral("psCombobox"));
        EXPECT_EQ(label->width(), 180) << row;
        EXPECT_EQ(list->x(), 223) << row;
        EXPECT_EQ(list->size(), QSizeF(227, 22)) << row;
    }
    EXPECT_GT(item("ApplyWithLaunch")->findChild<QQuickItem*>(QStringLiteral("comboboxLabel"))->property("lineCount").toInt(), 1);

    // Nothing stored: the defaults, all written on "Ok".
    EXPECT_TRUE(ticked());
    EXPECT_EQ(choice("StampVisible"), 0);
    EXPECT_EQ(choice("Apply"), 0);
    EXPECT_EQ(choice("ApplyWithLaunch"), 1);
    recording->written.clear();
    ASSERT_NO_FATAL_FAILURE(press("preferencesOk"));
    EXPECT_EQ(recording->written, QStringList({"PSLaunch", "StampVisible", "Apply", "ApplyWithLaunch"}));
    EXPECT_EQ(settings->value("PSLaunch").toInt(), 1);
    EXPECT_EQ(settings->value("StampVisible").toInt(), 0);
    EXPECT_EQ(settings->value("Apply").toInt(), 0);
    EXPECT_EQ(settings->value("ApplyWithLaunch").toInt(), 1);
    EXPECT_FALSE(preferences->property("opened").toBool());

    // Changes and "Cancel": nothing written, and the next opening shows the stored values.
    ASSERT_NO_FATAL_FAILURE(open());
    palettetest::clickItem(preferences, "launchCheckBox");
    EXPECT_FALSE(ticked());
    choose("StampVisible", 1);
    choose("ApplyWithLaunch", 0);
    recording->written.clear();
    ASSERT_NO_FATAL_FAILURE(press("preferencesCancel"));
    EXPECT_TRUE(recording->written.isEmpty());
    EXPECT_FALSE(preferences->property("opened").toBool());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(ticked());
    EXPECT_EQ(choice("StampVisible"), 0);
    EXPECT_EQ(choice("ApplyWithLaunch"), 1);

    // Changed choices are what "Ok" stores.
    palettetest::clickItem(preferences, "launchCheckBox");
    choose("StampVisible", 1);
    choose("Apply", 1);
    choose("ApplyWithLaunch", 0);
    ASSERT_NO_FATAL_FAILURE(press("preferencesOk"));
    EXPECT_EQ(settings->value("PSLaunch").toInt(), 0);
    EXPECT_EQ(settings->value("StampVisible").toInt(), 1);
    EXPECT_EQ(settings->value("Apply").toInt(), 1);
    EXPECT_EQ(settings->value("ApplyWithLaunch").toInt(), 0);
}

TEST_F(PalettePreferences, ShowTheStoredValuesAndTickTheBoxOnlyForANonZeroNumber)
{
    const struct {
        const char* launch;
        bool ticked;
    } cases[] = {{"1", true}, {"2", true}, {"0", false}, {"abc", false}, {"", false}};
    for (const auto& c : cases) {
        settings->setValue("PSLaunch", QString::fromLatin1(c.launch));
        settings->setValue("StampVisible", 1);
        settings->setValue("Apply", 1);
        settings->setValue("ApplyWithLaunch", 0);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(ticked(), c.ticked) << c.launch;
        EXPECT_EQ(choice("StampVisible"), 1);
        EXPECT_EQ(choice("Apply"), 1);
        EXPECT_EQ(choice("ApplyWithLaunch"), 0);
        ASSERT_NO_FATAL_FAILURE(press("preferencesCancel"));
    }
}

// Hiding the palette hides the preferences without storing anything; they
// come back with the palette, read afresh.
TEST_F(PalettePreferences, FollowThePaletteWindowAndForgetUnstoredChanges)
{
    ASSERT_NO_FATAL_FAILURE(open());
    choose("Apply", 1);
    recording->written.clear();
    window->hide();
    ASSERT_TRUE(palettetest::eventually([&] { return !preferences->isVisible(); }));
    EXPECT_TRUE(preferences->property("opened").toBool());
    EXPECT_TRUE(recording->written.isEmpty());

    window->show();
    ASSERT_TRUE(palettetest::eventually([&] { return preferences->isVisible() && item("Apply"); }));
    EXPECT_EQ(choice("Apply"), 0);
}

// A pressed button is filled with its border's colour: white for the main
// one, grey for the secondary one.
TEST_F(PalettePreferences, PressedButtonsFillWithTheirBorderColour)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const struct {
        const char* button;
        const char* border;
    } cases[] = {{"preferencesOk", "#ffffff"}, {"preferencesCancel", "#979797"}};
    for (const auto& c : cases) {
        QQuickItem* button = item(c.button);
        auto* face = button->property("background").value<QQuickItem*>();
        ASSERT_TRUE(face);
        EXPECT_EQ(face->property("color").value<QColor>().alpha(), 0) << c.button;
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mousePress(preferences, Qt::LeftButton, {}, centre);
        EXPECT_EQ(face->property("color").value<QColor>(), QColor(QString::fromLatin1(c.border))) << c.button;
        EXPECT_EQ(face->property("border").value<QObject*>()->property("color").value<QColor>(),
                  QColor(QString::fromLatin1(c.border)));
        QTest::mouseRelease(preferences, Qt::LeftButton, {}, centre + QPoint(0, 100));
    }
}

} // namespace

#include "PalettePreferencesTest.moc"
