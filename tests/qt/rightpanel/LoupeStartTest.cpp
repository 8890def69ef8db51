// The loupe after an application has started on a photograph: the window
// shows and the command line opens the photograph at once. The loupe comes
// into sight only once the photograph is open, and then shows its middle,
// not its top-left corner, on both sides of its split line.

#include "RightPanelFixture.h"

#include "ControllerServices.h"
#include "IGeneralProcessingEngine.h"
#include "ISubImageController.h"
#include "image/SubImageUIController.h"

#include <common/CommandLineParser.h>

#include <QImage>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <ostream>
#include <string>

namespace rightpanel_test {
namespace {

struct ApplicationOf : ui::UiController {
    // The engine's loupe region: the rectangle of the loupe's last request.
    static Orv::Rect loupeRegion(const ui::UiController& application)
    {
        return (application.*&ApplicationOf::services)().engine->getSubImageController()->getRect();
    }
    static void startOn(ui::UiController& application, const std::filesystem::path& photograph)
    {
        const ui::CommandLineParser commandLine(
            QStringList{QStringLiteral("colorlumo"), QString::fromStdString(photograph.string())});
        (application.*&ApplicationOf::processCmdLineArgs)(commandLine, true);
    }
};

// The mean difference of grey levels between the picture and the part of the
// photograph at that place, both scaled to the same small size: the
// black-and-white application shows its input in grey.
double differenceFrom(const QImage& picture, const QImage& photograph, const QRect& place)
{
    const QSize small(32, 16);
    const QImage a = picture.convertToFormat(QImage::Format_RGB888).scaled(small);
    const QImage b = photograph.copy(place).convertToFormat(QImage::Format_RGB888).scaled(small);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (small.width() * small.height());
}

using Type = ui::common::ApplicationConfiguration::ApplicationType;

// The application's own panels, as a person's start shows them, set before
// the fixture makes its engine.
struct StartPanels {
    StartPanels()
    {
        corrections_test::showLeftPanel(true);
        corrections_test::showFixedRightPanel(true);
        EditorRedirect::instance().standIns(false);
    }
    ~StartPanels()
    {
        corrections_test::showLeftPanel(false);
        corrections_test::showFixedRightPanel(false);
        EditorRedirect::instance().standIns(true);
    }
};

struct StartedApplication {
    Type type;
    const char* name;
};

void PrintTo(const StartedApplication& application, std::ostream* out)
{
    *out << application.name;
}

class LoupeStartTest : private StartPanels,
                       public RightPanelFixture,
                       public testing::WithParamInterface<StartedApplication> {
protected:
    LoupeStartTest() : RightPanelFixture(GetParam().type) {}
};

TEST_P(LoupeStartTest, AfterTheStartTheLoupeShowsThePhotographsMiddle)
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
    // A crop whose render was interrupted is asked for again, and may come
    // after the other crop of the request has ended the loupe's loading:
    // what is checked here is where the loupe looks, so its crops are waited for.
    ASSERT_TRUE(waitFor([&] {
        return served(provider->loupeInput()).size() == middle.size()
               && served(provider->loupeOutput()).size() == middle.size();
    })) << "the loupe's crops never came";
    for (const QString& url : {provider->loupeInput(), provider->loupeOutput()}) {
        SCOPED_TRACE(url.toStdString());
        const QImage crop = served(url);
        ASSERT_EQ(crop.size(), middle.size());
        const double fromMiddle = differenceFrom(crop, photograph, middle);
        const double fromCorner = differenceFrom(crop, photograph, corner);
        EXPECT_LT(fromMiddle, 8.0) << "from the corner " << fromCorner;
        EXPECT_GT(fromCorner, fromMiddle + 20.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Applications, LoupeStartTest,
                         testing::Values(StartedApplication{Type::ColorLumo, "ColorLumo"},
                                         StartedApplication{Type::DuvuroLumo, "DuvuroLumo"},
                                         StartedApplication{Type::Tamber, "Tamber"},
                                         StartedApplication{Type::ZozuraLumo, "ZozuraLumo"}),
                         [](const testing::TestParamInfo<StartedApplication>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rightpanel_test
