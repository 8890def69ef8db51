#pragma once

// The colour-filter application's own main window with its right panel
// over the real stack controller, correction controller and history, and a
// generated photograph open: filters put on it from the shipped database.

#include "HistorySteps.h"
#include "PreviewFixture.h"

#include "filter/VelCorrectionController.h"
#include "filter/dynamicFilters/DynamicFilterListController.h"
#include "filter/preset/FiltersDBController.h"

#include <QTest>
#include <functional>

namespace parameditors_test {

// The first item below the root, depth first, that the condition accepts.
inline QQuickItem* firstBelow(QQuickItem* root, const std::function<bool(QQuickItem*)>& accepted)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (accepted(child))
            return child;
        if (QQuickItem* found = firstBelow(child, accepted))
            return found;
    }
    return nullptr;
}

class StackFixture : public previewarea_test::PreviewFixture {
protected:
    StackFixture() : PreviewFixture(ui::common::ApplicationConfiguration::ColorLumo) {}

    void SetUp() override
    {
        corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
        ASSERT_NE(corrections, nullptr);
        stack = corrections->getDynamicFilterList().get();
        history = qobject_cast<ui::history::HistoryCommandController*>(contextObject("HistoryCommandController"));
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
    void addFilter(const QString& engineKey)
    {
        const auto filters = corrections->getFiltersDBController();
        ASSERT_TRUE(QTest::qWaitFor([&] { return filters->findBasicInfo(engineKey).has_value(); }));
        const int before = stack->filtersCount();
        const QString shown = provider->property("output").toString();
        stack->filterButtonClicked(*filters->findBasicInfo(engineKey));
        ASSERT_EQ(stack->filtersCount(), before + 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("dynamicFilter%1").arg(before)) != nullptr; }));
        ASSERT_TRUE(waitForOutputAfter(shown)) << "the photograph with the filter";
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

    VelCorrectionController* corrections = nullptr;
    ui::filter::DynamicFilterListController* stack = nullptr;
    ui::history::HistoryCommandController* history = nullptr;
};

} // namespace parameditors_test
