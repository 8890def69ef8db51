/*
 * Fills the shared format in one arg call, so a placeholder inside the name is not expanded again.
 */
#include "out_sharp/OutSharpSettingKeys.h"

#include "common/ApplicationConfiguration.h"
#include "settings/Settings.h"

namespace ui::out_sharp {

QString outSharpSettingKey(const QString& key)
{
    return ui::settings::kPrefixedKeyFormat.arg(ui::common::ApplicationConfiguration::instance().appFullName(), key);
}

} // namespace ui::out_sharp
