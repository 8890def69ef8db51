/*
 * Edits the point lists of a LACModel for a QML curves editor and turns finished edits into undo
 * commands. An edit locks the weakly held correction controller, takes a snapshot of its
 * corrections, changes the model and takes a second snapshot for the command. One-step edits push
 * their command at once, while moveCP and moveMidtoneHandle keep one pending command that
 * applyPendingHistoryCommand pushes when the drag ends. Model changes come back through
 * processModelChange, where two flags decide whether dataUpdated goes out. getData and
 * setParameters translate between the model and an engine dictionary, using key names read from
 * the configuration.
 */
#include "curve/LACController.h"

#include "common/UICommon.h"
#include "curve/LACHistoryCommand.h"
#include "filter/VelParameterInfo.h"
#include "history/HistoryCommandController.h"
#include "interfaces/IVelCorrectionController.h"

#include <velControls/PopupController.h>

#include <QDebug>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>
#include <optional>
#include <orv/LevelsAndCurves.h>

namespace ui::curve {

namespace {

using history::LACHistoryCommand;

Orv::LACPoint toLac(const LACModel::Point& point)
{
    return {point.first, point.second};
}

// Whether a point other than skip has an x within the gap of x.
bool crowded(const std::vector<LACModel::Point>& points, float x, int skip = -1)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The end points count as neighbours too. With a point at 0.50, an x of 0.51 is crowded
        // and 0.53 is not. A point being moved passes its own index as skip, or it would block
        // itself.
        if (static_cast<int>(i) != skip && std::abs(points[i].first - x) < LACController::kMinPointGap)
            return true;
    }
    return false;
}

std::string key(const QString& name)
{
    return name.toStdString();
}

// A number of the dictionary; none, with a log line when the key holds something else.
// The ranges the editor keeps a curve in: the end points and the middle
// points' places within the unit square, the middle points' heights in
// curve coordinates, the midtone within -1..1.
struct Range {
    double low;
    double high;
};
constexpr Range kUnit{0.0, 1.0};
constexpr Range kHeight{-100.0, 100.0};
constexpr Range kGamma{-1.0, 1.0};

// A missing key gives none without a log line, because setParameters treats absent values as
// "leave as it is". NaN and infinity are turned away before the range is applied.
std::optional<double> number(const Orv::IReadableDictionary& dictionary, const QString& name, Range range)
{
    const Orv::Value value = dictionary.GetValueForKey(key(name));
    if (!value.IsValid())
        return std::nullopt;
    bool ok = false;
    const double result = value.AsDouble(&ok);
    if (!ok || !std::isfinite(result)) {
        qWarning().noquote() << "Levels-and-curves value " + name + " is not a number; kept as it was";
        return std::nullopt;
    }
    return storedWithin(result, range.low, range.high, name);
}

std::optional<LACModel::Point> point(const Orv::IReadableDictionary& dictionary, const QString& x, const QString& y,
                                     Range yRange = kUnit)
{
    // Both coordinates are read before either is tested, so two bad values give two log lines.
    // Half a point is never returned.
    const std::optional<double> px = number(dictionary, x, kUnit);
    const std::optional<double> py = number(dictionary, y, yRange);
    if (!px || !py)
        return std::nullopt;
    return LACModel::Point{static_cast<float>(*px), static_cast<float>(*py)};
}

} // namespace

// The model is a member and also a QObject child of this object. Members are destroyed before the
// QObject base, so the model has left the child list by the time the base deletes its children.
LACController::LACController(const QJsonObject& configuration,
                             std::shared_ptr<history::HistoryCommandController> history, const QString& enableKey,
                             QObject* parent)
    : QObject(parent), m_model(this), historyController(std::move(history)), enableKey(enableKey)
{
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &LACController::processModelChange);
    processEngineConfiguration(configuration);
}

// Defined here, where LACHistoryCommand is a complete type; the header only declares it, and the
// unique_ptr to it could not be destroyed there.
LACController::~LACController() = default;

// Fills the key names of each channel by the element's id, not by its place in the array. Channels
// no element names keep an empty group, which getData and setParameters take as "not configured"
// and pass over.
void LACController::processEngineConfiguration(const QJsonObject& configuration)
{
    const QJsonArray parameters = configuration.value(QStringLiteral("parameters")).toArray();
    if (parameters.size() != LACModel::kChannels)
        qWarning() << "LAC channels configuration does not match underlying data, only matched subset will be used";
    // Elements beyond the channel count are ignored, and a missing "parameters" array leaves every
    // channel unconfigured.
    const qsizetype count = std::min<qsizetype>(parameters.size(), LACModel::kChannels);
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonObject element = parameters.at(i).toObject();
        // An element without a numeric id counts as channel 0. When two elements share an id, the
        // later one replaces the earlier.
        const int id = element.value(QStringLiteral("id")).toInt(0);
        if (!isChannel(id)) {
            qWarning() << "LAC channel configuration with id" << id << "names no channel; skipped";
            continue;
        }
        const auto text = [&element](const char* name) { return element.value(QLatin1String(name)).toString(); };
        channels[static_cast<std::size_t>(id)] = {text("name"),   text("low_x"),  text("low_y"), text("high_x"),
                                                  text("high_y"), text("points"), text("gamma"), text("group")};
    }
}

bool LACController::isChannel(int channel)
{
    return channel >= 0 && channel < LACModel::kChannels;
}

// Held weakly, so this object does not keep the controller alive; each gesture locks it anew and
// ends early once it is gone.
void LACController::setCorrectionController(std::weak_ptr<IVelCorrectionController> controller)
{
    correctionController = std::move(controller);
}

// The QML context does not take ownership, so this object must outlive the QML that uses these
// names.
void LACController::registerContextProperties(QQmlEngine* engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("LACController"), this);
    engine->rootContext()->setContextProperty(QStringLiteral("LACModel"), &m_model);
}

// Runs for each dataChanged of the model. The exchange reads the switch and arms it again in one
// step: after reset(false) has stored false, the first change finds false and stays quiet, and the
// next one is reported.
void LACController::processModelChange()
{
    // A reset without report disarms the switch for the one change it makes.
    const bool report = reportChanges.exchange(true);
    if (report && !applyingParameters.load())
        Q_EMIT dataUpdated();
}

// The returned pointer keeps the controller alive until the gesture ends, so callers hold it in a
// local for their whole body. Null means there is nothing to edit for, and callers return before
// touching the model.
std::shared_ptr<IVelCorrectionController> LACController::beginGesture(bool start)
{
    std::shared_ptr<IVelCorrectionController> controller = correctionController.lock();
    if (controller && start)
        Q_EMIT dataUpdated();
    return controller;
}

// The same request is used before and after an edit, which makes the two states of a command
// comparable. They come from the controller, not from m_model.
Orv::Dictionary LACController::snapshot(IVelCorrectionController& controller) const
{
    CorrectionsRequest request{2, 1};
    return controller.getCorrections(request, QString(), true);
}

// The channel test must come first, since points() throws for an unknown channel. A full channel
// is refused before the gesture begins, so that case emits no dataUpdated.
boost::optional<int> LACController::addCP(int channel, QPointF pos)
{
    if (!isChannel(channel)) {
        qWarning() << "Tried to add a LAC CP to channel" << channel;
        return boost::none;
    }
    const std::vector<LACModel::Point>& points = m_model.points(channel);
    if (static_cast<int>(points.size()) >= kMaxPoints) {
        showPointLimitPopup();
        return boost::none;
    }
    const auto [low, high] = m_model.endPoints(m_model.index(0, channel));
    // The position is converted with the channel's own midtone and end points, because middle
    // points are stored in curve coordinates and not in those of the editor's square.
    const Orv::LACPoint c = Orv::NormCoordinatesToLACCoordinates(
        m_model.gamma(channel), {static_cast<float>(pos.x()), static_cast<float>(pos.y())}, toLac(low), toLac(high));
    const std::shared_ptr<IVelCorrectionController> controller = beginGesture(true);
    if (!controller)
        return boost::none;
    const Orv::Dictionary before = snapshot(*controller);
    // The range test uses the raw position, as the end points are stored in normalised
    // coordinates; the gap test uses the converted x, which is the one to be stored.
    if (pos.x() < low.first || pos.x() > high.first || crowded(points, c.x))
        return boost::none;
    const int index = m_model.insertPoint(channel, c.x, c.y);
    pushIfChanged(makeCommand(LACHistoryCommand::AddPoint, snapshot(*controller), before, channel));
    return index;
}

// Called for each step of a drag. pointKind yields -1 for a channel or index that names no point,
// so a bad call ends in the default branch without an exception.
void LACController::moveCP(int channel, int index, QPointF pos)
{
    const std::shared_ptr<IVelCorrectionController> controller = beginGesture(true);
    if (!controller)
        return;
    // Only the first step needs the state before the drag. Later steps pass an empty dictionary,
    // which updatePendingCommand does not read once a command is pending.
    const Orv::Dictionary before = pendingCommand ? Orv::Dictionary() : snapshot(*controller);
    const float x = static_cast<float>(pos.x());
    const float y = static_cast<float>(pos.y());
    switch (m_model.pointKind(m_model.index(index, channel))) {
    case 0:
        moveLowPoint(channel, x, y);
        break;
    case 2:
        moveHighPoint(channel, index, x, y);
        break;
    case 1:
        moveMiddlePoint(channel, index, pos);
        break;
    default:
        qWarning() << "Tried to move non existing LAC CP";
        break;
    }
    updatePendingCommand(*controller, before, LACHistoryCommand::MovePoint, channel);
}

void LACController::moveLowPoint(int channel, float x, float y)
{
    const auto [low, high] = m_model.endPoints(m_model.index(0, channel));
    // The low point stops 0.2 short of the high point: with the high point at x 0.9 it gets no
    // further than 0.7. On the other side it stops at 0.
    const float newX = x > high.first - kMinEndPointGap ? high.first - kMinEndPointGap : (x < 0.0f ? 0.0f : x);
    // A height too near the other end point's is dropped and the old one kept, while x may still
    // move. With the high point at 1.0, a y of 0.9 is refused and 0.7 accepted. The distance is
    // absolute, so the low point may also lie above the high one.
    const float newY = std::abs(high.second - y) >= kMinEndPointGap ? y : low.second;
    m_model.setPoint(channel, 0, newX, newY);
}

void LACController::moveHighPoint(int channel, int index, float x, float y)
{
    const auto [low, high] = m_model.endPoints(m_model.index(0, channel));
    // Mirror of moveLowPoint: x stops at 1 and at 0.2 right of the low point, so a low point at
    // 0.3 holds this one at 0.5 or more.
    const float newX = x > 1.0f ? 1.0f : (x < low.first + kMinEndPointGap ? low.first + kMinEndPointGap : x);
    const float newY = std::abs(low.second - y) >= kMinEndPointGap ? y : high.second;
    m_model.setPoint(channel, index, newX, newY);
}

void LACController::moveMiddlePoint(int channel, int index, QPointF pos)
{
    const auto [low, high] = m_model.endPoints(m_model.index(0, channel));
    const float x = static_cast<float>(pos.x());
    const Orv::LACPoint c = Orv::NormCoordinatesToLACCoordinates(
        m_model.gamma(channel), {x, static_cast<float>(pos.y())}, toLac(low), toLac(high));
    // Keeps the point off both ends of the curve, between 0.02 and 0.98.
    const float newX = std::clamp(c.x, kMinPointGap, 1.0f - kMinPointGap);
    const std::vector<LACModel::Point>& points = m_model.points(channel);
    // The gap is tested for the converted x and for the raw one; if either is crowded, the whole
    // step is refused, height included.
    if (crowded(points, newX, index) || crowded(points, x, index)) {
        // Unchanged, but the views read the point again.
        const LACModel::Point kept = points[static_cast<std::size_t>(index)];
        m_model.setPoint(channel, index, kept.first, kept.second);
        return;
    }
    m_model.setPoint(channel, index, newX, c.y);
}

void LACController::doubleClickCP(int channel, int index)
{
    const std::shared_ptr<IVelCorrectionController> controller = beginGesture(true);
    if (!controller)
        return;
    const Orv::Dictionary before = snapshot(*controller);
    const QModelIndex point = m_model.index(index, channel);
    // The kind is read before the edit. Once a middle point is removed, the same row may name
    // another point, and the choice of action text below would be wrong.
    const int kind = m_model.pointKind(point);
    if (kind == 0 || kind == 2) {
        m_model.resetEndPoint(point);
    } else if (kind == 1) {
        m_model.removePoint(point);
    } else {
        qDebug() << "Tried to double click invalid LAC CP!";
        return;
    }
    pushIfChanged(makeCommand(kind == 1 ? LACHistoryCommand::DeletePoint : LACHistoryCommand::ResetPoint,
                              snapshot(*controller), before, channel));
}

// The channel is tested first because endPoints throws for an index that names no point.
void LACController::moveMidtoneHandle(int channel, LACHandleType type, double x)
{
    if (!isChannel(channel)) {
        qWarning() << "Tried to move a LAC handle of channel" << channel;
        return;
    }
    const std::shared_ptr<IVelCorrectionController> controller = beginGesture(true);
    if (!controller)
        return;
    const Orv::Dictionary before = pendingCommand ? Orv::Dictionary() : snapshot(*controller);
    const auto [low, high] = m_model.endPoints(m_model.index(0, channel));
    switch (type) {
    case MIDTONE:
        m_model.setGamma(channel, static_cast<float>(x));
        break;
    case LOW_POINT:
        // Passing the point's present height means only x can change: moveLowPoint either accepts
        // that height or falls back to the same one. The high point works likewise.
        moveLowPoint(channel, static_cast<float>(x), low.second);
        break;
    case HIGH_POINT:
        moveHighPoint(channel, m_model.lastPointIndex(m_model.index(0, channel)), static_cast<float>(x), high.second);
        break;
    }
    updatePendingCommand(*controller, before, LACHistoryCommand::AdjustHandles, channel);
}

void LACController::updatePendingCommand(IVelCorrectionController& controller, const Orv::Dictionary& before,
                                         int action, int channel)
{
    // Only the end state is replaced, so a drag of fifty steps still becomes one undo step from
    // its first position to its last. The action and channel stay those of the first step.
    if (pendingCommand)
        pendingCommand->setDictionary(snapshot(controller));
    else
        pendingCommand = makeCommand(action, snapshot(controller), before, channel);
}

void LACController::applyPendingHistoryCommand()
{
    if (!pendingCommand) {
        qCritical() << "Imposible to store empty command!";
        return;
    }
    // Moving the pointer into the parameter leaves pendingCommand null, so the next drag starts a
    // new command with its own state before.
    pushIfChanged(std::move(pendingCommand));
}

void LACController::reset(bool report)
{
    const std::shared_ptr<IVelCorrectionController> controller = beginGesture(false);
    if (!controller)
        return;
    const Orv::Dictionary before = snapshot(*controller);
    // Stored just before the model's reset, which announces once for all channels; that single
    // change uses up the switch. With the controller gone the method has already returned, so the
    // switch is not left disarmed.
    reportChanges.store(report);
    m_model.reset(false, 0, true);
    // The channel given here has no effect on the text, as actionText names no channel for
    // ResetAll.
    if (report)
        pushIfChanged(makeCommand(LACHistoryCommand::ResetAll, snapshot(*controller), before, common::UICommon::RGB));
}

void LACController::reset(int channel)
{
    const std::shared_ptr<IVelCorrectionController> controller = beginGesture(false);
    if (!controller)
        return;
    const Orv::Dictionary before = snapshot(*controller);
    // The model ignores an unknown channel with a warning and stays unchanged.
    m_model.reset(true, channel, true);
    pushIfChanged(makeCommand(LACHistoryCommand::ResetPoint, snapshot(*controller), before, channel));
}

// The state after comes first, then the state before, in the order the command's constructor takes
// them; both have the same type, so a swap would compile and reverse the undo step.
std::unique_ptr<LACHistoryCommand> LACController::makeCommand(int action, const Orv::Dictionary& after,
                                                              const Orv::Dictionary& before, int channel) const
{
    return std::make_unique<LACHistoryCommand>(history::HistoryCommandController::LAC_ADJUST, action, after, before,
                                               channel, correctionController, historyController.get(),
                                               m_historyCategory);
}

// Takes ownership: a command that is not pushed is destroyed on return.
void LACController::pushIfChanged(std::unique_ptr<LACHistoryCommand> command)
{
    // An undo step that restores the same curves would only confuse.
    if (!command->changesState()) {
        qDebug().noquote() << "No levels-and-curves change to record: " + command->displayText();
        return;
    }
    if (!historyController) {
        qWarning() << "Levels-and-curves change not recorded: no history";
        return;
    }
    // release() hands the raw pointer to the history, so the command must not be used here
    // afterwards.
    historyController->pushCommand(command.release());
}

Orv::Dictionary LACController::getData() const
{
    Orv::Dictionary data;
    for (int channel = 0; channel < LACModel::kChannels; ++channel) {
        const ChannelConfig& config = channels[static_cast<std::size_t>(channel)];
        if (config.group.isEmpty())
            continue;
        // rowCount reads the channel from the column of its parent index; row 0 serves because the
        // end points are never removed.
        const int rows = m_model.rowCount(m_model.index(0, channel));
        const auto coordinate = [this, channel](int row, int role) {
            return Orv::Value(m_model.index(row, channel).data(role).toDouble());
        };
        Orv::Dictionary group;
        group.SetValueForKey(key(config.lowX), coordinate(0, LACModel::XRole));
        group.SetValueForKey(key(config.lowY), coordinate(0, LACModel::YRole));
        group.SetValueForKey(key(config.highX), coordinate(rows - 1, LACModel::XRole));
        group.SetValueForKey(key(config.highY), coordinate(rows - 1, LACModel::YRole));
        Orv::ValueArray middle;
        // Leaves out the first and last rows, which are written under their own keys above. Four
        // rows give two array elements, rows 1 and 2; two rows give an empty array.
        for (int row = 1; row + 1 < rows; ++row) {
            Orv::Dictionary point;
            point.SetValueForKey("X", coordinate(row, LACModel::XRole));
            point.SetValueForKey("Y", coordinate(row, LACModel::YRole));
            middle.Append(Orv::Value(point));
        }
        group.SetValueForKey(key(config.points), Orv::Value(middle));
        // The midtone belongs to the channel and is the same on every row, so row 0 is as good as
        // another.
        group.SetValueForKey(key(config.gamma), coordinate(0, LACModel::GammaRole));
        data.SetValueForKey(key(config.group), Orv::Value(group));
    }
    if (!enableKey.isEmpty())
        data.SetValueForKey(key(enableKey), Orv::Value(true));
    return data;
}

void LACController::setParameters(const Orv::IReadableDictionary& parameters)
{
    // Keeps processModelChange from emitting dataUpdated while the curves load; the views still
    // get the model's own dataChanged.
    applyingParameters.store(true);
    for (int channel = 0; channel < LACModel::kChannels; ++channel) {
        const ChannelConfig& config = channels[static_cast<std::size_t>(channel)];
        if (config.group.isEmpty())
            continue;
        const Orv::Value groupValue = parameters.GetValueForKey(key(config.group));
        if (!groupValue.IsValid())
            continue;
        bool ok = false;
        const Orv::Dictionary group = groupValue.AsDictionary(&ok);
        if (!ok) {
            qWarning().noquote() << "Levels-and-curves group " + config.group + " is not a dictionary; kept as it was";
            continue;
        }
        if (const std::optional<LACModel::Point> low = point(group, config.lowX, config.lowY))
            m_model.setLowPoint(channel, low->first, low->second);
        // A missing key keeps the middle points, whereas an empty array removes them all.
        if (const Orv::Value pointsValue = group.GetValueForKey(key(config.points)); pointsValue.IsValid()) {
            const Orv::ValueArray elements = pointsValue.AsValueArray(&ok);
            std::vector<LACModel::Point> middle;
            if (!ok)
                qWarning().noquote() << "Levels-and-curves points of " + config.group +
                                            " are no array; kept as they were";
            for (const Orv::Value& element : elements) {
                // Stored curves come from files: no more points than the editor lets one add.
                if (static_cast<int>(middle.size()) >= kMaxPoints - 2) {
                    qWarning().noquote() << "Levels-and-curves points of " + config.group + " past the first " +
                                                QString::number(kMaxPoints - 2) + " skipped";
                    break;
                }
                const std::optional<LACModel::Point> p = point(element.AsDictionary(), QStringLiteral("X"),
                                                               QStringLiteral("Y"), kHeight);
                if (p)
                    middle.push_back(*p);
                else
                    qWarning().noquote() << "Levels-and-curves point of " + config.group + " without X and Y skipped";
            }
            if (ok)
                m_model.replaceMiddlePoints(middle, channel);
        }
        if (const std::optional<LACModel::Point> high = point(group, config.highX, config.highY))
            m_model.setHighPoint(channel, high->first, high->second);
        if (const std::optional<double> gamma = number(group, config.gamma, kGamma))
            m_model.setGamma(channel, static_cast<float>(*gamma));
    }
    applyingParameters.store(false);
}

void LACController::showPointLimitPopup()
{
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        tr("Warning"), tr("You have reached max number of Level & Curves points"),
        tr("Max possible number of Level & Curves points added simultaneously is %1. Please, remove the point(s) you "
           "already have to be able to add another one.")
            .arg(kMaxPoints - 2),
        {tr("OK")}, true));
}

} // namespace ui::curve
