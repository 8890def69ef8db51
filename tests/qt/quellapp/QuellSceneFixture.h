#pragma once

// quellapp's main window in this process, over its own application
// controller, the engine stand-in and noisy generated photographs, with its
// profiles panel on the left and its noise tools on the right.

#include "RightPanelFixture.h"

#include "quell/NoiseMeasureController.h"
#include "quell/NoiseMeasureModel.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

namespace quellapp_test {

// The generated scene's flat patch, a little inside its edges, normalized.
inline const QRectF kFlatPatch(0.51, 0.73, 0.16, 0.07);

// The standard deviation of green inside the normalized rectangle: the noise on a flat area.
double spread(const QImage& image, const QRectF& area = kFlatPatch);

class QuellSceneFixture : public rightpanel_test::RightPanelFixture {
protected:
    QuellSceneFixture();
    // Over a noise-reduction application controller of the test's own.
    explicit QuellSceneFixture(ControllerMaker make);
    ~QuellSceneFixture() override;

    // A photograph of that size ("WxH") at ISO 3200.
    std::filesystem::path noisyPhoto(const std::string& size = "1200x800");
    // The main window with a noisy photograph open and its final render shown.
    void openNoisy(int width = 1240, int height = 780);
    // Opens another photograph and waits for its final render.
    void openPhoto(const std::filesystem::path& file);

    ui::quell::NoiseMeasureController* measure() const;
    ui::quell::NoiseMeasureModel& rects() const;
    // The prompt below the Measure button.
    QString prompt() const;
    // Where the normalized point of the photograph is drawn in the window.
    QPointF onScreen(QPointF normalized) const;
    // "Manually" in the method list, as a person chooses it.
    void chooseManually();
    // "Select", then a drag over the image from corner to corner.
    void drawRect(const QRectF& normalized);
    // Removes every rectangle shown (those of the automatic measurement among them).
    void removeAllRects();
    // "Delete now" in the question the removal of rectangles asks, until
    // the rows are fewer than that.
    void confirmRemoval(int rowsBefore);
    QQuickItem* rectItem(int row) const;
    // The picture the preview shows now.
    QImage shown() const { return served(provider->output()); }
    // The profile file dialog every window of the engine shares.
    QObject* profileDialog();
    // Hands the dialog the files chosen after its save() or browse(), as
    // the platform's dialog does on acceptance.
    void acceptInDialog(const char* opening, const QList<QUrl>& files);

    std::filesystem::path photoFile;

private:
    std::unique_ptr<QObject> dialogReader;
};

} // namespace quellapp_test
