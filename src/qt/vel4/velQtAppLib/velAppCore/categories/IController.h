#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>

namespace common::db {
class IController;
}

namespace ui::categories {

class CategoriesTypeModel;
class Model;

// The categories of the running application as the owners of memberships
// (presets, filters, profiles) see them: the owners follow categoryDeleted
// and copyCategoriesInfoRequested and change their own rows.
class IController : public QObject {
    Q_OBJECT

public:
    explicit IController(QObject* parent = nullptr) : QObject(parent) {}

    virtual Model* model() = 0;
    virtual CategoriesTypeModel* categoryTypeModel() = 0;
    virtual int findCategory(const QString& name) const = 0;
    virtual void createCategoryPopup(QJSValue callback) = 0;
    virtual void renameCategoryPopup(int categoryId) = 0;
    virtual void setAllCategoriesVisible(bool visible, QVariant isPersonal) = 0;
    virtual void setCurrentCategoryId(QVariant id) = 0;
    virtual QVariant currentCategoryId() const = 0;
    virtual void setCategoriesEnabled(bool enabled) = 0;
    virtual void copyCategoriesInfo(int categoryIdFrom, int categoryIdTo) = 0;
    virtual const ::common::db::IController& database() const = 0;
    virtual bool isLoaded() const = 0;

Q_SIGNALS:
    void currentCategoryIdChanged();
    void categoriesEnabledChanged();
    void copyCategoriesInfoRequested(int categoryIdFrom, int categoryIdTo);
    void categoryDeleted(int categoryId);
    // A reload has finished, whether or not the database answered.
    void categoriesReloaded();
};

} // namespace ui::categories
