// The colour filter of the black-and-white application: a preset button is
// one step that renders the chart's patches after its colour, and the
// button marked is always the preset the presets model holds as applied.
#include "PanelsFixture.h"

#include "corrections/VelCorrectionController.h"

#include <samplegen/Scene.h>

#include <QTest>

namespace fixededitors_test {
namespace {

using Command = ui::history::HistoryCommandController::CommandID;

class ColorFilterTest : public PanelsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        ASSERT_NO_FATAL_FAILURE(showPanel());
    }
    // The buttons' engine keys, each with whether it is drawn marked.
    std::vector<std::pair<QString, bool>> marks() const
    {
        std::vector<std::pair<QString, bool>> found;
        QQuickItem* buttons = item(QStringLiteral("colorFilterButtonsWidget"));
        QQuickItem* content = buttons ? buttons->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content)
            return found;
        std::vector<QQuickItem*> rows;
        for (QQuickItem* child : content->childItems())
            if (child->objectName().endsWith("Button"))
                rows.push_back(child);
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        for (QQuickItem* row : rows) {
            QQuickItem* background = widgets_test::findItem(row, QStringLiteral("buttonBackground"));
            found.emplace_back(row->objectName().chopped(6), background && background->state() == "hovered");
        }
        return found;
    }
    QString marked() const
    {
        QStringList names;
        for (const auto& [key, on] : marks())
            if (on)
                names.append(key);
        return names.join(',');
    }
    QString appliedPreset() const
    {
        const int selected = propertyOf("FilterParametersModelColorFilterPresets", "selectedIndex").toInt();
        return selected < 0 ? QString() : valueOf("FilterParametersModelColorFilterPresets", selected, "engineKey").toString();
    }
    // The mean grey of the middle of a chart patch in the frame.
    double patchGrey(const QImage& image, int patch) const
    {
        const samplegen::Rect rect = samplegen::sceneLayout(image.width(), image.height()).patches[patch];
        const samplegen::Rect middle = rect.inset(std::min(rect.width, rect.height) / 4);
        double sum = 0;
        for (int y = middle.y; y < middle.y + middle.height; ++y)
            for (int x = middle.x; x < middle.x + middle.width; ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (middle.width * middle.height);
    }
    void parkPointer() { QTest::mouseMove(shown, QPoint(5, shown->height() - 5)); }
};

TEST_F(ColorFilterTest, ARedFilterRendersTheRedPatchLighterThanABlueOne)
{
    constexpr int kRed = 14, kBlue = 12; // the chart's third row: blue, green, red, ...
    const int before = steps().size();
    auto* control = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    ASSERT_NE(control, nullptr);
    // The greys of the picture of the applied preset: once its step is in and
    // the pointer is off the buttons (no hover preview), the final picture of
    // a render of the current state, not the first picture that differs. A
    // render of the state before the click may still arrive after it (on a
    // loaded machine): the state is rendered again until two final pictures
    // in a row agree.
    const auto greysAfter = [&](const char* button, int stepsThen) {
        QQuickItem* target = item(QString::fromLatin1(button));
        EXPECT_NE(target, nullptr) << button;
        if (!target)
            return std::pair<double, double>();
        clickOn(target);
        EXPECT_TRUE(stepsBecome(stepsThen)) << button;
        parkPointer();
        QImage settled;
        for (int round = 0; round < 8; ++round) {
            EXPECT_TRUE(waitForFinalPicture([&] { control->updateEngineParameters(nullptr); })) << button;
            EXPECT_TRUE(nextFrame([](const QImage&) { return true; })) << button;
            if (!settled.isNull() && frame == settled)
                break;
            settled = frame;
        }
        EXPECT_EQ(frame, settled) << button << ": the picture does not settle";
        return std::pair(patchGrey(frame, kRed), patchGrey(frame, kBlue));
    };
    const auto [redUnderRed, blueUnderRed] = greysAfter("RedButton", before + 1);
    EXPECT_EQ(currentCommand(), int(Command::COLOR_FILTER_PRESET));
    const auto [redUnderBlue, blueUnderBlue] = greysAfter("BlueButton", before + 2);
    EXPECT_GT(redUnderRed, redUnderBlue + 10) << "red is lighter behind a red filter";
    EXPECT_GT(blueUnderBlue, blueUnderRed + 10) << "and blue behind a blue one";
}

TEST_F(ColorFilterTest, TheMarkIsTheAppliedPresetOrNone)
{
    parkPointer();
    ASSERT_FALSE(marks().empty());
    EXPECT_EQ(marked(), appliedPreset()) << "the photograph's own preset";

    clickOn(item(QStringLiteral("BlueButton")));
    parkPointer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return appliedPreset() == "Blue"; }, 5000));
    EXPECT_EQ(marked(), QString("Blue"));

    // A slider moved leaves the preset.
    const double hue = valueOf("FilterParametersModelColorFilterM", 0).toDouble();
    QQuickItem* slider = within("colorFilterDetailsWidget", "Strength_Slider");
    ASSERT_NE(slider, nullptr);
    reveal(slider);
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    drag(centreOf(handle), centreOf(handle) - QPoint(30, 0));
    parkPointer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentCommand() == int(Command::COLOR_FILTER); }, 5000));
    EXPECT_EQ(appliedPreset(), QString());
    EXPECT_EQ(marked(), QString());
    EXPECT_EQ(valueOf("FilterParametersModelColorFilterM", 0).toDouble(), hue) << "the preset's hue stays";

    // The mark follows the model through undo and redo, in a panel made
    // afresh and on a new image.
    history().undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked() == appliedPreset(); }, 5000))
        << marked().toStdString() << " / " << appliedPreset().toStdString();
    history().redo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return appliedPreset().isEmpty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked().isEmpty(); }, 5000)) << marked().toStdString();
    ASSERT_NO_FATAL_FAILURE(showPanel());
    parkPointer();
    EXPECT_EQ(marked(), QString()) << "a new panel marks no preset while none is applied";
    ASSERT_NO_FATAL_FAILURE(openPhotograph("400x300"));
    parkPointer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked() == appliedPreset(); }, 5000))
        << marked().toStdString() << " / " << appliedPreset().toStdString();
}

} // namespace
} // namespace fixededitors_test
