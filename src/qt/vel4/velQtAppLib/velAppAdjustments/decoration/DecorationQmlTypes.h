#pragma once

namespace ui::filter::decoration {

// The decoration item types, each in a module of its own name, version 1.0.
void registerDecorationQmlTypes();

} // namespace ui::filter::decoration
