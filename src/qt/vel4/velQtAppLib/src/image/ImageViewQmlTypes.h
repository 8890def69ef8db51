#pragma once

namespace ui::image {

// The image view's controllers and their enumerations, as QML knows them.
void registerImageViewQmlTypes();

} // namespace ui::image
