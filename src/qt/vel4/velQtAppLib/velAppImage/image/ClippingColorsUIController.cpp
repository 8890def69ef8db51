/*
 * Keeps the state of both clipping switches for QML and forwards every change to the manager. The
 * flags here are what QML reads; the manager is written to but never read back.
 */
#include "image/ClippingColorsUIController.h"

#include "IClippingColorsManager.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::image {

ClippingColorsUIController::ClippingColorsUIController(
    std::shared_ptr<vel::plugin::logic::IClippingColorsManager> manager_, QObject* parent)
    : QObject(parent), manager(std::move(manager_))
{
}

void ClippingColorsUIController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    // The context does not take ownership of this object.
    engine.rootContext()->setContextProperty(name, this);
}

void ClippingColorsUIController::setShowHighlights(bool show)
{
    // Stored before the manager is called, so that code it triggers already reads the new state.
    highlights = show;
    manager->setHighlightClippingActive(show);
    Q_EMIT highlightsChanged();
}

void ClippingColorsUIController::setShowShadows(bool show)
{
    shadows = show;
    manager->setShadowClippingActive(show);
    Q_EMIT shadowsChanged();
}

void ClippingColorsUIController::resetClipping(bool silent)
{
    // The fields are set directly: the setters would call the manager for each switch and could
    // not pass silent on.
    highlights = false;
    Q_EMIT highlightsChanged();
    shadows = false;
    Q_EMIT shadowsChanged();
    manager->resetClipping(silent);
}

} // namespace ui::image
