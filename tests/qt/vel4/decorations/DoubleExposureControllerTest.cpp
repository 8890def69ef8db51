// The double exposure's controller over the real filter stack: size and
// turn from the gestures with their tooltips and steps, the second
// exposure's file refused when it cannot be used, and a stored file
// checked again whenever the stack is restored.
#include "DecorationFixture.h"
#include "SecondExposureFiles.h"

#include "decoration/DecorationControllers.h"
#include "decoration/DoubleExposureController.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>

namespace decorations_test {
namespace {

using ui::filter::decoration::DoubleExposureController;

// Popups are shown outside the fixture and could outlast a test, so they are closed before the
// filter is activated and again at the end. The destructor body runs before the members and bases
// are destroyed, so the popups go while the stack still exists.
class DoubleExposure : public Decoration<DoubleExposureController> {
protected:
    DoubleExposure()
    {
        testsupport::closeAllPopups();
        activate("DoubleExposure");
    }
    ~DoubleExposure() override { testsupport::closeAllPopups(); }

    // The path held by the filter itself, checked beside the decoration's own URL so that the two
    // cannot drift apart unnoticed.
    QString stored() const { return helper::getFilterUrlValue(*controller); }
    // Empty when no popup is shown, so an empty title in the tests means that nothing was
    // reported.
    QString popupTitle() const
    {
        const auto* popup = testsupport::shownPopup();
        return popup ? popup->title() : QString();
    }
    // The stack restored from corrections whose double exposure names path.
    void restoreWith(const QString& path)
    {
        Orv::ValueArray filters;
        // The present stack is written out, changed and read back through setFilters, with the
        // other filters' entries passed on as they are and in the same order. The double exposure
        // must already be in the stack, as the constructor sees to, or no entry would be changed.
        for (const Orv::Value& value : controller->getDictionaryArray(QString(), false, false)) {
            Orv::Dictionary entry = value.AsDictionary();
            if (entry.GetValueForKey("DoubleExposure").IsValid()) {
                Orv::Dictionary values = entry.GetValueForKey("DoubleExposure").AsDictionary();
                values.SetValueForKey("secondExposure", Orv::Value(path.toStdString()));
                // A mark for the tests: finding 35 afterwards proves that the filter's other
                // values were restored even when the path was cleared.
                values.SetValueForKey("exposureOpacity", Orv::Value(35.0));
                entry.SetValueForKey("DoubleExposure", Orv::Value(values));
            }
            filters.Append(Orv::Value(entry));
        }
        controller->setFilters(filters, controller->getUIParams());
    }

    // Built anew with each test's fixture, which matters because the restore test overwrites the
    // usable file.
    SecondExposureFiles files;
};

TEST_F(DoubleExposure, FrameSizeAndTurnFromTheParameters)
{
    struct Case {
        float scaleFactor, angle, scale, rotation;
    };
    // The frame's share of the sides runs in a straight line from 0.3 at factor 1 to 0.8 at factor
    // 4, so 2.5 gives 0.3 + 1.5 / 3 * 0.5 = 0.55. The rotation is 360 minus the angle and is not
    // wrapped, so angle 0 reads as 360.
    for (const Case& c : {Case{1, 0, 0.3f, 360}, Case{4, 90, 0.8f, 270}, Case{2.5f, 360, 0.55f, 0}}) {
        setSlider("scaleFactor", c.scaleFactor);
        setSlider("angle", c.angle);
        EXPECT_NEAR(decoration.getScale(), c.scale, 1e-6) << c.scaleFactor;
        EXPECT_FLOAT_EQ(decoration.getRotation(), c.rotation) << c.angle;
    }
    // The loop leaves the factor at 2.5, so the handles lie 0.55 out from the centre on each axis.
    const QVector<QPointF> offsets = decoration.getHandleOffsets();
    ASSERT_EQ(offsets.size(), 4);
    EXPECT_NEAR(offsets[0].x(), -0.55, 1e-6);
    EXPECT_NEAR(offsets[0].y(), -0.55, 1e-6);
    EXPECT_NEAR(offsets[1].x(), 0.55, 1e-6);
    EXPECT_NEAR(offsets[2].y(), 0.55, 1e-6);
    EXPECT_NEAR(offsets[3].x(), 0.55, 1e-6);
}

TEST_F(DoubleExposure, ACornerHandleSizesTheFrameAsOneStep)
{
    struct Case {
        QPointF pos;
        float scaleFactor;
        const char* tooltip;
    };
    const int before = stepCount();
    decoration.pressHandler();
    // Pressing shows the present size before any move; the filter starts at factor 4, shown as
    // 400%.
    EXPECT_EQ(tooltip(), "Exposure Scale 400%");
    decoration.createParameterHistoryCommand(CommandID::EXPOSURE_SCALE);
    // At the centre the pointer has no distance: the smallest frame, not NaN.
    for (const Case& c : {Case{{0, 0}, 1, "Exposure Scale 100%"}, Case{{300, 400}, 4, "Exposure Scale 400%"},
                          Case{{1000, 1000}, 4, "Exposure Scale 400%"}, Case{{0, 275}, 2.5f, "Exposure Scale 250%"}}) {
        // The pointer's distance from the centre over the second argument is the new share of the
        // sides, held between 0.3 and 0.8. (0, 275) gives 275 / 500 = 0.55, hence factor 2.5;
        // (300, 400) is 500 away, so its ratio of 1 is cut to 0.8, hence factor 4.
        decoration.moveHandler(c.pos, 500);
        EXPECT_NEAR(slider("scaleFactor"), c.scaleFactor, 1e-5) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(tooltip(), c.tooltip);
    }
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Exposure Scale");
    EXPECT_EQ(lastStep()->value().toString(), "250%");

    // A drag back to where it began, and a reset at the default, record nothing.
    decoration.createParameterHistoryCommand(CommandID::EXPOSURE_SCALE);
    // 100 / 500 = 0.2 lies below the least share, so the factor drops to 1 before the next move
    // brings it back to 2.5. Only the values at opening and closing count for the step.
    decoration.moveHandler({0, 100}, 500);
    decoration.moveHandler({0, 275}, 500);
    decoration.storeHistoryCommand();
    EXPECT_EQ(stepCount(), before + 1);
    decoration.resetSize();
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_EQ(lastStep()->displayText(), "Reset Exposure Scale");
    EXPECT_FLOAT_EQ(slider("scaleFactor"), 4.0f);
    decoration.resetSize();
    EXPECT_EQ(stepCount(), before + 2);
    // A reset that changes nothing must still close what it opened, or the next gesture would be
    // refused.
    EXPECT_FALSE(decoration.commandPending());
}

TEST_F(DoubleExposure, TheTurnIsClampedAndItsTooltipShowsTheEngineAngle)
{
    struct Case {
        float rotation, angle;
        const char* tooltip;
    };
    for (const Case& c : {Case{270, 90, "Exposure Rotation 90°"}, Case{-20, 360, "Exposure Rotation 360°"},
                          Case{400, 0, "Exposure Rotation 0°"}}) {
        // The rotation is clamped to 0..360 and then turned into 360 minus itself: -20 becomes 0
        // and so angle 360, 400 becomes 360 and so angle 0. Wrapping would have given 20 and 320
        // instead.
        EXPECT_TRUE(decoration.setRotation(c.rotation));
        EXPECT_FLOAT_EQ(slider("angle"), c.angle) << c.rotation;
        EXPECT_EQ(tooltip(), c.tooltip);
    }
    setSlider("angle", 45);
    decoration.resetRotation();
    EXPECT_FLOAT_EQ(slider("angle"), 0.0f);
}

TEST_F(DoubleExposure, AnUnusableSecondExposureIsRefusedAndChangesNothing)
{
    QSignalSpy type(&decoration, &DoubleExposureController::activeDecorationTypeChanged);
    QSignalSpy url(&decoration, &DoubleExposureController::secondExposureUrlChanged);
    // Moved away from Rectangle first, so that the switch back caused by choosing a picture can be
    // seen. This call and that switch make up the two type signals counted below.
    decoration.setActiveDecorationType(DoubleExposureController::ZoomAndRotateBlur);
    decoration.setSecondExposureUrl(QUrl::fromLocalFile(files.usable));
    EXPECT_EQ(stored(), files.usable);
    EXPECT_EQ(decoration.secondExposureUrl(), QUrl::fromLocalFile(files.usable));
    EXPECT_TRUE(decoration.isSecondExposureSelected());
    // Choosing a picture brings its frame forward, with one notification.
    EXPECT_EQ(decoration.activeDecorationType(), DoubleExposureController::Rectangle);
    EXPECT_EQ(type.count(), 2);
    EXPECT_EQ(url.count(), 1);
    EXPECT_TRUE(popupTitle().isEmpty());

    // The pipe is refused without being opened, which would block.
    for (const QUrl& bad : {QUrl::fromLocalFile(files.narrow), QUrl::fromLocalFile(files.text),
                            QUrl::fromLocalFile(files.pipe), QUrl::fromLocalFile(files.dir.path()),
                            QUrl(QStringLiteral("https://example.org/second.jpg"))}) {
        decoration.setSecondExposureUrl(bad);
        EXPECT_EQ(popupTitle(), "Unable to open image") << bad.toString().toStdString();
        EXPECT_EQ(testsupport::shownPopup()->text(),
                  "Image format or size not supported by Vel Zuradezudi. Please, try to open other image");
        // Closed on each pass, so the title read on the next one can only come from that pass's
        // own refusal.
        testsupport::closeAllPopups();
        // A refusal keeps the picture chosen before, unlike a restore, which clears a path it
        // cannot use.
        EXPECT_EQ(stored(), files.usable);
        EXPECT_TRUE(decoration.isSecondExposureSelected());
    }
    EXPECT_EQ(url.count(), 1);

    decoration.setActiveDecorationType(DoubleExposureController::ZoomAndRotateBlur);
    // An empty URL is the way to remove the picture, so it is accepted without a popup. The
    // decoration type stays where it is, since only choosing a picture brings the frame forward.
    decoration.setSecondExposureUrl(QUrl());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(decoration.secondExposureUrl().isEmpty());
    EXPECT_FALSE(decoration.isSecondExposureSelected());
    EXPECT_EQ(decoration.activeDecorationType(), DoubleExposureController::ZoomAndRotateBlur);
    EXPECT_TRUE(popupTitle().isEmpty());
}

TEST_F(DoubleExposure, AStoredSecondExposureIsCheckedOnEveryRestore)
{
    testsupport::QtMessageCapture messages;
    restoreWith(files.usable);
    EXPECT_EQ(stored(), files.usable);
    EXPECT_TRUE(popupTitle().isEmpty());
    decoration.setupDecoration();
    EXPECT_TRUE(decoration.isSecondExposureSelected());

    // /dev/zero exists and can be opened but never reaches an end, so it has to be turned down
    // without being read through. A relative path would depend on the working directory.
    for (const QString& bad : {files.narrow, files.pipe, files.text, QStringLiteral("/dev/zero"),
                               QStringLiteral("relative/second.jpg")}) {
        restoreWith(bad);
        EXPECT_TRUE(stored().isEmpty()) << bad.toStdString();
        // The rest of the filter is restored.
        EXPECT_FLOAT_EQ(slider("exposureOpacity"), 35.0f);
        EXPECT_EQ(popupTitle(), "Unable to open image");
        testsupport::closeAllPopups();
        // The capture gathers messages over the whole test, so the path at the end of the text
        // ties the warning to this pass.
        EXPECT_TRUE(messages.contains(QtWarningMsg, "The second exposure cannot be used and is cleared: " + bad));
        EXPECT_FALSE(decoration.isSecondExposureSelected());
    }

    // A file that was usable and is no longer: undone to, it is cleared too.
    restoreWith(files.usable);
    // The step is on the scale, not on the picture, so undoing it shows that the file is checked
    // even when the step has nothing to do with it.
    decoration.createParameterHistoryCommand(CommandID::EXPOSURE_SCALE);
    setSlider("scaleFactor", 2);
    decoration.storeHistoryCommand();
    // QFile::copy does not overwrite an existing file, so the old one is removed first. The path
    // stays the same and only the content changes, so a check that remembered the path as usable
    // would miss it.
    QFile::remove(files.usable);
    QFile::copy(files.text, files.usable);
    owner.services->history->undo();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(popupTitle(), "Unable to open image");
}

TEST_F(DoubleExposure, TheHolderPublishesIt)
{
    // An engine of its own, so the property found can only have been set by the holder. It is
    // declared first and therefore outlives the holder.
    QQmlEngine holderEngine;
    ui::DecorationControllers holder(&holderEngine, controller.get(), view.navigator.get(),
                                     owner.services->history.get());
    auto* published = holderEngine.rootContext()->contextProperty("DoubleExposureController").value<QObject*>();
    ASSERT_TRUE(published);
    EXPECT_STREQ(published->metaObject()->className(), "ui::filter::decoration::DoubleExposureController");
    // The fixture's own decoration hears this signal too, so the published object is the one
    // asked.
    Q_EMIT controller->notifySliderInteracted("DoubleExposure", true);
    EXPECT_TRUE(qobject_cast<DoubleExposureController*>(published)->showDecoration());
}

} // namespace
} // namespace decorations_test
