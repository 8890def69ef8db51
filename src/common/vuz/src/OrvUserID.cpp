#include "vuz/OrvUserID.h"

#include "vuz/Log.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cerrno>
#include <os/Registry.h>
#include <system_error>

namespace vuz {
namespace {

constexpr const char* kUserIdKey = "Software\\Orv";
constexpr const char* kUserIdValue = "UserID";
// The stored text and the terminating NUL of its registry form.
constexpr std::size_t kUserIdSize = 37;
constexpr int kValueNotFound = ENOENT;

} // namespace

std::string ReadOrvUserIDFromStorage()
{
    using namespace os::registry;
    if (!keyExists(Hive::CurrentUser, kUserIdKey))
        return {};
    const auto value = readValue(Hive::CurrentUser, kUserIdKey, kUserIdValue);
    const std::size_t size = value ? value->size() + 1 : 0;
    if (size != kUserIdSize) {
        VUZ_WARN("Invalid size for OrvUserID value retrieved from registry ({} instead {}). Result error code: {}",
                 size, kUserIdSize, value ? 0 : kValueNotFound);
        return {};
    }
    return *value;
}

void WriteOrvUserIDToStorage(const std::string& id)
{
    using namespace os::registry;
    errno = 0;
    if (writeValue(Hive::CurrentUser, kUserIdKey, kUserIdValue, id, WriteMode::CreateKey))
        return;
    const int erc = errno != 0 ? errno : EIO;
    VUZ_ERROR("Failed writing UserID to registry: {}", std::generic_category().message(erc));
}

std::string getOrCreateUserID()
{
    std::string id = ReadOrvUserIDFromStorage();
    if (!id.empty())
        return id;
    id = boost::uuids::to_string(boost::uuids::random_generator()());
    WriteOrvUserIDToStorage(id);
    return id;
}

} // namespace vuz
