#include "vuz/RegistrySettings.h"

#include "vuz/Utf8.h"

#include <os/Registry.h>

namespace vel::photoshop {
namespace {

os::registry::Hive hiveOf(bool currentUser)
{
    return currentUser ? os::registry::Hive::CurrentUser : os::registry::Hive::LocalMachine;
}

std::string beforeFirstNul(std::string text)
{
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

} // namespace

std::string WindowsSettingsReader::readString(bool currentUser, const std::string& subKey, const std::string& name)
{
    return beforeFirstNul(os::registry::readValue(hiveOf(currentUser), subKey, name).value_or(std::string()));
}

std::wstring WindowsSettingsReader::readWString(bool currentUser, const std::string& subKey, const std::string& name)
{
    // Stored text is UTF-8; the wide form holds its code points.
    return vuz::fromUtf8(readString(currentUser, subKey, name));
}

bool WindowsSettingsReader::writeString(bool currentUser, const std::string& subKey, const std::string& name,
                                        const std::string& value)
{
    return os::registry::writeValue(hiveOf(currentUser), subKey, name, beforeFirstNul(value),
                                    os::registry::WriteMode::ExistingKey);
}

bool WindowsSettingsReader::writeDword(bool currentUser, const std::string& subKey, const std::string& name,
                                       std::uint32_t value)
{
    return os::registry::writeValue(hiveOf(currentUser), subKey, name, std::to_string(value),
                                    os::registry::WriteMode::ExistingKey);
}

RegistrySettings::RegistrySettings(std::string maker, std::string product)
    : RegistrySettings(std::make_unique<WindowsSettingsReader>(), std::move(maker), std::move(product))
{
}

RegistrySettings::RegistrySettings(std::unique_ptr<ISettingsReader> reader, std::string maker, std::string product)
    : m_maker(std::move(maker)), m_product(std::move(product)), m_reader(std::move(reader))
{
}

std::string RegistrySettings::keyPath() const
{
    return m_product.empty() ? m_maker : "Software\\" + m_maker + "\\" + m_product;
}

std::string RegistrySettings::machineKeyPath() const
{
    return "Software\\WOW6432Node\\" + m_maker + "\\" + m_product;
}

std::string RegistrySettings::readString(const std::string& name) const
{
    return m_reader->readString(true, keyPath(), name);
}

std::wstring RegistrySettings::readWString(const std::string& name) const
{
    return m_reader->readWString(false, machineKeyPath(), name);
}

std::string RegistrySettings::readWStringAsString(const std::string& name) const
{
    return vuz::toUtf8(readWString(name));
}

bool RegistrySettings::writeString(const std::string& name, const std::string& value) const
{
    return m_reader->writeString(true, keyPath(), name, value);
}

bool RegistrySettings::writeDword(const std::string& name, std::uint32_t value) const
{
    return m_reader->writeDword(true, keyPath(), name, value);
}

} // namespace vel::photoshop
