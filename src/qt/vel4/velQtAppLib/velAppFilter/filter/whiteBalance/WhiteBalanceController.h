#pragma once

#include "filter/colorPicker/ColorPickerControllerBase.h"
#include "filter/whiteBalance/IWhiteBalanceController.h"

#include <orv/ColorSpace.h>

#include <QPointer>
#include <optional>
#include <string>

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}
namespace ui::history {
class HistoryCommandController;
}
namespace ui::image {
class ZoomUIController;
}

namespace ui::filter {

// The white balance of the local-adjustment application and of the
// white-balance items of dynamic filters: a neutral colour picked from the
// uncorrected image, or a temperature, with the on/off switch. Each pick,
// slider gesture and switch is one undo step.
class WhiteBalanceController : public ui::colorPicker::ColorPickerControllerBase, public IWhiteBalanceController {
    Q_OBJECT
    Q_PROPERTY(int temperature READ temperature WRITE setTemperature NOTIFY temperatureChanged)
    Q_PROPERTY(int colorPickerRadius READ colorPickerRadius WRITE setColorPickerRadius NOTIFY colorPickerRadiusChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    // The application's controller, switched by "WhiteBalanceRGBActive".
    WhiteBalanceController(ui::image::NavigatorUIController* navigator,
                           const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                           ui::image::ZoomUIController* zoom,
                           const std::shared_ptr<ui::history::HistoryCommandController>& history);
    // An empty key: no switch (a dynamic filter's item).
    WhiteBalanceController(ui::image::NavigatorUIController* navigator,
                           const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                           ui::image::ZoomUIController* zoom,
                           const std::shared_ptr<ui::history::HistoryCommandController>& history,
                           const std::string& activeKey, QObject* parent);

    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller) override;
    void registerQMLProperties(QQmlEngine* engine, const QString& prefix) override;
    Orv::Dictionary getEngineParameters() override;
    Orv::Dictionary getUIParameters() override;
    // Never records history nor tells of a data change.
    void setParameters(const Orv::IReadableDictionary& parameters) override;
    Q_INVOKABLE void reset(bool emitDataChanged) override;
    // Records the slider gesture that began with the first change.
    Q_INVOKABLE void storeHistoryCommand() override;
    int temperature() const { return m_temperature; }
    void setTemperature(int temperature) override;
    int colorPickerRadius() const override { return m_colorPickerRadius; }
    void setColorPickerRadius(int radius) override;
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    // Samples the uncorrected image around the pixel; the picker stays on.
    void applyColor(const QPointF& imagePoint) override;

Q_SIGNALS:
    void temperatureChanged() override;
    void colorPickerRadiusChanged() override;
    void enabledChanged() override;
    void dataChanged() override;

private:
    Orv::Dictionary currentCorrections() const;
    void pushCommand(int commandId, const Orv::Dictionary& after, const Orv::Dictionary& before,
                     const std::optional<QColor>& color, const std::optional<int>& temperature);
    // Clamped; tells of a change only.
    void storeTemperature(int value);
    void storeRadius(int value);
    void colorArrived(const Orv::Color& color);

    QPointer<ui::image::ZoomUIController> zoom;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::weak_ptr<IVelCorrectionController> correctionController;
    std::string activeKey;
    int m_temperature = 0;
    int m_colorPickerRadius = 5;
    std::optional<Orv::Color> pickedColor;
    bool m_enabled = false;
    std::optional<Orv::Dictionary> historyStartState;
};

} // namespace ui::filter
