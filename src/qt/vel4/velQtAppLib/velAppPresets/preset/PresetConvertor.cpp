/*
 * Takes the presets that earlier generations of the application left on disk into the database.
 * importPresets walks the generations from newest to oldest and stops at the first one with a
 * preset folder. convertPresetsBase reads the user folder, then the imported folder, and then the
 * favourites files, which refer to presets by name and so need the rows to exist. Each preset text
 * goes through convertPreset, which extracts corrections and name, picks a free name and stores a
 * row with createPreset. One set of taken names runs through both folders, and m_issues is set
 * only while importOldestPresetsWithIssues runs.
 */
#include "preset/PresetConvertor.h"

#include "preset/PresetCategoryNames.h"

#include "common/ApplicationConfiguration.h"

#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"
#include "common/DictionaryUtils.h"
#include "presetScheme/XMLMaskAccessor.h"

#include <orvengine/LegacyConverters.h>
#include <vuz/FileUtils.h>
#include <vuz/Log.h>
#include <vuz/PluginUtils.h>

#include <QList>
#include <QVariant>

#include <filesystem>
#include <unordered_map>
#include <vector>

namespace ui::preset {

namespace {

// Returns the name itself when it is free, otherwise the first free one with a counter: with
// "Fall" and "Fall(1)" taken, "Fall" gives "Fall(2)". A counter already in the name is not parsed,
// so a taken "Fall(1)" becomes "Fall(1)(1)". The set is left as it is; the caller adds the name
// once it is used.
std::string freeName(const std::string& name, const std::set<std::string>& takenNames)
{
    if (!takenNames.contains(name))
        return name;
    for (int counter = 1;; ++counter) {
        std::string candidate = name + "(" + std::to_string(counter) + ")";
        if (!takenNames.contains(candidate))
            return candidate;
    }
}

// Every entry name of every group of a favourites file.
std::vector<std::string> favoriteNames(const std::wstring& file)
{
    std::vector<std::string> names;
    vel::plugin::logic::XMLMaskAccessor accessor;
    for (const auto& [group, items] : accessor.getMasks(boost::filesystem::path(vuz::toUtf8(file))))
        for (const vel::plugin::logic::MaskSchemeItem& item : items)
            names.push_back(item.name);
    return names;
}

// The database's favourite calls take the names as variants holding QStrings; the input is read as
// UTF-8.
QList<QVariant> toVariants(const std::vector<std::string>& names)
{
    QList<QVariant> list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list;
}

// The names under which the oldest favourites files knew presets that ship
// under other names now; other names are used as written.
const std::string& currentPresetName(const std::string& oldName)
{
    // Names are matched whole and with case: "011 Fall" gives "Fall", while "Fall" itself is no
    // key and stays "Fall".
    static const std::unordered_map<std::string, std::string> kOldPresetNames{
        {"001 Blue Monday", "Blue Monday"},
        {"002 Clarity Bump", "Clarity Bump"},
        {"003 Contrast in B&W", "Contrast in B&W"},
        {"004 Even on a Cloudy Day", "Even on a Cloudy Day"},
        {"005 Foliage Bump", "Foliage Bump"},
        {"006 HDR Like", "HDR Like"},
        {"007 Lavander", "Lavander"},
        {"008 Red Rocks", "Red Rocks"},
        {"009 Soft Mute", "Soft Mute"},
        {"010 Super Punch", "Super Punch"},
        {"011 Fall", "Fall"},
        {"012 Spring", "Spring"},
        {"013 Summer", "Summer"},
        {"014 Winter", "Winter"},
        {"Wildlife_Fur Details", "Wildlife - Fur Details"},
        {"Wildlife_Cool Evening", "Wildlife - Cool Evening"},
        {"Classic Portrait_High Key Bright", "Classic Portrait - High Key Bright"},
        {"Classic Portrait_Hint of Color", "Classic Portrait - Hint of Color"},
        {"Classic Portrait_Smooth Skin", "Classic Portrait - Smooth Skin"},
        {"Classic Portrait_Soft Matte", "Classic Portrait - Soft Matte"},
        {"Classic Portrait_Warm Glow", "Classic Portrait - Warm Glow"},
        {"Light & Bright_Cafe Mocha (Monochrome)", "Light & Bright - Cafe Mocha (Monochrome)"},
        {"Light & Bright_Fade Away", "Light & Bright - Fade Away"},
        {"Light & Bright_Heavenly Blue", "Light & Bright - Heavenly Blue"},
        {"Light & Bright_Pink Lemonade (Monochrome)", "Light & Bright - Pink Lemonade (Monochrome)"},
        {"Light & Bright_Sunshine Morning", "Light & Bright - Sunshine Morning"},
        {"Wildlife_On the Dark Side", "Wildlife - On the Dark Side"},
        {"Wildlife_Soft & Dreamy", "Wildlife - Soft & Dreamy"},
        {"Wildlife_Sunny Day", "Wildlife - Sunny Day"},
    };
    // The result refers either to the static table or to the argument, so the argument must
    // outlive its use.
    const auto found = kOldPresetNames.find(oldName);
    return found == kOldPresetNames.end() ? oldName : found->second;
}

} // namespace

PresetConvertor::PresetConvertor(const ::common::db::IController* database, int applicationType,
                                 std::string activationKey, LegacyImportStep legacyImportStep)
    : m_database(database),
      m_activationKey(std::move(activationKey)),
      m_applicationType(applicationType),
      m_legacyImportStep(std::move(legacyImportStep))
{
    // The lookups go through databaseType(), which reads m_applicationType, so they run in the
    // body, after the members are set. A missing category is logged and does not stop an import.
    m_allPersonalId = m_database->categoryId(databaseType(), kAllPersonalCategory);
    m_customId = m_database->categoryId(databaseType(), kCustomCategory);
    m_importedId = m_database->categoryId(databaseType(), kImportedCategory);
    if (!m_allPersonalId || !m_customId || !m_importedId)
        VUZ_ERROR("Not all standart categories found");
}

::common::db::ApplicationType PresetConvertor::databaseType() const
{
    return static_cast<::common::db::ApplicationType>(m_applicationType);
}

// Generations 3 to 1 hold modern presets; generation 0 goes to the step given to the constructor.
// A folder that exists but yields no preset still counts as found and ends the search: with
// folders for 3 and 1, only those of 3 are read. The step must hold a callable, since calling an
// empty std::function throws.
bool PresetConvertor::importPresets()
{
    for (int generation = 3; generation >= 0; --generation) {
        // A named variable, because convertModernPresets takes its version by non-const reference.
        auto version = static_cast<vuz::PluginVersion>(generation);
        const bool found = generation > 0 ? convertModernPresets(version) : m_legacyImportStep();
        if (found) {
            VUZ_DEBUG("Presets imported from pluginVersion id {}", generation);
            return true;
        }
    }
    VUZ_DEBUG("Not found any preset folder to import from");
    return false;
}

bool PresetConvertor::convertModernPresets(vuz::PluginVersion& version)
{
    const std::string product =
        ui::common::ApplicationConfiguration::instance().previousProductName(static_cast<int>(version)).toStdString();
    // An empty product name means that this generation has no source; importPresets then goes on
    // to the next older one.
    if (product.empty()) {
        VUZ_DEBUG("plugin does not have source name for version class {}", static_cast<int>(version));
        return false;
    }
    // The empty last argument is the dynamic-filter key, which convertPreset uses for V0 presets
    // alone.
    return convertPresetsBase(version, vuz::getUserPresetsFolder(product, version),
                              vuz::getImportedPresetsFolder(product, version),
                              vuz::getFavoritesStylesFilePath(product, version),
                              vuz::getFavoritesFiltersFilePath(product, version), {});
}

bool PresetConvertor::convertLegacyPresets(const std::string& dynamicFilterKey)
{
    const vuz::PluginVersion version = vuz::PluginVersion::V0;
    const std::string product =
        ui::common::ApplicationConfiguration::instance().previousProductName(static_cast<int>(version)).toStdString();
    return convertPresetsBase(version, vuz::getUserPresetsFolder(product, version),
                              vuz::getImportedPresetsFolder(product, version),
                              vuz::getFavoritesStylesFilePath(product, version),
                              vuz::getFavoritesFiltersFilePath(product, version), dynamicFilterKey);
}

// The same run as convertLegacyPresets, with m_issues pointing at the caller's vector. Issues are
// appended; entries already in the vector stay.
bool PresetConvertor::importOldestPresetsWithIssues(const std::string& dynamicFilterKey,
                                                   std::vector<PresetIssue>& issues)
{
    m_issues = &issues;
    // Holds a reference to the pointer m_issues itself, so its destructor sets the member back to
    // null on return and also when the import throws. Otherwise a later import would write to a
    // vector that may be gone.
    struct Reset {
        std::vector<PresetIssue>*& issues;
        ~Reset() { issues = nullptr; }
    } reset{m_issues};
    return convertLegacyPresets(dynamicFilterKey);
}

bool PresetConvertor::convertPresetsBase(vuz::PluginVersion version, const std::wstring& userPresetsFolder,
                                         const std::wstring& importedPresetsFolder,
                                         const std::wstring& favoriteStylesFile,
                                         const std::wstring& favoriteFiltersFile, const std::string& dynamicFilterKey)
{
    VUZ_DEBUG("Legacy presets conversion started.");
    // Read once and then shared by both folders: if each holds a new preset "Fall", the user's
    // keeps the name and the imported one is stored as "Fall(1)".
    std::set<std::string> takenNames = m_database->presetNames(databaseType(), false);
    // Two separate statements, so that the imported folder is read even when the user folder was
    // found; joining the calls with || would skip it.
    const bool user = convertPresetForFolder(version, userPresetsFolder, Preset::CUSTOM, takenNames, dynamicFilterKey);
    const bool imported =
        convertPresetForFolder(version, importedPresetsFolder, Preset::IMPORTED, takenNames, dynamicFilterKey);
    if (user || imported) {
        importFavoriteStyles(favoriteStylesFile);
        importFavoriteFilters(favoriteFiltersFile);
    }
    return user || imported;
}

// Converts the files lying directly in the folder, without descending into subfolders. V0 takes
// ".np" files with one preset and ".qss" files with several; the other versions take ".json". The
// extension is compared with case, and other entries are skipped. False means that the folder is
// missing or could not be listed, and then nothing from it was stored.
bool PresetConvertor::convertPresetForFolder(vuz::PluginVersion version, const std::wstring& folder,
                                             Preset::Type type, std::set<std::string>& takenNames,
                                             const std::string& dynamicFilterKey)
{
    namespace fs = std::filesystem;
    // Paths stay UTF-8: wide ones convert through the C library's locale.
    const fs::path folderPath(vuz::toUtf8(folder));
    const std::string folderText = folderPath.string();
    // The listing is complete before the first conversion, so an error while iterating cannot
    // leave a folder half converted. The order of the entries is unspecified: of two files with
    // the same preset name, either may get the counter.
    std::vector<fs::path> entries;
    try {
        if (!fs::exists(folderPath)) {
            VUZ_DEBUG("No legacy presets found by path: {}", folderText);
            return false;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folderPath))
            entries.push_back(entry.path());
    } catch (const std::exception& e) {
        VUZ_ERROR("preset folder iterating error {}: {}", folderText, e.what());
        return false;
    }
    // One file that cannot be converted leaves the others to be taken over.
    for (const fs::path& entry : entries) {
        VUZ_DEBUG("trying to convert preset from: {}", entry.string());
        const std::string extension = entry.extension().string();
        const std::wstring path = vuz::fromUtf8(entry.string());
        try {
            if (version != vuz::PluginVersion::V0) {
                if (extension == ".json")
                    convertPreset(version, readFile(path), type, takenNames, dynamicFilterKey);
            } else if (extension == ".np") {
                convertPreset(version, readFile(path), type, takenNames, dynamicFilterKey);
            } else if (extension == ".qss") {
                // An exception in one piece ends this file; the pieces before it are already
                // stored.
                for (const std::string& piece : readSplittedFile(path))
                    convertPreset(version, piece, type, takenNames, dynamicFilterKey);
            }
        } catch (const std::exception& e) {
            VUZ_ERROR("preset folder iterating error {}: {}", entry.string(), e.what());
        }
    }
    return true;
}

// Carries one preset text from extraction to storage. A text that holds no usable preset leaves
// the corrections empty, and createPreset refuses those, so nothing is checked in between.
void PresetConvertor::convertPreset(vuz::PluginVersion version, const std::string& text, Preset::Type type,
                                    std::set<std::string>& takenNames, const std::string& dynamicFilterKey)
{
    Orv::Dictionary corrections;
    std::string name;
    std::vector<std::string> notConverted;
    if (version == vuz::PluginVersion::V0)
        extractLegacyPreset(text, corrections, name, dynamicFilterKey, &notConverted);
    else
        extractModernPreset(text, corrections, name);
    const std::string free = freeName(name, takenNames);
    if (!createPreset(corrections, free, type))
        return;
    // Taken only once the row is stored, so a refused preset uses up no name.
    takenNames.insert(free);
    // The issue carries the name the preset was stored under, which can differ from the one in its
    // file.
    if (m_issues && !notConverted.empty())
        m_issues->push_back({free, std::move(notConverted)});
}

// Reads the serialized text into a dictionary and takes the first element of its
// "OrvNonDestructiveData" array, which supplies the corrections under "Engine", the name under
// "UI" and the error records under "Errors". The result is built in locals and handed out at the
// end, so a conversion that throws leaves the outputs untouched.
void PresetConvertor::extractLegacyPreset(const std::string& text, Orv::Dictionary& corrections, std::string& name,
                                          const std::string& dynamicFilterKey, std::vector<std::string>* notConverted)
{
    if (text.empty()) {
        VUZ_ERROR("Provided preset file is empty!");
        return;
    }
    Orv::Dictionary serialized;
    Orv::VelSerializedParamToFwkParam(text, serialized);
    VUZ_TRACE("VelSerializedParamToFwkParam: {}", serialized.StringRepr());
    bool isPreset = false;
    const Orv::Dictionary entry =
        serialized.GetValueForKey("OrvNonDestructiveData").AsValueArray().GetValueAtIndex(0).AsDictionary(&isPreset);
    if (!isPreset) {
        VUZ_WARN("Legacy preset text holds no preset");
        return;
    }
    Orv::Dictionary found = entry.GetValueForKey("Engine").AsDictionary();
    Orv::ConvertToZozuraLumoLegacyParameters(found);
    const std::string foundName = entry.GetValueForKey("UI").AsDictionary().GetValueForKey("name").AsString();
    // The group conversions work on JSON, so corrections with local parameters make a round trip:
    // to JSON, through both conversions, and back to a dictionary. Without local parameters this
    // is skipped.
    if (!found.GetValueForKey("LocalParameters").AsValueArray().Empty()) {
        vel::Json json = vel::ValueToJson(Orv::Value(found));
        json = vel::plugin::common::convertLegacyCpGroups(json, dynamicFilterKey);
        json = vel::plugin::common::decomposeLegacyCpGroups(json);
        found = vel::ValueFromJson(json.dump()).AsDictionary();
        VUZ_TRACE("Legacy corrections after update: {}", found.StringRepr());
    }
    // The engine's reading keeps the error records beside "Info".
    std::vector<std::string> lost;
    vel::plugin::common::convertLegacyRazodivazErrors(entry.GetValueForKey("Errors").AsValueArray(), lost, found);
    // Comes after the older formats have been converted. The flag is true only for the key
    // "ColorLumoParams"; extractModernPreset derives it from the application type instead.
    vel::plugin::logic::convertCorrectionsToVel7(found, dynamicFilterKey == "ColorLumoParams");
    corrections = found;
    name = foundName;
    if (notConverted)
        *notConverted = std::move(lost);
    VUZ_DEBUG("extractLegacyPreset {}", name);
}

// Checks the input, then stores one row linked to the personal category and to the one for its
// kind. Empty corrections, an empty name, the type DEFAULT or a refusal by the database give false
// and a log entry.
bool PresetConvertor::createPreset(const Orv::Dictionary& corrections, const std::string& name, Preset::Type type)
{
    if (corrections.Empty()) {
        VUZ_ERROR("Incorrect corrections, failed to create preset!");
        return false;
    }
    if (name.empty()) {
        VUZ_ERROR("Incorrect name, failed to create preset!");
        return false;
    }
    if (type == Preset::DEFAULT) {
        VUZ_ERROR("Incorrect type, failed to create preset!");
        return false;
    }
    const vel::Json json = vel::ValueToJson(Orv::Value(corrections));
    // The replace handler keeps the dump from throwing on invalid UTF-8, so that logging cannot
    // abort the import. It affects the logged text only; the row gets the JSON itself.
    VUZ_DEBUG("PresetConvertor::createPreset {} corrections: {}", name,
              json.dump(2, ' ', false, vel::Json::error_handler_t::replace));
    ::common::db::preset::Data row;
    row.source = static_cast<::common::db::preset::Type>(type);
    row.name = QString::fromStdString(name);
    row.dictionary = json;
    // CUSTOM gets the custom category, every other type the imported one. If the personal category
    // has id 5 and the custom one is missing, a custom preset is linked to 5 alone.
    for (const std::optional<int>& id : {m_allPersonalId, type == Preset::CUSTOM ? m_customId : m_importedId})
        if (id)
            row.categoryIds.append(*id);
    if (!m_database->addPreset(row, databaseType())) {
        VUZ_ERROR("Preset was not created!");
        return false;
    }
    return true;
}

// Old names are replaced before marking, because presets are found by their current names: the
// entry "Wildlife_Sunny Day" marks "Wildlife - Sunny Day". An empty list makes no database call.
void PresetConvertor::importFavoriteStyles(const std::wstring& file)
{
    std::vector<std::string> names = favoriteNames(file);
    for (std::string& name : names)
        name = currentPresetName(name);
    if (!names.empty())
        m_database->markPresetFavorite(databaseType(), toVariants(names));
}

// Filter names are passed on as written, since the table of old names holds presets only.
void PresetConvertor::importFavoriteFilters(const std::wstring& file)
{
    const std::vector<std::string> names = favoriteNames(file);
    if (!names.empty())
        m_database->markFilterFavorite(databaseType(), toVariants(names));
}

} // namespace ui::preset
