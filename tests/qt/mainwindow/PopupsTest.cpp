// The popups of the main window, each raised by its real controller and
// answered in its window by keys and buttons as a person would: the
// save-preset popup (the preset lands in the database), the text-input
// popup of a new category, the check-box popup of a preset update; where
// the popups and the preferences stand; and Backspace, which deletes the
// selected local adjustments only while no text field has the focus, also
// after a popup closed.
#include "WidgetsFixture.h"

#include "categories/Controller.h"
#include "categories/Model.h"
#include "common/DBUtils.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "corrections/VelCorrectionController.h"
#include "image/ImageContainerUIController.h"
#include "preset/PresetsController.h"
#include "settings/Settings.h"

#include <testsupport/Popups.h>
#include <testsupport/ShownPlaces.h>

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <map>
#include <optional>

namespace widgets_test {
namespace {

using ui::common::ApplicationConfiguration;

class PopupsTest : public WidgetsFixture {
protected:
    PopupsTest() : WidgetsFixture(ApplicationConfiguration::HDRLumo) {}

    // The main window on show, with the keyboard.
    QQuickWindow* mainWindow(const QByteArray& body = {})
    {
        window = create(kWidgetImports + "MainWindow {" + body + "}");
        auto* shown = qobject_cast<QQuickWindow*>(window.get());
        if (!shown)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        activate(shown);
        return shown;
    }
    // What the window manager does when a window above it goes.
    static void activate(QQuickWindow* shown) { takeActivation(shown); }
    // The window of the popup on show, exposed and active (it asks for the
    // keyboard as it opens: keys sent earlier reach no item); null when none comes.
    static QQuickWindow* popupWindow()
    {
        QQuickWindow* found = nullptr;
        (void)QTest::qWaitFor([&] {
            found = nullptr;
            for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
                auto* quick = qobject_cast<QQuickWindow*>(candidate);
                if (quick && quick->objectName() == QLatin1String("PopupWindow") && quick->isExposed())
                    found = quick;
            }
            return found != nullptr;
        });
        if (found)
            takeActivation(found);
        return found;
    }
    // A key to the popup once it is the active window: an activation of
    // another window asked for earlier may still arrive after it opened.
    // Asked again until it comes: on a loaded machine another window's
    // activation asked for earlier may still arrive after this one.
    static void takeActivation(QQuickWindow* window)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!window->isActive())
                    window->requestActivate();
                return window->isActive();
            },
            30000));
    }
    static void keyTo(QQuickWindow* popup, Qt::Key key)
    {
        takeActivation(popup);
        QTest::keyClick(popup, key);
    }
    static bool noPopupWindow()
    {
        return QTest::qWaitFor([] {
            for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
                if (candidate->objectName() == QLatin1String("PopupWindow") && candidate->isVisible())
                    return false;
            }
            return true;
        });
    }
    static void clickOn(QQuickWindow* in, QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(in, Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    // Typed key by key, as into a widget; done once the field holds what it
    // keeps of the text.
    static void typeInto(QQuickWindow* in, const QString& text) { typeInto(in, text, text); }
    static void typeInto(QQuickWindow* in, const QString& text, const QString& kept)
    {
        takeActivation(in);
        // The popup's field takes the focus as it opens, after the window,
        // and may be emptied as it opens: typed again until it holds the text.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* field = in->activeFocusItem();
                if (!field || !field->inherits("QQuickTextInput"))
                    return false;
                if (field->property("text").toString() == kept)
                    return true;
                field->setProperty("text", QString());
                for (const QChar c : text)
                    QTest::keyClick(in, c.toLatin1());
                return field->property("text").toString() == kept;
            },
            30000));
    }
    static QQuickItem* part(QQuickWindow* in, const char* name)
    {
        return findItem(in->contentItem(), QString::fromLatin1(name));
    }

    ui::preset::PresetsController* presets() const
    {
        return qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
    }
    ::common::db::ApplicationType databaseType() const
    {
        return static_cast<::common::db::ApplicationType>(ApplicationConfiguration::instance().type());
    }
    bool presetStored(const std::string& name) const
    {
        return database->presetNames(databaseType(), false).contains(name);
    }
};

TEST_F(PopupsTest, SavePresetPopupStoresThePresetUnderTheTypedName)
{
    ASSERT_NE(mainWindow(), nullptr);
    QMetaObject::invokeMethod(presets(), "showSavePopup");
    QQuickWindow* popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Custom Preset");
    QQuickItem* save = part(popup, "button0");
    QQuickItem* field = part(popup, "popupTextField");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); })) << "typing goes to the name at once";
    EXPECT_FALSE(save->isEnabled()) << "no name yet";
    EXPECT_EQ(part(popup, "popupTip")->property("text").toString(),
              "You can find your custom presets in the 'Category' section in the left panel under 'Personal' > "
              "'Custom'.");
    EXPECT_FALSE(part(popup, "saveToCategoryCheckBox")) << "no custom category is selected";

    typeInto(popup, QStringLiteral("Evening walk"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(save->state(), "main");
    EXPECT_FALSE(part(popup, "popupWarning")->isVisible());
    QQuickItem* withAdjustments = part(popup, "popupCheckBox");
    EXPECT_EQ(withAdjustments->property("text").toString(), "Save with Local Adjustments");
    EXPECT_TRUE(withAdjustments->property("checked").toBool());
    clickOn(popup, withAdjustments);
    EXPECT_FALSE(testsupport::shownPopup()->property("checkBoxValue").toBool());
    clickOn(popup, save);
    ASSERT_TRUE(noPopupWindow());
    EXPECT_TRUE(presetStored("Evening walk"));
    EXPECT_FALSE(storedSettings()->value("ExportPresetWithCP").toBool());

    // A taken name (whatever its case) is refused: Return leaves the popup
    // open, Escape ends it and nothing is stored.
    // The popup checks names against the presets list, which reads the stored preset back after the save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presets()->isPresetNameUnique(QStringLiteral("evening walk")); }, 30000));
    QMetaObject::invokeMethod(presets(), "showSavePopup");
    popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(part(popup, "popupCheckBox")->property("checked").toBool()) << "the last save's choice";
    typeInto(popup, QStringLiteral("evening walk"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return part(popup, "popupWarning")->isVisible(); }));
    auto* frameBorder = part(popup, "popupTextFieldFrame")->property("border").value<QObject*>();
    EXPECT_EQ(frameBorder->property("color").value<QColor>(), QColor(0xc9, 0x57, 0x57)) << "the name framed in red";
    // Kept in the test's working folder, to look at.
    popup->grabWindow().save(QStringLiteral("save-preset-popup.png"));
    EXPECT_FALSE(part(popup, "button0")->isEnabled());
    EXPECT_EQ(part(popup, "button0")->state(), "main-disabled") << "a held-back Save looks held back";
    keyTo(popup, Qt::Key_Return);
    EXPECT_NE(testsupport::shownPopup(), nullptr);
    keyTo(popup, Qt::Key_Escape);
    ASSERT_TRUE(noPopupWindow());
    EXPECT_FALSE(presetStored("evening walk"));
}

TEST_F(PopupsTest, SavePresetPopupSaysWhichCharactersItLeftOutAndRefusesABlankName)
{
    ASSERT_NE(mainWindow(), nullptr);
    QMetaObject::invokeMethod(presets(), "showSavePopup");
    QQuickWindow* popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    QQuickItem* leftOut = part(popup, "popupLeftOut");
    ASSERT_NE(leftOut, nullptr);
    EXPECT_FALSE(leftOut->isVisible());
    typeInto(popup, QStringLiteral("Audit <b>bold</b> & co"), QStringLiteral("Audit bboldb & co"));
    EXPECT_TRUE(leftOut->isVisible());
    EXPECT_EQ(leftOut->property("text").toString(),
              QStringLiteral("A name cannot hold these characters, which were left out: < > /"));
    EXPECT_FALSE(part(popup, "popupWarning")->isVisible()) << "what is left is a good name";
    clickOn(popup, part(popup, "button0"));
    ASSERT_TRUE(noPopupWindow());
    EXPECT_TRUE(presetStored("Audit bboldb & co"));

    // Blanks alone name nothing: refused with the popup's warning. The new
    // popup has left nothing out yet.
    QMetaObject::invokeMethod(presets(), "showSavePopup");
    popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    typeInto(popup, QStringLiteral("   "));
    EXPECT_FALSE(part(popup, "popupLeftOut")->isVisible());
    QQuickItem* warning = part(popup, "popupWarning");
    EXPECT_TRUE(QTest::qWaitFor([&] { return warning->isVisible(); }));
    EXPECT_EQ(warning->property("text").toString(), QStringLiteral("A name cannot be blank."));
    EXPECT_FALSE(part(popup, "button0")->isEnabled());
    keyTo(popup, Qt::Key_Return);
    EXPECT_NE(testsupport::shownPopup(), nullptr) << "Return saves no blank name";
    keyTo(popup, Qt::Key_Escape);
    ASSERT_TRUE(noPopupWindow());
    for (const std::string& name : database->presetNames(databaseType(), false))
        EXPECT_FALSE(QString::fromStdString(name).trimmed().isEmpty()) << "a preset named \"" << name << "\"";
}

// Nothing places a window without a window manager: each stands centred
// over the main window from the moment it shows.
TEST_F(PopupsTest, PopupAndPreferencesStandCentredOverTheMainWindow)
{
    testsupport::ShownPlaces places;
    // Within the test platform's screen, off its centre.
    QQuickWindow* main = mainWindow("minimumWidth: 600; minimumHeight: 450; width: 600; height: 450; x: 120; y: 90");
    ASSERT_NE(main, nullptr);
    const QRect screen = main->screen()->availableGeometry();
    ASSERT_TRUE(screen.contains(main->geometry()));
    ASSERT_NE(main->geometry().center(), screen.center());
    const auto centred = [&](const QRect& shown) {
        return std::abs(shown.center().x() - main->geometry().center().x()) <= 1 &&
               std::abs(shown.center().y() - main->geometry().center().y()) <= 1;
    };
    const auto expectCentred = [&](const char* what, const std::optional<QRect>& shown) {
        ASSERT_TRUE(shown.has_value()) << what;
        EXPECT_TRUE(centred(*shown)) << what;
    };
    // A window system may answer a move or a new height later.
    const auto comesCentred = [&](const char* what, QWindow* window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return centred(window->geometry()); })) << what;
    };

    QMetaObject::invokeMethod(presets(), "showSavePopup");
    QQuickWindow* popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transientParent(), main);
    expectCentred("the popup as it showed", places.of("PopupWindow"));
    comesCentred("the popup", popup);
    keyTo(popup, Qt::Key_Escape);
    ASSERT_TRUE(noPopupWindow());
    activate(main);

    auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
    ASSERT_NE(settings, nullptr);
    Q_EMIT settings->showPreferences(ui::settings::Settings::General);
    auto* preferences = main->findChild<QQuickWindow*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences));
    EXPECT_EQ(preferences->transientParent(), main);
    expectCentred("the preferences as they showed", places.of("SettingsWindow"));
    comesCentred("the preferences", preferences);
}

TEST_F(PopupsTest, TextInputPopupOfANewCategoryEndsByItsKeys)
{
    QQuickWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    auto* categories = qobject_cast<ui::categories::Controller*>(contextObject("CategoriesController"));
    ASSERT_NE(categories, nullptr);
    struct Case {
        const char* name;
        Qt::Key key;
        bool created;
    };
    for (const Case c : {Case{"Escape", Qt::Key_Escape, false}, Case{"Trips", Qt::Key_Return, true}}) {
        SCOPED_TRACE(c.name);
        const auto opener = create(kWidgetImports + R"(QtObject {
            property int created: -1
            Component.onCompleted: CategoriesController.createCategoryPopup(function(id) { created = id })
        })");
        ASSERT_NE(opener, nullptr);
        QQuickWindow* popup = popupWindow();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title(), "Create new Category");
        typeInto(popup, QString::fromLatin1(c.name));
        QQuickItem* favorite = part(popup, "popupCheckBox");
        EXPECT_EQ(favorite->property("text").toString(), "Make favorite");
        EXPECT_FALSE(part(popup, "popupTip")->isVisible()) << "no tip given";
        clickOn(popup, favorite);
        keyTo(popup, c.key);
        ASSERT_TRUE(noPopupWindow());
        const int id = opener->property("created").toInt();
        EXPECT_EQ(id >= 0, c.created);
        ui::categories::Model* model = categories->model();
        std::optional<int> named;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(ui::categories::Model::NameRole).toString() == QLatin1String(c.name))
                named = row;
        }
        EXPECT_EQ(named.has_value(), c.created);
        if (c.created && named) {
            EXPECT_EQ(model->index(*named, 0).data(ui::categories::Model::IdRole).toInt(), id);
            EXPECT_TRUE(model->index(*named, 0).data(ui::categories::Model::IsFavoriteRole).toBool());
        }
        activate(main);
    }
}

TEST_F(PopupsTest, CheckBoxPopupOfAPresetUpdateAnswersItsButtonsAndKeys)
{
    QQuickWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    ui::preset::PresetsController* controller = presets();
    controller->savePreset(QStringLiteral("Mine"), false, {});
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    ASSERT_NE(corrections, nullptr);
    QSignalSpy updated(controller, &ui::preset::PresetsController::customPresetUpdated);
    struct Case {
        const char* name;
        const char* button; // clicked, else the key pressed
        Qt::Key key;
        bool update;
    };
    double saturation = 10;
    for (const Case c : {Case{"No", "button1", Qt::Key_unknown, false}, Case{"Escape", nullptr, Qt::Key_Escape, false},
                         Case{"Yes", "button0", Qt::Key_unknown, true}, Case{"Return", nullptr, Qt::Key_Return, true}}) {
        SCOPED_TRACE(c.name);
        corrections->setValueByParameterName(QStringLiteral("Saturation"), saturation += 10, QStringLiteral("Color"));
        const int before = updated.count();
        controller->updateCustomPreset(QStringLiteral("Mine"));
        QQuickWindow* popup = popupWindow();
        ASSERT_NE(popup, nullptr);
        QQuickItem* box = part(popup, "popupCheckBox");
        EXPECT_EQ(box->property("text").toString(), "Update with Local Adjustments");
        EXPECT_FALSE(box->property("checked").toBool());
        clickOn(popup, box);
        EXPECT_TRUE(testsupport::shownPopup()->property("checkBoxValue").toBool());
        if (c.button)
            clickOn(popup, part(popup, c.button));
        else
            keyTo(popup, c.key);
        ASSERT_TRUE(noPopupWindow());
        EXPECT_EQ(updated.count() - before, c.update ? 1 : 0);
        activate(main);
    }
}

constexpr auto kPanelWithField = R"(import QtQuick
import app
Item {
    property bool panelExpanded: true
    VelTextInput {
        objectName: "panelField"
        width: 200
        height: 20
        color: "white"
        text: "Name"
    }
})";

TEST_F(PopupsTest, BackspaceDeletesTheSelectedAdjustmentsOnlyWhileNoFieldHasTheFocus)
{
    const auto panel = folder / "Left.qml";
    {
        QFile file(QString::fromStdString(panel.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPanelWithField);
    }
    QQuickWindow* main = mainWindow("ui: Component { VelUI { leftPanelSource: \"" +
                                    QUrl::fromLocalFile(QString::fromStdString(panel.string())).toString().toUtf8() +
                                    "\" } }");
    ASSERT_NE(main, nullptr);
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    controller->openImages({QUrl::fromLocalFile(QString::fromStdString(generatedPhoto(folder / "photo", "tiff").string()))});
    // Loaded, and the progress box over the window gone.
    QObject* progress = contextObject("ProgressBarPopupController");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return images->imageLoaded() && !progress->property("visible").toBool(); }, 60000));
    testsupport::closeAllPopups();
    ASSERT_TRUE(noPopupWindow());
    activate(main);

    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    auto* adjustments =
        dynamic_cast<ui::controlPoint::LocalAdjustmentsController*>(corrections->localAdjustmentsController());
    ASSERT_NE(adjustments, nullptr);
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
    const int id = adjustments->addLocalAdjustment({60, 60});
    adjustments->selectLocalAdjustment(id, true, ui::controlPoint::LocalAdjustmentSelectTypeClass::SimpleSelect);
    ASSERT_EQ(adjustments->localAdjustmentsCount(), 1);

    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (field = part(main, "panelField")) != nullptr; }));
    clickOn(main, field);
    ASSERT_TRUE(field->hasActiveFocus());
    // A popup over the field, then gone: the field has the keyboard again.
    ui::common::db::showDatabaseErrorMessage();
    QQuickWindow* popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    keyTo(popup, Qt::Key_Escape);
    ASSERT_TRUE(noPopupWindow());
    activate(main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    QObject* typing = contextObject("TextEditStateContoller");
    EXPECT_TRUE(typing->property("isEditingInProgress").toBool());
    QTest::keyClick(main, Qt::Key_End);
    QTest::keyClick(main, Qt::Key_Backspace);
    EXPECT_EQ(field->property("text").toString(), "Nam");
    EXPECT_EQ(testsupport::shownPopup(), nullptr) << "nothing to confirm";
    EXPECT_EQ(adjustments->localAdjustmentsCount(), 1);

    // The preview took the keyboard, as on a click: Backspace asks, and
    // "Delete now" deletes.
    part(main, "ImagePreviewSection")->forceActiveFocus();
    ASSERT_FALSE(typing->property("isEditingInProgress").toBool());
    QTest::keyClick(main, Qt::Key_Backspace);
    popup = popupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(part(popup, "button0")->property("text").toString(), "Delete now");
    EXPECT_TRUE(typing->property("isEditingInProgress").toBool()) << "key commands rest while a popup is open";
    clickOn(popup, part(popup, "button0"));
    ASSERT_TRUE(noPopupWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !typing->property("isEditingInProgress").toBool(); }));
    EXPECT_EQ(adjustments->localAdjustmentsCount(), 0);
    EXPECT_EQ(field->property("text").toString(), "Nam");
}

} // namespace
} // namespace widgets_test
