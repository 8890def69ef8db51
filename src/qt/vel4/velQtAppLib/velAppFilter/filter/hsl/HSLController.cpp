/*
 * Turns slider moves, range drags, picked colours and resets into changes of the HSL model and
 * into undo commands. An edit with history takes a snapshot, changes the model and takes a second
 * snapshot, so the order of these steps decides what undo restores. Slider and range edits share
 * pendingCommand, which is updated until applyPendingHistoryCommand pushes it; the other edits
 * push their command at once. Without a live correction controller, edits with history are dropped
 * before the model is touched.
 */
#include "filter/hsl/HSLController.h"

#include "filter/CorrectionsSnapshot.h"
#include "filter/VelCorrectionModel.h"
#include "filter/hsl/HSLHistoryCommand.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"
#include "image/ZoomUIController.h"
#include "interfaces/IVelCorrectionController.h"

#include "IGeneralProcessingEngine.h"

#include <orv/ColorSpace.h>

#include <QCoreApplication>
#include <QDebug>

namespace ui {

namespace {

using CommandID = ui::history::HistoryCommandController::CommandID;

// A free function has no tr() of its own, so the translation context is spelled out. It has to
// match the context in the translation files, or the untranslated text is shown.
QString hslText(const char* text)
{
    return QCoreApplication::translate("ui::HSLController", text);
}

} // namespace

HSLController::HSLController(const QJsonObject& description,
                             std::shared_ptr<ui::history::HistoryCommandController> history_,
                             std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine_,
                             QPointer<ui::image::ZoomUIController> zoom,
                             QPointer<ui::image::NavigatorUIController> navigator)
    : ColorPickerControllerBase(std::move(navigator), nullptr),
      model(std::make_shared<HSLCorrectionModel>(description)), history(std::move(history_)),
      engine(std::move(engine_)), zoomController(std::move(zoom))
{
    // The picker cursor follows the model's radius, also when resetAll puts the radius back.
    connect(model.get(), &HSLCorrectionModel::radiusChanged, this, [this](uint radius) {
        setCursorRadiusFor(zoomController, static_cast<int>(radius));
        Q_EMIT updateCursor();
    });
}

HSLController::~HSLController() = default;

void HSLController::setCorrectionController(std::weak_ptr<IVelCorrectionController> controller)
{
    correctionController = std::move(controller);
    // Emitting valueChanged is what sends an edit on to the engine. The owner is held weakly and
    // locked for each signal, so this object doesn't keep it alive.
    connect(this, &HSLController::valueChanged, this, [this] {
        if (const auto owner = correctionController.lock())
            owner->updateEngineParameters(nullptr);
    });
}

Orv::Dictionary HSLController::snapshot() const
{
    return correctionsSnapshot(correctionController);
}

// Takes the "after" state itself, at the moment of the call, so callers must change the model
// first and pass a snapshot made before that change.
void HSLController::push(int commandId, const Orv::Dictionary& before, const QString& value, const QString& text)
{
    history->pushCommand(new ui::history::HSLHistoryCommand(commandId, snapshot(), before, correctionController,
                                                            history.get(), value, text, QString(), 0));
}

void HSLController::setValue(int idx, double value, int modelIdx)
{
    if (!correctionController.lock())
        return;
    // Only the first change of a drag needs the starting state; afterwards the pending command
    // already holds it. It must be read before setFloatData overwrites the value.
    const Orv::Dictionary before = pendingCommand ? Orv::Dictionary() : snapshot();
    // The sign is tested before the cast to unsigned. A refused value emits nothing and starts no
    // undo step.
    if (modelIdx < 0 || !model->setFloatData(idx, value, static_cast<unsigned>(modelIdx)))
        return;
    Q_EMIT valueChanged();
    if (pendingCommand) {
        // Later changes move only the end of the step: a drag from 0 over 10 to 25 creates the
        // command at 10, updates it at 25 and is undone in one go.
        pendingCommand->setAfterValue(snapshot(), value);
        return;
    }
    const auto channel = static_cast<unsigned>(modelIdx);
    pendingCommand = std::make_unique<ui::history::HSLHistoryCommand>(
        CommandID::HSL, snapshot(), before, correctionController, history.get(), model->getColor(channel), QString(),
        model->getModelField(channel, static_cast<unsigned>(idx), VelCorrectionModel::UIName).toString(), value);
}

void HSLController::setChannelBounds(int index, int inStart, int inEnd, int outStart, int outEnd)
{
    if (!correctionController.lock())
        return;
    // Row 0 is the master, which has no range to edit, so valid indexes start at 1.
    if (index < 1 || index >= model->rowCount()) {
        qDebug().noquote() << "Wrong HSL channel index: " + QString::number(index);
        return;
    }
    const Orv::Dictionary before = snapshot();
    // Bounds that change nothing create no command and no render.
    if (!model->setBounds(index, inStart, inEnd, outStart, outEnd))
        return;
    const auto current = static_cast<unsigned>(model->currentIndex());
    // The "after" snapshot given here is provisional; setAfter below replaces it for new and
    // continued drags alike, once valueChanged has been handled.
    if (!pendingCommand)
        pendingCommand = std::make_unique<ui::history::HSLHistoryCommand>(
            CommandID::HSL, snapshot(), before, correctionController, history.get(), model->getColor(current),
            hslText("Color channel modified"), QString(), 0);
    Q_EMIT valueChanged();
    pendingCommand->setAfter(snapshot(), model->getColor(current));
}

void HSLController::applyPendingHistoryCommand()
{
    if (!pendingCommand) {
        qCritical() << "Imposible to store empty command!";
        return;
    }
    // release() hands the command over and empties the pointer, so the next edit begins a new undo
    // step.
    history->pushCommand(pendingCommand.release());
}

void HSLController::applyColor(const QPointF& imagePoint)
{
    // The colour comes back through a callback, which may run after this controller is destroyed;
    // the QPointer is null by then and the result is dropped.
    const QPointer<HSLController> self(this);
    // Image coordinates are cut to whole pixels, so 12.9 reads pixel 12, and the model's radius
    // sets the size of the sampled spot.
    engine->requestColorAtPoint({static_cast<std::int32_t>(imagePoint.x()), static_cast<std::int32_t>(imagePoint.y())},
                                static_cast<float>(model->radius()), vel::plugin::logic::ProcessingTarget::Input,
                                [self](Orv::Color color) {
                                    if (self)
                                        self->colorArrived(color);
                                });
}

void HSLController::colorArrived(const Orv::Color& color)
{
    if (!correctionController.lock())
        return;
    const Orv::Dictionary before = snapshot();
    const auto rgb = color.GetRGB();
    const float hue = Orv::Color::RGBToHSL(rgb[0], rgb[1], rgb[2])[0];
    // The hue arrives as a fraction of the circle and is cut to whole degrees: 0.25 becomes 90.
    model->selectHue(static_cast<int>(360.0f * hue));
    push(CommandID::HSL, before, model->getColor(static_cast<unsigned>(model->currentIndex())),
         hslText("Color channel selected"));
}

void HSLController::reset(int channel)
{
    if (!correctionController.lock())
        return;
    const Orv::Dictionary before = snapshot();
    model->resetValuesOnChannel(static_cast<unsigned>(channel));
    push(CommandID::HSL_RESET_CHANNEL, before, QString(), QString());
}

void HSLController::reset(bool withHistory)
{
    // This path records nothing and therefore works without a correction controller too.
    if (!withHistory) {
        model->resetAll();
        return;
    }
    if (!correctionController.lock())
        return;
    const Orv::Dictionary before = snapshot();
    model->resetAll();
    push(CommandID::HSL_RESET, before, QString(), QString());
}

void HSLController::setCorrectionEnabled(bool enabled)
{
    if (!correctionController.lock())
        return;
    const Orv::Dictionary before = snapshot();
    model->setCorrectionEnabled(enabled);
    // Switching the filter uses its own command type, which stores the flag and the filter's name
    // beside both snapshots.
    history->pushCommand(new ui::history::FilterEnableCommand(QStringLiteral("HSL"), enabled, CommandID::HSL_ENABLE,
                                                              history.get(), correctionController, snapshot(),
                                                              before));
}

} // namespace ui
