/*
 * Implements four operations for each parameter item type: writing to an engine dictionary,
 * reading from one, taking a value from QML and randomizing. Overloads on the item type pick the
 * right version, so a type that does not support an operation still needs an empty overload. Items
 * hold their values in the form the view uses, and conversion to engine units, keys and types
 * happens in the write and read pair, which must be changed together. Reading falls back to the
 * item's default where the dictionary has no entry, and items with a controller leave their data
 * to it.
 */
#include "dynamicFilters/ValueOperations.h"

#include "common/FiniteValue.h"
#include "curve/LACController.h"
#include "dynamicFilters/VelDropDownElement.h"
#include "filter/hsl/HSLController.h"
#include "filter/whiteBalance/WhiteBalanceController.h"

#include <QDebug>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace ui::dynamicFilter {

namespace {

using random::Generator;

const std::string kBorderType = "borderType";

double readDouble(const Orv::Dictionary& dictionary, const std::string& key, double fallback)
{
    // As in the three readers below, the fallback replaces only an entry that is not valid. An
    // entry of another type goes through the value's own conversion.
    const Orv::Value value = dictionary.GetValueForKey(key);
    return value.IsValid() ? value.AsDouble() : fallback;
}

std::int32_t readInt(const Orv::Dictionary& dictionary, const std::string& key, std::int32_t fallback)
{
    const Orv::Value value = dictionary.GetValueForKey(key);
    return value.IsValid() ? value.AsInt() : fallback;
}

bool readBool(const Orv::Dictionary& dictionary, const std::string& key, bool fallback)
{
    const Orv::Value value = dictionary.GetValueForKey(key);
    return value.IsValid() ? value.AsBool() : fallback;
}

std::string readText(const Orv::Dictionary& dictionary, const std::string& key, const std::string& fallback)
{
    const Orv::Value value = dictionary.GetValueForKey(key);
    return value.IsValid() ? value.AsString() : fallback;
}

// A mapped value as an int, truncated toward zero and kept within int.
std::int32_t truncated(double value)
{
    // NaN is tested first because clamp would let it through and its cast to an integer is
    // undefined. Otherwise 7.9 gives 7 and -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

void addAll(Orv::Dictionary& dictionary, const Orv::Dictionary& entries)
{
    entries.Apply(Orv::IReadableDictionary::kAscendingKeys, [&dictionary](const std::string& key, const Orv::Value& v) {
        dictionary.SetValueForKey(key, v);
        return true;
    });
}

// Moves a value in [0, 1] toward a draw by the level's share.
double moved(double value, double draw, random::Level level)
{
    // A value of 0.5 with a draw of 1.0 gives 0.5 + 0.1 * 0.5 = 0.55 at Light and the draw itself
    // at Full. With both inputs in [0, 1] the result stays there.
    return value + random::stepFactor(level) * (draw - value);
}

// Picks one of the drop-down's elements; a list without elements keeps its value.
bool pickElement(VelDropDownInfo& info)
{
    // The test must come before the draw, since index() needs a count above 0. The result tells
    // the texture selector whether it may go on to pick a texture.
    if (info.elements.isEmpty())
        return false;
    const std::size_t picked = Generator::instance().index(static_cast<std::size_t>(info.elements.size()));
    info.setCurrentValue(info.elements.at(static_cast<int>(picked))->engineValue().toStdString());
    return true;
}

std::string textOf(const QVariant& value)
{
    // A variant that cannot be converted to a string gives an empty text.
    return qvariant_cast<QString>(value).toStdString();
}

} // namespace

// Sliders: UI units on screen, engine units in the dictionary.
void writeEngineValues(Orv::Dictionary& dictionary, const VelSliderInfo& info)
{
    dictionary.SetValueForKey(info.name, Orv::Value(info.uiValueRange.mapTo(info.engineValueRange, info.value)));
}

void readEngineValues(VelSliderInfo& info, const Orv::Dictionary& dictionary)
{
    const Orv::Value stored = dictionary.GetValueForKey(info.name);
    // The flag stays false both for a missing entry and for one that AsDouble() reports as not a
    // number. The default is then taken without mapping, because it is already in UI units.
    bool number = false;
    const double engineValue = stored.IsValid() ? stored.AsDouble(&number) : 0.0;
    info.value = number ? info.engineValueRange.mapTo(info.uiValueRange, engineValue) : info.defaultValue;
}

void setFromQml(VelSliderInfo& info, const QVariant& value)
{
    const double number = qvariant_cast<double>(value);
    // A refused number leaves the old value in place. The holder still announces the row, so the
    // view reads the old value back and does not keep showing the refused one.
    if (ui::common::acceptedFromView(number, "setFromQml"))
        info.value = number;
}

void randomize(VelSliderInfo& info, random::Level level)
{
    // The target comes from the UI range, not the engine range, because the item's value is in UI
    // units.
    info.value = Generator::instance().moveToward(info.value, info.uiValueRange.min, info.uiValueRange.max, level);
}

// The vary border writes a double and reads an integer back.
void writeEngineValues(Orv::Dictionary& dictionary, const VelVaryBorder& info)
{
    dictionary.SetValueForKey(info.name, Orv::Value(info.uiValueRange.mapTo(info.engineValueRange,
                                                                            static_cast<double>(info.value))));
}

void readEngineValues(VelVaryBorder& info, const Orv::Dictionary& dictionary)
{
    // Follows the slider's pattern with an integer on both sides: the mapped result is cut to a
    // whole number, and the default is used unmapped when the entry is missing or not a number.
    const Orv::Value stored = dictionary.GetValueForKey(info.name);
    bool number = false;
    const std::int32_t engineValue = stored.IsValid() ? stored.AsInt(&number) : 0;
    info.value = number ? truncated(info.engineValueRange.mapTo(info.uiValueRange, engineValue)) : info.defaultValue;
}

void setFromQml(VelVaryBorder& info, const QVariant& value)
{
    info.value = qvariant_cast<int>(value);
}

// Randomizing leaves the border as it is.
void randomize(VelVaryBorder&, random::Level) {}

void writeEngineValues(Orv::Dictionary& dictionary, const VelBoolInfo& info)
{
    dictionary.SetValueForKey(info.name, Orv::Value(info.value));
}

void readEngineValues(VelBoolInfo& info, const Orv::Dictionary& dictionary)
{
    info.value = readBool(dictionary, info.name, info.defaultValue);
}

void setFromQml(VelBoolInfo& info, const QVariant& value)
{
    info.value = qvariant_cast<bool>(value);
}

void randomize(VelBoolInfo& info, random::Level level)
{
    // Light and Medium leave the switch alone and take no draw. At the higher levels the draw may
    // give the value it already had.
    if (random::changesDiscreteValues(level))
        info.value = Generator::instance().fairBool();
}

// The color is split over three keys as fractions from 0 to 1. Alpha is not written, so it does
// not reach the engine.
void writeEngineValues(Orv::Dictionary& dictionary, const VelColorPickerInfo& info)
{
    dictionary.SetValueForKey(info.nameRed, Orv::Value(static_cast<double>(info.value.redF())));
    dictionary.SetValueForKey(info.nameGreen, Orv::Value(static_cast<double>(info.value.greenF())));
    dictionary.SetValueForKey(info.nameBlue, Orv::Value(static_cast<double>(info.value.blueF())));
}

void readEngineValues(VelColorPickerInfo& info, const Orv::Dictionary& dictionary)
{
    // QColor refuses components outside 0..1; stored values come from files.
    auto component = [&dictionary](const std::string& key, float fallback) {
        return static_cast<float>(std::clamp(readDouble(dictionary, key, fallback), 0.0, 1.0));
    };
    // Each component falls back on its own, so a dictionary with only the red entry gives that red
    // with the default green and blue. Alpha keeps its present value.
    info.value.setRedF(component(info.nameRed, info.defaultValue.redF()));
    info.value.setGreenF(component(info.nameGreen, info.defaultValue.greenF()));
    info.value.setBlueF(component(info.nameBlue, info.defaultValue.blueF()));
}

void setFromQml(VelColorPickerInfo& info, const QVariant& value)
{
    info.value = qvariant_cast<QColor>(value);
}

void randomize(VelColorPickerInfo& info, random::Level level)
{
    // The draws are separate statements in a fixed order, which a repeatable seeded run depends
    // on; swapping them would change the colors a seed gives.
    const double red = Generator::instance().uniform();
    const double green = Generator::instance().uniform();
    const double blue = Generator::instance().uniform();
    info.value.setRedF(static_cast<float>(moved(info.value.redF(), red, level)));
    info.value.setGreenF(static_cast<float>(moved(info.value.greenF(), green, level)));
    info.value.setBlueF(static_cast<float>(moved(info.value.blueF(), blue, level)));
}

void writeEngineValues(Orv::Dictionary& dictionary, const VelPointSelectorInfo& info)
{
    dictionary.SetValueForKey(info.nameX, Orv::Value(info.value.x()));
    dictionary.SetValueForKey(info.nameY, Orv::Value(info.value.y()));
}

void readEngineValues(VelPointSelectorInfo& info, const Orv::Dictionary& dictionary)
{
    // The coordinates fall back separately, so a stored x can be joined with the default y.
    info.value = QPointF(readDouble(dictionary, info.nameX, info.defaultValue.x()),
                         readDouble(dictionary, info.nameY, info.defaultValue.y()));
}

void setFromQml(VelPointSelectorInfo& info, const QVariant& value)
{
    const QPointF point = qvariant_cast<QPointF>(value);
    // A refused point keeps the old one, as with the sliders.
    if (ui::common::acceptedFromView(point, "setFromQml"))
        info.value = point;
}

void randomize(VelPointSelectorInfo& info, random::Level level)
{
    // Both coordinates are drawn into names first, because the order in which constructor
    // arguments are evaluated is not fixed. The targets lie in the unit square, so a point inside
    // it stays inside.
    const double x = Generator::instance().uniform();
    const double y = Generator::instance().uniform();
    info.value = QPointF(moved(info.value.x(), x, level), moved(info.value.y(), y, level));
}

void writeEngineValues(Orv::Dictionary& dictionary, const VelValueListInfo<int>& info)
{
    // The value lists use the model name as their engine key, not a name of the item.
    dictionary.SetValueForKey(info.modelName, Orv::Value(static_cast<std::int32_t>(info.value)));
}

void readEngineValues(VelValueListInfo<int>& info, const Orv::Dictionary& dictionary)
{
    info.value = readInt(dictionary, info.modelName, info.defaultValue);
}

void setFromQml(VelValueListInfo<int>& info, const QVariant& value)
{
    info.value = qvariant_cast<int>(value);
}

void randomize(VelValueListInfo<int>& info, random::Level level)
{
    // The level is checked first and the list second, so index() does not see a count of 0. A
    // single-value list always gives that value, though it still takes a draw.
    if (random::changesDiscreteValues(level) && !info.values.isEmpty())
        info.value = info.values.at(
            static_cast<int>(Generator::instance().index(static_cast<std::size_t>(info.values.size()))));
}

void writeEngineValues(Orv::Dictionary& dictionary, const VelValueListInfo<std::string>& info)
{
    dictionary.SetValueForKey(info.modelName, Orv::Value(info.value));
}

void readEngineValues(VelValueListInfo<std::string>& info, const Orv::Dictionary& dictionary)
{
    info.value = readText(dictionary, info.modelName, info.defaultValue);
}

void setFromQml(VelValueListInfo<std::string>& info, const QVariant& value)
{
    info.value = textOf(value);
}

// Randomizing leaves a text choice unchanged at every level.
void randomize(VelValueListInfo<std::string>&, random::Level) {}

void writeEngineValues(Orv::Dictionary& dictionary, const VelLensLayout& info)
{
    // Stored as the layout's number; the texts in the item's list are only for the view.
    dictionary.SetValueForKey(info.modelName, Orv::Value(info.value));
}

void readEngineValues(VelLensLayout& info, const Orv::Dictionary& dictionary)
{
    info.value = readInt(dictionary, info.modelName, info.defaultValue);
}

void setFromQml(VelLensLayout& info, const QVariant& value)
{
    info.value = qvariant_cast<int>(value);
}

void randomize(VelLensLayout&, random::Level) {}

// Control points write and read no engine entries here. The four empty overloads give the type the
// same operations as the others, so its section can still be built and passed over.
void writeEngineValues(Orv::Dictionary&, const VelControlPointInfo&) {}
void readEngineValues(VelControlPointInfo&, const Orv::Dictionary&) {}
void setFromQml(VelControlPointInfo&, const QVariant&) {}
void randomize(VelControlPointInfo&, random::Level) {}

// The border type is a number in the engine and a text in the list.
void writeEngineValues(Orv::Dictionary& dictionary, const VelDropDownInfo& info)
{
    if (info.modelName != kBorderType) {
        dictionary.SetValueForKey(info.modelName, Orv::Value(info.value));
        return;
    }
    // The whole text has to be a number: "3" is written as 3, while "3px", " 3" and an empty text
    // only log a warning and write no entry. The comparison with the end pointer is what catches
    // "3px", where from_chars itself succeeds after the 3.
    std::int32_t number = 0;
    const char* end = info.value.data() + info.value.size();
    const auto [rest, error] = std::from_chars(info.value.data(), end, number);
    if (error != std::errc() || rest != end || info.value.empty()) {
        // Not a border: the engine keeps what it has rather than a made-up one.
        qWarning().noquote() << "Border type is not a number:" << QString::fromStdString(info.value);
        return;
    }
    dictionary.SetValueForKey(info.modelName, Orv::Value(number));
}

void readEngineValues(VelDropDownInfo& info, const Orv::Dictionary& dictionary)
{
    // The reverse of the write: a stored 3 becomes the text "3", the form in which the list holds
    // its border types. The default is already a text and needs no conversion.
    if (info.modelName == kBorderType) {
        const Orv::Value stored = dictionary.GetValueForKey(info.modelName);
        info.setCurrentValue(stored.IsValid() ? std::to_string(stored.AsInt()) : info.defaultValue);
        return;
    }
    info.setCurrentValue(readText(dictionary, info.modelName, info.defaultValue));
}

void setFromQml(VelDropDownInfo& info, const QVariant& value)
{
    info.value = textOf(value);
}

void randomize(VelDropDownInfo& info, random::Level level)
{
    // The result of the pick is not needed here: a list without elements simply keeps its value.
    if (random::changesDiscreteValues(level))
        pickElement(info);
}

void writeEngineValues(Orv::Dictionary& dictionary, const VelGrainInfo& info)
{
    // Written as text without the border type's special case, although the item shares the
    // drop-down's roles.
    dictionary.SetValueForKey(info.modelName, Orv::Value(info.value));
}

void readEngineValues(VelGrainInfo& info, const Orv::Dictionary& dictionary)
{
    info.setCurrentValue(readText(dictionary, info.modelName, info.defaultValue));
}

void setFromQml(VelGrainInfo& info, const QVariant& value)
{
    info.value = textOf(value);
}

// Grain is left out of randomization, even at Full.
void randomize(VelGrainInfo&, random::Level) {}

// The item holds two choices: its value names the group and textureValue the texture. Only the
// texture goes to the engine, so reading has to find the group again from the texture's name.
void writeEngineValues(Orv::Dictionary& dictionary, const VelTextureSelectorInfo& info)
{
    dictionary.SetValueForKey(info.modelName, Orv::Value(info.textureValue));
}

void readEngineValues(VelTextureSelectorInfo& info, const Orv::Dictionary& dictionary)
{
    const std::string texture = readText(dictionary, info.modelName, info.textureDefaultValue);
    // An unchanged texture returns early and leaves the group alone, so reading back the same
    // engine values does not move the view away from a group the user is browsing.
    if (texture == info.textureValue)
        return;
    info.textureValue = texture;
    // The search does not stop at the first hit: if several groups hold the name, the last one in
    // the map's order is set. If none does, the texture name is still taken and the group stays.
    for (const auto& [group, entries] : info.textures) {
        if (std::any_of(entries.begin(), entries.end(), [&texture](const TextureEntry& e) { return e.name == texture; }))
            info.setCurrentValue(group);
    }
}

void setFromQml(VelTextureSelectorInfo& info, const QVariant& value)
{
    const std::string text = textOf(value);
    // One entry point takes two kinds of input. A text that is a group name selects the group; any
    // other text is taken as a thumbnail URL and looked up in the current group only. If that
    // fails too, the item stays as it was and a warning is logged.
    if (info.textures.count(text) != 0) {
        info.setCurrentValue(text);
        return;
    }
    const QUrl url(QString::fromStdString(text));
    const auto group = info.textures.find(info.value);
    if (group != info.textures.end()) {
        const auto found = std::find_if(group->second.begin(), group->second.end(),
                                        [&url](const TextureEntry& entry) { return entry.thumbnail == url; });
        if (found != group->second.end()) {
            info.textureValue = found->name;
            return;
        }
    }
    qWarning() << "unable to set value for texture selector; url " << QString::fromStdString(text)
               << " not found in map!";
}

void randomize(VelTextureSelectorInfo& info, random::Level level)
{
    // The order matters: the group is picked first, and the texture is then drawn from the group
    // that the new value names. If that group is unknown or empty, the picked group stays and the
    // old texture is kept.
    if (!random::changesDiscreteValues(level) || !pickElement(info))
        return;
    const auto group = info.textures.find(info.value);
    if (group == info.textures.end() || group->second.empty())
        return;
    info.textureValue = group->second.at(Generator::instance().index(group->second.size())).name;
}

void writeEngineValues(Orv::Dictionary& dictionary, const VelHSLInfo& info)
{
    // The controller holds the values, not the item. Without one the dictionary is left untouched,
    // and no defaults are written in its place.
    if (info.controller)
        addAll(dictionary, info.controller->getData());
}

void readEngineValues(VelHSLInfo& info, const Orv::Dictionary& dictionary)
{
    if (info.controller)
        info.controller->setParameters(dictionary);
}

// setValue() and randomizeValues() change nothing on such a row; the roles hand the controller
// itself to the view.
void setFromQml(VelHSLInfo&, const QVariant&) {}
void randomize(VelHSLInfo&, random::Level) {}

void writeEngineValues(Orv::Dictionary& dictionary, const VelLACInfo& info)
{
    if (info.controller)
        addAll(dictionary, info.controller->getData());
}

void readEngineValues(VelLACInfo& info, const Orv::Dictionary& dictionary)
{
    if (!info.controller)
        return;
    // The reset has to come first, since after setParameters() it would act on the values just
    // set.
    info.controller->reset(false);
    info.controller->setParameters(dictionary);
}

void setFromQml(VelLACInfo&, const QVariant&) {}
void randomize(VelLACInfo&, random::Level) {}

void writeEngineValues(Orv::Dictionary& dictionary, const WhiteBalanceInfo& info)
{
    // Like the other two controller types, but the entries come from getEngineParameters() instead
    // of getData().
    if (info.controller)
        addAll(dictionary, info.controller->getEngineParameters());
}

void readEngineValues(WhiteBalanceInfo& info, const Orv::Dictionary& dictionary)
{
    if (info.controller)
        info.controller->setParameters(dictionary);
}

// As with HSL and LAC, values do not pass through the item, so neither call changes it.
void setFromQml(WhiteBalanceInfo&, const QVariant&) {}
void randomize(WhiteBalanceInfo&, random::Level) {}

} // namespace ui::dynamicFilter
