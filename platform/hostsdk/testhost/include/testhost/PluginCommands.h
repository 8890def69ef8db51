#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace testhost {

class FilterHost;

// Loads each plug-in file, or every plug-in of each folder (its links followed).
void loadPlugins(FilterHost& host, const std::vector<std::string>& paths);

// vztesthost filters PLUGIN|FOLDER...: the entries the host lists.
int listFiltersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// vztesthost run ...: opens or generates a document, starts the palette
// beside the host when asked, runs a filter or an automation entry, prints
// what happened and saves the document.
int runPluginCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kPluginCommandsUsage;

} // namespace testhost
