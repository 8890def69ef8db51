#include "NativeSettings.h"

namespace setup {

using os::registry::Hive;

NativeSettings::NativeSettings(const QString& fullKey)
{
    QString path = fullKey;
    path.replace('/', '\\');
    const QString hive = path.section('\\', 0, 0);
    if (hive.compare("HKEY_LOCAL_MACHINE", Qt::CaseInsensitive) == 0) {
        m_hive = Hive::LocalMachine;
    } else if (hive.compare("HKEY_CURRENT_USER", Qt::CaseInsensitive) == 0) {
        m_hive = Hive::CurrentUser;
    } else {
        return;
    }
    m_path = path.section('\\', 1).toStdString();
    while (!m_path.empty() && m_path.back() == '\\')
        m_path.pop_back();
    m_valid = os::registry::locateKey(m_hive, m_path).has_value();
}

std::pair<std::string, std::string> NativeSettings::split(const QString& name) const
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return {m_path, name.toStdString()};
    QString groups = name.left(slash);
    groups.replace('/', '\\');
    return {m_path + "\\" + groups.toStdString(), name.mid(slash + 1).toStdString()};
}

std::optional<QString> NativeSettings::value(const QString& name) const
{
    if (!m_valid)
        return std::nullopt;
    const auto [key, leaf] = split(name);
    const auto text = os::registry::readValue(m_hive, key, leaf);
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

bool NativeSettings::setValue(const QString& name, const QString& value) const
{
    if (!m_valid)
        return false;
    const auto [key, leaf] = split(name);
    return os::registry::writeValue(m_hive, key, leaf, value.toStdString(), os::registry::WriteMode::CreateKey);
}

bool NativeSettings::remove(const QString& group) const
{
    if (!m_valid)
        return false;
    QString below = group;
    below.replace('/', '\\');
    return os::registry::removeKey(m_hive, below.isEmpty() ? m_path : m_path + "\\" + below.toStdString());
}

QStringList NativeSettings::childGroups() const
{
    QStringList names;
    if (m_valid)
        for (const std::string& name : os::registry::subKeys(m_hive, m_path))
            names.append(QString::fromStdString(name));
    return names;
}

QStringList NativeSettings::childKeys() const
{
    QStringList names;
    if (m_valid)
        for (const std::string& name : os::registry::valueNames(m_hive, m_path))
            names.append(QString::fromStdString(name));
    return names;
}

} // namespace setup
