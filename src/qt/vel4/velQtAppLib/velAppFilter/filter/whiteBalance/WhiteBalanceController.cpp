/*
 * Holds the white-balance state and turns edits from the user into undo steps and change signals.
 * User edits go through the public setters and colorArrived, which switch the white balance on,
 * record history and emit dataChanged; that signal makes the correction controller update its
 * engine parameters. Loading and resetting go through storeTemperature and storeRadius instead,
 * which only clamp, store and notify. A slider gesture stays open in historyStartState from its
 * first change until storeHistoryCommand closes it.
 */
#include "filter/whiteBalance/WhiteBalanceController.h"

#include "filter/CorrectionsSnapshot.h"
#include "interfaces/IVelCorrectionController.h"
#include "filter/colorPicker/ColorPickerController.h"
#include "filter/whiteBalance/WhiteBalanceHistoryCommand.h"
#include "filter/whiteBalance/WhiteBalanceRange.h"
#include "history/HistoryCommandController.h"
#include "image/ZoomUIController.h"

#include "IGeneralProcessingEngine.h"
#include "common/DictionaryUtils.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>

namespace ui::filter {

namespace {

const char* const kActiveKey = "WhiteBalanceRGBActive";
const char* const kTemperatureKey = "WhiteBalanceRGBTemperature";
const char* const kColorKey = "WhiteBalanceRGBColor";
const char* const kRadiusKey = "WhiteBalanceRGBRadius";
const char* const kUIParamsKey = "UIParams";
constexpr int kMinRadius = 1;
constexpr int kMaxRadius = 50;
// Matches the initial value of m_colorPickerRadius in the header.
constexpr int kDefaultRadius = 5;

using CommandID = ui::history::HistoryCommandController::CommandID;

} // namespace

WhiteBalanceController::WhiteBalanceController(
    ui::image::NavigatorUIController* navigator,
    const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine, ui::image::ZoomUIController* zoom,
    const std::shared_ptr<ui::history::HistoryCommandController>& history)
    : WhiteBalanceController(navigator, engine, zoom, history, kActiveKey, nullptr)
{
}

WhiteBalanceController::WhiteBalanceController(
    ui::image::NavigatorUIController* navigator,
    const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine_, ui::image::ZoomUIController* zoom_,
    const std::shared_ptr<ui::history::HistoryCommandController>& history_, const std::string& activeKey_,
    QObject* parent)
    : ColorPickerControllerBase(navigator, parent), zoom(zoom_), engine(engine_), history(history_),
      activeKey(activeKey_)
{
    connect(this, &WhiteBalanceController::colorPickerRadiusChanged, this, &WhiteBalanceController::updateCursor);
}

void WhiteBalanceController::setCorrectionController(std::weak_ptr<IVelCorrectionController> controller)
{
    correctionController = std::move(controller);
    // Held weakly: an expired controller is stored but gets no connection.
    if (const auto owner = correctionController.lock()) {
        IVelCorrectionController* target = owner.get();
        // The correction controller is a QObject; the connection ends with it.
        connect(this, &WhiteBalanceController::dataChanged, dynamic_cast<QObject*>(target),
                [target] { target->updateEngineParameters(nullptr); });
    }
}

void WhiteBalanceController::registerQMLProperties(QQmlEngine* engine_, const QString& prefix)
{
    engine_->rootContext()->setContextProperty(prefix + QStringLiteral("Controller"), this);
}

Orv::Dictionary WhiteBalanceController::currentCorrections() const
{
    return correctionsSnapshot(correctionController);
}

Orv::Dictionary WhiteBalanceController::getEngineParameters()
{
    Orv::Dictionary parameters;
    // Without a key there is no switch to report, so the entry is left out.
    if (!activeKey.empty())
        parameters.SetValueForKey(activeKey, Orv::Value(m_enabled));
    // The member holds the slider position; the dictionary gets the converted temperature. It is
    // written even when a colour is picked.
    parameters.SetValueForKey(kTemperatureKey, Orv::Value(whiteBalanceTemperature(m_temperature)));
    if (pickedColor)
        parameters.SetValueForKey(kColorKey, Orv::Value(vel::plugin::common::colorToValueArray(*pickedColor)));
    return parameters;
}

Orv::Dictionary WhiteBalanceController::getUIParameters()
{
    Orv::Dictionary parameters;
    // setParameters expects this key inside the UIParams dictionary, not at the top level.
    parameters.SetValueForKey(kRadiusKey, Orv::Value(static_cast<std::int32_t>(m_colorPickerRadius)));
    return parameters;
}

void WhiteBalanceController::setParameters(const Orv::IReadableDictionary& parameters)
{
    // Cleared first, so that parameters without a colour also drop the earlier pick.
    pickedColor.reset();
    const Orv::ValueArray color = parameters.GetValueForKey(kColorKey).AsValueArray();
    if (!color.Empty())
        pickedColor = vel::plugin::common::colorFromValueArray(color);

    if (!activeKey.empty()) {
        bool ok = false;
        bool active = parameters.GetValueForKey(activeKey).AsBool(&ok);
        // A missing or unreadable switch counts as off.
        if (!ok)
            active = false;
        if (active != m_enabled) {
            m_enabled = active;
            Q_EMIT enabledChanged();
        }
    }

    bool ok = false;
    double kelvin = parameters.GetValueForKey(kTemperatureKey).AsDouble(&ok);
    // A missing temperature falls back to the middle of the interval, not to the current value.
    if (!ok)
        kelvin = kWhiteBalanceTemperatureInterval.middle;
    storeTemperature(whiteBalanceSliderValue(kelvin));

    const Orv::Dictionary uiParams = parameters.GetValueForKey(kUIParamsKey).AsDictionary();
    std::int32_t radius = uiParams.GetValueForKey(kRadiusKey).AsInt(&ok);
    // Unlike the other values, a missing radius keeps the current one. A stored radius is still
    // clamped.
    storeRadius(ok ? radius : m_colorPickerRadius);
}

// Leaves the on/off switch and an open gesture as they are, and pushes no history step.
void WhiteBalanceController::reset(bool emitDataChanged)
{
    pickedColor.reset();
    storeTemperature(0);
    storeRadius(kDefaultRadius);
    if (emitDataChanged)
        Q_EMIT dataChanged();
}

void WhiteBalanceController::storeHistoryCommand()
{
    // Needs a gesture opened by setTemperature or setColorPickerRadius.
    if (!historyStartState) {
        qCritical() << "Imposible to store empty command!";
        return;
    }
    const Orv::Dictionary before = *historyStartState;
    // Closed before the comparison below, so that a gesture without effect does not lend its start
    // state to the next one.
    historyStartState.reset();
    const Orv::Dictionary after = currentCorrections();
    // A release without a change since the press is no step.
    if (after == before)
        return;
    pushCommand(CommandID::WHITE_BALANCE_TEMPERATURE, after, before, std::nullopt, m_temperature);
}

void WhiteBalanceController::storeTemperature(int value)
{
    // Clamped before the comparison, so that dragging on past an end of the slider signals nothing
    // more.
    value = std::clamp(value, static_cast<int>(kWhiteBalanceSliderInterval.min),
                       static_cast<int>(kWhiteBalanceSliderInterval.max));
    if (value == m_temperature)
        return;
    m_temperature = value;
    Q_EMIT temperatureChanged();
}

void WhiteBalanceController::storeRadius(int value)
{
    // A radius of 80 becomes 50; when it is 50 already, nothing is signalled.
    value = std::clamp(value, kMinRadius, kMaxRadius);
    if (value == m_colorPickerRadius)
        return;
    m_colorPickerRadius = value;
    // Set before the signal, because the signal runs updateCursor through the connection made in
    // the constructor.
    setCursorRadiusFor(zoom, m_colorPickerRadius);
    Q_EMIT colorPickerRadiusChanged();
}

void WhiteBalanceController::setTemperature(int value)
{
    // Switching on pushes its own step. Done first, it stays out of the gesture's start state, so
    // undoing the temperature leaves the white balance on.
    setEnabled(true);
    // Only the first change of a gesture takes the start state. Three changes followed by one
    // storeHistoryCommand give one step, from before the first to after the third.
    if (!historyStartState) {
        // Announced before the change: a stacked filter that is off is
        // switched on by a step of its own, and this edit's step starts
        // from there, so that one undo undoes one of them.
        if (value != m_temperature)
            Q_EMIT dataChanged();
        historyStartState = currentCorrections();
    }
    const int before = m_temperature;
    storeTemperature(value);
    // Compares what was stored, not what was asked for: a value clamped to the current position
    // keeps the picked colour and emits no dataChanged.
    if (m_temperature == before)
        return;
    // A temperature takes the place of a picked neutral colour.
    pickedColor.reset();
    Q_EMIT dataChanged();
}

void WhiteBalanceController::setColorPickerRadius(int radius)
{
    setEnabled(true);
    // Shares the start state with the temperature slider, so storeHistoryCommand closes either
    // kind of gesture.
    if (!historyStartState)
        historyStartState = currentCorrections();
    // The radius changes only the sample, not the image.
    storeRadius(radius);
}

void WhiteBalanceController::setEnabled(bool value)
{
    // Taken before the member changes, to serve as the undo state.
    const Orv::Dictionary before = currentCorrections();
    // With an empty key this returns here, so the setters that call it go on without a switch
    // step.
    if (activeKey.empty() || value == m_enabled)
        return;
    m_enabled = value;
    Q_EMIT enabledChanged();
    // The step is pushed before dataChanged goes out.
    pushCommand(CommandID::WHITE_BALANCE_ENABLED, currentCorrections(), before, std::nullopt, std::nullopt);
    Q_EMIT dataChanged();
}

void WhiteBalanceController::applyColor(const QPointF& imagePoint)
{
    // The colour comes back through a callback. The guarded pointer turns null when this
    // controller is destroyed, and the colour is then dropped.
    const QPointer<WhiteBalanceController> self(this);
    // The casts cut off the fraction, so x = 12.9 samples around pixel 12.
    engine->requestColorAtPoint({static_cast<std::int32_t>(imagePoint.x()), static_cast<std::int32_t>(imagePoint.y())},
                                static_cast<float>(m_colorPickerRadius), vel::plugin::logic::ProcessingTarget::Input,
                                [self](Orv::Color color) {
                                    if (self)
                                        self->colorArrived(color);
                                });
}

void WhiteBalanceController::colorArrived(const Orv::Color& color)
{
    // As in setTemperature, switching on is a step of its own, and the snapshot below already
    // contains it.
    setEnabled(true);
    const Orv::Dictionary before = currentCorrections();
    // The slider position is left unchanged; only a later change of temperature removes the colour
    // again.
    pickedColor = color;
    pushCommand(CommandID::WHITE_BALANCE_APPLY, currentCorrections(), before, ui::colorPicker::toQColor(color),
                std::nullopt);
    Q_EMIT dataChanged();
}

// A pick passes a colour, a slider gesture a temperature and the switch neither. The command is
// given only the values that are present.
void WhiteBalanceController::pushCommand(int commandId, const Orv::Dictionary& after, const Orv::Dictionary& before,
                                         const std::optional<QColor>& color, const std::optional<int>& temperature)
{
    auto* command =
        new ui::history::WhiteBalanceHistoryCommand(commandId, after, before, correctionController, history.get());
    if (color)
        command->setNewColor(*color);
    if (temperature)
        command->setTemperature(*temperature);
    history->pushCommand(command);
}

} // namespace ui::filter
