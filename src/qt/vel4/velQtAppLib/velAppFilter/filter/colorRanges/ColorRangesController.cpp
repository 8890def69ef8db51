/*
 * Puts the user's edits of the colour ranges into the undo history as pairs of correction
 * snapshots, one from before the edit and one from after. Adding, removing and colouring go
 * through recordEdit, which pushes a command at once. Slider moves share one pending command that
 * is updated until storeHistoryCommand pushes it, so a drag has to end with that call. Edits the
 * model refuses leave neither a command nor a signal.
 */
#include "filter/colorRanges/ColorRangesController.h"

#include "filter/CorrectionsSnapshot.h"
#include "history/HistoryCommandBase.h"
#include "history/HistoryCommandController.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui::colorRanges {

ColorRangesController::ColorRangesController(const QJsonObject& configuration,
                                             std::shared_ptr<ui::history::HistoryCommandController> history_,
                                             std::unique_ptr<ColorRangesModel> model_)
    : model(std::move(model_)), history(std::move(history_))
{
    // Without a scope both limits stay 0.
    if (const auto scope = colorRangesScope(configuration)) {
        minimum = scope->first;
        maximum = scope->second;
    } else {
        qWarning() << "ColorRangesController: the color range scope is not provided";
    }
}

std::unique_ptr<ColorRangesController>
ColorRangesController::fromCorrectionModel(const QJsonDocument& correctionModel,
                                           std::shared_ptr<ui::history::HistoryCommandController> history)
{
    // A missing key reads as an empty object. The same configuration feeds the controller's limits
    // and the model.
    const QJsonObject configuration = correctionModel.object().value(QStringLiteral("ColorRangesParams")).toObject();
    return std::make_unique<ColorRangesController>(configuration, std::move(history),
                                                   std::make_unique<ColorRangesModel>(configuration));
}

// Defined here because the header only forward-declares HistoryCommandBase, and the unique_ptr to
// it needs the complete type to delete it.
ColorRangesController::~ColorRangesController() = default;

void ColorRangesController::registerContextProperties(QQmlEngine* engine, const QString& name)
{
    // The QML context does not own what it is given, so this controller and its model have to
    // outlive their use from QML.
    engine->rootContext()->setContextProperty(name, this);
    engine->rootContext()->setContextProperty(QStringLiteral("ColorRangesModel"), model.get());
}

void ColorRangesController::setCorrectionController(std::weak_ptr<IVelCorrectionController> controller)
{
    correctionController = std::move(controller);
}

Orv::Dictionary ColorRangesController::snapshot() const
{
    return correctionsSnapshot(correctionController);
}

std::unique_ptr<ui::history::HistoryCommandBase>
ColorRangesController::makeCommand(const Orv::Dictionary& after, const Orv::Dictionary& before) const
{
    // The state after the edit comes before the state preceding it. Both have the same type, so
    // the compiler would not notice a swap.
    return std::make_unique<ui::history::HistoryCommandBase>(ui::history::HistoryCommandController::FILTER_PARAM,
                                                             history.get(), correctionController, after, before,
                                                             QString(), QString(), false);
}

void ColorRangesController::recordEdit(const std::function<bool()>& edit)
{
    // The edit changes the model in place, so the old state has to be captured before it runs.
    const Orv::Dictionary before = snapshot();
    if (!edit())
        return;
    // release() gives the command up, so it must not be used here afterwards.
    history->pushCommand(makeCommand(snapshot(), before).release());
    Q_EMIT dataChanged();
}

void ColorRangesController::addColorRange()
{
    recordEdit([this] {
        model->appendRange();
        return true;
    });
}

void ColorRangesController::removeColorRange(int index)
{
    recordEdit([this, index] { return model->removeRange(index); });
}

void ColorRangesController::setColor(const QColor& color, int index)
{
    recordEdit([this, &color, index] { return model->setRangeColor(index, color); });
}

void ColorRangesController::setSliderValue(int sliderIndex, double value, int colorRangeIndex)
{
    // With the correction controller gone the move is ignored before the model is touched.
    if (!correctionController.lock())
        return;
    // Only the first move of a drag needs the old state. Moves to 10, 20 and 30 make one command,
    // from the state before 10 to the state at 30; the later ones replace just its result.
    const Orv::Dictionary before = pendingCommand ? Orv::Dictionary() : snapshot();
    if (!model->setRangeSliderValue(sliderIndex, value, colorRangeIndex))
        return;
    Q_EMIT dataChanged();
    if (pendingCommand)
        pendingCommand->setDictionary(snapshot());
    else
        pendingCommand = makeCommand(snapshot(), before);
}

void ColorRangesController::storeHistoryCommand()
{
    // Nothing is pending when no slider change was accepted since the last push.
    if (!pendingCommand) {
        qCritical() << "Imposible to store empty command!";
        return;
    }
    // Releasing the pointer also leaves pendingCommand empty, which makes the next slider move
    // start a new step.
    history->pushCommand(pendingCommand.release());
}

void ColorRangesController::resetModel()
{
    model->resetValues();
    Q_EMIT dataChanged();
}

} // namespace ui::colorRanges
