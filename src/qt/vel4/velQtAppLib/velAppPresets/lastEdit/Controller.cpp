/*
 * Links the stored last edits to the corrections of the open images. Saving writes to the database
 * first and adds the returned row to the model, so a listed edit has a database id; deleting
 * likewise takes the row out of the model only after the database reports success. Applying reads
 * the corrections back from the model and, on the path with the popup, records an undoable history
 * command.
 */
#include "lastEdit/Controller.h"

#include "common/DBUtils.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"
#include "interfaces/IVelCorrectionController.h"
#include "preset/PresetPopups.h"

#include "ValueToJson.h"

#include <common/db/IController.h>

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace ui::lastEdit {

Controller::Controller(std::shared_ptr<IVelCorrectionController> correctionController,
                       std::shared_ptr<ui::history::HistoryCommandController> historyController,
                       const ::common::db::IController& database, int maxCount,
                       ::common::db::ApplicationType applicationType)
    : m_maxCount(maxCount), m_applicationType(applicationType), m_database(database),
      m_correctionController(std::move(correctionController)), m_historyController(std::move(historyController))
{
    m_database.lastEdits(m_applicationType, this,
                         [this](std::optional<std::vector<::common::db::lastEdit::Data>>&& rows) {
                             if (rows)
                                 m_model.prependLastEdits(*rows);
                             else
                                 ui::common::db::showDatabaseErrorMessage();
                         });
}

Controller::~Controller() = default;

void Controller::saveLastEdit(bool saveAll)
{
    std::vector<Orv::Dictionary> dictionaries;
    if (saveAll && m_historyController)
        dictionaries = m_historyController->getAllStacksStateDictionaries();
    else if (!saveAll && m_correctionController)
        dictionaries.push_back(m_correctionController->getCurrentCorrections());
    for (const Orv::Dictionary& dictionary : dictionaries) {
        // An image without corrections leaves no entry.
        if (dictionary.Empty())
            continue;
        const std::optional<::common::db::lastEdit::Data> row = m_database.createLastEdit(
            m_applicationType, QDateTime::currentDateTimeUtc(), vel::ValueToJson(Orv::Value(dictionary)));
        // A failure ends the whole save: with three images and an error on the second, the first
        // stays stored and the third is not tried.
        if (!row) {
            ui::common::db::showDatabaseErrorMessage();
            return;
        }
        m_model.prependLastEdits({*row});
        trim();
    }
}

void Controller::trim()
{
    // The newest edit is row 0, so the surplus is at the end: with a maximum of 20 and 22 rows,
    // rows 21 and 20 go. Counting down keeps the remaining row numbers valid even if a deletion
    // completes during the loop.
    for (int row = m_model.rowCount() - 1; row >= m_maxCount; --row)
        deleteFromDatabase(m_model.idAt(row));
}

void Controller::deleteFromDatabase(int id)
{
    // Surplus rows stay in the model until their deletion is confirmed, so the next trim meets
    // them again; the set stops a second request. A failed deletion leaves the set too and can be
    // asked for again.
    if (!m_pendingDeletions.insert(id).second)
        return;
    m_database.deleteLastEdit(this, id, [this, id](bool ok) {
        m_pendingDeletions.erase(id);
        if (ok)
            m_model.remove(id);
        else
            ui::common::db::showDatabaseErrorMessage();
    });
}

void Controller::applyLastEdit()
{
    if (m_model.rowCount() == 0) {
        qCritical() << "last edits are absent";
        return;
    }
    // The last row holds the oldest edit.
    const Orv::Dictionary corrections = m_model.dictionaryById(m_model.idAt(m_model.rowCount() - 1));
    if (corrections.Empty()) {
        qCritical() << "last edit is absent";
        return;
    }
    if (m_correctionController)
        m_correctionController->applyLastEdit(corrections);
}

void Controller::applyLastEdit(int id, bool append)
{
    const Orv::Dictionary corrections = m_model.dictionaryById(id);
    if (corrections.Empty()) {
        qCritical() << "last edit is absent";
        return;
    }
    if (!m_correctionController)
        return;
    // Read before the popup opens, because the row may be gone from the model by the time the
    // callback runs.
    const QString label = m_model.idToIndex(id).data(Model::CreationTimeRole).toString();
    // The popup can outlive this controller; the guarded pointer then becomes null and the
    // callback does nothing.
    const QPointer<Controller> self(this);
    ui::preset::applyPopup(m_correctionController, corrections, append, [self, label](const Orv::Dictionary& before) {
        if (!self || !self->m_historyController)
            return;
        CorrectionsRequest request = CorrectionsRequest::display();
        // The popup supplies only the state before the change, so the state after it is fetched
        // here for the history command.
        const Orv::Dictionary after = self->m_correctionController->getCorrections(request, QString(), true);
        self->m_historyController->pushCommand(new ui::history::PresetCommand(
            label, {QStringLiteral("LastEdit")}, after, before, self->m_correctionController,
            self->m_historyController.get()));
    });
}

void Controller::deleteLastEdit(int id)
{
    const QPointer<Controller> self(this);
    ui::preset::deletePopup([self, id](const ui::velControls::PopupContent*) {
        if (self)
            self->deleteFromDatabase(id);
    });
}

} // namespace ui::lastEdit
