#pragma once

#include <QStringList>
#include <set>
#include <string>

namespace ui {

// The key prefixes of a warning's text in the series list and in an image's
// tooltip.
inline constexpr const char* kWarningListPrefix = "ImageWarningList";
inline constexpr const char* kWarningTooltipPrefix = "ImageWarningTooltip";

// The translated texts of the merge warnings, most important first; codes
// that are not merge warnings are dropped with a critical log line.
QStringList translateWarnings(const std::set<std::string>& codes, const std::string& prefix);

} // namespace ui
