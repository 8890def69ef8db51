/*
 * Makes the category types known to the QML engine through two helpers that use one string as
 * module name and type name alike; it has to run before QML that imports them is loaded.
 */
#include "categories/QmlTypes.h"

#include "categories/CategoryProxyModels.h"
#include "categories/Model.h"

#include <common/db/Types.h>

#include <QQmlEngine>

namespace ui::categories {

namespace {

template <typename T>
void registerCreatable(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}

template <typename T>
void registerUncreatable(const char* name)
{
    qmlRegisterUncreatableType<T>(name, 1, 0, name, QStringLiteral("Can not create %1 in QML").arg(name));
}

} // namespace

void registerQmlTypes()
{
    registerCreatable<AvailableCustomCategoriesModel>("AvailableCustomCategoriesModel");
    registerCreatable<ProxySortingModelByFavouritesAndNameAndDisabled>("ProxySortingModelByFavouritesAndNameAndDisabled");
    registerCreatable<ProxySortingModelForCategoriesInSettings>("ProxySortingModelForCategoriesInSettings");
    registerUncreatable<Model>("CategoriesModel");
    registerUncreatable<Model>("CategoriesModelRoles");
    // category is a namespace, so its meta-object is registered in place of a class and QML can
    // reach just the enums.
    qmlRegisterUncreatableMetaObject(::common::db::category::staticMetaObject, "CategoryType", 1, 0, "CategoryType",
                                     QStringLiteral("Error: only enums"));
}

} // namespace ui::categories
