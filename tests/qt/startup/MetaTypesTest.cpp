// The value types that the start-up registers for queued signals and QML.
#include <common/KeyboardState.h>
#include <controlPoint/LocalAdjustment.h>
#include <hostDetector/HostInfo.h>
#include <startup/StartApp.h>
#include <velControls/PopupContent.h>

#include <QMetaType>
#include <QVariant>
#include <QVariantList>
#include <gtest/gtest.h>
#include <vector>

TEST(StartupMetaTypes, AreKnownByTheirNames)
{
    using ui::controlPoint::LocalAdjustmentID;
    ui::startup::registerMetaTypes();
    struct Case {
        const char* name;
        QMetaType type;
    };
    const Case cases[] = {
        {"ui::controlPoint::LocalAdjustmentID", QMetaType::fromType<LocalAdjustmentID>()},
        {"std::vector<ui::controlPoint::LocalAdjustmentID>", QMetaType::fromType<std::vector<LocalAdjustmentID>>()},
        {"hostDetector::HostInfo", QMetaType::fromType<hostDetector::HostInfo>()},
        {"PopupContent", QMetaType::fromType<ui::velControls::PopupContent*>()},
        {"ui::KeyState", QMetaType::fromType<ui::KeyState>()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QMetaType::fromName(c.name), c.type) << c.name;

    // A list of adjustment ids reads as a list on the QML side.
    const QVariant ids = QVariant::fromValue(std::vector<LocalAdjustmentID>{3, 5});
    ASSERT_TRUE(ids.canConvert<QVariantList>());
    EXPECT_EQ(ids.value<QVariantList>(), (QVariantList{3, 5}));
}
