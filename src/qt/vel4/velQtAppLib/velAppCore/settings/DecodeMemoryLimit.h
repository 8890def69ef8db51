#pragma once

#include <QSettings>

namespace ui::settings {

// The per-user setting that raises (or lowers) how much memory decoding one
// image may take, in whole MiB; without a positive number there, the image
// framework's default holds (a share of the machine's memory).
inline constexpr const char* kDecodeMemoryLimitKey = "DecodeMemoryLimitMiB";

// Hands the setting to the image framework.
void applyDecodeMemoryLimit(const QSettings& settings);

} // namespace ui::settings
