/*
 * Makes ElipseQuickItem creatable in QML through the import ElipseQuickItem 1.0; QML that uses it
 * must load afterwards.
 */
#include "filter/decoration/DecorationQmlTypes.h"

#include "filter/decoration/ElipseQuickItem.h"

#include <QQmlEngine>

namespace ui::filter::decoration {

void registerDecorationQmlTypes()
{
    qmlRegisterType<ElipseQuickItem>("ElipseQuickItem", 1, 0, "ElipseQuickItem");
}

} // namespace ui::filter::decoration
