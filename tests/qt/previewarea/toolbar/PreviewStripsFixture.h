#pragma once

// The strips around the preview in a scene of the widgets fixture: its own
// imports (the shared toolbar composition among them), an opened photograph,
// clicks and typing on items by name.

#include "WidgetsFixture.h"

#include <QPointF>

namespace previewarea_test {

class PreviewStripsFixture : public widgets_test::WidgetsFixture {
protected:
    explicit PreviewStripsFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                      ui::common::ApplicationConfiguration::Tamber);

    // A window of that size holding the body, with the imports of the
    // strips: app, velControls, commonQml as Common, multi_app as Multi.
    QQuickWindow* stripScene(const QByteArray& body, int width = 900, int height = 200);
    // Opens the photograph and waits until it is the current image.
    void openPhoto(const std::filesystem::path& photo);
    void click(const QString& objectName);
    void press(const QString& objectName);
    void release(const QString& objectName);
    // Types the text over the field's content and ends with Enter.
    void typeInto(QQuickItem* field, const QString& text);
    QPoint centreOf(QQuickItem* item) const;
    // Until no modal window blocks the scene.
    void waitForInput() const;
    QQuickWindow* shown() const;
};

} // namespace previewarea_test
