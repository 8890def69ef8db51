/*
 * Connects the category model with the database, the settings, the popups and the notification
 * bar. A reload empties the model, asks the database and, in the callback, picks the current
 * category before it appends the rows. Popup handlers change the model later, when the user
 * answers, and so guard against a controller that is gone by then. Most messages are not sent by
 * the method that makes a change but by the handlers of connectNotifications, which listen to the
 * model's signals.
 */
#include "categories/Controller.h"

#include "common/DBUtils.h"
#include "common/TextInputPopup.h"
#include "common/Utils.h"
#include "notification/Controller.h"
#include "settings/Settings.h"

#include <common/db/IController.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

namespace ui::categories {

const QString kCategoriesEnabledKey = QStringLiteral("categoriesEnabled");
const QString kSelectedCategoryIdKey = QStringLiteral("selectedCategoryId");
// Both name popups get the address of this one object, so a change to the pattern affects creating
// and renaming alike.
QRegularExpressionValidator kCategoryNameValidator{QRegularExpression(QStringLiteral(".+"))};

namespace {

using ::common::db::category::Data;
using ui::common::TextInputPopup;
using ui::velControls::PopupContent;

const QString kNewCategoryAsFavoriteKey = QStringLiteral("NewCategoryAsFavorite");
const QString kShowDeleteCategoryKey = QStringLiteral("showDeleteCategory");

QString notificationText(const char* text)
{
    // Looks the text up in the translation context of the notification controller; tr() would
    // search this class's context instead.
    return QCoreApplication::translate("ui::notification::Controller", text);
}

// The store's file gives a number back as text; the id stays the number it
// was, so that views compare it with the rows' ids. Anything else as it is.
QVariant storedCategoryId(const ui::settings::Settings& settings)
{
    // A missing entry comes back as an invalid variant, fails the number test and stays invalid,
    // which lets reloadModel choose a first category.
    const QVariant stored = settings.prefixedValue(kSelectedCategoryIdKey, QVariant());
    bool isNumber = false;
    const int id = stored.toInt(&isNumber);
    return isNumber ? QVariant(id) : stored;
}

void showPopup(PopupContent* content)
{
    ui::velControls::PopupController::instance().showPopup(content);
}

} // namespace

Controller::Controller(const ::common::db::IController& database, ::common::db::ApplicationType type,
                       ui::settings::Settings& settings, ui::notification::Controller* notifications, QObject* parent)
    : IController(parent), m_type(type), m_database(database), m_model(database), m_settings(settings),
      m_currentCategoryId(storedCategoryId(settings)),
      m_categoriesEnabled(settings.prefixedValue(kCategoriesEnabledKey, true).toBool()), m_loaded(false),
      m_notifications(notifications)
{
    // The load is requested before the handlers are connected. If the answer comes later, m_loaded
    // is still false while the rows are appended, so the first load announces nothing either way.
    reloadModel();
    connectNotifications();
}

int Controller::findCategory(const QString& name) const
{
    return m_model.findCategory(name);
}

QVariant Controller::currentCategoryId() const
{
    // Only the reading is masked; the id itself survives while categories are switched off.
    return m_categoriesEnabled ? m_currentCategoryId : QVariant();
}

void Controller::setCurrentCategoryId(QVariant id)
{
    // Compares with the stored id, not with what currentCategoryId() returns. While categories are
    // off, a new id is still saved and signalled, though the getter stays invalid.
    if (id == m_currentCategoryId)
        return;
    m_currentCategoryId = id;
    m_settings.setPrefixedValue(kSelectedCategoryIdKey, id);
    Q_EMIT currentCategoryIdChanged();
}

void Controller::setCategoriesEnabled(bool enabled)
{
    if (enabled == m_categoriesEnabled)
        return;
    m_categoriesEnabled = enabled;
    m_settings.setPrefixedValue(kCategoriesEnabledKey, enabled);
    Q_EMIT categoriesEnabledChanged();
    // The visible id depends on the switch: with 7 stored, switching off changes it from 7 to
    // invalid, and switching on brings 7 back.
    Q_EMIT currentCategoryIdChanged();
}

void Controller::reloadModel()
{
    // Copied before clear(), because views that react to the emptied model may set another current
    // id; the callback puts this one back.
    const QVariant kept = m_currentCategoryId;
    m_loaded = false;
    m_model.clear();
    m_database.categories(m_type, &m_model, [this, kept](std::optional<std::vector<Data>>&& categories) {
        if (categories) {
            // Chosen before the rows reach the views: a view whose current
            // category is none of its rows makes its own first row current,
            // and its rows are sorted otherwise than the database lists them.
            if (kept.isValid() && m_categoriesEnabled)
                setCurrentCategoryId(kept);
            else if (!m_currentCategoryId.isValid() && m_categoriesEnabled && !categories->empty())
                setCurrentCategoryId(categories->front().id);
            m_model.append(*categories);
        } else {
            ui::common::db::showDatabaseErrorMessage();
        }
        // Set after the append, since the rowsInserted handler uses the flag to tell a reload from
        // a new category. It is set after a failed load too, when the model stays empty.
        m_loaded = true;
        Q_EMIT categoriesReloaded();
    });
}

void Controller::createCategoryPopup(QJSValue callback)
{
    if (!callback.isCallable()) {
        qWarning() << "Callback should be callable!";
        return;
    }
    // The popup queue outlives every controller.
    const QPointer<Controller> self(this);
    const auto create = [self, callback](const TextInputPopup* popup) mutable {
        if (!self || !popup)
            return;
        // Read before the callback runs, because the choice is saved at the end whether or not the
        // creation succeeded.
        const bool favorite = popup->checkBoxValue();
        if (const std::optional<Data> created =
                self->m_database.createCategory(self->m_type, popup->getInputText(), favorite)) {
            // The row must be in the model before the callback runs: the callback may pass the new
            // id to copyCategoriesInfo, which looks it up there. The insertion also raises the
            // "created" message that such a copy then replaces.
            self->m_model.append({*created});
            callback.call({QJSValue(created->id)});
        } else {
            // Not from inside the popup's own answer.
            QMetaObject::invokeMethod(
                self.data(), [] { ui::common::db::showDatabaseErrorMessage(); }, Qt::QueuedConnection);
        }
        // Checked again because the callback ran script code, which may have ended this
        // controller.
        if (self)
            self->m_settings.setValue(kNewCategoryAsFavoriteKey, favorite);
    };
    auto* popup = new TextInputPopup(tr("Create new Category"), QString(), tr("Category name"), QString(),
                                     {tr("Create"), tr("Cancel")}, {create, {}}, tr("Make favorite"), QString(),
                                     false, m_settings.value(kNewCategoryAsFavoriteKey, false).toBool(), {},
                                     QString());
    popup->setValidator(&kCategoryNameValidator);
    showPopup(popup);
}

void Controller::renameCategoryPopup(int categoryId)
{
    // An unknown id is logged by modelIndexById and opens no popup.
    const QModelIndex index = modelIndexById(categoryId);
    if (!index.isValid())
        return;
    // Follows the row; after a reload it denotes none, and the rename does nothing.
    const QPersistentModelIndex target(index);
    const QPointer<Controller> self(this);
    const auto rename = [self, target](const TextInputPopup* popup) {
        // No message is sent here; the dataChanged handler announces a rename when the model
        // reports NameRole alone.
        if (self && popup)
            self->m_model.setData(target, popup->getInputText(), Model::NameRole);
    };
    auto* popup = new TextInputPopup(tr("Rename Category"), QString(), tr("Rename Category"), QString(),
                                     {tr("Rename"), tr("Cancel")}, {rename, {}}, QString(), QString(), false, false,
                                     {}, index.data(Model::NameRole).toString());
    popup->setValidator(&kCategoryNameValidator);
    showPopup(popup);
}

void Controller::deleteCategory(int categoryId)
{
    const QPointer<Controller> self(this);
    const auto remove = [self, categoryId](const PopupContent*) {
        if (!self)
            return;
        // Looked up when the user confirms, not when the popup opens, since a reload in between
        // can move or remove the row.
        const QModelIndex index = self->modelIndexById(categoryId);
        // The tests run from left to right, so removeRow is reached only for an existing custom
        // category. Owners of memberships hear of the deletion only after the row is gone.
        if (index.isValid() && self->m_model.isCustomCategory(categoryId) && self->m_model.removeRow(index.row()))
            Q_EMIT self->categoryDeleted(categoryId);
        else
            ui::common::db::showDatabaseErrorMessage();
    };
    showPopup(new PopupContent(
        PopupContent::DoNotShowAgainPopup, tr("Delete Category"), QString(),
        tr("Are you sure you want to delete Category? Content that is inside this category won`t be deleted."),
        kShowDeleteCategoryKey, {tr("Delete"), tr("Cancel")}, {remove, {}}, QString(), false));
}

void Controller::setAllCategoriesVisible(bool visible, QVariant isPersonal)
{
    // When the model reports no success there is no message.
    if (!m_model.setAllVisible(visible, isPersonal))
        return;
    // Null has to be tested first, as toBool() on it gives false and would name the wrong library.
    const QString library = isPersonal.isNull()     ? ui::common::translateShared("All")
                            : isPersonal.toBool() ? ui::common::translateShared("Personal")
                                                  : ui::common::translateShared("Vel");
    // The letter after the blank is the Cyrillic U+0441: the texts are translation keys as they stand.
    notify((visible ? tr("%1 \u0441ategories are unhidden") : tr("%1 \u0441ategories are hidden")).arg(library));
}

void Controller::copyCategoriesInfo(int categoryIdFrom, int categoryIdTo)
{
    // Only the target has to be custom; the source may be any category. The copying itself is left
    // to the receivers of the signal.
    if (!m_model.isCustomCategory(categoryIdTo)) {
        qWarning().noquote() << QStringLiteral("Category with id %1 is not custom").arg(categoryIdTo);
        return;
    }
    Q_EMIT copyCategoriesInfoRequested(categoryIdFrom, categoryIdTo);
}

void Controller::beginTransaction()
{
    m_database.beginTransaction();
}

void Controller::endTransaction(bool commitChanges)
{
    m_database.endTransaction(commitChanges);
    // After a rollback the model still holds the discarded edits, so it is read again; after a
    // commit it already matches.
    if (!commitChanges)
        reloadModel();
}

QModelIndex Controller::modelIndexById(int categoryId) const
{
    const std::optional<int> row = m_model.rowOf(categoryId);
    if (!row) {
        qCritical().noquote() << "Failed to find category with id " + QString::number(categoryId);
        return {};
    }
    return m_model.index(*row, 0);
}

QString Controller::nameOf(int categoryId) const
{
    // Unlike modelIndexById, a missing row is not logged here, as an empty name is an acceptable
    // answer for a message text.
    const std::optional<int> row = m_model.rowOf(categoryId);
    return row ? m_model.index(*row, 0).data(Model::NameRole).toString() : QString();
}

void Controller::notify(const QString& text, QMetaObject::Connection connection)
{
    if (m_notifications)
        m_notifications->showNotification(ui::notification::Model::Info, text, std::move(connection));
    else
        QObject::disconnect(connection);
}

void Controller::connectNotifications()
{
    if (!m_notifications)
        return;
    // The sender is a member of this controller and the context is m_notifications, so the
    // connection ends with whichever is destroyed first.
    connect(&m_model, &QAbstractItemModel::dataChanged, m_notifications,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Only a change of one role in one row is announced. A change reported for rows 0
                // to 9 is skipped here; setAllCategoriesVisible sends one message for the whole
                // set.
                if (topLeft.row() != bottomRight.row() || roles.size() != 1)
                    return;
                const QString name = topLeft.data(Model::NameRole).toString();
                if (roles.front() == Model::IsHiddenRole)
                    notify(notificationText(topLeft.data(Model::IsHiddenRole).toBool() ? "%1 is hidden"
                                                                                         : "%1 is unhidden")
                               .arg(name));
                else if (roles.front() == Model::NameRole)
                    notify(notificationText("%1 is renamed").arg(name));
            });
    // Listens before the removal, because the name can only be read while the row still exists.
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, m_notifications,
            [this](const QModelIndex&, int first, int) {
                notify(notificationText("%1 is deleted").arg(m_model.index(first, 0).data(Model::NameRole).toString()));
            });
    connect(&m_model, &QAbstractItemModel::rowsInserted, m_notifications, [this](const QModelIndex&, int first, int last) {
        // The rows of a reload are no new categories, however few they are.
        if (first != last || !m_loaded)
            return;
        // The id is kept rather than the row, since later insertions and removals can shift rows.
        const int id = m_model.index(first, 0).data(Model::IdRole).toInt();
        // Lives as long as the notification stays the current one.
        QMetaObject::Connection copied =
            connect(this, &IController::copyCategoriesInfoRequested, m_notifications, [this, id](int from, int to) {
                // Ignores copies into other categories. If 12 was just created and 3 is copied
                // into it, the signal carries 3 and 12, and the "created" text gives way to the
                // "copy of" text.
                if (to == id)
                    notify(notificationText("A new Category %1 has been created as a copy of %2 Category")
                               .arg(nameOf(to), nameOf(from)));
            });
        notify(notificationText("A new Category %1 has been created").arg(nameOf(id)), std::move(copied));
    });
}

} // namespace ui::categories
