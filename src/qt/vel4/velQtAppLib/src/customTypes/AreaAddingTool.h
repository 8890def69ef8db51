#pragma once

#include <QObject>
#include <QPointF>

namespace ui::velControls {

// What the preview zone drives of a tool that draws measurement rectangles
// on the image: a press starts one, a drag sizes it, the release ends it.
// The preview zone knows the tool only through this, so the application
// that has one supplies it.
class AreaAddingTool : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAddingAreaEnabled READ isAddingAreaEnabled NOTIFY isAddingAreaEnabledChanged)

public:
    explicit AreaAddingTool(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool isAddingAreaEnabled() const = 0;
    virtual void disableAddingAreaMode() = 0;
    // A new rectangle at a point of the image, in its normalized coordinates.
    virtual void addNoiseRectAt(QPointF normalizedPoint) = 0;
    // The new rectangle's far corner at a point of the preview.
    virtual void dragNewNoiseRect(QPointF previewPosition) = 0;
    virtual void finishNewNoiseRect() = 0;

Q_SIGNALS:
    void isAddingAreaEnabledChanged();
};

} // namespace ui::velControls
