#pragma once

#include <QString>

namespace ui::settings {
class Settings;
}

namespace ui::out_sharp {

// The settings-store key of an output-sharpening choice: the product's full
// name, a slash and the key.
QString outSharpSettingKey(const QString& key);

} // namespace ui::out_sharp
