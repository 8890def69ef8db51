#pragma once

#include "histogram/HistogramModel.h"

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QObject>
#include <memory>

namespace vel::plugin::logic {
class IHistogramController;
}

namespace ui::histogram {

// The histogram of the output image for the views that show one: the
// engine measures a histogram only while one of them is on screen.
class HistogramController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)
    // Whether the engine has sent a histogram: until then a view shows an empty one.
    Q_PROPERTY(bool measured READ isMeasured NOTIFY measuredChanged)

public:
    explicit HistogramController(std::shared_ptr<vel::plugin::logic::IHistogramController> logicHistogram);

    QAbstractListModel* model() { return &histogramModel; }
    // Whether a histogram is on screen; a new one is asked for when one appears.
    Q_INVOKABLE void dynamicModelShown(bool shown);
    bool isShown() const { return shown; }
    // Tells the engine again whether a histogram is on screen: a new image
    // starts with the engine's measuring switched off.
    void restoreShownState();
    // The engine's histogram data.
    void setHistogram(const Orv::Dictionary& histogram);
    bool isMeasured() const { return measured; }

Q_SIGNALS:
    void measuredChanged();

private:
    std::shared_ptr<vel::plugin::logic::IHistogramController> logicHistogram;
    HistogramModel histogramModel;
    bool shown = false;
    bool measured = false;
};

} // namespace ui::histogram
