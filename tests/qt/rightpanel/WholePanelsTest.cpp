// The start of an application as a person sees it: its side panels show
// whole or not at all, never with a part still loading in sight, and the
// main window says when it is finished.

#include "RightPanelFixture.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <QTest>
#include <set>
#include <string>

namespace rightpanel_test {
namespace {

// Loader.Loading and Image.Loading.
constexpr int kLoading = 2;

// The object names of what below the item is still loading: a loader not
// done, or (with images) an image with no picture yet.
void missingParts(QQuickItem* item, std::set<std::string>& missing, bool images = true)
{
    const bool loading = item->property("status").toInt() == kLoading;
    if (loading && item->inherits("QQuickLoader"))
        missing.insert("loader " + item->objectName().toStdString());
    if (images && loading && item->inherits("QQuickImageBase") && item->implicitWidth() == 0)
        missing.insert("image " + item->property("source").toString().toStdString());
    for (QQuickItem* child : item->childItems())
        missingParts(child, missing, images);
}

// Whether the item is drawn: shown, with some opacity all the way up, and a size.
bool drawn(const QQuickItem* item)
{
    if (!item->isVisible() || item->width() == 0)
        return false;
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (up->opacity() == 0)
            return false;
    return true;
}

struct Application {
    const char* name;
    ui::common::ApplicationConfiguration::ApplicationType type;
};

void PrintTo(const Application& application, std::ostream* out)
{
    *out << application.name;
}

class WholePanelsTest : public RightPanelFixture, public testing::WithParamInterface<Application> {
protected:
    WholePanelsTest() : RightPanelFixture(GetParam().type) {}
};

TEST_P(WholePanelsTest, PanelsShowWholeAndTheWindowSaysWhenItIsFinished)
{
    QQuickWindow* main = nullptr;
    for (QObject* root : engine->rootObjects())
        if (auto* shown = qobject_cast<QQuickWindow*>(root); shown && shown->objectName() == "ApplicationWindow")
            main = shown;
    ASSERT_NE(main, nullptr);
    // Before every frame is drawn: what a shown panel lacks then is seen. It
    // comes with all its pictures; a part made later (a filter's section
    // for the photograph's corrections) may still read its icons.
    std::set<std::string> seenMissing;
    std::set<std::string> drawnBefore;
    bool rightShown = false;
    const auto watch = QObject::connect(main, &QQuickWindow::afterAnimating, main, [&] {
        for (const char* side : {"obj-leftPanel-loader", "rightPanelLoader"}) {
            QQuickItem* panel = findItem(main->contentItem(), QString::fromLatin1(side));
            if (!panel || !drawn(panel))
                continue;
            std::set<std::string> missing;
            missingParts(panel, missing, drawnBefore.insert(side).second);
            for (const std::string& part : missing)
                seenMissing.insert(std::string(side) + ": " + part);
            if (std::string(side) == "rightPanelLoader" && panel->property("item").value<QObject*>())
                rightShown = true;
        }
    }, Qt::DirectConnection);

    ASSERT_NE(preview(), nullptr);
    open(photo("480x320", "jpeg"));
    ASSERT_TRUE(waitFor([&] { return main->property("finished").toBool(); }, 120000))
        << "the main window never said it was finished";
    QObject::disconnect(watch);
    EXPECT_TRUE(rightShown) << "the right panel never showed";
    for (const std::string& part : seenMissing)
        ADD_FAILURE() << "shown while it loaded: " << part;
    // Finished means whole: the panel is there and nothing in the window loads.
    std::set<std::string> missing;
    missingParts(main->contentItem(), missing);
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

INSTANTIATE_TEST_SUITE_P(Applications, WholePanelsTest,
                         testing::Values(Application{"colorlumo", ui::common::ApplicationConfiguration::ColorLumo},
                                         Application{"analoglumo", ui::common::ApplicationConfiguration::ZozuraLumo}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rightpanel_test
