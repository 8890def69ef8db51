#pragma once

#include "wrappers/wxString.h"

#include <QFile>
#include <QSettings>

#include <memory>
#include <mutex>

class KestrelSettings;

namespace wrappers {

// The process-wide configuration: integer reads answered from the palette
// settings once they are registered. Read from the GUI thread and from the
// logic service's threads.
class wxConfigBase {
public:
    // The one configuration of the process; the flag is ignored.
    static wxConfigBase* Get(bool createOnDemand = true);
    // Leaves the object that Get returns alone and gives a second
    // process-wide configuration, which has no settings.
    static wxConfigBase* Set(wxConfigBase* configuration);

    void RegisterSettings(std::shared_ptr<KestrelSettings> settings);

    // False while no settings are registered; else true, and with a pointer
    // the key's value (the default when absent) as an integer.
    bool Read(const wxString& key, int* value, int defaultValue) const;

private:
    mutable std::mutex m_lock;
    std::shared_ptr<KestrelSettings> m_settings;
};

// A file to read a configuration from.
class wxFileInputStream : public QFile {
public:
    explicit wxFileInputStream(const wxString& path) : QFile(path.toQString()) {}
};

// An INI file, opened by the stream's file name (the stream is not read).
class wxFileConfig : public QSettings {
public:
    // A stream on a FIFO or a device gives an empty stand-in (see SettingsFiles.h).
    explicit wxFileConfig(const wxFileInputStream& stream);
    ~wxFileConfig() override = default;

    // False for a null pointer; else the key's value (the default when absent) as an integer.
    bool Read(const wxString& key, int* value, int defaultValue) const;
};

} // namespace wrappers
