#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <memory>

class QQmlEngine;
class IVelCorrectionController;
class VelCorrectionModel;

namespace ui::history {
class HistoryCommandController;
}
namespace ui::image {
class NavigatorUIController;
}

namespace ui {

// The placing mode of the vignette's centre and the move itself: the
// clicked point (normalized image coordinates) goes into rows 0 and 1 of
// the "VignettePosition" model as one undo step.
class VignetteController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlacingVignetteCenterEnabled READ isPlacingVignetteCenterEnabled NOTIFY
                   isPlacingVignetteCenterEnabledChanged)

public:
    VignetteController(VelCorrectionModel* positionModel, ui::image::NavigatorUIController* navigator,
                       const std::shared_ptr<ui::history::HistoryCommandController>& history);

    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller);
    void registerQMLProperties(QQmlEngine& engine, const QString& name);
    Q_INVOKABLE void enablePlacingVignetteCenterMode();
    void disablePlacingVignetteCenterMode();
    bool isPlacingVignetteCenterEnabled() const { return placingEnabled; }
    // Nothing happens for the current centre.
    void setVignetteCenter(const QPointF& point);

Q_SIGNALS:
    void isPlacingVignetteCenterEnabledChanged();
    void vignetteCenterChanged();

private:
    VelCorrectionModel* positionModel;
    ui::image::NavigatorUIController* navigator;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    bool placingEnabled = false;
    std::weak_ptr<IVelCorrectionController> correctionController;
};

} // namespace ui
