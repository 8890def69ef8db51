#pragma once

class FilterListModel;
class KestrelSettings;
class QQmlApplicationEngine;
class QWindow;
namespace wrappers {
class KestrelController;
}

namespace palettetest {

// Publishes the objects as the start-up does and loads the palette's root
// view into the engine; its window, or null when it did not load. The
// engine owns the in-app message control it publishes, which has no feed.
QWindow* loadRootView(QQmlApplicationEngine& engine, KestrelSettings& settings,
                      wrappers::KestrelController& controller, FilterListModel& model);

} // namespace palettetest
