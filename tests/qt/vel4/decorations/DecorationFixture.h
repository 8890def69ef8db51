#pragma once

// A decoration controller over the film-effects application's real filter
// stack (a real correction controller over the shipped filters), the real
// preview navigator (a 6000 x 4000 photograph fitted into 1000 x 800, so one
// preview pixel is six image pixels, the image at (0, 67)) and the real
// edit history; the preview tooltip as QML sees it.

#include "StackFixture.h"
#include "ViewFixture.h"

#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "image/PreviewTooltipController.h"

#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickPaintedItem>

namespace decorations_test {

namespace helper = ui::filter::dynamicActiveFilterHelper;
using CommandID = ui::history::HistoryCommandController::CommandID;

// The preview's view controllers, held by a fixture of another kind.
struct PreviewView : localadjustments_test::ViewTest {
    void TestBody() override {}
    using ViewTest::navigator;
    using ViewTest::zoomTo100;
};

// What an item paints, on a 1000 x 800 transparent picture.
inline QImage paintedBy(QQuickPaintedItem& item)
{
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

// Whether a pixel of the small square about the point has the decorations' colour.
inline bool decorationColoured(const QImage& image, QPointF point)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor pixel = image.pixelColor(QPoint(int(point.x()) + dx, int(point.y()) + dy));
            if (pixel.alpha() > 100 && pixel.red() > 150 && pixel.blue() < 100)
                return true;
        }
    }
    return false;
}

template <typename Controller>
class Decoration : public dynamicfilters_test::UniqueStackController {
protected:
    Decoration()
        : decoration(controller.get(), view.navigator.get(), owner.services->history.get(), nullptr)
    {
        controller->registerQMLProperties(&engine, QString());
    }

    // The filter active, added to the stack first when it is not there.
    void activate(const char* engineKey)
    {
        const QString key = QString::fromLatin1(engineKey);
        int row = 0;
        while (row < controller->filtersCount() && controller->getFilterInfo(row).engineKey != key)
            ++row;
        if (row < controller->filtersCount())
            controller->setActiveFilterIndex(row);
        else
            controller->filterClicked(named(engineKey));
        ASSERT_EQ(controller->activeFilterEngineKey(), key);
    }
    float slider(const char* name) const { return helper::getFilterSliderValue(*controller, name); }
    void setSlider(const char* name, float value) { ASSERT_TRUE(helper::setFilterSliderValue(*controller, name, value)); }
    QString tooltip() const
    {
        const auto* tip = engine.rootContext()->contextProperty("PreviewTooltipController").value<ui::image::PreviewTooltipController*>();
        return tip && tip->visible() ? tip->text() : QString();
    }
    // The edit steps after the image's first row.
    int stepCount() const { return owner.steps().size(); }

    PreviewView view;
    QQmlEngine engine;
    Controller decoration;
};

} // namespace decorations_test
