#include "LoadingItems.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QVariant>
#include <unordered_map>

namespace ui::window {

namespace {

// Loader.Loading and Image.Loading share the value.
constexpr int kLoading = 2;

// What a type's items are asked: found once per type and search, since the
// searches run before every frame over the whole window, and a look-up by
// name or by class name costs more than the rest of the search.
struct Traits {
    // Its `status` as a loader's or an image's, or invalid.
    QMetaProperty status;
    // Its boolean `loading`, or invalid.
    QMetaProperty loading;
};

bool inheritsClass(const QMetaObject& type, const char* className)
{
    for (const QMetaObject* each = &type; each; each = each->superClass())
        if (qstrcmp(each->className(), className) == 0)
            return true;
    return false;
}

Traits traitsOf(const QMetaObject& type)
{
    Traits traits;
    if (inheritsClass(type, "QQuickLoader") || inheritsClass(type, "QQuickImageBase")) {
        const int status = type.indexOfProperty("status");
        if (status >= 0)
            traits.status = type.property(status);
    }
    const int loading = type.indexOfProperty("loading");
    if (loading >= 0 && type.property(loading).metaType().id() == QMetaType::Bool)
        traits.loading = type.property(loading);
    return traits;
}

// The traits of each type met in one search. A type's meta-object stays
// while its items do, which the search does not change.
class Search {
public:
    const Traits& of(const QQuickItem& item)
    {
        const QMetaObject* type = item.metaObject();
        auto found = known.find(type);
        if (found == known.end())
            found = known.emplace(type, traitsOf(*type)).first;
        return found->second;
    }

private:
    std::unordered_map<const QMetaObject*, Traits> known;
};

bool loadingBy(const Traits& traits, const QQuickItem& item)
{
    return traits.status.isValid() && traits.status.read(&item).toInt() == kLoading;
}

bool awaitingBy(const Traits& traits, const QQuickItem& item)
{
    return traits.loading.isValid() && traits.loading.read(&item).toBool();
}

// Without a list to fill, stops at the first one found and answers it.
QQuickItem* collect(Search& search, QQuickItem* item, QList<QQuickItem*>* found, bool awaited)
{
    if (!item->isVisible())
        return nullptr;
    const Traits& traits = search.of(*item);
    if (loadingBy(traits, *item) || (awaited && awaitingBy(traits, *item))) {
        if (!found)
            return item;
        found->append(item);
    }
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* first = collect(search, child, found, awaited); first && !found)
            return first;
    return nullptr;
}

} // namespace

bool awaitsContent(const QQuickItem& item)
{
    return awaitingBy(traitsOf(*item.metaObject()), item);
}

bool isLoading(const QQuickItem& item)
{
    return loadingBy(traitsOf(*item.metaObject()), item);
}

QList<QQuickItem*> loadingItems(QQuickItem* root)
{
    QList<QQuickItem*> found;
    Search search;
    if (root)
        collect(search, root, &found, false);
    return found;
}

bool anyComing(QQuickItem* root)
{
    return firstComing(root) != nullptr;
}

QQuickItem* firstComing(QQuickItem* root)
{
    Search search;
    return root ? collect(search, root, nullptr, true) : nullptr;
}

} // namespace ui::window
