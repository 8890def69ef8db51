/*
 * Exposes the preview background to QML as a colour, and the controller behind its row in the
 * settings window. The colour is not held itself but looked up by index, and the same index is
 * what the settings remember.
 */
#pragma once

#include "settings/PropertyControllers.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>

class QQmlEngine;

namespace ui::settings {
class Settings;
}

namespace ui::common {

// The preview background: one of four greys, cycled from the views and
// chosen in the settings window; the last one shown is remembered.
class BackgroundColorManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(ui::settings::SettingsPropertyController* controller READ controller NOTIFY controllerChanged)

public:
    // The settings are kept by reference and must outlive this object.
    explicit BackgroundColorManager(ui::settings::Settings& settings);
    ~BackgroundColorManager() override;

    QColor backgroundColor() const { return palette[current]; }
    // Still owned by this object; callers must not delete it.
    ui::settings::SettingsPropertyController* controller() const { return choice.get(); }

    void setBackgroundColor(QColor color);
    void selectColorIndex(int index);
    Q_INVOKABLE void selectNextColor();
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void backgroundColorChanged(QColor color);
    void controllerChanged();

private Q_SLOTS:
    // Goes by the value alone; the row index is not used.
    void settingConfirmed(int index, QVariant value);

private:
    void makeCurrent(int index);
    int indexOf(const QColor& color) const;

    ui::settings::Settings& settings;
    // The stored index refers to this order, so reordering would change the colour users get back.
    std::vector<QColor> palette;
    // Always a valid palette index: each caller of makeCurrent checks or wraps it first.
    int current;
    std::unique_ptr<ui::settings::SettingsPropertyController> choice;
};

} // namespace ui::common
