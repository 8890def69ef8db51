/*
 * Shows the popup for a full filter stack, looking up its texts in the translation catalogue at
 * each call.
 */
#include "filter/StackLimit.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>

namespace ui::filter {

// The texts keep the catalogue context of the stack's controller, which showed them first.
void showMaxFiltersWarning()
{
    // The number is filled in after the translation, because the lookup goes by the source text
    // with its "%1" marker. Filled in earlier, the text would no longer match its catalogue entry
    // and would appear untranslated.
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        QCoreApplication::translate("ui::filter::DynamicFilterListController", "Warning"),
        QCoreApplication::translate("ui::filter::DynamicFilterListController", "You have reached max number of filters"),
        QCoreApplication::translate("ui::filter::DynamicFilterListController",
                                    "Max possible number of filters added simultaneously is %1. If you want to add a "
                                    "selected filter, please, delete one filter from the right panel.")
            .arg(kMaxStackFilters),
        {QCoreApplication::translate("ui::filter::DynamicFilterListController", "OK")}, false));
}

} // namespace ui::filter
