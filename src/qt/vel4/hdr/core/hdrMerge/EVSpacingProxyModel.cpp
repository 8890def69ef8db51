#include "hdrMerge/EVSpacingProxyModel.h"

#include "filter/VelCorrectionStringModel.h"

#include <map>

namespace ui::hdr {

QVariant EVSpacingProxyModel::data(const QModelIndex& index, int role) const
{
    if (role != VelCorrectionStringModel::Label)
        return QIdentityProxyModel::data(index, role);
    static const std::map<QString, QString> glyphs{
        {QStringLiteral("1/2"), QStringLiteral("½")},
        {QStringLiteral("1/3"), QStringLiteral("⅓")},
        {QStringLiteral("2/3"), QStringLiteral("⅔")},
    };
    QString label = QIdentityProxyModel::data(index, role).toString();
    for (const auto& [text, glyph] : glyphs) {
        if (!label.contains(text))
            continue;
        label.replace(text, glyph);
        label.remove(QLatin1Char(' '));
        break;
    }
    return label;
}

} // namespace ui::hdr
