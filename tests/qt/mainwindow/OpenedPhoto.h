#pragma once

// A generated photograph opened by the application controller, with the
// notice on its format that the first photograph brings answered.

#include "WidgetsFixture.h"

#include "image/ImageContainerUIController.h"

#include <testsupport/Popups.h>

#include <QTest>
#include <QUrl>

namespace widgets_test {

inline QUrl openGeneratedPhoto(ui::UiController& controller, ui::image::ImageContainerUIController& images,
                               const QObject& progress, const std::filesystem::path& folder)
{
    const QUrl photo = QUrl::fromLocalFile(QString::fromStdString(generatedPhoto(folder, "jpeg").string()));
    controller.openImages({photo});
    EXPECT_TRUE(QTest::qWaitFor([&] { return images.imageLoaded() && images.currentFilePath() == photo; }, 60000));
    // It would hold the input of every other window. A notice the start-up
    // posted from a worker may still come first: it is closed on the way.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            auto* shown = testsupport::shownPopup();
            if (shown && shown->settingsKey() != QStringLiteral("showJpegOrTiff")) {
                testsupport::answerPopup(ui::velControls::PopupContent::CLOSE_BUTTON);
                return false;
            }
            return shown != nullptr;
        },
        60000));
    testsupport::closeAllPopups();
    // The modal "Loading..." box holds the keys of every window until the
    // first frame is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progress.property("visible").toBool(); }, 60000));
    return photo;
}

} // namespace widgets_test
