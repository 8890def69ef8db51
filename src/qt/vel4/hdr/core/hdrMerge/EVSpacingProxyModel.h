#pragma once

#include <QIdentityProxyModel>

namespace ui::hdr {

// The EV spacing list with its fractions written as glyphs ("1 1/2" shows
// as "1½"), so that the exposure text parser reads the chosen spacing.
class EVSpacingProxyModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace ui::hdr
