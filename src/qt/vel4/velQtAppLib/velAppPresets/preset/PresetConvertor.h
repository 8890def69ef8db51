#pragma once

#include "preset/Preset.h"

#include <common/db/IController.h>
#include <orv/Value.h>
#include <vuz/SystemUtils.h>

#include <functional>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui::preset {

// Preset files in and out, and the one-time takeover of the presets and
// favourites that the earlier product generations of this application left
// in the user's data folder.
class PresetConvertor {
public:
    // Takes over the oldest generation, whose presets are legacy texts.
    using LegacyImportStep = std::function<bool()>;

    // A preset taken over with parameters whose custom values it held could
    // not be restored (they get their defaults).
    struct PresetIssue {
        std::string presetName;
        std::vector<std::string> parameters;
    };

    // The database must outlive the convertor. A preset file's corrections
    // are taken only when they hold the activation key.
    PresetConvertor(const ::common::db::IController* database, int applicationType, std::string activationKey,
                    LegacyImportStep legacyImportStep);
    PresetConvertor(const PresetConvertor&) = delete;
    PresetConvertor& operator=(const PresetConvertor&) = delete;

    // The newest earlier generation that has a preset folder, and only that
    // one: a newer generation took over the older ones' presets itself.
    bool importPresets();
    bool convertModernPresets(vuz::PluginVersion& version);
    bool convertLegacyPresets(const std::string& dynamicFilterKey);
    // As convertLegacyPresets, adding an issue for each preset taken over
    // that lost custom values.
    bool importOldestPresetsWithIssues(const std::string& dynamicFilterKey, std::vector<PresetIssue>& issues);
    bool convertPresetsBase(vuz::PluginVersion version, const std::wstring& userPresetsFolder,
                            const std::wstring& importedPresetsFolder, const std::wstring& favoriteStylesFile,
                            const std::wstring& favoriteFiltersFile, const std::string& dynamicFilterKey);
    // True when the folder exists, whatever its files held.
    bool convertPresetForFolder(vuz::PluginVersion version, const std::wstring& folder, Preset::Type type,
                                std::set<std::string>& takenNames, const std::string& dynamicFilterKey);
    void convertPreset(vuz::PluginVersion version, const std::string& text, Preset::Type type,
                       std::set<std::string>& takenNames, const std::string& dynamicFilterKey);
    bool createPreset(const Orv::Dictionary& corrections, const std::string& name, Preset::Type type);
    void importFavoriteStyles(const std::wstring& file);
    void importFavoriteFilters(const std::wstring& file);

    // One legacy preset text; corrections and name stay as given when the
    // text holds no preset. Exceptions of the conversion reach the caller.
    // The parameters whose custom values cannot be restored go to
    // notConverted when it is given.
    static void extractLegacyPreset(const std::string& text, Orv::Dictionary& corrections, std::string& name,
                                    const std::string& dynamicFilterKey,
                                    std::vector<std::string>* notConverted = nullptr);

    // Writes "<name>.json" into the folder and nowhere else: the name becomes
    // one file-name component, whatever it holds.
    static bool exportPreset(const Orv::Dictionary& corrections, const std::string& name, const std::wstring& folder);
    // The whole text with CR LF read as LF; empty when the file cannot be read.
    static std::string readFile(const std::wstring& path);
    // The presets of a multi-preset file: each begins at a line holding "__SLOTNAME".
    static std::list<std::string> readSplittedFile(const std::wstring& path);
    // Name and corrections of a preset file's text; the corrections only when
    // they belong to this application.
    void extractModernPreset(const std::string& text, Orv::Dictionary& corrections, std::string& name) const;

private:
    ::common::db::ApplicationType databaseType() const;

    const ::common::db::IController* m_database;
    std::string m_activationKey;
    int m_applicationType;
    LegacyImportStep m_legacyImportStep;
    // A category that is missing is left out of a new preset's links.
    std::optional<int> m_allPersonalId;
    std::optional<int> m_customId;
    std::optional<int> m_importedId;
    // Where the running legacy import records its issues; null otherwise.
    std::vector<PresetIssue>* m_issues = nullptr;
};

} // namespace ui::preset
