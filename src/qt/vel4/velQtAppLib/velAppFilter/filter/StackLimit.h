#pragma once

namespace ui::filter {

// The most dynamic filters one stack holds; the stack and the presets that
// append filters to it both keep to it.
inline constexpr int kMaxStackFilters = 15;

// The popup that tells the user the stack is full.
void showMaxFiltersWarning();

} // namespace ui::filter
