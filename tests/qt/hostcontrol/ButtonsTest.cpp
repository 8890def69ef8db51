// The QML surface: window visibility, button state, brush and smart-object
// choices, and that state changes made off the GUI thread reach it there.
#include "HostControlFixture.h"

#include <testsupport/QtMessageCapture.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QThread>
#include <thread>

namespace hostcontrol_test {
namespace {

class Buttons : public HostControlTest {};

TEST_F(Buttons, WindowBecomesVisibleAtTheFirstTurnOfTheEventLoop)
{
    // Attached before the event loop has turned, because the window is shown at the first turn and
    // not in the control's constructor.
    QSignalSpy visible(control.get(), &HostApplicationControl::appWindowVisibleChanged);
    EXPECT_FALSE(control->buttonsEnabled());
    EXPECT_FALSE(control->appWindowVisible());
    settle();
    EXPECT_TRUE(control->appWindowVisible());
    EXPECT_EQ(visible.count(), 1);
}

TEST_F(Buttons, StandaloneButtonsFollowTheProgressPopup)
{
    QSignalSpy changed(control.get(), &HostApplicationControl::buttonsEnabledChanged);
    control->updateButtonsEnabled();
    EXPECT_TRUE(control->buttonsEnabled());
    progressPopup->setVisible(true);
    EXPECT_FALSE(control->buttonsEnabled());
    // The argument says whether the progress popup counts. With true the visible popup makes the
    // control busy; with false it is ignored, which is what lets an apply without UI run behind
    // it.
    EXPECT_TRUE(control->isBusy(true));
    EXPECT_FALSE(control->isBusy(false));
    progressPopup->setVisible(false);
    EXPECT_TRUE(control->buttonsEnabled());
    // Three real changes: enabled by the first update, disabled when the popup appears, enabled
    // when it goes.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(Buttons, HostRunWaitsForTheImageOnce)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"));
    imageUi->navigator.setFiles({QUrl::fromLocalFile("/tmp/a.tif"), QUrl::fromLocalFile("/tmp/b.tif")});
    QSignalSpy shown(control.get(), &HostApplicationControl::updateAppShow);
    // Enough to enable the buttons of a standalone run, but a host run still lacks its image.
    control->updateButtonsEnabled();
    EXPECT_FALSE(control->buttonsEnabled());
    control->onImageLoaded();
    EXPECT_TRUE(control->buttonsEnabled());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.first().at(0).toString(), "hdrlumo");
    EXPECT_FALSE(shown.first().at(1).toBool());
    // The buttons are already enabled and the application already shown, so a second report must
    // not emit updateAppShow again.
    control->onImageLoaded();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(Buttons, ImageLoadedOnAWorkerIsAnnouncedOnTheGuiThread)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"));
    QThread* announcedOn = nullptr;
    // A direct connection runs the lambda on the thread that emits, so it records where the signal
    // really came from. A queued one would run on the GUI thread in either case and prove nothing.
    QObject::connect(control.get(), &HostApplicationControl::buttonsEnabledChanged, control.get(),
            [&] { announcedOn = QThread::currentThread(); }, Qt::DirectConnection);
    std::thread worker([this] { control->onImageLoaded(); });
    worker.join();
    // The worker has finished, but the event loop has not turned since: the change is waiting in
    // the queue and was not emitted on the worker.
    EXPECT_EQ(announcedOn, nullptr);
    settle();
    EXPECT_EQ(announcedOn, QThread::currentThread());
    EXPECT_TRUE(control->buttonsEnabled());
}

TEST_F(Buttons, BrushNeedsThePhotoshopHostWithoutSmartObject)
{
    EXPECT_FALSE(control->brushAvailable());
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"));
    EXPECT_TRUE(control->brushAvailable());
    control->setBrushSupported(false);
    EXPECT_FALSE(control->brushAvailable());
    control->setBrushSupported(true);
    // The host type stays Photoshop and only the name differs, so the type alone does not make the
    // brush available. The control sees the new host although it was built before the change.
    useHost(HostInfo::Photoshop, QStringLiteral("Affinity Photo"));
    EXPECT_FALSE(control->brushAvailable());
}

TEST_F(Buttons, SmartObjectChoice)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"));
    QSignalSpy changed(control.get(), &HostApplicationControl::usePSSmartObjectChanged);
    // Ignored without a signal, because smart objects have not been made available yet.
    control->setUsePSSmartObject(true);
    EXPECT_FALSE(control->usePSSmartObject());
    EXPECT_EQ(changed.count(), 0);

    control->setUsePSSmartObjectAvailable(true);
    control->setUsePSSmartObject(true);
    EXPECT_TRUE(control->usePSSmartObject());
    // The two choices exclude each other: with a smart object the brush is gone, although the host
    // and the brush support would allow it.
    EXPECT_FALSE(control->brushAvailable());
    auto popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->settingsKey(), "showConvertToSmartLayerPopup");
    testsupport::answerPopup(0);

    control->setUsePSSmartObject(false);
    control->setUsePSSmartObjectLocked(true);
    // While the choice is locked, switching it on still works but shows no warning popup.
    control->setUsePSSmartObject(true);
    EXPECT_TRUE(control->usePSSmartObject());
    EXPECT_FALSE(testsupport::shownPopup());
    // On, off and on again. The first attempt, made while unavailable, is not among them.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(Buttons, LayerChoiceComesFromTheSettings)
{
    const auto* model = control->controller()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0).data(ui::settings::SettingsPropertyModel::TitleRole).toString(), "Separate Layer");
    EXPECT_EQ(model->index(1).data(ui::settings::SettingsPropertyModel::ValueRole).toInt(),
              HostApplicationControl::CURRENT_LAYER);
    EXPECT_EQ(control->controller()->currentIndex(), 0);

    settings->setValue("layerToApply", 1);
    // The stored index is read when a controller is created, so a new one is needed to see the
    // changed setting; the control's own was built with the fixture.
    EXPECT_EQ(HostApplicationControl::createController(*settings, HostApplicationControl::createLayerToApplyModel())
                  ->currentIndex(),
              1);
    // Has to exist before the controller is created, as the message is written during creation.
    testsupport::QtMessageCapture messages;
    // Text that is no number falls back to index 0, the separate layer, and leaves a critical
    // message.
    settings->setValue("layerToApply", "top");
    EXPECT_EQ(HostApplicationControl::createController(*settings, HostApplicationControl::createLayerToApplyModel())
                  ->currentIndex(),
              0);
    EXPECT_TRUE(messages.contains(QtCriticalMsg,
                                  "Could not load last used index for layerToApply setting prorerty"));
}

// What the views use, through the QML engine.
TEST_F(Buttons, QmlSurface)
{
    QQmlEngine engine;
    // A context property does not pass ownership to the engine. The control still belongs to the
    // fixture, and the engine, a local of this test, is destroyed before it.
    engine.rootContext()->setContextProperty("HostAppControl", control.get());
    // A misspelt or unexported member would merely give an undefined value, so each evaluation
    // also checks the expression for errors.
    const auto evaluate = [&](const QString& text) {
        QQmlExpression expression(engine.rootContext(), nullptr, text);
        const QVariant value = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        return value;
    };
    EXPECT_TRUE(evaluate("HostAppControl.switchToAppVisible").toBool());
    EXPECT_EQ(evaluate("HostAppControl.controller.currentIndex").toInt(), 0);
    EXPECT_EQ(evaluate("HostAppControl.convertToTIFF([\"/a.psd\"]).length").toInt(), 0);
    EXPECT_EQ(evaluate("typeof HostAppControl.convertToTIFF([])").toString(), "object");
    // Assigned from QML and read back in C++, which shows that the property can be written from a
    // view.
    evaluate("HostAppControl.switchToAppAvailable = false");
    EXPECT_FALSE(control->switchToAppAvailable());

    imageUi->current = QUrl::fromLocalFile("/tmp/a.jpg");
    control->onImageLoaded();
    // One argument sets showUI to false and leaves async at its default, so the exit has to be
    // awaited.
    evaluate("HostAppControl.apply(false)");
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_EQ(plugin->engine->container->savedPath, L"/tmp/a.jpg");
}

} // namespace
} // namespace hostcontrol_test
