/*
 * Answers integer reads from two sources: the process-wide palette settings and an INI file. Until
 * RegisterSettings has supplied the former, Read returns false and leaves the caller's variable
 * untouched. The file variant needs no registration.
 */
#include "wrappers/wxConfig.h"

#include "settings/KestrelSettings.h"
#include <settings/SettingsFiles.h>

namespace wrappers {

wxConfigBase* wxConfigBase::Get(bool)
{
    static wxConfigBase configuration;
    return &configuration;
}

wxConfigBase* wxConfigBase::Set(wxConfigBase*)
{
    static wxConfigBase second;
    return &second;
}

void wxConfigBase::RegisterSettings(std::shared_ptr<KestrelSettings> settings)
{
    std::lock_guard lock(m_lock);
    m_settings = std::move(settings);
}

bool wxConfigBase::Read(const wxString& key, int* value, int defaultValue) const
{
    std::shared_ptr<KestrelSettings> settings;
    {
        // Held only to copy the pointer; the copy keeps the settings alive during the read even if
        // RegisterSettings replaces them.
        std::lock_guard lock(m_lock);
        settings = m_settings;
    }
    if (!settings)
        return false;
    if (value)
        *value = settings->value(key.toQString(), defaultValue).toInt();
    return true;
}

wxFileConfig::wxFileConfig(const wxFileInputStream& stream)
    : QSettings(settings::settingsFileOrStandIn(stream.fileName()), QSettings::IniFormat)
{
}

bool wxFileConfig::Read(const wxString& key, int* value, int defaultValue) const
{
    if (!value)
        return false;
    *value = QSettings::value(key.toQString(), defaultValue).toInt();
    return true;
}

} // namespace wrappers
