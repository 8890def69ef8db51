/*
 * Builds the palette's QML window inside the test process and provides a helper that sends it
 * mouse clicks. The constructor prepares descriptors and settings; a test then calls load(), which
 * fills the section list over RPC, builds the model and controller on it, and hands both to the
 * QML engine. Clicks and size checks need a loaded window.
 */
#pragma once

// The palette's root window as the start-up loads it, over the real list
// model, controller and settings, with the shipped descriptor files read
// through the test host's service.
#include "PaletteFixture.h"
#include "RootViewFixture.h"

#include "filters/FilterListModel.h"
#include "filters/FiltersConfigReader.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxStandardPaths.h"

#include <testhost/PaletteHostServer.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace palettetest {

// The root window as the start-up loads it, over the shipped sections.
class PaletteWindow : public ::testing::Test {
protected:
    PaletteWindow()
    {
        tree.installShippedDescriptors();
        settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "p.conf").string()),
                                                     QSettings::IniFormat);
    }
    // Tears down from user to used: the engine's QML objects go before the controller and model
    // they were loaded with, and the sections go last, since both were built on them.
    ~PaletteWindow() override
    {
        engine.reset();
        controller.reset();
        model.reset();
        deleteSections(sections);
    }

    // A failed ASSERT returns from this function only, so the calling test goes on unless it
    // checks HasFatalFailure(). Passing false skips the RPC read and takes the section list as it
    // stands.
    void load(bool withSections = true)
    {
        if (withSections) {
            orv::vel3::rpc::Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), sections,
                                                           orv::vel3::rpc::HostClientOptions{host.hostSecret()});
            FiltersConfigReader(client, sections)
                .read(wrappers::wxStandardPathsBase::Get().GetApplicationBaseDir(), "en_us");
        }
        model = std::make_unique<FilterListModel>(sections, settings);
        controller = std::make_unique<wrappers::KestrelController>(sections, std::make_shared<StatisticsSender>());
        engine = std::make_unique<QQmlApplicationEngine>();
        palettetest::loadRootView(*engine, *settings, *controller, *model);
        ASSERT_EQ(engine->rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_TRUE(window);
    }

    // Two fixed bars, 42 px per folded section and 1 px gaps, one more than there are sections:
    // ten sections give 28 + 24 + 420 + 11 = 483.
    int foldedHeight() const
    {
        const int n = model->rowCount();
        return 28 + 24 + 42 * n + (n + 1);
    }

    testsupport::TestRoot root;
    palettetest::InstallTree tree{root};
    testhost::PaletteHostServer host;
    FilterSections sections;
    std::shared_ptr<KestrelSettings> settings;
    std::unique_ptr<FilterListModel> model;
    std::unique_ptr<wrappers::KestrelController> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Owned by the engine; null until load() succeeds.
    QQuickWindow* window = nullptr;
};

// Clicks the centre of the named item of the window.
inline void clickItem(QQuickWindow* window, const char* objectName)
{
    auto* item = window->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    ASSERT_TRUE(item) << objectName;
    // Mouse events take window coordinates, so the item's local centre is mapped first: a 90 by 18
    // item at (12, 86) is clicked at (57, 95).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace palettetest
