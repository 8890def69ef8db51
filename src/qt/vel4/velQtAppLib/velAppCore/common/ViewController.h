#pragma once

#include "common/IMouse.h"

#include <QObject>

namespace ui::common {

// The base of the view tools (the color pickers and the like): a QObject the
// QML switches on and off, driven through IMouse by the preview zone.
class ViewController : public QObject, public IMouse {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool hideLA READ hideLA CONSTANT)

public:
    explicit ViewController(QObject* parent = nullptr);

    bool active() const { return m_active; }
    virtual void setActive(bool active);
    // Whether the preview hides the local-adjustment widgets while this tool is current.
    virtual bool hideLA() const { return false; }

Q_SIGNALS:
    void activeChanged(bool active);
    // The tool's cursor changed; the preview asks for it again.
    void updateCursor();

private:
    bool m_active = false;
};

} // namespace ui::common
