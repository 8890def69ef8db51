#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <optional>

namespace ui::quell {

// What the profile list view shows of the profiles model, newest first.
class ProfilesProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    struct Filter {
        bool favorite = false;
        // The first ten rows of the model, by last use.
        bool recentlyUsed = false;
        std::optional<int> categoryId;
        // A name search overrides the favourite and recently-used tests.
        QString nameFilter;
    };

    explicit ProfilesProxyModel(const Filter& filter, QObject* parent = nullptr);

    void setFilter(const Filter& filter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool hasProfilesSource() const;

    Filter filter;
};

} // namespace ui::quell
