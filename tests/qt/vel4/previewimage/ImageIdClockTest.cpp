// Image ids: the kind and a microsecond stamp that one provider never hands
// out twice, so a second image within a microsecond still gets an address of
// its own and the view reloads it.
#include "image/ImageIdClock.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using ui::image::ImageIdClock;

TEST(ImageIdClock, IdsOfOneMicrosecondDiffer)
{
    ImageIdClock clock;
    EXPECT_EQ(clock.makeImageId(QStringLiteral("preview-output"), 1000).toStdString(), "preview-output_1000");
    EXPECT_EQ(clock.makeImageId(QStringLiteral("preview-output"), 1000).toStdString(), "preview-output_1001");
    EXPECT_EQ(clock.makeImageId(QStringLiteral("navigator-image"), 1000).toStdString(), "navigator-image_1002");
    // A later time stamp is taken as it is.
    EXPECT_EQ(clock.makeImageId(QStringLiteral("preview-input"), 5000).toStdString(), "preview-input_5000");
}

TEST(ImageIdClock, SteadyClockIdsNeverRepeat)
{
    ImageIdClock clock;
    const QRegularExpression form(QStringLiteral("^subimage-loupe-input_\\d+$"));
    QSet<QString> ids;
    for (int i = 0; i < 1000; ++i) {
        const QString id = clock.makeImageId(QStringLiteral("subimage-loupe-input"));
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000);
}

} // namespace
