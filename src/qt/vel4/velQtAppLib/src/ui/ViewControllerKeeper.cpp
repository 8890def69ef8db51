/*
 * Deletes from the back; a QPointer whose controller already died holds null.
 */
#include "ui/ViewControllerKeeper.h"

namespace ui {

ViewControllerKeeper::~ViewControllerKeeper()
{
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        delete it->data();
}

} // namespace ui
