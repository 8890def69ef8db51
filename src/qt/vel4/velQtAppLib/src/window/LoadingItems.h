#pragma once

class QObject;
class QQuickItem;

namespace ui::window {

// Whether a loader or an image below the item (the item included) is still
// loading, shown or not: a panel may be built out of sight. Each one that is
// gets its status changes and its end sent, queued and once, to the
// receiver's invokable method of no arguments ("recheck()"), so that the
// receiver can look again when one of them is done.
bool anyLoadingBelow(QQuickItem* item, QObject* receiver, const char* method);

} // namespace ui::window
