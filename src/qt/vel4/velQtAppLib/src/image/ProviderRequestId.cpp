/*
 * Splits a thumbnail request into a preset type and a name. An id without the expected pattern
 * gives INVALID and an empty name.
 */
#include "image/ProviderRequestId.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QUrl>

namespace ui::image {

namespace {
// The name takes the rest, underscores included: "thumbnail-image_2_My_Look" gives 2 and
// "My_Look".
const QRegularExpression kThumbnailId(QStringLiteral("thumbnail-image_(\\d*)_(.*)"));
}

ProviderRequestId parseProviderRequestId(const QString& id)
{
    const QString decoded = QUrl::fromPercentEncoding(id.toUtf8());
    const QRegularExpressionMatch match = kThumbnailId.match(decoded);
    if (!match.hasMatch())
        return {};
    const int number = match.captured(1).toInt();
    const QMetaEnum types = QMetaEnum::fromType<ui::preset::Preset::Type>();
    ProviderRequestId result;
    // A number outside the enumeration becomes INVALID, but the name is still returned. Missing
    // digits read as 0.
    result.type = types.valueToKey(number) ? static_cast<ui::preset::Preset::Type>(number) : ui::preset::Preset::INVALID;
    result.name = match.captured(2);
    return result;
}

} // namespace ui::image
