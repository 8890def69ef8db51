#include "common/GraphicsDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace common {

void keepGraphicsDriversLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // Mesa's drivers: ".../dri/<name>_dri.so". Opened once more and
            // never closed, marked never to be unloaded.
            if (name.find("/dri/") != std::string_view::npos && name.ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

} // namespace common
