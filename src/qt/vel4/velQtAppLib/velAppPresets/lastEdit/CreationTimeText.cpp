/*
 * Turns an edit's creation date, which is saved in UTC, into local-time text.
 */
#include "lastEdit/CreationTimeText.h"

#include <QDateTime>

namespace ui::lastEdit {

QString creationTimeText(const ::common::db::lastEdit::Data& lastEdit)
{
    return lastEdit.creationDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

} // namespace ui::lastEdit
