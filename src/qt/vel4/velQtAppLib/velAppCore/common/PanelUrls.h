#pragma once

#include "common/ApplicationConfiguration.h"

#include <QString>

namespace ui::common {

// The QML files of an application's side panels, as its configuration names
// them; empty where the application has no panel of that side or declares
// its panels in its own views.
struct PanelUrls {
    QString left;
    QString right;
};

PanelUrls panelUrlsOf(ApplicationConfiguration::ApplicationType type);

} // namespace ui::common
