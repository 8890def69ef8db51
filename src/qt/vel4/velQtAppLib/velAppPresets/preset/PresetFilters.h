#pragma once

#include <orv/Value.h>

#include <string>

namespace ui::filter {

// Whether appending the preset's dynamic filters to the stack of the current
// corrections would reach the limit of the stack; the list's warning is
// shown when it would. Without a dynamic-filter key nothing is counted.
bool checkMaxFiltersReached(const Orv::Dictionary& current, const Orv::Dictionary& preset,
                            const std::string& dynamicFilterKey);

// The corrections before with the preset's dynamic filters appended to their stack.
Orv::Dictionary injectFilterValuesByKey(const Orv::Dictionary& before, const Orv::Dictionary& preset,
                                        const std::string& dynamicFilterKey);

} // namespace ui::filter
