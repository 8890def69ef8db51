#pragma once

#include <QAbstractListModel>
#include <QJsonDocument>
#include <QObject>
#include <memory>

namespace ui::image {
class LuminanceDrawer;
}

namespace ui::luminance {

class LuminanceModel;

// The members of each zone of the luminance-zones document.
extern const QString kZoneColorKey;
extern const QString kOverlayColorKey;

// The luminance zones display: eleven tonal zones the user switches on, or
// previews by hovering their buttons; the drawer hatches the active zones
// into the preview.
class LuminanceController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(bool enableLuminance READ enableLuminance WRITE setEnableLuminance NOTIFY enableLuminanceChanged)

public:
    // The parameters are an array of {"zoneColor", "overlayColor"}, darkest zone first.
    explicit LuminanceController(const QJsonDocument& parameters, QObject* parent = nullptr);
    ~LuminanceController() override;

    Q_INVOKABLE void activateLuminance(int index, bool value);
    // Previews a zone while its button is hovered; a zone switched on stays.
    Q_INVOKABLE void hoverLuminance(int index, bool value);

    QAbstractListModel* model() const;
    bool enableLuminance() const { return enabled; }
    void setEnableLuminance(bool value);
    // Shared with the views that draw the zones.
    std::shared_ptr<image::LuminanceDrawer> drawer() const { return zoneDrawer; }
    // For a new image: the display on, every zone off.
    void reset();

Q_SIGNALS:
    void modelChanged();
    void enableLuminanceChanged();

private:
    std::unique_ptr<LuminanceModel> zones;
    std::shared_ptr<image::LuminanceDrawer> zoneDrawer;
    bool enabled = true;
};

} // namespace ui::luminance
