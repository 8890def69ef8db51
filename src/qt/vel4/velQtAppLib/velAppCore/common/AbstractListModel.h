#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace ui::common {

// A list model over a vector of plain records whose roles are getters; the
// row-changing operations emit exactly the notifications the views need.
template <typename Container>
class AbstractListModel : public QAbstractListModel {
public:
    using Element = typename Container::value_type;

    struct Role {
        QByteArray name;
        std::function<QVariant(const Element&)> getter;
    };

    explicit AbstractListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // A valid parent has no rows: items of a list have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(elements.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int roleIndex = role - Qt::UserRole - 1;
        if (!index.isValid() || roleIndex < 0 || roleIndex >= static_cast<int>(roles.size()) ||
            index.row() >= static_cast<int>(elements.size()))
            return {};
        return roles[roleIndex].getter(elements[index.row()]);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (int i = 0; i < static_cast<int>(roles.size()); ++i)
            names.insert(Qt::UserRole + 1 + i, roles[i].name);
        return names;
    }

    const Container& elems() const { return elements; }

    // The role number of a role name; -1 for a name the model does not have.
    int roleOf(const QByteArray& name) const
    {
        for (int i = 0; i < static_cast<int>(roles.size()); ++i)
            if (roles[i].name == name)
                return Qt::UserRole + 1 + i;
        return -1;
    }

protected:
    void assign(const Container& newElements)
    {
        const auto n = elements.size();
        const auto m = newElements.size();
        for (std::size_t i = 0; i < std::min(n, m); ++i) {
            if (!(elements[i] == newElements[i]))
                updateElem(static_cast<int>(i), newElements[i]);
        }
        if (m > n) {
            beginInsertRows(QModelIndex(), static_cast<int>(n), static_cast<int>(m) - 1);
            elements.insert(elements.end(), newElements.begin() + n, newElements.end());
            endInsertRows();
        } else if (m < n) {
            removeElems(static_cast<int>(m), static_cast<int>(n));
        }
    }

    void updateElem(int row, const Element& element)
    {
        updateElem(row, [&element](Element& current) { current = element; });
    }

    // A row the list does not have is left alone.
    void updateElem(int row, const std::function<void(Element&)>& change)
    {
        if (row < 0 || static_cast<std::size_t>(row) >= elements.size())
            return;
        change(elements[row]);
        const QModelIndex changed = index(row, 0);
        Q_EMIT dataChanged(changed, changed, {});
    }

    // Announces the row with the roles only when the change says it changed something.
    bool updateElem(int row, const std::function<bool(Element&)>& change, const QList<int>& changedRoles)
    {
        if (row < 0 || static_cast<std::size_t>(row) >= elements.size() || !change(elements[row]))
            return false;
        const QModelIndex changed = index(row, 0);
        Q_EMIT dataChanged(changed, changed, changedRoles);
        return true;
    }

    // Runs the change on every row; each row it changed is announced with the roles.
    void updateElems(const std::function<bool(Element&)>& change, const QList<int>& changedRoles)
    {
        for (int row = 0; row < rowCount(); ++row)
            updateElem(row, change, changedRoles);
    }

    // Sets one member of a row and announces it with its role, only when the value differs.
    template <typename Field>
    bool updateField(int row, Field Element::*field, const Field& value, int role)
    {
        return updateElem(
            row,
            [field, &value](Element& element) {
                if (element.*field == value)
                    return false;
                element.*field = value;
                return true;
            },
            {role});
    }

    // Replaces every row in one model reset, or clears them without new
    // elements; an empty model that stays empty sends nothing.
    void reset(std::optional<Container> newElements = std::nullopt)
    {
        if (elements.empty() && (!newElements || newElements->empty()))
            return;
        beginResetModel();
        if (newElements)
            elements = std::move(*newElements);
        else
            elements.clear();
        endResetModel();
    }

    void updateAllElems(const std::function<void(Element&)>& change)
    {
        if (elements.empty())
            return;
        for (auto& element : elements)
            change(element);
        Q_EMIT dataChanged(index(0, 0), index(static_cast<int>(elements.size()) - 1, 0), {});
    }

    void insertElem(int row, const Element& element)
    {
        beginInsertRows(QModelIndex(), row, row);
        elements.insert(elements.begin() + row, element);
        endInsertRows();
    }

    template <typename Range>
    void insertElems(int row, const Range& range)
    {
        const auto count = static_cast<int>(std::distance(std::begin(range), std::end(range)));
        if (count == 0)
            return;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        elements.insert(elements.begin() + row, std::begin(range), std::end(range));
        endInsertRows();
    }

    // Rows first up to, not including, last; an empty span changes nothing.
    void removeElems(int first, int last)
    {
        if (first >= last)
            return;
        beginRemoveRows(QModelIndex(), first, last - 1);
        elements.erase(elements.begin() + first, elements.begin() + last);
        endRemoveRows();
    }

    std::vector<Role> roles;
    Container elements;
};

} // namespace ui::common
