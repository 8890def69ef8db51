#pragma once

#include <common/db/Types.h>

#include <QString>

namespace ui::lastEdit {

// The name under which the last-edits list shows a stored edit: its local
// creation time, "yyyy-MM-dd hh-mm-ss" (24-hour clock).
QString creationTimeText(const ::common::db::lastEdit::Data& lastEdit);

} // namespace ui::lastEdit
