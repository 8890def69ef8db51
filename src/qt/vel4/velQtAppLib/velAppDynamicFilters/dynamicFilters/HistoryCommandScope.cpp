/*
 * Brackets a stack change with two controller signals and records it before the second; the
 * controller must outlive the scope, and the recorder must be callable and not throw, since it
 * runs in a destructor.
 */
#include "dynamicFilters/HistoryCommandScope.h"

#include "dynamicFilters/DynamicFilterListController.h"

namespace ui::filter {

HistoryCommandScope::HistoryCommandScope(DynamicFilterListController* owner, const Orv::Dictionary& state,
                                         const Recorder& record)
    : controller(owner), before(state), recorder(record)
{
    Q_EMIT controller->prepareHistoryCommand();
}

HistoryCommandScope::~HistoryCommandScope()
{
    recorder(before);
    Q_EMIT controller->finalizeHistoryCommand();
}

} // namespace ui::filter
