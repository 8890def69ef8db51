#pragma once

#include "curve/LACModel.h"

#include <orv/Value.h>

#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <atomic>
#include <boost/optional.hpp>
#include <memory>

class QQmlEngine;
class IVelCorrectionController;

namespace ui::history {
class HistoryCommandController;
class LACHistoryCommand;
} // namespace ui::history

namespace ui::curve {

// Turns the gestures on a levels-and-curves editor into edits of its model
// under the editor's limits (at most ten middle points, each at least 0.02 in
// x from any other, end points at least 0.2 apart), maps the model to the
// engine dictionary of the curves and back, and records every finished
// gesture that changed the curves as one undo step. Without its correction
// controller the gestures do nothing.
class LACController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString historyCategory READ historyCategory WRITE setHistoryCategory)

public:
    enum LACHandleType { LOW_POINT = 0, MIDTONE = 1, HIGH_POINT = 2 };
    Q_ENUM(LACHandleType)

    static constexpr int kMaxPoints = 12;
    static constexpr float kMinPointGap = 0.02f;
    static constexpr float kMinEndPointGap = 0.2f;

    // The engine keys of one channel; empty until configured.
    struct ChannelConfig {
        QString name;
        QString lowX;
        QString lowY;
        QString highX;
        QString highY;
        QString points;
        QString gamma;
        QString group;
    };

    // The configuration's "parameters" name the engine keys of the channels;
    // a non-empty enable key is written as true with the curves.
    LACController(const QJsonObject& configuration, std::shared_ptr<history::HistoryCommandController> history,
                  const QString& enableKey, QObject* parent = nullptr);
    ~LACController() override;

    LACModel& model() { return m_model; }
    const LACModel& model() const { return m_model; }
    const ChannelConfig& channelConfig(int channel) const { return channels.at(static_cast<std::size_t>(channel)); }

    QString historyCategory() const { return m_historyCategory; }
    void setHistoryCategory(const QString& category) { m_historyCategory = category; }

    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller);
    // The root-context properties "LACController" and "LACModel".
    void registerContextProperties(QQmlEngine* engine);

    // The curves as the engine reads them: one dictionary per configured channel.
    Orv::Dictionary getData() const;
    // Loads the curves; what the dictionary lacks stays as it is, and no dataUpdated follows.
    void setParameters(const Orv::IReadableDictionary& parameters);

    // Adds a middle point at a normalised position and returns its index;
    // nothing when the position is refused (a popup tells of the point limit).
    Q_INVOKABLE boost::optional<int> addCP(int channel, QPointF pos);
    // Moves point index of the channel towards a normalised position; the
    // drag is recorded by applyPendingHistoryCommand.
    Q_INVOKABLE void moveCP(int channel, int index, QPointF pos);
    // Resets an end point or deletes a middle point.
    Q_INVOKABLE void doubleClickCP(int channel, int index);
    // Moves the low or high point in x, or sets the midtone value.
    Q_INVOKABLE void moveMidtoneHandle(int channel, ui::curve::LACController::LACHandleType type, double x);
    Q_INVOKABLE void applyPendingHistoryCommand();
    // All channels to their defaults; without report this is no gesture: not
    // reported and not recorded.
    Q_INVOKABLE void reset(bool report = true);
    Q_INVOKABLE void reset(int channel);

Q_SIGNALS:
    // The curves were changed by a gesture.
    void dataUpdated();

private:
    void processEngineConfiguration(const QJsonObject& configuration);
    void processModelChange();
    // The owning correction controller when it lives; with start the gesture
    // is announced (dataUpdated) before anything changes.
    std::shared_ptr<IVelCorrectionController> beginGesture(bool start);
    static bool isChannel(int channel);
    Orv::Dictionary snapshot(IVelCorrectionController& controller) const;
    void moveLowPoint(int channel, float x, float y);
    void moveHighPoint(int channel, int index, float x, float y);
    void moveMiddlePoint(int channel, int index, QPointF pos);
    // After a step of a drag: the pending command takes the new state, or is
    // made from it and the state before the drag's first step.
    void updatePendingCommand(IVelCorrectionController& controller, const Orv::Dictionary& before, int action,
                              int channel);
    // Pushes a command of a finished gesture when it changed the corrections.
    void pushIfChanged(std::unique_ptr<history::LACHistoryCommand> command);
    std::unique_ptr<history::LACHistoryCommand> makeCommand(int action, const Orv::Dictionary& after,
                                                            const Orv::Dictionary& before, int channel) const;
    void showPointLimitPopup();

    std::atomic<bool> reportChanges{true};
    std::atomic<bool> applyingParameters{false};
    LACModel m_model;
    std::array<ChannelConfig, LACModel::kChannels> channels;
    std::shared_ptr<history::HistoryCommandController> historyController;
    std::unique_ptr<history::LACHistoryCommand> pendingCommand;
    std::weak_ptr<IVelCorrectionController> correctionController;
    QString m_historyCategory;
    QString enableKey;
};

} // namespace ui::curve
