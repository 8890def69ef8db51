// The popup queue's window in the palette: it shows the front popup only
// while the palette window shows, and the keys end the popup.
#include "PaletteWindowFixture.h"
#include "window/GuiPositionManager.h"

#include <testsupport/ShownPlaces.h>

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using palettetest::PaletteWindow;
using wrappers::KestrelController;

QWindow* popupWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QStringLiteral("PopupWindow") && window->isVisible())
            return window;
    }
    return nullptr;
}

// The host's active layer is a smart object: launching a brush variant warns
// first, in a window that stands beside the palette from the moment it shows.
TEST_F(PaletteWindow, PopupsShowInTheirOwnWindowOnlyWhileThePaletteShows)
{
    testsupport::ShownPlaces places;
    QWindow hostWindow;
    orv::vel3::rpc::BooleanMessage smart;
    smart.set_value(true);
    host.setReply("IsSmartLayer", smart);
    ASSERT_NO_FATAL_FAILURE(load());
    // Registered once the root window is there, as the application does.
    GuiPositionManager positions(*window, hostWindow, settings);
    positions.registerProperties(*engine, QStringLiteral("guiPositionManager"));
    orv::vel3::rpc::Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), sections,
                                                   orv::vel3::rpc::HostClientOptions{host.hostSecret()});
    controller->setPhotoshopClient(&client);
    const auto brushing = std::find_if(sections.begin(), sections.end(),
                                       [](const FilterDescriptionList* s) { return s->isBrushCapable(); });
    ASSERT_NE(brushing, sections.end());
    QObject* queue = KestrelController::popupQueue();

    controller->onFilterButton(int(brushing - sections.begin()), 1, QString());
    ASSERT_TRUE(queue->property("visible").toBool());
    EXPECT_FALSE(popupWindow()); // the palette is hidden

    window->show();
    ASSERT_TRUE(palettetest::eventually([] { return popupWindow() != nullptr; }));
    EXPECT_EQ(popupWindow()->title(), QStringLiteral("Warning"));
    EXPECT_EQ(popupWindow()->transientParent(), window);
    const std::optional<QRect> shown = places.of("PopupWindow");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->topLeft(), positions.besidePalette(shown->width(), shown->height()))
        << "the popup showed at " << shown->x() << "," << shown->y();
    window->hide();
    EXPECT_TRUE(palettetest::eventually([] { return popupWindow() == nullptr; }));
    EXPECT_TRUE(queue->property("visible").toBool());

    window->show();
    ASSERT_TRUE(palettetest::eventually([] { return popupWindow() != nullptr; }));
    QTest::keyClick(popupWindow(), Qt::Key_Escape);
    EXPECT_TRUE(palettetest::eventually([&] { return popupWindow() == nullptr && !queue->property("visible").toBool(); }));
    EXPECT_EQ(host.requests("CallFilter").size(), 0u);
    controller->setPhotoshopClient(nullptr);
}

} // namespace
