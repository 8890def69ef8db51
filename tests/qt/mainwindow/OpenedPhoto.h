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
                               const std::filesystem::path& folder)
{
    const QUrl photo = QUrl::fromLocalFile(QString::fromStdString(generatedPhoto(folder, "jpeg").string()));
    controller.openImages({photo});
    EXPECT_TRUE(QTest::qWaitFor([&] { return images.imageLoaded() && images.currentFilePath() == photo; }, 60000));
    // It would hold the input of every other window.
    EXPECT_TRUE(QTest::qWaitFor([] {
        auto* shown = testsupport::shownPopup();
        return shown && shown->settingsKey() == QStringLiteral("showJpegOrTiff");
    }));
    testsupport::closeAllPopups();
    return photo;
}

} // namespace widgets_test
