/*
 * Holds the channels of the HSL editor as list rows and converts between them and the engine's
 * dictionary. Hue bounds are stored as points on the circle and unrolled around the channel's
 * middle hue only when data() shows them. Changes to a range are announced through signalRow,
 * whose dataChanged also comes back to this model and refreshes the default state of the row;
 * changes to a slider get there through onChannelModelChanged. Row numbers are the shared key:
 * they index channels and defaultStates, and slice i of the dictionary belongs to row i + 1.
 */
#include "filter/hsl/HSLCorrectionModel.h"

#include "filter/VelCorrectionModel.h"
#include "filter/hsl/HslDescription.h"

#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

const char* const kVibrancyKey = "VibrancyIntensity";
const char* const kMasterKey = "HSLMaster";
const char* const kSlicesKey = "HSLHueSlices";
const char* const kUIParamsKey = "UIParams";
const char* const kMiddleKey = "MiddleUIValue";
constexpr uint kDefaultRadius = 5;

// Full saturation at middle lightness gives the pure colour of the hue, for example green at 120.
QColor buttonColor(int hue)
{
    return QColor::fromHsl(hue, 255, 127, 255);
}

} // namespace

HSLCorrectionModel::HSLCorrectionModel(const QJsonObject& description)
{
    std::optional<HslDescription> hsl = HslDescription::read(description);
    if (!hsl)
        return;
    // Without this key the switch is neither written by getData nor read by setParameters.
    if (hsl->enablePallete)
        enabledKey = *hsl->enablePallete;
    for (const HslDescription::Channel& described : hsl->channels) {
        if (described.fade)
            channels.emplace_back(described.sliders, *described.fade);
        else
            channels.emplace_back(described.sliders);
        // Keeps defaultStates the same length as channels, which data() and the dot updates rely
        // on when they index both by row.
        defaultStates.append(false);
    }
    // Connected only once all channels exist. The lambdas capture the row number, which stays
    // valid because the vector no longer changes.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const auto channel = static_cast<unsigned>(i);
        VelCorrectionModel* sliders = channels[i].sliderModel.get();
        connect(sliders, &QAbstractItemModel::dataChanged, this, [this, channel] { onChannelModelChanged(channel); });
        // A model reset isn't reported as dataChanged, so it needs a connection of its own.
        connect(sliders, &QAbstractItemModel::modelReset, this, [this, channel] { onChannelModelChanged(channel); });
    }
    // The model listens to its own signal, so whoever announces a changed range needn't update the
    // default state as well.
    connect(this, &QAbstractItemModel::dataChanged, this, &HSLCorrectionModel::updateDefaultDotsOnRows);
}

HSLCorrectionModel::~HSLCorrectionModel() = default;

int HSLCorrectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(channels.size());
}

// Unrolls the circle so that a range crossing 0 stays in one piece on a straight slider. With
// middle 10, bound 350 lies 340 above it and is shown as -10; with middle 350, bound 10 lies 340
// below it and is shown as 370. A bound exactly opposite the middle lands on the left end, so
// results run from middle - 180 to middle + 179, the same limits as MinValue and MaxValue.
int HSLCorrectionModel::shown(int bound, int middle)
{
    if (bound - middle >= 180)
        return bound - 360;
    if (bound - middle < -180)
        return bound + 360;
    return bound;
}

QVariant HSLCorrectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() != 0 ||
        static_cast<std::size_t>(index.row()) >= channels.size())
        return {};
    const HSLChannel& channel = channels[static_cast<std::size_t>(index.row())];
    if (role == SModel)
        return QVariant::fromValue(static_cast<QObject*>(channel.sliderModel.get()));
    if (role == DefaultStateRole)
        return defaultStates.at(index.row());
    // The master has sliders and a default state but no hue range, so the remaining roles are
    // empty for it.
    if (index.row() == 0)
        return {};
    switch (role) {
    case ButtonColor:
        return buttonColor(channel.currentRange.center());
    case MinValue:
        // The window covers the 360 whole degrees once: middle 30 gives -150 to 209.
        return channel.middleHue - 180;
    case MaxValue:
        return channel.middleHue + 179;
    case InStart:
        return shown(channel.currentRange.FadeInStart, channel.middleHue);
    case InEnd:
        return shown(channel.currentRange.FadeInEnd, channel.middleHue);
    case OutStart:
        return shown(channel.currentRange.FadeOutStart, channel.middleHue);
    case OutEnd:
        return shown(channel.currentRange.FadeOutEnd, channel.middleHue);
    default:
        return {};
    }
}

QHash<int, QByteArray> HSLCorrectionModel::roleNames() const
{
    return {{ButtonColor, "buttonColor"}, {SModel, "sModel"},     {MinValue, "minValue"},
            {MaxValue, "maxValue"},       {InStart, "inStart"},   {InEnd, "inEnd"},
            {OutStart, "outStart"},       {OutEnd, "outEnd"},     {DefaultStateRole, "defaultStateRole"}};
}

// An empty role list tells views that every role may have changed. The slots run inside this call,
// so the new values must be stored beforehand.
void HSLCorrectionModel::signalRow(int row, const QList<int>& roles)
{
    Q_EMIT dataChanged(index(row), index(row), roles);
}

// Writes the layout setParameters reads back: the switch, the vibrancy, the master's values and
// one slice per hue channel in row order.
Orv::Dictionary HSLCorrectionModel::getData() const
{
    Orv::Dictionary data;
    if (!enabledKey.isEmpty())
        data.SetValueForKey(enabledKey.toStdString(), Orv::Value(m_correctionEnabled));
    Orv::ValueArray slices;
    for (std::size_t row = 0; row < channels.size(); ++row) {
        const HSLChannel& channel = channels[row];
        Orv::Dictionary values = channel.sliderModel->getParameters();
        if (row == 0) {
            // Vibrancy is a slider of the master here but a top-level entry for the engine, so it
            // is lifted out of the master's values. It is left out when the master has no such
            // slider.
            const Orv::Value vibrancy = values.GetValueForKey(kVibrancyKey);
            if (vibrancy.GetType() != Orv::Value::kInvalid)
                data.SetValueForKey(kVibrancyKey, vibrancy);
            values.RemoveValueForKey(kVibrancyKey);
            data.SetValueForKey(kMasterKey, Orv::Value(values));
            continue;
        }
        const Orv::Dictionary range = channel.currentRange.toDictionary();
        // The range is merged into the slider values, so a slice is one flat dictionary holding
        // both.
        range.Apply(Orv::IReadableDictionary::kAscendingKeys, [&values](const std::string& key, const Orv::Value& v) {
            values.SetValueForKey(key, v);
            return true;
        });
        // The middle is stored as well because it can't be derived from the range: setBounds
        // changes the range but leaves the middle alone.
        Orv::Dictionary ui;
        ui.SetValueForKey(kMiddleKey, Orv::Value(static_cast<std::int32_t>(channel.middleHue)));
        values.SetValueForKey(kUIParamsKey, Orv::Value(ui));
        slices.Append(Orv::Value(values));
    }
    data.SetValueForKey(kSlicesKey, Orv::Value(slices));
    return data;
}

void HSLCorrectionModel::setParameters(const Orv::Dictionary& parameters)
{
    if (!enabledKey.isEmpty()) {
        bool ok = false;
        bool enabled = parameters.GetValueForKey(enabledKey.toStdString()).AsBool(&ok);
        // Parameters that don't carry a readable switch count as enabled.
        setCorrectionEnabled(ok ? enabled : true);
    }
    const Orv::ValueArray slices = parameters.GetValueForKey(kSlicesKey).AsValueArray();
    // Without slices, the master, the vibrancy and all ranges keep their present state; only the
    // switch has been applied.
    if (slices.Empty())
        return;
    try {
        // Slices are applied one by one. The first bad one ends the loop through the catch below,
        // which leaves the earlier rows with their new values and skips the master. If there are
        // fewer slices than hue channels, the remaining channels stay as they are.
        for (std::size_t i = 0; i < slices.Count(); ++i) {
            const std::size_t row = i + 1;
            if (row >= channels.size())
                throw std::out_of_range("more slices than hue channels (" + std::to_string(slices.Count()) + ")");
            bool ok = false;
            const Orv::Dictionary slice = slices.GetValueAtIndex(i).AsDictionary(&ok);
            // Read into a local first, so a slice without a valid range doesn't touch its channel.
            HSLHueRange range;
            if (!ok || !HSLHueRange::fromDictionary(slice, range))
                throw std::invalid_argument("slice " + std::to_string(i) + " has no hue range");
            HSLChannel& channel = channels[row];
            channel.currentRange = range;
            const Orv::Dictionary ui = slice.GetValueForKey(kUIParamsKey).AsDictionary(&ok);
            // ok is false if either the UI dictionary or the number in it is missing; the range's
            // own centre then serves as the middle.
            std::int32_t middle = ok ? ui.GetValueForKey(kMiddleKey).AsInt(&ok) : 0;
            // The window the slider shows lies around a hue of the circle.
            channel.middleHue = ok ? HSLHueRange::onCircle(middle) : range.center();
            channel.sliderModel->setParameters(slice);
            signalRow(static_cast<int>(row));
        }
    } catch (const std::exception& error) {
        qCritical().noquote() << "Failed to deserialize dictionary: " + QString::fromUtf8(error.what());
        return;
    }
    if (channels.empty())
        return;
    Orv::Dictionary master = parameters.GetValueForKey(kMasterKey).AsDictionary();
    bool ok = false;
    const double vibrancy = parameters.GetValueForKey(kVibrancyKey).AsDouble(&ok);
    // The reverse of getData: the vibrancy goes back among the master's values, where its slider
    // looks for it.
    if (ok)
        master.SetValueForKey(kVibrancyKey, Orv::Value(vibrancy));
    channels[0].sliderModel->setParameters(master);
}

// at() throws for an unknown channel, and the catch turns that into false. HSLController::setValue
// relies on the result to skip rendering and history.
bool HSLCorrectionModel::setFloatData(int row, double value, unsigned int channel)
{
    try {
        channels.at(channel).sliderModel->setFloatData(row, value);
        return true;
    } catch (const std::exception& error) {
        qCritical().noquote() << "Failed tp setFloatData: " + QString::fromUtf8(error.what());
        return false;
    }
}

QVariant HSLCorrectionModel::getModelField(unsigned int channel, unsigned int row, int role) const
{
    try {
        const VelCorrectionModel& sliders = *channels.at(channel).sliderModel;
        return sliders.data(sliders.index(static_cast<int>(row)), role);
    } catch (const std::exception& error) {
        qCritical().noquote() << "Incorrect index getting parameter field: " + QString::fromUtf8(error.what());
        return {};
    }
}

// The text goes into the undo steps. The master is answered before the size check, and an unknown
// channel gives an empty string.
QString HSLCorrectionModel::getColor(unsigned int channel) const
{
    if (channel == 0)
        return QCoreApplication::translate("VelCorrectionController", "All");
    if (channel >= channels.size())
        return {};
    return buttonColor(channels[channel].currentRange.center()).name();
}

// Resets sliders, range and middle of one channel, and leaves the selection and radius alone. The
// row is signalled last, when all three are in place.
void HSLCorrectionModel::resetValuesOnChannel(unsigned int channel)
{
    try {
        HSLChannel& reset = channels.at(channel);
        reset.sliderModel->resetToDefaults();
        reset.currentRange = reset.defaultRange;
        reset.middleHue = reset.defaultRange.center();
    } catch (const std::exception& error) {
        qCritical().noquote() << "Failed to reset selected model: " + QString::fromUtf8(error.what());
        return;
    }
    signalRow(static_cast<int>(channel));
}

void HSLCorrectionModel::resetAll()
{
    // The model reset makes views read every row again, so the loop needs no signal per row.
    beginResetModel();
    for (HSLChannel& channel : channels) {
        channel.sliderModel->resetToDefaults();
        channel.currentRange = channel.defaultRange;
        channel.middleHue = channel.defaultRange.center();
    }
    endResetModel();
    // The selection and radius are properties rather than rows, so they go through their setters,
    // which notify QML and the picker cursor if they change.
    setCurrentIndex(0);
    setRadius(kDefaultRadius);
}

// Leaves middleHue alone, so the slider's window and its limits stay still while the user drags a
// handle.
bool HSLCorrectionModel::setBounds(int channel, int inStart, int inEnd, int outStart, int outEnd)
{
    if (!isHueChannel(channel)) {
        qWarning() << "HSLCorrectionModel: no hue channel" << channel;
        return false;
    }
    HSLHueRange& range = channels[static_cast<std::size_t>(channel)].currentRange;
    // Ties each bound's storage to its new value and to the roles it affects. The field is a
    // reference, so assigning it writes straight into the channel. The two inner bounds also
    // announce ButtonColor, as the button shows the range's centre.
    struct Bound {
        std::int32_t& field;
        int value;
        QList<int> roles;
    };
    bool changed = false;
    for (const Bound& bound : {Bound{range.FadeInStart, inStart, {InStart}},
                               Bound{range.FadeInEnd, inEnd, {InEnd, ButtonColor}},
                               Bound{range.FadeOutStart, outStart, {OutStart, ButtonColor}},
                               Bound{range.FadeOutEnd, outEnd, {OutEnd}}}) {
        // Slider positions may lie outside the circle, so they are brought back before comparing.
        // A handle shown at 370 that stands for a stored 10 counts as unchanged.
        const int value = HSLHueRange::onCircle(bound.value);
        if (bound.field == value)
            continue;
        bound.field = value;
        changed = true;
        signalRow(channel, bound.roles);
    }
    updateSliderImages(channel);
    return changed;
}

void HSLCorrectionModel::selectHue(int hue)
{
    // Guarantees that the search below has at least one hue channel; on an empty range min_element
    // would return end(), which can't be dereferenced.
    if (channels.size() < 2) {
        qWarning() << "HSLCorrectionModel: no hue channel to pick for";
        return;
    }
    // A hue inside the current channel's inner range keeps that channel selected, even if another
    // one is described as nearer, and moves the range as the user has shaped it.
    if (isHueChannel(m_currentIndex) &&
        channels[static_cast<std::size_t>(m_currentIndex)].currentRange.containsInner(hue)) {
        HSLChannel& current = channels[static_cast<std::size_t>(m_currentIndex)];
        current.currentRange.moveCenterTo(hue);
        current.middleHue = current.currentRange.center();
    } else {
        // The master is never chosen; among equally near channels the earlier one.
        const auto nearest = static_cast<std::size_t>(
            std::min_element(channels.begin() + 1, channels.end(),
                             [hue](const HSLChannel& a, const HSLChannel& b) { return HSLChannel::nearerToHue(hue, a, b); }) -
            channels.begin());
        // A newly chosen channel starts from its described range, so earlier edits of its bounds
        // are dropped, while its slider values stay. If rows 1 to 3 are 20, 5 and 5 degrees away,
        // row 2 is chosen.
        HSLChannel& chosen = channels[nearest];
        chosen.currentRange = chosen.defaultRange;
        chosen.currentRange.moveCenterTo(hue);
        chosen.middleHue = chosen.currentRange.center();
        setCurrentIndex(static_cast<int>(nearest));
    }
    // Both calls use m_currentIndex, so they must come after setCurrentIndex has switched the
    // channel.
    updateSliderImages(m_currentIndex);
    signalRow(m_currentIndex);
}

void HSLCorrectionModel::updateDefaultDotsOnChannel(unsigned int channel)
{
    if (channel >= channels.size()) {
        qCritical().noquote() << "Failed to update dots: " + QStringLiteral("no channel %1").arg(channel);
        return;
    }
    const HSLChannel& checked = channels[channel];
    // A channel is at its defaults when its range equals the described one and no slider is off;
    // the loop stops at the first difference.
    bool isDefault = checked.currentRange == checked.defaultRange;
    for (int row = 0; isDefault && row < checked.sliderModel->rowCount(); ++row) {
        const QModelIndex at = checked.sliderModel->index(row);
        // Differences below half a unit count as default: 0.4 away still does, 0.5 doesn't.
        isDefault = std::abs(at.data(VelCorrectionModel::DefaultValue).toDouble() -
                             at.data(VelCorrectionModel::CurrentValue).toDouble()) < 0.5;
    }
    if (defaultStates.at(static_cast<int>(channel)) == isDefault)
        return;
    // Must be stored before signalling. signalRow leads back into this method through dataChanged,
    // and the second pass ends only because the state already matches.
    defaultStates[static_cast<int>(channel)] = isDefault;
    signalRow(static_cast<int>(channel));
}

void HSLCorrectionModel::updateDefaultDotsOnRows(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        updateDefaultDotsOnChannel(static_cast<unsigned>(row));
}

void HSLCorrectionModel::onChannelModelChanged(unsigned int channel)
{
    updateDefaultDotsOnChannel(channel);
}

// Gives the first three sliders backgrounds that suit the hue at the range's centre. The order of
// the images has to match the order of the sliders; further sliders keep their own background.
void HSLCorrectionModel::updateSliderImages(int channel)
{
    if (!isHueChannel(channel))
        return;
    VelCorrectionModel& sliders = *channels[static_cast<std::size_t>(channel)].sliderModel;
    const QStringList images = hslSliderImages(channels[static_cast<std::size_t>(channel)].currentRange.center());
    for (int row = 0; row < 3 && row < sliders.rowCount(); ++row)
        sliders.setBackgroundImage(row, images.at(row));
}

void HSLCorrectionModel::setCorrectionEnabled(bool enabled)
{
    // Like the two setters below, this stays silent when the value is unchanged, so QML bindings
    // aren't triggered for nothing.
    if (enabled == m_correctionEnabled)
        return;
    m_correctionEnabled = enabled;
    Q_EMIT correctionEnabledChanged();
}

void HSLCorrectionModel::setRadius(uint radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged(m_radius);
}

void HSLCorrectionModel::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    Q_EMIT currentIndexChanged(static_cast<unsigned>(m_currentIndex));
}

} // namespace ui
