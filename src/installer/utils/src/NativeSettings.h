#pragma once

#include <os/Registry.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace setup {

// A key of the settings store, named by its full path
// ("HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Orv\Vel Zuradezudi 7"). Value
// and group names below it use "/" between groups ("Locations/0_Path").
// Both machine views are one store. Writes create the key.
class NativeSettings {
public:
    explicit NativeSettings(const QString& fullKey);

    bool valid() const { return m_valid; }
    std::optional<QString> value(const QString& name) const;
    QString value(const QString& name, const QString& fallback) const { return value(name).value_or(fallback); }
    bool setValue(const QString& name, const QString& value) const;
    // Removes a group with everything below it; the empty name clears the
    // key itself, which then no longer exists in this store.
    bool remove(const QString& group) const;
    QStringList childGroups() const;
    QStringList childKeys() const;

private:
    // The key below this one that holds a value or group of that name, and the last component.
    std::pair<std::string, std::string> split(const QString& name) const;

    os::registry::Hive m_hive = os::registry::Hive::CurrentUser;
    std::string m_path;
    bool m_valid = false;
};

} // namespace setup
