#pragma once

#include "vuz/SystemUtils.h"

#include <string>
#include <unordered_map>

// Where an application of the collection and its presets lie, and the names
// under which this and older product generations knew it.
namespace vuz {

// Application name -> settings value that holds its installation path.
extern const std::unordered_map<std::string, std::string> kPluginPathValueNames;
// Application name -> the older product it succeeds.
extern const std::unordered_map<std::string, std::string> kLegacyProductNames;
// Application name -> its name in the previous generation.
extern const std::unordered_map<std::string, std::string> kPreviousGenerationPluginNames;
// kLegacyProductNames read backwards.
extern const std::unordered_map<std::string, std::string> kLegacyToCurrentProductNames;
// Short older product name -> application name.
extern const std::unordered_map<std::string, std::string> kShortLegacyToCurrentProductNames;

// The smallest width and the smallest height, in pixels, of an image that
// can be edited.
constexpr int minimumImageSize()
{
    return 72;
}

// The installation path of an application from the machine-wide settings; empty when unknown.
std::wstring getPluginPath(const std::string& name);
// The executable of an application of the collection that this program can
// start: its installation path when that names an executable file, else the
// program findSuiteProgram finds for the running executable's folder. Empty
// when there is none.
std::wstring findPluginProgram(const std::string& name);

// Each returns the name unchanged when its tables do not know it.
std::string toCurrentPluginName(const std::string& name);
std::string toLegacyProductName(const std::string& name);
std::string toPreviousGenerationPluginName(const std::string& name);

// Preset and favourites locations below the plug-in data folder of a name
// and generation; relative when that folder is unknown. Nothing is created.
std::wstring getFavoritesFolder(const std::string& name, PluginVersion version);
std::wstring getFavoritesStylesFilePath(const std::string& name, PluginVersion version);
std::wstring getFavoritesFiltersFilePath(const std::string& name, PluginVersion version);
std::wstring getRecentlyUsedStylesFilePath(const std::string& name, PluginVersion version);
std::wstring getRecentlyUsedFiltersFilePath(const std::string& name, PluginVersion version);
std::wstring getImportedPresetsFolder(const std::string& name, PluginVersion version);
std::wstring getUserPresetsFolder(const std::string& name, PluginVersion version);
// Machine-wide presets of a name, shared by all users.
std::wstring getCommonUserPresetsFolder(const std::string& name);
std::wstring getRoamingDataFolder(const std::string& name);

const std::string& getFavoritesStylesFileName();
const std::string& getFavoritesFiltersFileName();
const std::string& getRecentlyUsedStylesFileName();
const std::string& getRecentlyUsedFiltersFileName();

struct XmpInfo {
    int iso = 0;       // 0 when absent or unreadable
    std::string model; // empty when absent
};

// The camera model and ISO speed of an XMP packet.
XmpInfo readXmpField(const std::string& xmpPacket);

std::string getPlatformName();
std::string getProductName();
// The smallest accepted image side in pixels.
int getMinimumImageSize();

} // namespace vuz
