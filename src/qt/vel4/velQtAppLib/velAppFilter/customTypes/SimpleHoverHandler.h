#pragma once

#include <QQuickItem>

namespace ui::velControls {

// Tracks whether the pointer is over the item, also after the application
// becomes active again (a dialog or another program may have had the
// pointer meanwhile), and sets standard cursors on it.
class SimpleHoverHandler : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)

public:
    explicit SimpleHoverHandler(QQuickItem* parent = nullptr);

    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);

    Q_INVOKABLE void changeCursor(Qt::CursorShape cursor);

Q_SIGNALS:
    void hoveredChanged();
    void hoverEnter();
    void hoverLeave();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    bool m_hovered = false;
};

} // namespace ui::velControls
