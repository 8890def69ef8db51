#pragma once

#include <QObject>

namespace iav {

// How often the in-app message window opens by itself at start-up.
namespace DisplayMode {
Q_NAMESPACE
enum Enum { Never = 0, EveryDay = 1, EveryWeek = 2, UpdatesOnly = 3 };
Q_ENUM_NS(Enum)
} // namespace DisplayMode

// The uncreatable QML type "IavDisplayMode" of the module of that name, 1.0.
void registerDisplayModeType();

} // namespace iav
