#pragma once

// The editors of stacked filters in an application's own main window and
// right panel, over the real stack controller, correction controller and
// history, on a generated photograph open there.

#include "HistorySteps.h"
#include "PreviewFixture.h"

#include <testsupport/QuickItems.h>

#include "corrections/VelCorrectionController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "preset/FiltersDBController.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <iostream>

namespace parameditors_test {

using ui::history::HistoryCommandController;

using testsupport::firstBelow;

class StackEditorsFixture : public previewarea_test::PreviewFixture {
protected:
    explicit StackEditorsFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                     ui::common::ApplicationConfiguration::ColorLumo)
        : PreviewFixture(type)
    {
    }

    void SetUp() override
    {
        corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
        ASSERT_NE(corrections, nullptr);
        stack = corrections->getDynamicFilterList().get();
        history = qobject_cast<HistoryCommandController*>(contextObject("HistoryCommandController"));
        ASSERT_NE(preview(1500, 900), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("VelPanelRight")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(open(photo("480x320")));
        // The panel's scrolling area is laid out wider than the panel, which
        // puts the editors' right ends beyond the window; here it takes the
        // panel's width.
        QQuickItem* scroll = item(QStringLiteral("contentScrollView"));
        QQuickItem* column = item(QStringLiteral("parentContentScrollView"));
        if (scroll && column && scroll->width() > column->width())
            scroll->setWidth(column->width());
    }
    // Puts the shipped filter on the image and waits for its section's editors.
    // The description can be changed on its way.
    void addFilter(const QString& engineKey,
                   const std::function<void(common::db::filter::BasicInfo&)>& change = {})
    {
        const auto filters = corrections->getFiltersDBController();
        ASSERT_TRUE(QTest::qWaitFor([&] { return filters->findBasicInfo(engineKey).has_value(); }));
        const int before = stack->filtersCount();
        const QString shown = provider->property("output").toString();
        auto info = *filters->findBasicInfo(engineKey);
        if (change)
            change(info);
        stack->filterButtonClicked(info);
        ASSERT_EQ(stack->filtersCount(), before + 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("dynamicFilter%1").arg(before)) != nullptr; }));
        ASSERT_TRUE(waitForOutputAfter(shown)) << "the photograph with the filter";
    }
    // Waits until the item lies in view and has stopped moving; `beforeEachFrame`
    // may move it there (a scroll while the sections above it still grow).
    bool restsInView(QQuickItem* target, const std::function<void()>& beforeEachFrame = {})
    {
        QPointF last(-1, -1);
        return QTest::qWaitFor(
            [&] {
                if (beforeEachFrame)
                    beforeEachFrame();
                nextFrame();
                const QPointF now = centreOf(target);
                const bool resting = testsupport::liesInView(target) && now == last;
                last = now;
                return resting;
            },
            30000);
    }
    // Waits for a shown editor item that the condition accepts.
    QQuickItem* waitForEditorItem(const std::function<bool(QQuickItem*)>& accepted) const
    {
        QQuickItem* found = nullptr;
        QTest::qWaitFor([&] { return (found = editorItem(accepted)) != nullptr; }, 10000);
        return found;
    }
    QQuickItem* editorItem(const std::function<bool(QQuickItem*)>& accepted) const
    {
        return firstBelow(item(QStringLiteral("VelPanelRight")),
                          [&](QQuickItem* candidate) { return candidate->isVisible() && accepted(candidate); });
    }
    QImage output() const { return served(provider->property("output").toString()); }
    // The picture of the state in force: renders it again until two renders
    // in a row agree, so a render still on its way cannot pass for it.
    QImage settled()
    {
        QImage last;
        for (int round = 0; round < 20; ++round) {
            const QString url = provider->property("output").toString();
            corrections->updateEngineParameters(nullptr);
            if (!waitForOutputAfter(url))
                return {};
            const QImage now = output();
            if (!now.isNull() && now == last)
                return now;
            last = now;
        }
        return {};
    }
    bool outputBecomes(const QImage& expected)
    {
        return QTest::qWaitFor([&] { return output() == expected; }, 20000);
    }
    bool stepsBecome(int count)
    {
        return QTest::qWaitFor([&] { return historySteps(*history).size() == count; }, 30000);
    }
    void pressAt(QPointF scene)
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, scene.toPoint());
    }
    // Presses the item once it rests in view until what the press does is
    // done, as a person presses again when nothing came: under load a panel
    // still settling may move it away between the look and the press.
    bool pressUntil(QQuickItem* target, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 4 && !done(); ++attempt) {
            if (!restsInView(target))
                return false;
            const QPointF at = centreOf(target);
            pressAt(at);
            if (QTest::qWaitFor(done, 10000))
                return true;
            std::cerr << "nothing came of a press at " << at.x() << "," << at.y() << "; the item now at "
                      << centreOf(target).x() << "," << centreOf(target).y() << ", pressed again\n";
        }
        return done();
    }
    // A point of the shown output in the middle of a flat patch, with the
    // patch's colour in the served picture.
    std::pair<QPointF, QColor> flatPoint() const
    {
        const QImage picture = output();
        QQuickItem* shown = outputImage();
        const int reach = 6;
        for (int y = reach; y < picture.height() - reach; y += 3)
            for (int x = reach; x < picture.width() - reach; x += 3) {
                const QRgb colour = picture.pixel(x, y);
                bool flat = true;
                for (int dy = -reach; flat && dy <= reach; ++dy)
                    for (int dx = -reach; flat && dx <= reach; ++dx)
                        flat = picture.pixel(x + dx, y + dy) == colour;
                if (flat)
                    return {shown->mapToScene({(x + 0.5) * shown->width() / picture.width(),
                                               (y + 0.5) * shown->height() / picture.height()}),
                            QColor(colour)};
            }
        return {{}, {}};
    }

    // A point of the preview in the free space beside the shown output.
    QPointF besideThePhotograph() const
    {
        const auto sceneRect = [](const QQuickItem* target) {
            return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        };
        const QRectF preview = sceneRect(section());
        const QRectF shown = sceneRect(outputImage());
        const QPointF centre = shown.center();
        for (const QPointF candidate :
             {QPointF((preview.left() + shown.left()) / 2, centre.y()), QPointF((shown.right() + preview.right()) / 2, centre.y()),
              QPointF(centre.x(), (preview.top() + shown.top()) / 2), QPointF(centre.x(), (shown.bottom() + preview.bottom()) / 2)})
            if (preview.adjusted(4, 4, -4, -4).contains(candidate) && !shown.adjusted(-4, -4, 4, 4).contains(candidate))
                return candidate;
        return {};
    }

    VelCorrectionController* corrections = nullptr;
    ui::filter::DynamicFilterListController* stack = nullptr;
    HistoryCommandController* history = nullptr;
};

} // namespace parameditors_test
