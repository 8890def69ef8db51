// The frame of the right panel: Quick Export, "Switch to", the expand-all
// box over the panel's sections and the stack, scrolling to a focused item,
// the mode section.

#include "RightPanelFixture.h"

#include "host/HostApplicationControl.h"
#include "lastEdit/Controller.h"
#include "settings/Settings.h"

#include <QAbstractItemModel>
#include <QTest>
#include <functional>
#include <vector>

namespace rightpanel_test {
namespace {

class FrameTest : public RightPanelFixture {
protected:
    QQuickItem* box() const { return item(QStringLiteral("expandAllCheckBox")); }
    bool open(const char* header) const { return item(QString::fromLatin1(header))->property("checked").toBool(); }
    // A click on the header as a person makes it: once the panel rests (an
    // opening slides the headers below it down and may scroll the panel),
    // with the header brought into view.
    void toggle(const char* header)
    {
        EXPECT_TRUE(resting()) << header;
        bringIntoView(item(QString::fromLatin1(header)));
        click(item(QString::fromLatin1(header)));
    }
    using RightPanelFixture::open;
};

// Headers of the panel's sections and of the two filters.
const char* const kHeaders[] = {"loupeSwitch", "histogramSwitch", "BiColorFilterSwitchRight",
                                "BlackandWhiteFilterSwitchRight"};

TEST_F(FrameTest, SwitchToFollowsTheHostControl)
{
    ASSERT_NE(preview(), nullptr);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("switchToAppButton")) != nullptr; }));
    auto* host = qobject_cast<ui::common::HostApplicationControl*>(contextObject("HostAppControl"));
    ASSERT_NE(host, nullptr);
    QQuickItem* button = item(QStringLiteral("switchToAppButton"));
    struct Case {
        bool available, visible;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        host->setSwitchToAppAvailable(c.available);
        host->setSwitchToAppVisible(c.visible);
        EXPECT_EQ(button->isEnabled(), c.available) << c.available << c.visible;
        EXPECT_EQ(button->isVisible(), c.visible) << c.available << c.visible;
    }
}

TEST_F(FrameTest, ExpandAllDrivesSectionsAndStackAndFollowsThem)
{
    openPanel();
    addFilters({QStringLiteral("BiColor"), QStringLiteral("BlackWhite")});
    for (const char* header : kHeaders)
        ASSERT_TRUE(open(header)) << header;
    // Everything open: the box offers to collapse all.
    EXPECT_FALSE(box()->property("checked").toBool());

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<bool> states; // of kHeaders
        bool boxChecked;
    };
    const std::vector<Step> steps{
        {"the box collapses all", [&] { click(box()); }, {false, false, false, false}, true},
        {"the box expands all", [&] { click(box()); }, {true, true, true, true}, false},
        {"one filter closed by hand", [&] { toggle("BiColorFilterSwitchRight"); }, {true, true, false, true}, false},
        {"mixed: the box applies its own state", [&] { click(box()); }, {false, false, false, false}, true},
        {"a section opened by hand", [&] { toggle("loupeSwitch"); }, {true, false, false, false}, true},
        {"the rest opened by hand", [&] {
             toggle("histogramSwitch");
             toggle("BiColorFilterSwitchRight");
             toggle("BlackandWhiteFilterSwitchRight");
         }, {true, true, true, true}, false},
    };
    for (const Step& step : steps) {
        step.act();
        const auto states = [&] {
            std::vector<bool> now;
            for (const char* header : kHeaders)
                now.push_back(open(header));
            return now;
        };
        EXPECT_TRUE(waitFor([&] { return states() == step.states; })) << step.what;
        EXPECT_EQ(states(), step.states) << step.what;
        EXPECT_TRUE(waitFor([&] { return box()->property("checked").toBool() == step.boxChecked; }))
            << step.what;
    }
}

TEST_F(FrameTest, ThePinAndTheSectionStatesSurviveARestart)
{
    openPanel();
    ASSERT_TRUE(open("loupeSwitch") && open("histogramSwitch"));
    toggle("loupeSwitch");
    ASSERT_FALSE(open("loupeSwitch"));
    click(pinBox());
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("pinnedSpace"))->isVisible(); }));

    restart();
    openPanel();
    ASSERT_TRUE(waitFor([&] { return pinBox() != nullptr && item(QStringLiteral("loupeSwitch")) != nullptr; }));
    EXPECT_FALSE(open("loupeSwitch"));
    EXPECT_TRUE(open("histogramSwitch"));
    EXPECT_TRUE(pinBox()->property("checked").toBool());
    // The group sits in the pinned space again, above the scrolled content.
    QQuickItem* pinned = item(QStringLiteral("pinnedSpace"));
    EXPECT_TRUE(waitFor([&] { return pinned->isVisible(); }));
    EXPECT_NE(findItem(pinned, QStringLiteral("histogramSwitch")), nullptr);
    EXPECT_EQ(findItem(scrollView(), QStringLiteral("histogramSwitch")), nullptr);
}

TEST_F(FrameTest, AFocusedItemIsScrolledExactlyIntoView)
{
    openPanel(1000, 500);
    addFilters({QStringLiteral("BiColor"), QStringLiteral("BlackWhite"), QStringLiteral("Glow"),
                QStringLiteral("Pastel")});
    QQuickItem* view = scrollView();
    ASSERT_TRUE(waitFor([&] { return view->property("contentHeight").toReal() > view->height() * 1.5; }));
    QObject* focus = contextObject("RightPanelFocusController");
    ASSERT_NE(focus, nullptr);
    const auto top = [&](QQuickItem* of) { return of->mapToItem(view, QPointF(0, 0)).y(); };
    // The added filter has brought itself into view at the end, and stayed
    // there while the sections above it grew as their editors were made.
    ASSERT_TRUE(waitFor([&] {
        return view->property("contentY").toReal() + view->height() >= view->property("contentHeight").toReal();
    }));
    scrollTo(0);

    QQuickItem* below = findItem(section(2), QStringLiteral("filterItemsListLoader1"));
    ASSERT_NE(below, nullptr);
    ASSERT_TRUE(waitFor([&] { return top(below) + below->height() > view->height(); }));
    // Sections made as they come into view still grow under a scroll that
    // was exact: the focus comes once the panel rests, as a person's would.
    ASSERT_TRUE(resting());
    focus->setProperty("focusedItem", QVariant::fromValue(below));
    EXPECT_TRUE(waitFor([&] { return qAbs(top(below) + below->height() - view->height()) < 0.5; }))
        << "bottom edge at the view's bottom: " << top(below) + below->height() << " " << view->height() << " "
        << view->property("contentY").toReal() << " " << view->property("contentHeight").toReal();

    QQuickItem* above = item(QStringLiteral("loupeWidget"));
    ASSERT_LT(top(above), 0);
    focus->setProperty("focusedItem", QVariant::fromValue(above));
    EXPECT_TRUE(waitFor([&] { return qAbs(top(above)) < 0.5; })) << "top edge at the view's top";

    ASSERT_TRUE(resting());
    const qreal atRest = view->property("contentY").toReal();
    QQuickItem* inside = item(QStringLiteral("histogramSwitch"));
    ASSERT_TRUE(top(inside) >= 0 && top(inside) + inside->height() <= view->height());
    focus->setProperty("focusedItem", QVariant::fromValue(inside));
    focus->setProperty("focusedItem", QVariant());
    ASSERT_TRUE(resting());
    EXPECT_EQ(view->property("contentY").toReal(), atRest) << "inside the view or none: no scroll";
}

TEST_F(FrameTest, AFocusedItemStaysInViewWhileTheContentAboveItGrows)
{
    openPanel(1000, 500);
    auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
    ASSERT_TRUE(settings && corrections);
    settings->uMaskController()->setCurrentValue(false);
    corrections->setForceShowUMask(false);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("uMaskWidget")) == nullptr; }));
    addFilters({QStringLiteral("BiColor"), QStringLiteral("BlackWhite"), QStringLiteral("Glow"),
                QStringLiteral("Pastel")});
    QQuickItem* view = scrollView();
    QObject* focus = contextObject("RightPanelFocusController");
    ASSERT_NE(focus, nullptr);
    const auto top = [&](QQuickItem* of) { return of->mapToItem(view, QPointF(0, 0)).y(); };
    scrollTo(0);
    QQuickItem* below = findItem(section(2), QStringLiteral("filterItemsListLoader1"));
    ASSERT_NE(below, nullptr);
    ASSERT_TRUE(resting());
    // The filters' editors are made by asynchronous loaders, which the rest
    // above cannot see: the item lies below the view once they are made.
    ASSERT_TRUE(waitFor([&] { return top(below) + below->height() > view->height(); }))
        << top(below) + below->height() << " in a " << view->height() << " px view";
    ASSERT_TRUE(resting());

    // The mode section opens above the item while the view slides to it, as
    // a section made late grows: the slide ends with the item in view all the same.
    focus->setProperty("focusedItem", QVariant::fromValue(below));
    corrections->setForceShowUMask(true);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("uMaskWidget")) != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return qAbs(top(below) + below->height() - view->height()) < 0.5; }))
        << "bottom edge at the view's bottom: " << top(below) + below->height() << " " << view->height();
}

TEST_F(FrameTest, ModeSectionFollowsTheSettingAndTheForcedShow)
{
    openPanel();
    auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
    ASSERT_TRUE(settings && corrections);
    auto* setting = settings->uMaskController();
    QQuickItem* view = scrollView();
    const auto tracked = [&] {
        return view->property("trackIsObjDisplayedArr").toList().size();
    };
    const auto listed = [&] { return box()->property("itemsToCollapse").toList().size(); };
    setting->setCurrentValue(false);
    corrections->setForceShowUMask(false);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("uMaskWidget")) == nullptr; }));
    const auto trackedWithout = tracked();
    const auto listedWithout = listed();

    struct Case {
        bool setting, forced, shown;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true},
                         Case{true, true, true}, Case{false, false, false}}) {
        setting->setCurrentValue(c.setting);
        corrections->setForceShowUMask(c.forced);
        EXPECT_TRUE(waitFor([&] { return (item(QStringLiteral("uMaskWidget")) != nullptr) == c.shown; }))
            << c.setting << c.forced;
        EXPECT_EQ(tracked(), trackedWithout + (c.shown ? 1 : 0)) << c.setting << c.forced;
        EXPECT_EQ(listed(), listedWithout + (c.shown ? 1 : 0)) << c.setting << c.forced;
    }
}

TEST_F(FrameTest, QuickExportNeedsAnImageAndExportsBeforeKeepingTheLastEdit)
{
    ASSERT_NE(preview(), nullptr);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("quickExportButton")) != nullptr; }));
    QQuickItem* quickExport = item(QStringLiteral("quickExportButton"));
    EXPECT_FALSE(quickExport->isEnabled()) << "no image";
    open(photo("480x320"));
    ASSERT_TRUE(waitFor([&] { return quickExport->isEnabled(); }));

    QObject* progress = contextObject("ProgressBarPopupController");
    auto* lastEdits = qobject_cast<ui::lastEdit::Controller*>(contextObject("LastEditController"));
    ASSERT_TRUE(progress && lastEdits);
    QObject* exporter = contextObject("QuickExportController");
    ASSERT_NE(exporter, nullptr);
    const int editsBefore = lastEdits->model()->rowCount();
    std::vector<std::string> order;
    QObject::connect(lastEdits->model(), &QAbstractItemModel::rowsInserted, quickExport, [&] {
        order.push_back(progress->property("visible").toBool() ? "last edit during export" : "last edit");
    });
    click(quickExport);
    ASSERT_TRUE(waitFor([&] { return lastEdits->model()->rowCount() == editsBefore + 1; }));
    // The export's progress box was up when the last edit was kept: the export came first.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "last edit during export");
    ASSERT_TRUE(waitFor([&] { return !progress->property("visible").toBool(); }, 60000));
}

} // namespace
} // namespace rightpanel_test
