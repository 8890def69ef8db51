/*
 * Turns the stored MiB count into bytes for the image framework, or passes 0 when the value is
 * missing, unreadable, zero or too large.
 */
#include "settings/DecodeMemoryLimit.h"

#include <orv/Image.h>

namespace ui::settings {

void applyDecodeMemoryLimit(const QSettings& settings)
{
    bool ok = false;
    const qulonglong mebibytes = settings.value(kDecodeMemoryLimitKey).toULongLong(&ok);
    // 2^44 MiB shifted left by 20 would be 2^64, just past 64 bits; 512 becomes 536870912 bytes.
    const bool usable = ok && mebibytes > 0 && mebibytes < (qulonglong{1} << 44);
    Orv::SetDecodeMemoryLimit(usable ? static_cast<std::uint64_t>(mebibytes) << 20 : 0);
}

} // namespace ui::settings
