#include "vuz/PluginUtils.h"

#include "WidePath.h"
#include "vuz/Log.h"
#include "vuz/ProgramLocation.h"
#include "vuz/RegistrySettings.h"

#include <pugixml.hpp>
#include <system_error>

namespace vuz {

const std::unordered_map<std::string, std::string> kPluginPathValueNames = {
    {"tamberapp", "TamberPath"},
    {"silverlumo", "DuvuroLumoPath"},
    {"colorlumo", "ColorLumoPath"},
    {"analoglumo", "ZozuraLumoPath"},
    {"hdrlumo", "HDRLumoPath"},
    {"quellapp", "QuellPath"},
    {"veradoreza", "ZRTRPSPath"},
    {"sharpenout", "ZRTOSPath"},
    {"Vel 7 Perspective", "PerspectivePath"},
};

const std::unordered_map<std::string, std::string> kLegacyProductNames = {
    {"tamberapp", "Tamber 3"},
    {"silverlumo", "Duvuro Lumo Pro 3"},
    {"colorlumo", "Color Lumo Pro 5"},
    {"analoglumo", "Zozura Lumo Pro 3"},
    {"hdrlumo", "HDR Lumo Pro 3"},
    {"quellapp", "Quell 3"},
    {"veradoreza", "Whetline 4 RAW Voruduzorari"},
    {"sharpenout", "Whetline 4 Output Razodivaz"},
};

const std::unordered_map<std::string, std::string> kPreviousGenerationPluginNames = {
    {"tamberapp", "Vel 6 Tamber"},
    {"silverlumo", "Vel 6 Duvuro Lumo"},
    {"colorlumo", "Vel 6 Color Lumo"},
    {"analoglumo", "Vel 6 Zozura Lumo"},
    {"hdrlumo", "Vel 6 HDR Lumo"},
    {"quellapp", "Vel 6 Quell"},
    {"veradoreza", "Vel 6 Voruduzorari"},
    {"sharpenout", "Vel 6 Zaduzuvov Iravur"},
};

const std::unordered_map<std::string, std::string> kLegacyToCurrentProductNames = {
    {"Tamber 3", "tamberapp"},
    {"Duvuro Lumo Pro 3", "silverlumo"},
    {"Color Lumo Pro 5", "colorlumo"},
    {"Zozura Lumo Pro 3", "analoglumo"},
    {"HDR Lumo Pro 3", "hdrlumo"},
    {"Quell 3", "quellapp"},
    {"Whetline 4 RAW Voruduzorari", "veradoreza"},
    {"Whetline 4 Output Razodivaz", "sharpenout"},
};

const std::unordered_map<std::string, std::string> kShortLegacyToCurrentProductNames = {
    {"Duvuro Lumo 3", "silverlumo"},
    {"Color Lumo 5", "colorlumo"},
    {"Zozura Lumo 3", "analoglumo"},
    {"HDR Lumo 3", "hdrlumo"},
    {"Zaduzuvov Iravur 4", "sharpenout"},
    {"Voruduzorari 4", "veradoreza"},
};

namespace {

const std::string kFavoritesFolderName = "Favorites";
const std::string kFavoritesStylesFileName = "Favorites_Styles.xml";
const std::string kFavoritesFiltersFileName = "Favorites_Filters.xml";
const std::string kRecentlyUsedStylesFileName = "RecentlyUsed_Styles.xml";
const std::string kRecentlyUsedFiltersFileName = "RecentlyUsed_Filters.xml";
const std::string kImportedPresetsFolderName = "ImportedPresets";
const std::string kUserPresetsFolderName = "UserPresets";

const std::string& lookUp(const std::unordered_map<std::string, std::string>& table, const std::string& name)
{
    const auto it = table.find(name);
    return it == table.end() ? name : it->second;
}

std::wstring inPluginData(const std::string& name, PluginVersion version,
                          std::initializer_list<std::string> components)
{
    return detail::joinPath(getVelPluginDataLocation(name, version), components);
}

} // namespace

std::wstring getPluginPath(const std::string& name)
{
    VUZ_DEBUG("Use settings {}/{}", kMakerFolder, kProductFolder);
    static const vel::photoshop::RegistrySettings settings(kMakerFolder, kProductFolder);
    const auto it = kPluginPathValueNames.find(name);
    if (it == kPluginPathValueNames.end()) {
        VUZ_WARN("Cant find path for name {}", name);
        return {};
    }
    std::wstring path = settings.readWString(it->second);
    VUZ_DEBUG("Plugin path for name {}: {}", name, toUtf8(path));
    return path;
}

std::wstring findPluginProgram(const std::string& name)
{
    if (std::wstring installed = getPluginPath(name); !installed.empty()) {
        if (isExecutableFile(installed))
            return installed;
        VUZ_WARN("The installation path of {} names no executable file: {}", name, toUtf8(installed));
    }
    try {
        return findSuiteProgram(getExecutableFolder(), name);
    } catch (const std::system_error& error) {
        VUZ_ERROR("No program location to find {} from: {}", name, error.what());
        return {};
    }
}

std::string toCurrentPluginName(const std::string& name)
{
    if (const auto it = kLegacyToCurrentProductNames.find(name); it != kLegacyToCurrentProductNames.end())
        return it->second;
    return lookUp(kShortLegacyToCurrentProductNames, name);
}

std::string toLegacyProductName(const std::string& name)
{
    return lookUp(kLegacyProductNames, name);
}

std::string toPreviousGenerationPluginName(const std::string& name)
{
    return lookUp(kPreviousGenerationPluginNames, name);
}

std::wstring getFavoritesFolder(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kFavoritesFolderName});
}

std::wstring getFavoritesStylesFilePath(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kFavoritesFolderName, kFavoritesStylesFileName});
}

std::wstring getFavoritesFiltersFilePath(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kFavoritesFolderName, kFavoritesFiltersFileName});
}

std::wstring getRecentlyUsedStylesFilePath(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kFavoritesFolderName, kRecentlyUsedStylesFileName});
}

std::wstring getRecentlyUsedFiltersFilePath(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kFavoritesFolderName, kRecentlyUsedFiltersFileName});
}

std::wstring getImportedPresetsFolder(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kImportedPresetsFolderName});
}

std::wstring getUserPresetsFolder(const std::string& name, PluginVersion version)
{
    return inPluginData(name, version, {kUserPresetsFolderName});
}

std::wstring getCommonUserPresetsFolder(const std::string& name)
{
    return detail::joinPath(getProgramDataFolder(), {kMakerFolder, kProductFolder, name, kUserPresetsFolderName});
}

std::wstring getRoamingDataFolder(const std::string& name)
{
    return getRoamingMakerFolder(name);
}

const std::string& getFavoritesStylesFileName()
{
    return kFavoritesStylesFileName;
}

const std::string& getFavoritesFiltersFileName()
{
    return kFavoritesFiltersFileName;
}

const std::string& getRecentlyUsedStylesFileName()
{
    return kRecentlyUsedStylesFileName;
}

const std::string& getRecentlyUsedFiltersFileName()
{
    return kRecentlyUsedFiltersFileName;
}

XmpInfo readXmpField(const std::string& xmpPacket)
{
    XmpInfo info;
    pugi::xml_document document;
    if (!document.load_buffer(xmpPacket.data(), xmpPacket.size()))
        return info;
    if (const auto model = document.select_node("/x:xmpmeta/rdf:RDF/rdf:Description/tiff:Model"))
        info.model = model.node().text().get();
    if (const auto iso =
            document.select_node("/x:xmpmeta/rdf:RDF/rdf:Description/exif:ISOSpeedRatings/rdf:Seq/rdf:li")) {
        const std::string text = iso.node().text().get();
        // The packet comes from the image file: a bad value must not stop the open.
        try {
            info.iso = std::stoi(text);
        } catch (const std::exception& e) {
            VUZ_ERROR("Invalid ISO speed '{}' in XMP data: {}", text, e.what());
        }
    }
    return info;
}

std::string getPlatformName()
{
    return "WIN";
}

std::string getProductName()
{
    return kProductFolder;
}

int getMinimumImageSize()
{
    return 72;
}

} // namespace vuz
