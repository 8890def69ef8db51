/*
 * Holds the colour ranges as rows for Qt views, each row owning its colour and a slider model. The
 * constructor turns the initial ranges of both modes into engine dictionaries, so that resetting a
 * mode runs through the same code as loading stored data: storedRanges unwraps the array and
 * applyDictionary fits the rows to it. Edits by row are checked first and change nothing when
 * refused. Changes to the number of rows are announced one block at a time or covered by a model
 * reset, and the resetting flag keeps a second reset from starting inside the first.
 */
#include "filter/colorRanges/ColorRangesModel.h"

#include "filter/VelCorrectionModel.h"
#include "filter/VelParameterInfo.h"

#include <QDebug>
#include <QJsonArray>
#include <algorithm>

namespace ui::colorRanges {

namespace {

// Shared by dataOf and storedRanges, so that what is written can be read back.
const char* const kRangesKey = "ColorRanges";

} // namespace

std::optional<std::pair<int, int>> colorRangesScope(const QJsonObject& configuration)
{
    // A missing key reads as an empty array and fails the size check. Fractions are cut off: [1,
    // 8.9] gives 1 and 8.
    const QJsonArray scope = configuration.value(QStringLiteral("colorRangesScope")).toArray();
    if (scope.size() != 2)
        return std::nullopt;
    return std::pair{static_cast<int>(scope.at(0).toDouble()), static_cast<int>(scope.at(1).toDouble())};
}

ColorRangesModel::ColorRangesModel(const QJsonObject& configuration)
    : colorfulConfig(configuration.value(QStringLiteral("colorRangeColorfull")).toObject()),
      grayscaleConfig(configuration.value(QStringLiteral("colorRangeGrayScale")).toObject()),
      defaultColor(configuration.value(QStringLiteral("colorRangeDefaultColor")).toString()),
      enginePrefix(configuration.value(QStringLiteral("colorRangeEnginePrefix")).toString().toStdString())
{
    const QJsonValue alternative = configuration.value(QStringLiteral("alternativeDefaultSlidersValue"));
    // Stays unset unless the configuration holds an object, so appendRange can tell whether there
    // are values to apply.
    if (alternative.isObject())
        alternativeDefaults = alternative.toObject();
    if (const auto scope = colorRangesScope(configuration))
        maximumRanges = scope->second;
    // dataOf uses enginePrefix, so this has to follow its initialization. The grayscale ranges are
    // temporary and only their dictionary is kept; the colourful ones become the first rows, as
    // the model starts in that mode.
    grayscaleInitial = dataOf(initialRanges(grayscaleConfig));
    ranges = initialRanges(colorfulConfig);
    colorfulInitial = dataOf(ranges);
}

// Defined here because the header only forward-declares VelCorrectionModel, which has to be
// complete for the rows to delete their sliders.
ColorRangesModel::~ColorRangesModel() = default;

ColorRangesModel::Range ColorRangesModel::makeRange(const QColor& color, const QJsonObject& mode) const
{
    // The mode's parameters are parsed anew for each range, so no two rows share slider state.
    return {color, std::make_unique<VelCorrectionModel>(VelParameterInfo::fromJson(mode), QString(), QString(), true,
                                                        false, nullptr, QString(), QString())};
}

std::vector<ColorRangesModel::Range> ColorRangesModel::initialRanges(const QJsonObject& mode) const
{
    std::vector<Range> list;
    // One range per listed colour, in order; a mode without the list starts with no rows.
    for (const QJsonValue color : mode.value(QStringLiteral("colorRangesInitialColors")).toArray())
        list.push_back(makeRange(QColor(color.toString()), mode));
    return list;
}

int ColorRangesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(ranges.size());
}

QVariant ColorRangesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !hasRange(index.row()))
        return {};
    const Range& range = ranges[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ColorRole:
        return range.color;
    case SlidersModelRole:
        // The row keeps ownership, so the pointer is good only until that row is removed or
        // rebuilt.
        return QVariant::fromValue(static_cast<QAbstractListModel*>(range.sliders.get()));
    default:
        qWarning() << "Incorrect role asked from ColorRangesModel";
        return {};
    }
}

QHash<int, QByteArray> ColorRangesModel::roleNames() const
{
    return {{ColorRole, "color"}, {SlidersModelRole, "colorRangesSlidersModel"}};
}

bool ColorRangesModel::hasRange(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < ranges.size();
}

bool ColorRangesModel::validRow(int row, const char* operation) const
{
    if (hasRange(row))
        return true;
    qWarning().nospace() << "ColorRangesModel: " << operation << " refused, no color range " << row << " of "
                         << ranges.size();
    return false;
}

void ColorRangesModel::appendRange()
{
    // The new row's index is the old count: with three ranges it is row 3.
    const int row = static_cast<int>(ranges.size());
    beginInsertRows({}, row, row);
    Range range = makeRange(QColor(defaultColor), currentMode());
    if (alternativeDefaults) {
        // Each key is a slider index written as text: an entry "2": 0.5 sets slider 2 to 0.5. Only
        // ranges added here get these values, not the initial or the stored ones.
        for (auto it = alternativeDefaults->begin(); it != alternativeDefaults->end(); ++it)
            range.sliders->setFloatData(it.key().toInt(), it.value().toDouble());
    }
    ranges.push_back(std::move(range));
    endInsertRows();
    // Sent after the insertion has ended, so a listener can already use the row.
    Q_EMIT newColorRangeAdded(row);
}

bool ColorRangesModel::removeRange(int row)
{
    if (!validRow(row, "removal"))
        return false;
    beginRemoveRows({}, row, row);
    // This destroys the row's slider model as well, so it has to stay between the calls that tell
    // views the row is going.
    ranges.erase(ranges.begin() + row);
    endRemoveRows();
    return true;
}

bool ColorRangesModel::setRangeColor(int row, const QColor& color)
{
    if (!validRow(row, "color change"))
        return false;
    ranges[static_cast<std::size_t>(row)].color = color;
    Q_EMIT dataChanged(index(row), index(row));
    return true;
}

bool ColorRangesModel::setRangeSliderValue(int sliderIndex, double value, int row)
{
    if (!validRow(row, "slider change"))
        return false;
    VelCorrectionModel& sliders = *ranges[static_cast<std::size_t>(row)].sliders;
    // Checked against this row's own sliders, since their number depends on the mode's parameters.
    if (sliderIndex < 0 || sliderIndex >= sliders.rowCount()) {
        qWarning() << "ColorRangesModel: slider change refused, no slider" << sliderIndex;
        return false;
    }
    sliders.setFloatData(sliderIndex, value);
    Q_EMIT dataChanged(index(row), index(row));
    return true;
}

void ColorRangesModel::readRange(Range& range, const Orv::IReadableDictionary& dictionary) const
{
    // Slider values and colour components lie side by side in one entry, so both are read from the
    // same dictionary.
    range.sliders->setParameters(dictionary);
    // Stored components come from files and presets: kept to a byte.
    const auto component = [&](const char* name) {
        const std::int32_t stored = dictionary.GetValueForKey(enginePrefix + name).AsInt();
        // A stored 300 becomes 255 and -5 becomes 0; values already in range pass without a log
        // line.
        const std::int32_t kept = std::clamp(stored, 0, 255);
        if (kept != stored)
            qWarning().nospace() << "ColorRangesModel: " << name << " " << stored << " kept to " << kept;
        return kept;
    };
    range.color = QColor(component("ColorRed"), component("ColorGreen"), component("ColorBlue"));
}

Orv::ValueArray ColorRangesModel::storedRanges(const Orv::IReadableDictionary& dictionary) const
{
    // Unwraps the two levels that dataOf builds: the prefixed outer key, then the array inside it.
    return dictionary.GetValueForKey(enginePrefix + "ColorRangeParams")
        .AsDictionary()
        .GetValueForKey(kRangesKey)
        .AsValueArray();
}

void ColorRangesModel::setValuesFromDictionary(const Orv::IReadableDictionary& dictionary)
{
    applyDictionary(storedRanges(dictionary), true);
}

void ColorRangesModel::applyDictionary(const Orv::ValueArray& stored, bool announce)
{
    // Leaves before prepareForDictionary is called, so an override that clears the rows cannot
    // empty the model when there is nothing to replace them.
    if (stored.Empty()) {
        qWarning() << "Ignore dictionary because no parameters provided";
        return;
    }
    prepareForDictionary();
    // Counted after the hook, which may have removed rows. With three rows, five stored ranges and
    // a maximum of four, rows 0 to 2 are read again and row 3 is added; with two stored ranges,
    // row 2 is removed.
    const std::size_t kept = ranges.size();
    std::size_t wanted = stored.Count();
    // Stored lists come from files and presets: no more rows than the editor lets one add.
    if (maximumRanges && *maximumRanges > 0 && wanted > static_cast<std::size_t>(*maximumRanges)) {
        wanted = static_cast<std::size_t>(*maximumRanges);
        qWarning().nospace() << "ColorRangesModel: " << stored.Count() << " stored ranges, the first " << wanted
                             << " kept";
    }
    for (std::size_t i = 0; i < std::min(kept, wanted); ++i)
        readRange(ranges[i], stored.GetValueAtIndex(i).AsDictionary());
    if (wanted < kept) {
        // Qt takes the last row inclusively, hence the minus one: going from five rows to three
        // removes rows 3 to 4.
        if (announce)
            beginRemoveRows({}, static_cast<int>(wanted), static_cast<int>(kept) - 1);
        ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(wanted), ranges.end());
        if (announce)
            endRemoveRows();
    } else if (wanted > kept) {
        if (announce)
            beginInsertRows({}, static_cast<int>(kept), static_cast<int>(wanted) - 1);
        for (std::size_t i = kept; i < wanted; ++i) {
            // The default colour is only a start value that readRange replaces at once; what
            // matters is that the row gets the current mode's sliders.
            ranges.push_back(makeRange(QColor(defaultColor), currentMode()));
            readRange(ranges.back(), stored.GetValueAtIndex(i).AsDictionary());
        }
        if (announce)
            endInsertRows();
    }
    // Rows that were kept have been read again without a signal of their own, so one signal covers
    // the whole list.
    if (announce && !ranges.empty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(ranges.size()) - 1));
}

Orv::Dictionary ColorRangesModel::dataOf(const std::vector<Range>& list) const
{
    // Works on the list it is given, not on the model's rows, which lets the constructor describe
    // the grayscale ranges without showing them. The colour is stored as three integers next to
    // the slider parameters, without its alpha.
    Orv::ValueArray array;
    for (const Range& range : list) {
        Orv::Dictionary entry = range.sliders->getParameters();
        entry.SetValueForKey(enginePrefix + "ColorRed", Orv::Value(static_cast<std::int32_t>(range.color.red())));
        entry.SetValueForKey(enginePrefix + "ColorGreen", Orv::Value(static_cast<std::int32_t>(range.color.green())));
        entry.SetValueForKey(enginePrefix + "ColorBlue", Orv::Value(static_cast<std::int32_t>(range.color.blue())));
        array.Append(Orv::Value(entry));
    }
    Orv::Dictionary inner;
    inner.SetValueForKey(kRangesKey, Orv::Value(array));
    Orv::Dictionary outer;
    outer.SetValueForKey(enginePrefix + "ColorRangeParams", Orv::Value(inner));
    return outer;
}

Orv::Dictionary ColorRangesModel::getData() const
{
    return dataOf(ranges);
}

void ColorRangesModel::resetValues()
{
    beginResetModel();
    // Tells removeAllRanges, should a prepareForDictionary override call it, that a reset is
    // already open.
    resetting = true;
    // Rows are not announced one by one here, because the surrounding reset already makes views
    // read everything again.
    applyDictionary(storedRanges(grayscale ? grayscaleInitial : colorfulInitial), false);
    resetting = false;
    endResetModel();
}

int ColorRangesModel::firstRowSliderCount() const
{
    return ranges.empty() ? 0 : ranges.front().sliders->rowCount();
}

void ColorRangesModel::removeAllRanges()
{
    // Resets must not be nested, so one is opened only when resetValues has not done so.
    if (!resetting)
        beginResetModel();
    ranges.clear();
    if (!resetting)
        endResetModel();
}

void ColorRangesModel::setGrayscale(bool value)
{
    // Setting the mode already in use keeps the rows as edited; a real change replaces them with
    // the new mode's initial ranges.
    if (value == grayscale)
        return;
    // Has to be set before currentMode() is asked below, which picks the configuration by this
    // flag.
    grayscale = value;
    // The rows take the new mode's sliders: a grayscale range has no colour sliders.
    beginResetModel();
    ranges = initialRanges(currentMode());
    endResetModel();
}

} // namespace ui::colorRanges
