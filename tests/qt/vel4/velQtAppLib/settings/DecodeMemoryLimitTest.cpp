/*
 * Checks that a limit stored in MiB reaches the framework in bytes, and that a missing, zero or
 * non-numeric value gives the framework's own limit.
 */
#include "settings/DecodeMemoryLimit.h"

#include <gtest/gtest.h>
#include <orv/Image.h>
#include <testsupport/TestRoot.h>

namespace {

TEST(DecodeMemoryLimit, TheUsersSettingSetsTheFrameworksLimit)
{
    testsupport::TestRoot root;
    // Setting 0 restores the framework's own limit, which is then read as the expected fallback.
    Orv::SetDecodeMemoryLimit(0);
    const std::uint64_t fallback = Orv::GetDecodeMemoryLimit();
    // For example, the text "64" becomes 64 << 20 = 67108864 bytes.
    const struct {
        QVariant stored;
        std::uint64_t limit;
    } cases[] = {
        {QVariant(32768), std::uint64_t{32768} << 20},
        {QVariant("64"), std::uint64_t{64} << 20},
        {QVariant(), fallback},
        {QVariant(0), fallback},
        {QVariant("lots"), fallback},
    };
    for (const auto& c : cases) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orv", "Vel Zuradezudi 7");
        if (c.stored.isValid())
            settings.setValue(ui::settings::kDecodeMemoryLimitKey, c.stored);
        else
            settings.remove(ui::settings::kDecodeMemoryLimitKey);
        ui::settings::applyDecodeMemoryLimit(settings);
        EXPECT_EQ(Orv::GetDecodeMemoryLimit(), c.limit) << c.stored.toString().toStdString();
    }
    Orv::SetDecodeMemoryLimit(0);
}

} // namespace
