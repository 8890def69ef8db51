#pragma once

#include "decoration/CenterDecorationController.h"
#include "decoration/SecondExposureCheck.h"

#include <QUrl>
#include <QVector>
#include <optional>

namespace ui::filter::decoration {

// The double exposure's second image: which of the filter's two decorations
// is shown (its frame or the blur on its second centre), its file in the
// filter's image selector (unusable files refused), and its size
// ("scaleFactor", 1 to 4) and turn ("angle") from the frame's gestures.
class DoubleExposureController : public CenterDecorationController {
    Q_OBJECT
    Q_PROPERTY(ActiveDecorationType activeDecorationType READ activeDecorationType WRITE setActiveDecorationType NOTIFY
                   activeDecorationTypeChanged)
    Q_PROPERTY(QUrl secondExposureUrl READ secondExposureUrl WRITE setSecondExposureUrl NOTIFY secondExposureUrlChanged)
    Q_PROPERTY(bool isSecondExposureSelected READ isSecondExposureSelected WRITE setIsSecondExposureSelected NOTIFY
                   isSecondExposureSelectedChanged)

public:
    enum ActiveDecorationType { Rectangle = 0, ZoomAndRotateBlur = 1 };
    Q_ENUM(ActiveDecorationType)

    DoubleExposureController(DynamicFilterListController* filterListController,
                             ui::image::NavigatorUIController* navigatorController,
                             ui::history::HistoryCommandController* historyCommandController,
                             QObject* parent = nullptr);

    ActiveDecorationType activeDecorationType() const { return decorationType; }
    void setActiveDecorationType(ActiveDecorationType value);
    QUrl secondExposureUrl() const;
    // An unusable file is refused with a popup and changes nothing; an
    // empty url clears the second exposure.
    void setSecondExposureUrl(const QUrl& url);
    bool isSecondExposureSelected() const { return selected; }
    void setIsSecondExposureSelected(bool value);

    // The selection state and the decoration shown, from the stored file.
    Q_INVOKABLE void setupDecoration();
    // A corner handle at pos (pixels from the centre) sizes the frame so
    // that its corner is there; imgDiagonal is half the image's diagonal.
    Q_INVOKABLE void moveHandler(QPointF pos, float imgDiagonal);
    Q_INVOKABLE void pressHandler();
    Q_INVOKABLE void resetSize();

    // The frame's sides as fractions of the image's: 0.3 to 0.8.
    float getScale() const;
    // The frame's turn on the screen, clockwise: 360 - "angle".
    float getRotation() const;
    // The corners' offsets in half image sizes, in handle order.
    QVector<QPointF> getHandleOffsets() const;
    bool setRotation(float rotation);
    void resetRotation();
    void showScaleTooltip(std::optional<double> value = {});

    SecondExposureRestoreCheck& restoreCheck() { return check; }

Q_SIGNALS:
    void activeDecorationTypeChanged();
    void secondExposureUrlChanged();
    void isSecondExposureSelectedChanged();

private:
    void updateSelection(const QUrl& url);
    // Undo, redo and presets change the stored file behind the editor's back.
    void followActiveFilter();
    void followStoredFile();

    QMetaObject::Connection filterData;
    QUrl shownUrl;

    ActiveDecorationType decorationType = Rectangle;
    bool selected = false;
    SecondExposureRestoreCheck check;
};

} // namespace ui::filter::decoration
