/*
 * Builds maps from property to text, plus the formatting helpers that produce those texts. General
 * values come from the application configuration and system helpers, preset values from the
 * current history command. A corrections document is read twice: directly for grain and dehazing,
 * then through getLAsInfo, which is given the pattern of default names, for the local adjustments.
 * Depending on the function, absent data shows up as a missing key or as an empty text.
 */
#include "statistics/PropertyValues.h"

#include "common/ApplicationConfiguration.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"

#include <mixpanel/StatisticsConstants.h>
#include <orv/Image.h>
#include <vuz/OrvUserID.h>
#include <vuz/PluginUtils.h>
#include <vuz/SystemUtils.h>

#include <QCoreApplication>
#include <QDebug>
#include <QSysInfo>
#include <cstdio>
#include <sstream>

namespace mixpanel {

namespace {

using Property = StatisticsSender::CustomProperty;

constexpr const char* kPluginVersion = "7.0.4.1";
// Must equal the context under which the two names are translated. With an unknown context Qt
// returns the source text, and translated default names would no longer fit the pattern.
constexpr const char* kLocalAdjustmentsContext = "ui::controlPoint::LocalAdjustmentsController";

// The text matched literally, whatever a translation holds.
std::string regexLiteral(const std::string& text)
{
    static const std::regex special(R"([\\^$.|?*+()\[\]{}])");
    // "$&" stands for the matched character, so each special one gets a backslash in front: "Group
    // (A)" becomes "Group \(A\)".
    return std::regex_replace(text, special, R"(\$&)");
}

} // namespace

std::string getPropertyValue(StatisticsSender::CustomProperty property)
{
    const auto& configuration = ui::common::ApplicationConfiguration::instance();
    switch (property) {
    case Property::ApplicationType:
        return configuration.host().hostApplication().toStdString();
    case Property::LaunchedBy:
        return configuration.host().name().toStdString();
    case Property::PluginName:
        return configuration.shortName().toStdString();
    case Property::OsVersion: {
        const std::string version = vuz::getOsVersion();
        // Qt's product name steps in when the helper finds no version.
        return version.empty() ? QSysInfo::prettyProductName().toStdString() : version;
    }
    case Property::Platform:
        return vuz::getPlatformName();
    case Property::PluginVersion:
        return kPluginVersion;
    case Property::DistinctId:
        return vuz::getOrCreateUserID();
    default:
        qWarning().noquote() << "This property:" << QString::fromStdString(StatisticsSender::enumToString(property))
                             << "can not be filled by this method. Empty value provided";
        return {};
    }
}

Properties getGeneralPropertyValues(const std::string& language)
{
    Properties properties;
    // Each entry needs its own case in getPropertyValue; one without would log a warning and be
    // stored as an empty text. Language is set apart because it depends on the argument.
    for (const Property property : {Property::ApplicationType, Property::LaunchedBy, Property::PluginName,
                                    Property::OsVersion, Property::Platform, Property::PluginVersion,
                                    Property::DistinctId})
        properties[property] = getPropertyValue(property);
    properties[Property::Language] = language == kLatinAmericanSpanishCode ? kLatinAmericanSpanishLocale : language;
    return properties;
}

std::string getFileFormatName(const std::string& path)
{
    switch (Orv::GetFileFormatFromPath(path)) {
    case Orv::kFileFormatJPEG:
        return "JPEG";
    case Orv::kFileFormatTIFF:
        return "TIFF";
    case Orv::kFileFormatPNG:
        return "PNG";
    default:
        return {};
    }
}

Properties getPresetPropertyValues(const ui::history::HistoryCommandController& history)
{
    Properties properties;
    // The cast yields null both for a history without a current command and for a command of
    // another kind, so both return an empty map.
    const auto* preset = dynamic_cast<const ui::history::PresetCommand*>(history.getCurrentCommand());
    if (!preset)
        return properties;
    properties[Property::PresetCategory] = preset->getCategories().join(QLatin1Char(',')).toStdString();
    properties[Property::PresetName] = preset->displayText().toStdString();
    properties[Property::PresetType] = "Recipe";
    return properties;
}

std::regex defaultLocalAdjustmentNamePattern()
{
    const auto tr = [](const char* text) {
        return regexLiteral(QCoreApplication::translate(kLocalAdjustmentsContext, text).toStdString());
    };
    // Digits are optional but the blank is not: untranslated, "Group 2" and "Group " fit, "Group"
    // alone does not. The translations are looked up at each call, so the pattern follows the
    // translators installed at that moment.
    return std::regex("(" + tr("Control Point") + "|" + tr("Group") + ") [0-9]*", std::regex::ECMAScript);
}

Properties getCorrectionPropertyValues(const nlohmann::json& corrections, bool withLcIncluded)
{
    Properties properties;
    // A document that is not an object, such as null, adds no grain or dehazing keys; the
    // local-adjustment properties below are set all the same.
    if (corrections.is_object()) {
        // A member that is missing reports nothing; one of the wrong type ends the event.
        const auto number = [&](const char* key) {
            // Integers are accepted, so 50 gives "50.000000". A member holding JSON null counts as
            // present and throws.
            return corrections.contains(key) ? formatNumber(corrections.at(key).get<double>()) : std::string();
        };
        // The grain type decides for all three: without it, intensity and size are left out even
        // if present; with it, a missing one is stored as an empty text.
        if (corrections.contains("GrainType")) {
            properties[Property::GrainFilm] = corrections.at("GrainType").get<std::string>();
            properties[Property::GrainIntensity] = number("GrainIntensity");
            properties[Property::GrainSize] = number("GrainSize");
        }
        if (corrections.contains("DehazingValue"))
            properties[Property::LimpidIntensity] = number("DehazingValue");
    }
    const auto info = vel::plugin::common::getLAsInfo(corrections, defaultLocalAdjustmentNamePattern());
    properties[Property::LcCount] = std::to_string(info.count);
    properties[Property::LcRenameCount] = std::to_string(info.customNameCount);
    properties[Property::LcNames] = getLocalAdjustmentNames(info);
    properties[Property::LcLuminance] = formatValuesByName(info.luminanceSelectivity);
    properties[Property::LcChrominance] = formatValuesByName(info.chrominanceSelectivity);
    if (withLcIncluded)
        properties[Property::LcIncluded] = info.count != 0 ? "Yes" : "No";
    return properties;
}

std::string getLocalAdjustmentNames(const vel::plugin::common::LAsInfo& info)
{
    std::string text;
    for (std::size_t i = 0; i < info.ungroupedNames.size(); ++i)
        text += (i == 0 ? "" : "; ") + info.ungroupedNames[i];
    // Ungrouped names have a separator only between them, so one is added before the first group.
    // Without groups the text ends bare, as in "Sky; Face"; with groups it ends in "; ".
    if (!text.empty() && !info.groupMembers.empty())
        text += "; ";
    for (const auto& [group, members] : info.groupMembers) {
        text += group + "(";
        for (std::size_t i = 0; i < members.size(); ++i)
            text += (i == 0 ? "" : ", ") + members[i];
        text += "); ";
    }
    return text;
}

std::string formatValuesByName(const std::map<std::string, double>& values)
{
    std::ostringstream text;
    // Entries come in the map's order, sorted by name. The stream keeps six significant digits and
    // drops trailing zeros, so 33.3333333 is written as 33.3333, unlike the fixed six decimals of
    // formatNumber.
    for (const auto& [name, value] : values)
        text << name << ", " << value << "%; ";
    return text.str();
}

std::string formatNumber(double value)
{
    // Room for any double: the largest has 309 digits before the point, which with sign, point,
    // six decimals and terminator makes 317 characters or so.
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace mixpanel
