#pragma once

// The texts of usage-statistics properties, derived from the running
// application, the edit history and a corrections document. An empty text
// means that the property is not sent.

#include <common/DictionaryUtils.h>
#include <mixpanel/StatisticsSender.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace ui::history {
class HistoryCommandController;
}

namespace mixpanel {

using Properties = StatisticsSender::Properties;

// "Application Type", "Launched By", "Plugin Name", "OS Version", "Platform",
// "Plugin Version", "distinct_id" and "Language" ("419" sent as "es-419").
Properties getGeneralPropertyValues(const std::string& language);
// One property of the general set; empty, with a warning, for any other.
std::string getPropertyValue(StatisticsSender::CustomProperty property);
// "JPEG", "TIFF", "PNG" or empty.
std::string getFileFormatName(const std::string& path);
// Category, name and type of the preset applied last; empty unless the
// current command of the history applied a preset.
Properties getPresetPropertyValues(const ui::history::HistoryCommandController& history);
// Grain, dehazing and local-adjustment properties of the corrections; with
// withLcIncluded also "LC included". Throws the JSON library's type error for
// a grain or dehazing member of the wrong type.
Properties getCorrectionPropertyValues(const nlohmann::json& corrections, bool withLcIncluded);
// "Sky; Face; Portrait(Eyes, Skin); "
std::string getLocalAdjustmentNames(const vel::plugin::common::LAsInfo& info);
// "Face, 35%; Sky, 12.5%; "
std::string formatValuesByName(const std::map<std::string, double>& values);
// The "%f" text: "50.000000".
std::string formatNumber(double value);
// A name that the application gives a local adjustment itself: the
// translated "Control Point" or "Group", a blank and any digits.
std::regex defaultLocalAdjustmentNamePattern();

} // namespace mixpanel
