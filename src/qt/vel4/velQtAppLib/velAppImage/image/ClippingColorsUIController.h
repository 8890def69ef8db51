#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QQmlEngine;

namespace vel::plugin::logic {
class IClippingColorsManager;
}

namespace ui::image {

// The histogram panel's two switches of the clipping warnings. Every write
// reaches the logic layer's manager, whose change re-renders the preview;
// both start off in every run.
class ClippingColorsUIController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showHighlights READ showHighlights WRITE setShowHighlights NOTIFY highlightsChanged)
    Q_PROPERTY(bool showShadows READ showShadows WRITE setShowShadows NOTIFY shadowsChanged)

public:
    explicit ClippingColorsUIController(std::shared_ptr<vel::plugin::logic::IClippingColorsManager> manager,
                                        QObject* parent = nullptr);

    void registerContextProperty(QQmlEngine& engine, const QString& name);

    bool showHighlights() const { return highlights; }
    bool showShadows() const { return shadows; }
    // Also a write of the current value reaches the manager and is announced.
    void setShowHighlights(bool show);
    void setShowShadows(bool show);
    // Both off; silent leaves the preview as it is until the next render.
    void resetClipping(bool silent);

Q_SIGNALS:
    void highlightsChanged();
    void shadowsChanged();

private:
    std::shared_ptr<vel::plugin::logic::IClippingColorsManager> manager;
    bool shadows = false;
    bool highlights = false;
};

} // namespace ui::image
