/*
 * Holds the popup's text and visibility for QML, announcing each only when it really changes.
 */
#include "image/PreviewTooltipController.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::image {

PreviewTooltipController::PreviewTooltipController(QObject* parent) : QObject(parent) {}

void PreviewTooltipController::showTooltip(const QString& text)
{
    if (text != m_text) {
        m_text = text;
        Q_EMIT textChanged();
    }
    // Visibility comes after the text, so a popup that appears already has its new text.
    if (!m_visible) {
        m_visible = true;
        Q_EMIT visibleChanged();
    }
}

void PreviewTooltipController::hideTooltip()
{
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT visibleChanged();
}

void PreviewTooltipController::registerQMLProperties(QQmlEngine* engine, const QString& name)
{
    // The context does not take ownership of this object.
    engine->rootContext()->setContextProperty(name, this);
}

} // namespace ui::image
