// "Place center" in the black-and-white application's own window: the next
// click in the preview moves the vignette's dark area there, as one step,
// and only that click.
#include "StackEditorsFixture.h"

#include <QTest>

namespace fixededitors_test {
namespace {

using Command = ui::history::HistoryCommandController::CommandID;

class VignetteCenterTest : public parameditors_test::StackEditorsFixture {
protected:
    VignetteCenterTest() : StackEditorsFixture(ui::common::ApplicationConfiguration::DuvuroLumo) {}

    // The preview alone: the editor is shown in a window of its own.
    void SetUp() override
    {
        corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
        ASSERT_NE(corrections, nullptr);
        history = qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
        ASSERT_NE(preview(1000, 700), nullptr);
        ASSERT_NO_FATAL_FAILURE(open(photo("480x320")));
    }
    // The mean grey of a corner square of the picture.
    static double cornerGrey(const QImage& picture, bool left, bool top)
    {
        const int side = std::min(picture.width(), picture.height()) / 6;
        const int x0 = left ? 0 : picture.width() - side;
        const int y0 = top ? 0 : picture.height() - side;
        double sum = 0;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                sum += qGray(picture.pixel(x, y));
        return sum / (side * side);
    }
    int steps() const { return parameditors_test::historySteps(*history).size(); }
};

TEST_F(VignetteCenterTest, TheNextClickInThePreviewMovesTheDarkAreaAsOneStep)
{
    // A strong dark vignette around the middle. Pictures come coarse first
    // and may lag a state behind, so each check waits for its picture.
    const QImage plain = output();
    ASSERT_FALSE(plain.isNull());
    corrections->createParameterHistoryCommand(0, QStringLiteral("Vignette"), Command::VIGNETTE, true,
                                               QStringLiteral("Toning"));
    corrections->setValue(0, -100, QStringLiteral("Vignette"));
    corrections->storeHistoryCommand();
    QImage centred;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        centred = output();
        return !centred.isNull() && cornerGrey(centred, true, true) < cornerGrey(plain, true, true) - 20 &&
               cornerGrey(centred, false, false) < cornerGrey(plain, false, false) - 20;
    }, 20000)) << "the corners darken";

    auto editor = create(widgets_test::kWidgetImports + R"(
        import QtQuick.Window
        Window { visible: true; width: 300; height: 60; color: "#232323"
            VelVignetteCenterSection { width: 280 }
        })");
    auto* panel = qobject_cast<QQuickWindow*>(editor.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QObject* vignette = contextObject("VignetteController");
    ASSERT_NE(vignette, nullptr);
    QQuickItem* button = testsupport::findItem(panel->contentItem(), QStringLiteral("vignetteButton"));
    ASSERT_NE(button, nullptr);
    const QPointF onButton = button->mapToScene({button->width() / 2, button->height() / 2});
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, onButton.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vignette->property("isPlacingVignetteCenterEnabled").toBool(); }, 5000));

    // The top-left part of the photograph.
    QQuickItem* image = outputImage();
    ASSERT_NE(image, nullptr);
    const int before = steps();
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    const QPoint topLeft = image->mapToScene({image->width() * 0.2, image->height() * 0.2}).toPoint();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, topLeft);
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps() == before + 1; }, 5000))
        << parameditors_test::historySteps(*history).join(", ").toStdString();
    EXPECT_FALSE(vignette->property("isPlacingVignetteCenterEnabled").toBool()) << "one click places it";
    // The corner by the new centre lighter, the far one darker.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QImage moved = output();
        return !moved.isNull() && cornerGrey(moved, true, true) > cornerGrey(centred, true, true) + 5 &&
               cornerGrey(moved, false, false) < cornerGrey(centred, false, false) - 5;
    }, 20000)) << "the dark area moves with the centre";

    // The next click is no placing.
    const QPoint bottomRight = image->mapToScene({image->width() * 0.8, image->height() * 0.8}).toPoint();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, bottomRight);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps(), before + 1);
    history->undo();
    const auto sameCorners = [&](const QImage& picture) {
        for (const bool left : {true, false})
            for (const bool top : {true, false})
                if (std::abs(cornerGrey(picture, left, top) - cornerGrey(centred, left, top)) > 2)
                    return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return sameCorners(output()); }, 20000)) << "undo puts the centre back";
}

} // namespace
} // namespace fixededitors_test
