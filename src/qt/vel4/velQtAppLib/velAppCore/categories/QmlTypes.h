#pragma once

namespace ui::categories {

// The category types QML names, each in a module of its own name, 1.0: the
// three proxies (creatable), the model and its roles, and CategoryType.
void registerQmlTypes();

} // namespace ui::categories
