/*
 * Holds a view tool's on or off state and signals it only on a change.
 */
#include "common/ViewController.h"

namespace ui::common {

ViewController::ViewController(QObject* parent) : QObject(parent) {}

void ViewController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged(active);
}

} // namespace ui::common
