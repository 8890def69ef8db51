#pragma once

class QQmlEngine;

namespace ui {

// Lets the engine find the QML modules compiled into the resources.
void setupQmlImportPath(QQmlEngine& engine);

} // namespace ui
