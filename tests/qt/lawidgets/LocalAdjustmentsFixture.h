#pragma once

// A generated photograph open in the preview with the classic (or the
// advanced) local adjustments in use, the real controller behind the
// preview's layer, and the edit history that every gesture ends in.

#include "PreviewFixture.h"

#include "controlPoint/LocalAdjustmentsController.h"
#include "corrections/VelCorrectionController.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModel>
#include <QImage>
#include <QRectF>
#include <QVariant>
#include <set>
#include <vector>

namespace lawidgets_test {

class LocalAdjustmentsFixture : public previewarea_test::PreviewFixture {
protected:
    explicit LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                         ui::common::ApplicationConfiguration::Tamber,
                                     VelCorrectionController::LocalAdjustmentsType laType = VelCorrectionController::Old)
        : PreviewFixture(type), laType(laType)
    {
    }
    void SetUp() override;
    // No view warned on the way.
    void TearDown() override;

    // Adds one of that kind at a point of the output image, as a click does,
    // and waits for its widget; the new id.
    int add(ui::controlPoint::Type kind, QPointF onOutput);
    int rowOf(int id) const;
    QVariant data(int id, const char* role) const;
    // The row's geometry property (center_ui, diameter_ui and the like).
    QVariant geometry(int id, const char* property) const;
    // The widget of that row in the preview's layer.
    QQuickItem* widget(int id) const;
    // A point of the output image in the window's coordinates.
    QPointF onImage(QPointF onOutput) const { return output->mapToScene(onOutput); }
    // Steps in the history so far.
    unsigned historySteps() const;
    // The ids of the selected rows, in model order.
    std::set<int> selectedIds() const;
    // Makes exactly these selected.
    void select(const std::set<int>& ids);
    // The mouse at a window point, the modifiers held.
    void press(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void moveTo(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click at a point of the output image as a pointer makes it: arriving, then pressing.
    void clickOnImage(QPointF onOutput, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Starts a polygon as the user does: the adding mode, then a click for
    // its first corner (the mode ends when the polygon is closed); its id.
    int startPolygon(QPointF first);
    // Draws and closes a polygon through these corners; its id.
    int drawPolygon(const std::vector<QPointF>& points);

    // The next render of the photograph's full preview size after the one
    // under that URL (renders come coarse first); null after a failure.
    QImage fullRenderAfter(const QString& url, QSize fullSize);
    // The mean grey of a rectangle given in fractions of the picture.
    static double meanGrey(const QImage& image, QRectF fraction);

    const VelCorrectionController::LocalAdjustmentsType laType;
    ui::controlPoint::LocalAdjustmentsController* adjustments = nullptr;
    QAbstractItemModel* model = nullptr;
    QQuickItem* output = nullptr;
    QObject* history = nullptr;
    testsupport::QtMessageCapture messages;
};

} // namespace lawidgets_test
