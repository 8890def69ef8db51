// The compare mode of the preview: temporary and remembered switches, and
// the preference that picks the mode used at start.
#include "ImageViewFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::ImagePreviewZoneController;

class PreviewZoneTest : public PreviewControllers {};

TEST_F(PreviewZoneTest, TemporaryAndRememberedModes)
{
    EXPECT_EQ(previewZone().mode(), Mode::OUTPUT);
    EXPECT_FALSE(store().contains("lastUsedPreviewMode"));
    QSignalSpy changed(&previewZone(), &ImagePreviewZoneController::modeChanged);

    previewZone().setMode(Mode::OUTPUT);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(store().contains("lastUsedPreviewMode"));

    previewZone().setMode(Mode::SPLIT_HORIZONTAL, false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<Mode>(), Mode::SPLIT_HORIZONTAL);
    EXPECT_FALSE(store().contains("lastUsedPreviewMode"));

    previewZone().setMode(Mode::SIDE_BY_SIDE_HORIZONTAL);
    EXPECT_EQ(store().value("lastUsedPreviewMode").toInt(), 4);
    dropControllers();
    EXPECT_EQ(previewZone().mode(), Mode::SIDE_BY_SIDE_HORIZONTAL);
}

TEST_F(PreviewZoneTest, PreferenceOfTheStartMode)
{
    auto* rows = previewZone().controller()->model();
    ASSERT_EQ(rows->rowCount(), 4);
    const QStringList titles = {"Single image preview", "Split preview", "Side-by-side preview", "Use last setting"};
    const std::vector<QVariant> values = {QVariant::fromValue(Mode::OUTPUT), QVariant::fromValue(Mode::SPLIT_VERTICAL),
                                          QVariant::fromValue(Mode::SIDE_BY_SIDE_VERTICAL), QVariant()};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rows->data(rows->index(row), Qt::UserRole + 1).toString(), titles[row]);
        EXPECT_EQ(rows->data(rows->index(row), Qt::UserRole + 2), values[static_cast<std::size_t>(row)]);
    }

    // "Split preview" wins over the mode used last, and is remembered itself.
    dropControllers();
    store().setValue("lastUsedPreviewMode", 5);
    store().setValue("previewModeSetting", 1);
    EXPECT_EQ(previewZone().mode(), Mode::SPLIT_VERTICAL);
    EXPECT_EQ(store().value("lastUsedPreviewMode").toInt(), 3);
    // "Use last setting" keeps it.
    dropControllers();
    store().setValue("lastUsedPreviewMode", 5);
    store().setValue("previewModeSetting", 3);
    EXPECT_EQ(previewZone().mode(), Mode::SIDE_BY_SIDE_VERTICAL);

    // A row confirmed in the preferences switches at once.
    previewZone().controller()->setCurrentIndex(0);
    settings().saveSettings();
    EXPECT_EQ(previewZone().mode(), Mode::OUTPUT);
    EXPECT_EQ(store().value("previewModeSetting").toInt(), 0);
}

} // namespace
} // namespace imageview_test
