#pragma once

#include <functional>
#include <map>
#include <string>

namespace mixpanel {

// Delivers one usage event to the statistics service: the event's name, the
// project token and its properties as compact JSON, base64 and then
// percent-encoded into the query of a GET of "/track". Only derived values
// leave the machine: properties that carry names the user typed (presets,
// categories, local adjustments) are never sent, and the service is not asked
// to record the address the request comes from.
class StatisticsSender {
public:
    enum EventType : int {
        SessionStarted = 0,
        ImageExported = 1,
        ImageLoaded = 2,
        RenameLocalCorrection = 3,
        SavePreset = 4,
        SampleSessionStarted = 5,
        SampleImageExported = 6,
        SampleImageLoaded = 7,
        SessionEnded = 8,
    };

    enum CustomProperty : int {
        ApplicationType,
        LaunchedBy,
        PluginName,
        OsVersion,
        Platform,
        PluginVersion,
        StartedFrom,
        Automation,
        KtPreferences,
        PresetCategory,
        PresetName,
        PresetAction,
        PresetType,
        FileFormat,
        Destructivity,
        ParametersRestored,
        Language,
        NewLcName,
        LcType,
        LcCount,
        LcRenameCount,
        LcNames,
        LcLuminance,
        LcChrominance,
        GrainFilm,
        GrainIntensity,
        GrainSize,
        LimpidIntensity,
        LcIncluded,
        DistinctId,
        ImageCount,
        ExitCause,
    };

    using Properties = std::map<CustomProperty, std::string>;

    static StatisticsSender& instance();

    // Sends one event and blocks for the whole exchange; reports only through
    // the log. Nothing is sent while statistics are off or not consented to,
    // without a token, for an empty map or an unknown event kind. shouldStop
    // ends a request under way at once.
    void sendStatisticMessage(EventType type, const Properties& properties,
                              const std::function<bool()>& shouldStop = {});

    // The wire names; empty (with an error line) for a value outside the table.
    static std::string enumToString(EventType type);
    static std::string enumToString(CustomProperty property);
    // The token that events carry, from the configuration file at the path.
    static std::string projectToken(const std::wstring& configPath);
    // Whether the property carries a name the user typed, and so stays here.
    static bool isPersonal(CustomProperty property);

private:
    StatisticsSender();

    std::string token;
};

} // namespace mixpanel
