#pragma once

namespace ui::preset {

// The presets' types for QML, each in the module of its own name, 1.0: the
// creatable validator and list proxies, and the uncreatable PresetType and PresetMask.
void registerPresetQmlTypes();

} // namespace ui::preset
