#pragma once

#include <orv/Value.h>

#include <functional>

namespace ui::filter {

class DynamicFilterListController;

// One stack change as one undo step: opening announces it, closing (also
// through an exception) records it with the state from before, then says so.
class HistoryCommandScope {
public:
    using Recorder = std::function<void(const Orv::Dictionary& before)>;

    HistoryCommandScope(DynamicFilterListController* controller, const Orv::Dictionary& before,
                        const Recorder& recorder);
    ~HistoryCommandScope();
    HistoryCommandScope(const HistoryCommandScope&) = delete;
    HistoryCommandScope& operator=(const HistoryCommandScope&) = delete;

private:
    DynamicFilterListController* controller;
    Orv::Dictionary before;
    Recorder recorder;
};

} // namespace ui::filter
