#pragma once

// The UI automation server and bot of the "test" option, when the build has
// them (VZ_UI_AUTOMATION).
#ifdef VZ_UI_AUTOMATION
#include <uiautomation/AnyRpcServer.h>
#include <uiautomation/QtQmlBot.h>
#else
namespace spix {
// Left out of this build: the controller's members stay empty.
class AnyRpcServer {};
class QtQmlBot {};
} // namespace spix
#endif
