/*
 * Turns a thumbnail request id into a preset type and name, decoding the percent escapes before
 * matching.
 */
#include "preset/ProviderRequestId.h"

#include <QDebug>
#include <QMetaEnum>
#include <QUrl>

namespace ui::image {

const QRegularExpression kProviderRequestIdPattern(QStringLiteral("thumbnail-image_(\\d*)_(.*)"));

ProviderRequestId parseProviderRequestId(const QString& id)
{
    const QString decoded = QUrl::fromPercentEncoding(id.toUtf8());
    const QRegularExpressionMatch match = kProviderRequestIdPattern.match(decoded);
    if (!match.hasMatch()) {
        qWarning().noquote() << "Not a thumbnail request id: " + id;
        return {};
    }
    // No digits, or too many for an int, read as 0, which is then looked up like any other number.
    // Later underscores stay in the name: "thumbnail-image_1_my_look" gives "my_look".
    const int number = match.captured(1).toInt();
    const QMetaEnum types = QMetaEnum::fromType<ui::preset::Preset::Type>();
    ProviderRequestId result;
    result.type = types.valueToKey(number) ? static_cast<ui::preset::Preset::Type>(number) : ui::preset::Preset::INVALID;
    result.name = match.captured(2);
    return result;
}

} // namespace ui::image
