#pragma once

#include "lastEdit/Model.h"

#include <common/db/Types.h>

#include <QObject>
#include <memory>
#include <set>

class IVelCorrectionController;

namespace common::db {
class IController;
}
namespace ui::history {
class HistoryCommandController;
}

namespace ui::lastEdit {

// The corrections of the results last saved, exported or applied, kept in
// the database (at most maxCount once the database confirmed the removal of
// the surplus) and applied to another image in one step.
class Controller : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::lastEdit::Model* model READ model CONSTANT)

public:
    // The database must outlive the controller.
    Controller(std::shared_ptr<IVelCorrectionController> correctionController,
               std::shared_ptr<ui::history::HistoryCommandController> historyController,
               const ::common::db::IController& database, int maxCount, ::common::db::ApplicationType applicationType);
    ~Controller() override;

    // With saveAll the state of every open image, else the current one.
    Q_INVOKABLE void saveLastEdit(bool saveAll = false);
    // The menu's action: the oldest entry kept, with no popup.
    Q_INVOKABLE void applyLastEdit();
    Q_INVOKABLE void applyLastEdit(int id, bool append = false);
    // After confirmation.
    Q_INVOKABLE void deleteLastEdit(int id);

    Model* model() { return &m_model; }

private:
    void trim();
    void deleteFromDatabase(int id);

    int m_maxCount;
    ::common::db::ApplicationType m_applicationType;
    const ::common::db::IController& m_database;
    Model m_model;
    std::shared_ptr<IVelCorrectionController> m_correctionController;
    std::shared_ptr<ui::history::HistoryCommandController> m_historyController;
    // Asked to delete, not confirmed yet: asked once only.
    std::set<int> m_pendingDeletions;
};

} // namespace ui::lastEdit
