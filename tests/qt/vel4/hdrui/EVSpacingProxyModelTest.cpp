/*
 * Feeds labels through the proxy and checks that fractions turn into single glyphs while the
 * engine keys pass through unchanged.
 */
#include "filter/VelCorrectionStringModel.h"
#include "hdrMerge/EVSpacingProxyModel.h"

#include <gtest/gtest.h>

namespace {

TEST(EVSpacingProxyModel, FractionsShowAsGlyphs)
{
    const QStringList labels{"EV Spacing", "1/3", "1 1/2", "4 2/3", "2", "1/3 and 1/2", "1 2/3 2/3"};
    // A label without a glyph keeps its space; "1/3 and 1/2" loses both spaces and has only its
    // 1/2 replaced.
    const QStringList shown{"EV Spacing", "⅓", "1½", "4⅔", "2", "1/3and½", "1⅔⅔"};
    VelCorrectionStringModel source(QStringLiteral("EVSpacing"), labels);
    ui::hdr::EVSpacingProxyModel proxy;
    proxy.setSourceModel(&source);
    ASSERT_EQ(proxy.rowCount(), labels.size());
    for (int row = 0; row < labels.size(); ++row) {
        EXPECT_EQ(proxy.index(row, 0).data(VelCorrectionStringModel::Label).toString(), shown[row]) << row;
        EXPECT_EQ(proxy.index(row, 0).data(VelCorrectionStringModel::EngineKey),
                  source.index(row, 0).data(VelCorrectionStringModel::EngineKey));
    }
}

} // namespace
