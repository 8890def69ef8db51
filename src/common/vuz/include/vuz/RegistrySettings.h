#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Reading and writing the maker's settings keys. The store behind it is the
// settings store of os::registry (the files that QSettings' native format
// uses for the same organisation and application).
namespace vel::photoshop {

class ISettingsReader {
public:
    virtual ~ISettingsReader() = default;
    virtual std::string readString(bool currentUser, const std::string& subKey, const std::string& name) = 0;
    virtual std::wstring readWString(bool currentUser, const std::string& subKey, const std::string& name) = 0;
    // Both writers fail when the key does not exist; they never create it.
    virtual bool writeString(bool currentUser, const std::string& subKey, const std::string& name,
                             const std::string& value) = 0;
    virtual bool writeDword(bool currentUser, const std::string& subKey, const std::string& name,
                            std::uint32_t value) = 0;
};

class WindowsSettingsReader final : public ISettingsReader {
public:
    std::string readString(bool currentUser, const std::string& subKey, const std::string& name) override;
    std::wstring readWString(bool currentUser, const std::string& subKey, const std::string& name) override;
    bool writeString(bool currentUser, const std::string& subKey, const std::string& name,
                     const std::string& value) override;
    bool writeDword(bool currentUser, const std::string& subKey, const std::string& name,
                    std::uint32_t value) override;
};

// The product's key of one maker: current-user reads and writes under
// "Software\<maker>\<product>", machine-wide reads under
// "Software\WOW6432Node\<maker>\<product>".
class RegistrySettings {
public:
    RegistrySettings(std::string maker, std::string product);
    RegistrySettings(std::unique_ptr<ISettingsReader> reader, std::string maker, std::string product);

    std::string keyPath() const;
    std::string machineKeyPath() const;

    std::string readString(const std::string& name) const;          // current user
    std::wstring readWString(const std::string& name) const;        // machine-wide
    std::string readWStringAsString(const std::string& name) const; // machine-wide, narrowed
    bool writeString(const std::string& name, const std::string& value) const;
    bool writeDword(const std::string& name, std::uint32_t value) const;

private:
    std::string m_maker;
    std::string m_product;
    std::unique_ptr<ISettingsReader> m_reader;
};

} // namespace vel::photoshop
