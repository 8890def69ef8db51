// The loupe after the application has started on a photograph: the window
// shows and the command line opens the photograph at once. The loupe comes
// into sight only once the photograph is open, and then shows its middle,
// not its top-left corner, on both sides of its split line.

#include "RightPanelFixture.h"

#include "IGeneralProcessingEngine.h"
#include "ISubImageController.h"
#include "image/SubImageUIController.h"

#include <common/CommandLineParser.h>

#include <QImage>
#include <QTest>
#include <QUrl>
#include <cstdlib>

namespace rightpanel_test {
namespace {

struct ApplicationOf : ui::UiController {
    // The engine's loupe region: the rectangle of the loupe's last request.
    static Orv::Rect loupeRegion(const ui::UiController& application)
    {
        return (application.*&ApplicationOf::generalEngine)()->getSubImageController()->getRect();
    }
    static void startOn(ui::UiController& application, const std::filesystem::path& photograph)
    {
        const ui::CommandLineParser commandLine(
            QStringList{QStringLiteral("colorlumo"), QString::fromStdString(photograph.string())});
        (application.*&ApplicationOf::processCmdLineArgs)(commandLine, true);
    }
};

// The mean difference per channel between the picture and the part of the
// photograph at that place, both scaled to the same small size.
double differenceFrom(const QImage& picture, const QImage& photograph, const QRect& place)
{
    const QSize small(32, 16);
    const QImage a = picture.convertToFormat(QImage::Format_RGB888).scaled(small);
    const QImage b = photograph.copy(place).convertToFormat(QImage::Format_RGB888).scaled(small);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * small.width() * small.height());
}

using LoupeStartTest = RightPanelFixture;

TEST_F(LoupeStartTest, AfterTheStartTheLoupeShowsThePhotographsMiddle)
{
    QQuickWindow* shown = nullptr;
    for (QObject* root : engine->rootObjects())
        if (auto* candidate = qobject_cast<QQuickWindow*>(root); candidate && candidate->objectName() == "ApplicationWindow")
            shown = candidate;
    ASSERT_NE(shown, nullptr);
    // Sky at the top, a wall with a face in the middle.
    const std::filesystem::path file = photo("720x480", "jpeg");
    const QImage photograph(QString::fromStdString(file.string()));
    ASSERT_EQ(photograph.size(), QSize(720, 480));
    shown->show();
    ApplicationOf::startOn(*controller, file);
    ASSERT_TRUE(waitFor([&] { return shown->property("finished").toBool(); }, 120000))
        << "the window never said it was finished";

    auto* loupe = qobject_cast<ui::image::SubImageUIController*>(contextObject("SubImageController"));
    ASSERT_NE(loupe, nullptr);
    ASSERT_TRUE(loupe->loupeShown()) << "the loupe is in sight after the start";
    const Orv::Rect region = ApplicationOf::loupeRegion(*controller);
    ASSERT_GT(region.width, 0);
    ASSERT_GT(region.height, 0);
    // The middle, give or take the rounding of the preview's zoom.
    EXPECT_NEAR(region.x + region.width / 2, 360, 2) << region.x << "," << region.y;
    EXPECT_NEAR(region.y + region.height / 2, 240, 2) << region.x << "," << region.y;

    // What the loupe shows is that part of the photograph, and not its corner.
    const QRect middle(region.x, region.y, region.width, region.height);
    const QRect corner(0, 0, region.width, region.height);
    for (const QString& url : {provider->loupeInput(), provider->loupeOutput()}) {
        SCOPED_TRACE(url.toStdString());
        const QImage crop = served(url);
        ASSERT_EQ(crop.size(), middle.size());
        const double fromMiddle = differenceFrom(crop, photograph, middle);
        EXPECT_LT(fromMiddle, 8.0);
        EXPECT_GT(differenceFrom(crop, photograph, corner), fromMiddle + 20.0);
    }
}

} // namespace
} // namespace rightpanel_test
