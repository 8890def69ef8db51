#pragma once

#include <QObject>
#include <QString>

class QQmlEngine;

namespace ui::image {

// The text and visibility of the small popup at the top of the image
// preview while an on-image handle is dragged. It never hides by itself.
class PreviewTooltipController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    explicit PreviewTooltipController(QObject* parent = nullptr);

    Q_INVOKABLE void showTooltip(const QString& text);
    // The text stays, so showing it again announces only the visibility.
    Q_INVOKABLE void hideTooltip();

    void registerQMLProperties(QQmlEngine* engine, const QString& name);

    QString text() const { return m_text; }
    bool visible() const { return m_visible; }

Q_SIGNALS:
    void textChanged();
    void visibleChanged();

private:
    QString m_text;
    bool m_visible = false;
};

} // namespace ui::image
