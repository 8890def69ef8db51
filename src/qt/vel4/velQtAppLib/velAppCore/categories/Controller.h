#pragma once

#include "categories/CategoriesTypeModel.h"
#include "categories/IController.h"
#include "categories/Model.h"

#include <common/db/Types.h>

#include <QJSValue>
#include <QModelIndex>
#include <QRegularExpressionValidator>
#include <QString>
#include <QVariant>

namespace ui::notification {
class Controller;
}

namespace ui::settings {
class Settings;
}

namespace ui::categories {

// Settings of the application's own group: the categories switch and the current category.
extern const QString kCategoriesEnabledKey;
extern const QString kSelectedCategoryIdKey;
// The name a user gives a category: at least one character, on one line.
extern QRegularExpressionValidator kCategoryNameValidator;

// The categories of the running application: loads them, keeps the current
// one and the on/off switch, creates, renames, deletes, hides and shows them
// through popups and tells the user of each change in the notification bar.
class Controller : public IController {
    Q_OBJECT
    Q_PROPERTY(ui::categories::Model* model READ model CONSTANT)
    Q_PROPERTY(ui::categories::CategoriesTypeModel* categoryTypeModel READ categoryTypeModel CONSTANT)
    Q_PROPERTY(QVariant currentCategoryId READ currentCategoryId WRITE setCurrentCategoryId NOTIFY
                   currentCategoryIdChanged)
    Q_PROPERTY(bool categoriesEnabled MEMBER m_categoriesEnabled WRITE setCategoriesEnabled NOTIFY
                   categoriesEnabledChanged)

public:
    Controller(const ::common::db::IController& database, ::common::db::ApplicationType type,
               ui::settings::Settings& settings, ui::notification::Controller* notifications,
               QObject* parent = nullptr);

    Model* model() override { return &m_model; }
    CategoriesTypeModel* categoryTypeModel() override { return &m_typeModel; }
    const ::common::db::IController& database() const override { return m_database; }
    bool isLoaded() const override { return m_loaded; }
    int findCategory(const QString& name) const override;
    // The stored id while categories are enabled; invalid while they are not.
    QVariant currentCategoryId() const override;
    void setCurrentCategoryId(QVariant id) override;
    void setCategoriesEnabled(bool enabled) override;

    // Asks for a name; the callback gets the new category's id.
    Q_INVOKABLE void createCategoryPopup(QJSValue callback) override;
    Q_INVOKABLE void renameCategoryPopup(int categoryId) override;
    // isPersonal null: every category; else those of that library.
    Q_INVOKABLE void setAllCategoriesVisible(bool visible, QVariant isPersonal) override;
    Q_INVOKABLE void copyCategoriesInfo(int categoryIdFrom, int categoryIdTo) override;
    Q_INVOKABLE void deleteCategory(int categoryId);
    // Around a visit of the settings window: its changes are kept or discarded together.
    Q_INVOKABLE void beginTransaction();
    Q_INVOKABLE void endTransaction(bool commitChanges);
    Q_INVOKABLE void reloadModel();

private:
    QModelIndex modelIndexById(int categoryId) const;
    // The displayed name; empty for an id no row has.
    QString nameOf(int categoryId) const;
    void connectNotifications();
    void notify(const QString& text, QMetaObject::Connection connection = {});

    const ::common::db::ApplicationType m_type;
    const ::common::db::IController& m_database;
    Model m_model;
    ui::settings::Settings& m_settings;
    CategoriesTypeModel m_typeModel;
    QVariant m_currentCategoryId;
    bool m_categoriesEnabled = true;
    bool m_loaded = false;
    ui::notification::Controller* m_notifications;
};

} // namespace ui::categories
