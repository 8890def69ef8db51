#pragma once

#include <QPixmap>
#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace ui::velControls {

// Sets an image cursor, optionally turned in steps of 45 degrees, on another item.
class CursorChanger : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* itemToChangeCursor READ itemToChangeCursor WRITE setItemToChangeCursor)

public:
    static constexpr int kCursorSize = 16;

    explicit CursorChanger(QQuickItem* parent = nullptr);

    QQuickItem* itemToChangeCursor() const { return m_itemToChangeCursor; }
    // Takes effect with the next image or rotation.
    void setItemToChangeCursor(QQuickItem* item);

    Q_INVOKABLE void setCursorImage(const QString& cursorImage);
    // The image turned by the nearest multiple of 45 degrees; turns never add up.
    Q_INVOKABLE void rotateCursor(int angle);

private:
    QString cursorImage;
    QPixmap cursorPixmap;
    QPointer<QQuickItem> m_itemToChangeCursor;
};

} // namespace ui::velControls
