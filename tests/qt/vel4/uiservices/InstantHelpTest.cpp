/*
 * Checks how the instant help controller turns an ID or a filter key into texts, stores its show
 * flag and exposes its IDs to QML. Header and message follow the current ID at once, while the
 * refresh signal comes later through the event loop, one for a whole burst of changes. Each test
 * makes its own controller over the fixture's settings, so two controllers in a test share state
 * only through those.
 */
#include "TestEnvironment.h"

#include <instantHelp/InstantHelpController.h>
#include <settings/Settings.h>
#include <testsupport/QtMessageCapture.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using ui::instantHelp::InstantHelpController;

class InstantHelp : public testing::Test {
protected:
    // Declared before settings, which is built from it: members are made in this order and
    // destroyed in reverse.
    std::unique_ptr<QSettings> store = uiservices_test::freshStore();
    ui::settings::Settings settings{*store, QStringLiteral("hdrlumo")};
};

TEST_F(InstantHelp, OneRefreshAfterABurst)
{
    InstantHelpController controller(settings);
    QSignalSpy refreshed(&controller, &InstantHelpController::iHTextChanged);
    QSignalSpy changed(&controller, &InstantHelpController::currentIDChanged);
    controller.setCurrentID(InstantHelpController::Bokeh);
    controller.setCurrentID(InstantHelpController::Frames);
    controller.setCurrentID(InstantHelpController::Frames);
    // Three calls give two changes, because setting Frames a second time is no change.
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(refreshed.wait(2000));
    // This wait must run out. A second refresh left over from the burst would arrive in it.
    EXPECT_FALSE(refreshed.wait(400));
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(controller.header(), "Frames");
}

TEST_F(InstantHelp, Texts)
{
    InstantHelpController controller(settings);
    EXPECT_EQ(controller.header(), "Instant Help");
    EXPECT_EQ(controller.message(), "Hover the element and we will explain how to use it.");
    controller.setCurrentID(InstantHelpController::VaryButton);
    EXPECT_TRUE(controller.message().contains("Hold Shift+Ctrl+Alt while clicking"));
    controller.setCurrentID(InstantHelpController::InstantHelp);
    EXPECT_TRUE(controller.message().endsWith(
        "/en/redirect/Vel7/userguide\"><font color=\"#E0A11A\">User Guide</font></a>"))
        << controller.message().toStdString();
    controller.setCurrentID(InstantHelpController::MenuSaveAll);
    // "Save all" has no text of its own to show but shares that of "save as". The table is indexed
    // by the ID's value.
    EXPECT_EQ(controller.message(), QString::fromUtf8(ui::instantHelp::helpTexts()[InstantHelpController::MenuSaveAs].second));
    EXPECT_EQ(ui::instantHelp::helpTexts().size(), 65);

    testsupport::QtMessageCapture capture;
    // A number that is no known ID empties both texts and logs a warning, instead of leaving the
    // previous ID's texts standing.
    controller.setCurrentID(static_cast<InstantHelpController::InstantHelpID>(64));
    EXPECT_TRUE(controller.header().isEmpty());
    EXPECT_TRUE(controller.message().isEmpty());
    EXPECT_TRUE(capture.contains(QtWarningMsg, "Unknown instant help ID."));
}

TEST_F(InstantHelp, FilterKeys)
{
    InstantHelpController controller(settings);
    EXPECT_EQ(controller.getFiltersID("FerrikLensVignette"), InstantHelpController::LensVignette);
    testsupport::QtMessageCapture capture;
    // The key is matched with its case. A miss gives Invalid and names the key in a debug message.
    EXPECT_EQ(controller.getFiltersID("ferriklensvignette"), InstantHelpController::Invalid);
    EXPECT_TRUE(capture.contains(QtDebugMsg, "ferriklensvignette"));
}

TEST_F(InstantHelp, ShowSurvivesARestartAndOnlyTheEffectsAppOffersIt)
{
    {
        InstantHelpController controller(settings);
        EXPECT_TRUE(controller.show());
        EXPECT_FALSE(controller.available());
        QSignalSpy spy(&controller, &InstantHelpController::showChanged);
        controller.setShow(false);
        controller.setShow(false);
        EXPECT_EQ(spy.count(), 1);
    }
    // The first controller is gone by now, so the false read here can only have come through the
    // settings.
    InstantHelpController next(settings);
    EXPECT_FALSE(next.show());
}

TEST_F(InstantHelp, QmlNamesTheIds)
{
    // The import in the QML below resolves only once the type is registered.
    InstantHelpController::registerQmlType();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport InstantHelpID 1.0\nQtObject { property int id: InstantHelpID.Bokeh }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("id").toInt(), 3);
}

} // namespace
