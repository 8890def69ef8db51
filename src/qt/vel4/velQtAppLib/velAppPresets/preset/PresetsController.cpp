/*
 * Carries a preset from popup, file or database into the model and the correction stack.
 * Construction runs the first-launch takeover, fills the model from the database and then connects
 * the model's signals, so later edits and removals of rows are written back by writeRows and
 * deleteRow. New presets go the other way: they are stored first, and the stored row, with its id,
 * is appended to the model. Popup actions come back through callbacks that hold the controller
 * weakly and find presets by name, since rows can move while a popup is open.
 */
#include "preset/PresetsController.h"

#include "categories/CategoryLinks.h"
#include "categories/IController.h"
#include "categories/Model.h"
#include "common/ApplicationConfiguration.h"
#include "common/DBUtils.h"
#include "statistics/MixpanelEventSender.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"
#include "interfaces/IVelCorrectionController.h"
#include "notification/Controller.h"
#include "preset/PresetCategoryNames.h"
#include "preset/PresetPopups.h"
#include "preset/PresetsModel.h"
#include "preset/PresetsValidator.h"

#include "ICoordinateConverter.h"
#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "IVelPlugin.h"
#include "ValueToJson.h"

#include <common/db/IController.h>
#include <vuz/FileUtils.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <algorithm>
#include <exception>

namespace ui::preset {

namespace {

// The translation context under which the notification texts are looked up; it has to match the
// context in the translation files, or the untranslated text is shown.
constexpr const char* kNotificationContext = "ui::notification::Controller";

// valueToKey returns null for a value without an enumerator, so the number itself is printed then:
// an undeclared 42 becomes "42".
QString typeKey(int type)
{
    const char* key = QMetaEnum::fromType<Preset::Type>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(type);
}

// Null for a null engine as well as for an engine of another kind, because the cast gives null in
// both cases; imageProportion then uses its fallback.
std::shared_ptr<vel::plugin::logic::ICoordinateConverter>
coordinateConverterOf(const std::shared_ptr<vel::plugin::logic::IProcessingEngine>& engine)
{
    const auto general = std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(engine);
    return general ? general->getCoordinateConverter() : nullptr;
}

} // namespace

// Delegates with the standard legacy step. The lambda reads the convertor and the filter key from
// its argument when it is called, from importPresets in the constructor body, by which time both
// members are built.
PresetsController::PresetsController(const std::shared_ptr<vel::plugin::logic::IVelPlugin>& plugin,
                                     const std::shared_ptr<IVelCorrectionController>& correctionController,
                                     const std::shared_ptr<ui::history::HistoryCommandController>& history,
                                     QSettings& settings,
                                     const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                                     const std::shared_ptr<ui::categories::IController>& categories,
                                     ui::notification::Controller& notifications, QObject* parent)
    : PresetsController(plugin, correctionController, history, settings, statistics, categories,
                        [](PresetsController& presets) {
                            return presets.m_convertor.convertLegacyPresets(presets.m_dynamicFilterKey);
                        },
                        notifications, parent)
{
}

// The plugin and the categories are dereferenced at once and must not be null; the correction
// controller, the history and the statistics may be. Settings and notifications are kept as
// references and must outlive this object. Members are initialised in the order of their
// declaration, so the engine precedes the image container and converter taken from it, and the
// database pointer precedes the convertor that receives it.
PresetsController::PresetsController(const std::shared_ptr<vel::plugin::logic::IVelPlugin>& plugin,
                                     const std::shared_ptr<IVelCorrectionController>& correctionController,
                                     const std::shared_ptr<ui::history::HistoryCommandController>& history,
                                     QSettings& settings,
                                     const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                                     const std::shared_ptr<ui::categories::IController>& categories,
                                     LegacyStep legacyImportStep,
                                     ui::notification::Controller& notifications, QObject* parent)
    : QObject(parent), m_dynamicFilterKey(correctionController ? correctionController->getDynamicFilterKey() : ""),
      m_engine(plugin->getProcessingEngine()), m_imageContainer(m_engine ? m_engine->getImageContainer() : nullptr),
      m_coordinateConverter(coordinateConverterOf(m_engine)), m_correctionController(correctionController),
      m_history(history), m_settings(settings), m_statistics(statistics), m_database(&categories->database()),
      m_categories(categories), m_notifications(notifications),
      m_convertor(m_database, static_cast<int>(ui::common::ApplicationConfiguration::instance().type()),
                  correctionController ? correctionController->getPluginName() : std::string(),
                  [this, step = std::move(legacyImportStep)] { return step(*this); })
{
    // Comes before the model is filled, so that presets taken over are among the rows read. The
    // model pointer is still null during this call: a legacy step may use checkPresetFormat, but
    // not addImportedPreset or anything else that reaches the model.
    importPresets();
    m_model = new PresetsModel();
    m_model->setParent(this);
    reloadModel();
    connect(m_model, &QAbstractItemModel::dataChanged, this, &PresetsController::writeRows, Qt::DirectConnection);
    // The signal is sent while the row is still in the model, and the direct connection makes
    // deleteRow run at that moment. A queued call would come after the removal and find another
    // row, or none, at this position.
    connect(
        m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int) { deleteRow(first); }, Qt::DirectConnection);
    if (m_history) {
        // Any change of the history forgets the applied preset.
        connect(
            m_history.get(), &ui::history::HistoryCommandController::currentIndexChanged, this,
            [this] { m_currentPresetIndex = -1; }, Qt::DirectConnection);
    }
    // The model is the context object here, so the connection ends with the model that the lambda
    // works on.
    connect(
        m_categories.get(), &ui::categories::IController::copyCategoriesInfoRequested, m_model,
        [this](int from, int to) { m_model->copyCategoryPresets(from, to); }, Qt::DirectConnection);
    connect(
        m_categories.get(), &ui::categories::IController::categoryDeleted, m_model,
        [this](int id) { m_model->categoryDeleted(id); }, Qt::DirectConnection);
}

// The model is a QObject child and is deleted by the QObject base destructor, after the members
// declared in this class are gone.
PresetsController::~PresetsController() = default;

::common::db::ApplicationType PresetsController::applicationType() const
{
    // A cast by number: the two enumerations have to keep the same values for the same
    // application, otherwise presets are read and stored under another one.
    return static_cast<::common::db::ApplicationType>(ui::common::ApplicationConfiguration::instance().type());
}

// The launched flag kept by the database decides, so in later runs neither the convertor nor the
// legacy step is called.
void PresetsController::importPresets()
{
    if (m_database->isApplicationLaunched(applicationType())) {
        qDebug() << "Application has been already launched - skipping import presets";
        return;
    }
    // Queued because this runs inside the constructor: the filters are reloaded from the event
    // loop, after construction. With this object as the context, the call is dropped if the
    // controller is destroyed earlier.
    if (m_convertor.importPresets() && m_correctionController) {
        // The takeover may have marked dynamic filters as favourites.
        QMetaObject::invokeMethod(
            this, [this] { m_correctionController->reloadDynamicFilters(); }, Qt::QueuedConnection);
    }
}

void PresetsController::reloadModel()
{
    // No value means the query failed, while an empty vector is a valid answer. After a failure
    // the model is still reset, to an empty list, so no rows from an earlier load remain.
    m_database->presets(applicationType(), this, [this](std::optional<std::vector<::common::db::preset::Data>>&& rows) {
        std::vector<Preset> presets;
        if (!rows) {
            ui::common::db::showDatabaseErrorMessage();
        } else {
            presets.reserve(rows->size());
            for (const ::common::db::preset::Data& row : *rows) {
                Preset preset = Preset::fromDbData(row);
                // A type outside these three is logged but its row is kept, so the preset stays in
                // the list and in the database.
                if (preset.type != Preset::DEFAULT && preset.type != Preset::CUSTOM && preset.type != Preset::IMPORTED)
                    qWarning().noquote() << "Unknown preset type: " << typeKey(preset.type);
                presets.push_back(std::move(preset));
            }
        }
        qInfo() << "Presets count in DB: " << presets.size();
        m_model->resetPresets(presets);
    });
}

// Writes each row of the changed range as a whole, whichever roles changed; a change spanning rows
// 2 to 4 makes three updates. The roles matter just for the signal below.
void PresetsController::writeRows(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const Preset& preset = m_model->presetAt(row);
        m_database->updatePreset(preset.toDbData(), m_model, [](bool ok) {
            if (!ok)
                ui::common::db::showDatabaseErrorMessage();
        });
        // Sent if the model names the corrections among the changed roles, so a change of other
        // roles writes the row without announcing new corrections. The id is optional and is
        // tested before it is read.
        if (preset.id && roles.contains(PresetsModel::CorrectionsRole))
            Q_EMIT customPresetUpdated(*preset.id);
    }
}

void PresetsController::deleteRow(int row)
{
    // The database knows the preset by id, not by row, and the id can be read here because the
    // model has not removed the row yet.
    const int id = m_model->index(row, 0).data(PresetsModel::IdRole).toInt();
    m_database->deletePreset(id, m_model, [](bool ok) {
        if (!ok) {
            ui::common::db::showDatabaseErrorMessage();
            qCritical() << "Failed to delete preset from db";
        }
    });
}

// Turns an exception from the model into an empty dictionary. applyPreset and exportPresets both
// rely on this and treat an empty result as nothing to work with.
Orv::Dictionary PresetsController::presetParameters(const QString& name) const
{
    try {
        return m_model->getPresetParameters(name);
    } catch (const std::exception& error) {
        qCritical() << "Preset" << name << "has no corrections:" << error.what();
        return {};
    }
}

// The name is checked first so that an unknown preset gets its own log entry. Nothing changes in
// the model or the history here: that waits for completeApply, which the popup's completion calls.
void PresetsController::applyPreset(const QString& name, bool append)
{
    if (!m_model->findRow(name)) {
        qCritical() << "Provided preset does not exist!" << name;
        return;
    }
    const Orv::Dictionary corrections = presetParameters(name);
    if (corrections.Empty() || !m_correctionController)
        return;
    // The completion may be called after the controller is gone; the QPointer is null then and the
    // call does nothing.
    const QPointer<PresetsController> self(this);
    applyPopup(m_correctionController, corrections, append, [self, name](const Orv::Dictionary& before) {
        if (self)
            self->completeApply(name, before);
    });
}

// Records an application that has taken place. The state before comes from the popup, the state
// after is read here, and the two make up the undo step. The correction controller is not null,
// since applyPreset returns early without one.
void PresetsController::completeApply(const QString& name, const Orv::Dictionary& before)
{
    // The popup may have waited: the row is looked up again.
    const auto row = m_model->findRow(name);
    if (!row)
        return;
    // Seconds since the epoch, not milliseconds.
    m_model->setLastUsingTime(*row, QDateTime::currentSecsSinceEpoch());
    m_currentPresetIndex = *row;
    CorrectionsRequest request = CorrectionsRequest::display();
    const Orv::Dictionary after = m_correctionController->getCorrections(request, QString(), true);
    const QStringList categories = getPresetCategoryForMixpanel(*row);
    const QString text = m_model->index(*row, 0).data(PresetsModel::UiNameRole).toString();
    if (m_history) {
        // The state after goes before the state before in this argument list; both are
        // dictionaries, so swapping them would still compile and would reverse undo and redo.
        m_history->pushCommand(new ui::history::PresetCommand(text, categories, after, before, m_correctionController,
                                                              m_history.get()));
    }
}

void PresetsController::showSavePopup()
{
    const QVariant current = m_categories->currentCategoryId();
    bool isInt = false;
    const int id = current.toInt(&isInt);
    // The category choice is offered if the current id is a valid integer, the category model
    // exists and it calls that category custom. Both variant checks matter, as toInt gives 0 for a
    // value it can't convert.
    const bool custom = current.isValid() && isInt && m_categories->model() && m_categories->model()->isCustomCategory(id);
    const QPointer<PresetsController> self(this);
    savePopup(
        [self](const SavePresetPopup* popup) {
            if (!self || !popup)
                return;
            // The category is read again on confirmation, so the preset joins the one selected
            // then, not the one selected when the popup opened. An invalid variant tells
            // savePreset to add no category.
            const QVariant category = popup->saveToCategory() ? self->m_categories->currentCategoryId() : QVariant();
            self->savePreset(popup->getInputText(), popup->checkBoxValue(), category);
        },
        m_settings, this, custom);
}

// The result keeps the order of the names but may be shorter: if the first has id 4 and the second
// is not found, the list is just 4.
QList<int> PresetsController::categoryIds(const QStringList& names) const
{
    QList<int> ids;
    for (const QString& name : names) {
        const int id = m_categories->findCategory(name);
        if (id >= 0)
            ids.append(id);
        else
            qWarning() << "No category" << name << "for the preset";
    }
    return ids;
}

// Builds the preset from the corrections in force, for saving and for updating alike. It has no
// database id yet, and its corrections are empty without a correction controller.
Preset PresetsController::makeCustomPreset(const QString& name, bool withLocalAdjustments)
{
    CorrectionsRequest request{withLocalAdjustments ? 1 : 0, 0};
    const Orv::Dictionary corrections =
        m_correctionController ? m_correctionController->getCorrections(request, QString(), false) : Orv::Dictionary();
    return Preset(name, corrections, Preset::CUSTOM, categoryIds({kAllPersonalCategory, kCustomCategory}));
}

void PresetsController::sendSaveEvent(int action, const QString& name, const Orv::Dictionary& corrections)
{
    if (!m_statistics)
        return;
    // The name and the JSON are made now and moved into the lambda, so later edits can't change
    // what is reported. The lambda holds its own share of the statistics object and doesn't touch
    // the controller, which is just the context. Sending waits for the event loop, so the save or
    // update finishes first.
    QMetaObject::invokeMethod(
        this,
        [statistics = m_statistics, action, name = name.toStdString(),
         json = vel::ValueToJson(Orv::Value(corrections))] {
            statistics->sendSavePresetMixpanelEvent({action, name}, json);
        },
        Qt::QueuedConnection);
}

void PresetsController::savePreset(const QString& name, bool withLocalAdjustments, const QVariant& category)
{
    const Preset preset = makeCustomPreset(name, withLocalAdjustments);
    // The database comes first because it supplies the stored row. If that fails, the model stays
    // as it was, and no notification or event follows.
    const std::optional<::common::db::preset::Data> stored = m_database->addPreset(preset.toDbData(), applicationType());
    if (!stored) {
        QMetaObject::invokeMethod(this, [] { ui::common::db::showDatabaseErrorMessage(); }, Qt::QueuedConnection);
        return;
    }
    const QModelIndex index = m_model->append(Preset::fromDbData(*stored));
    bool isInt = false;
    const int categoryId = category.toInt(&isInt);
    // The extra category is added to those the preset already has: ids 4 and 7 with category 12
    // become 4, 7, 12. It is set through the model after the append, so that the change is
    // signalled and writeRows stores it.
    if (category.isValid() && isInt) {
        QList<int> ids = ui::categories::categoryIdsOf(index.data(PresetsModel::CategoryIdsRole)).value_or(QList<int>());
        ids.append(categoryId);
        m_model->setData(index, QVariant::fromValue(ids), PresetsModel::CategoryIdsRole);
    }
    m_notifications.showNotification(
        ui::notification::Model::Info,
        QCoreApplication::translate(kNotificationContext, "%1 successfully saved").arg(stored->name));
    // Action 0 stands for a new preset, 1 in updatePreset for a changed one.
    sendSaveEvent(0, name, preset.parameters);
}

void PresetsController::updateCustomPreset(const QString& name)
{
    const QPointer<PresetsController> self(this);
    updatePopup([self, name](const ui::common::CheckboxPopup* popup) {
        if (self && popup)
            self->updatePreset(name, popup->checkBoxValue());
    });
}

// There is no database call here: the model takes over the new corrections, and its change signal
// leads to writeRows.
void PresetsController::updatePreset(const QString& name, bool withLocalAdjustments)
{
    const Preset preset = makeCustomPreset(name, withLocalAdjustments);
    m_model->update(preset);
    sendSaveEvent(1, name, preset.parameters);
}

void PresetsController::showDeletePopup(const QString& name)
{
    const QPointer<PresetsController> self(this);
    deletePopup([self, name](const ui::velControls::PopupContent*) {
        if (self)
            self->deletePreset(name);
    });
}

// Removing the row from the model makes it signal the removal beforehand, and deleteRow then
// deletes the database row.
void PresetsController::deletePreset(const QString& name)
{
    m_model->remove(name);
    m_notifications.showNotification(
        ui::notification::Model::Info,
        QCoreApplication::translate(kNotificationContext, "%1 successfully removed").arg(name));
}

void PresetsController::renamePreset(const QString& fileName, const QString& newName, int type)
{
    if (type == Preset::DEFAULT) {
        qWarning() << "Default preset can't be renamed!";
        return;
    }
    const auto row = m_model->findRow(fileName);
    if (!row) {
        qWarning() << "No preset" << fileName << "to rename";
        return;
    }
    // The type given by the caller is compared with the stored one, so a default preset passed in
    // as a custom one is refused here although it got past the first test.
    if (m_model->typeAt(*row) != type) {
        qWarning() << "Preset" << fileName << "can't be renamed to" << newName << "because it has different type!";
        return;
    }
    m_model->rename(fileName, newName);
}

// The same test that addImportedPreset uses to find a free name, so typed and imported names are
// judged alike.
bool PresetsController::isPresetNameUnique(const QString& name) const
{
    return m_model->isNameFree(name);
}

// The URL names the target folder, not a file; the file name is derived from the preset's name.
void PresetsController::exportPresets(const QUrl& url, Preset::Type type, const QString& name) const
{
    const std::wstring folder = vuz::fromUtf8(url.toLocalFile().toStdString());
    QStringList names;
    if (!name.isEmpty()) {
        names.append(name);
    } else {
        for (const Preset& preset : m_model->presetsOfType(type))
            names.append(preset.name);
    }
    for (const QString& presetName : names) {
        const Orv::Dictionary corrections = presetParameters(presetName);
        // The first preset without corrections, or whose export fails, ends the loop: files
        // written before it stay, and the presets after it are not tried.
        if (corrections.Empty() || !PresetConvertor::exportPreset(corrections, presetName.toStdString(), folder)) {
            qDebug() << "Custom preset" << presetName << ".json was not exported!";
            return;
        }
    }
}

// Chooses the reader by the last suffix, ignoring case: "Look.JSON" is read as JSON and "a.np.qss"
// as a split file. Files with other suffixes are passed over, and the loop goes on with the next
// URL.
void PresetsController::importPresets(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("json"))
            importJSONPresets(url);
        else if (suffix == QLatin1String("np"))
            importLegacyPreset(PresetConvertor::readFile(vuz::fromUtf8(path.toStdString())));
        else if (suffix == QLatin1String("qss"))
            importSplittedPresets(url);
    }
}

void PresetsController::importJSONPresets(const QUrl& url)
{
    Orv::Dictionary corrections;
    std::string name;
    // Corrections and name are both filled in by the convertor. If either is still empty
    // afterwards, checkPresetFormat refuses the preset.
    m_convertor.extractModernPreset(PresetConvertor::readFile(vuz::fromUtf8(url.toLocalFile().toStdString())),
                                    corrections, name);
    const QString presetName = QString::fromStdString(name);
    if (checkPresetFormat(corrections, presetName))
        addImportedPreset(corrections, presetName);
    else
        qDebug() << "Cannot parse JSON preset file" << url.toString();
}

void PresetsController::importLegacyPreset(const std::string& text)
{
    Orv::Dictionary corrections;
    std::string name;
    try {
        PresetConvertor::extractLegacyPreset(text, corrections, name, m_dynamicFilterKey);
    } catch (const std::exception& error) {
        qWarning() << "Legacy preset not converted:" << error.what();
        return;
    }
    const QString presetName = QString::fromStdString(name);
    if (checkPresetFormat(corrections, presetName))
        addImportedPreset(corrections, presetName);
}

// Each piece is converted, checked and added as a preset of its own, so one file can yield
// several.
void PresetsController::importSplittedPresets(const QUrl& url)
{
    for (const std::string& piece :
         PresetConvertor::readSplittedFile(vuz::fromUtf8(url.toLocalFile().toStdString())))
        importLegacyPreset(piece);
}

bool PresetsController::checkPresetFormat(const Orv::Dictionary& corrections, const QString& name) const
{
    if (corrections.Empty() || name.isEmpty()) {
        qCritical() << "Incorrect file format, failed to load povided preset!";
        return false;
    }
    const std::string key = m_correctionController ? m_correctionController->getPluginName() : std::string();
    bool isBool = false;
    // The corrections must hold a boolean true under the plugin's own name, which keeps out
    // presets made for another plugin. AsBool sets isBool, so it has to stand to the left of it.
    // Without a correction controller the key is empty and the preset is refused.
    if (!key.empty() && corrections.GetValueForKey(key).AsBool(&isBool) && isBool)
        return true;
    qWarning() << "Selected preset has incorrect file format for"
               << ui::common::ApplicationConfiguration::instance().shortName() << "plugin!";
    return false;
}

void PresetsController::addImportedPreset(const Orv::Dictionary& corrections, const QString& importedName)
{
    // Imported names follow the rules of the names typed in, the number of a taken one included.
    const QString name = validPresetName(importedName);
    QString freeName = name;
    // Each try starts again from the cleaned name, so with "Look" and "Look(1)" taken the result
    // is "Look(2)", not "Look(1)(1)". The name is cut by the length of the number, which grows:
    // "(9)" takes three characters and "(10)" four, so the whole stays within the limit.
    for (int counter = 1; !m_model->isNameFree(freeName); ++counter) {
        const QString number = QStringLiteral("(%1)").arg(counter);
        freeName = validPresetName(name, kMaxPresetNameLength - static_cast<int>(number.size())) + number;
    }
    const Preset preset(freeName, corrections, Preset::IMPORTED,
                        categoryIds({kAllPersonalCategory, kImportedCategory}));
    // As in savePreset, the stored row is what enters the model; if storing fails, the model is
    // left alone.
    const std::optional<::common::db::preset::Data> stored = m_database->addPreset(preset.toDbData(), applicationType());
    if (stored)
        m_model->append(Preset::fromDbData(*stored));
    else
        ui::common::db::showDatabaseErrorMessage();
}

// Custom and imported presets report one fixed, untranslated name. A default preset reports the
// names of its categories, found by walking the category model; the list is empty if it has none
// or there is no model. An unknown type also gives an empty list.
QStringList PresetsController::getPresetCategoryForMixpanel(int row) const
{
    QStringList names;
    const int type = m_model->typeAt(row);
    if (type == Preset::CUSTOM) {
        names = {QStringLiteral("Custom")};
    } else if (type == Preset::IMPORTED) {
        names = {QStringLiteral("Imported")};
    } else if (type == Preset::DEFAULT) {
        const QList<int> ids = m_model->presetAt(row).categoryIds;
        const QAbstractItemModel* categories = m_categories->model();
        for (int r = 0; categories && !ids.isEmpty() && r < categories->rowCount(); ++r) {
            const QModelIndex index = categories->index(r, 0);
            if (ids.contains(index.data(ui::categories::Model::IdRole).toInt()))
                names.append(index.data(ui::categories::Model::NameRole).toString());
        }
    } else {
        qWarning().noquote() << "Unknown Preset Type (" << typeKey(type)
                             << ") for sending statistic. Must be fixed if new Type was added.";
    }
    // Sorted so that the reported order doesn't depend on the order of rows in the category model.
    std::sort(names.begin(), names.end());
    return names;
}

float PresetsController::imageProportion() const
{
    if (!m_imageContainer || !m_imageContainer->hasInputImage() || !m_coordinateConverter)
        return 1.5f;
    const Orv::Size size = m_coordinateConverter->getOutputSize();
    // Guards the division below against a height of zero.
    if (size.height <= 0)
        return 1.5f;
    // Divided as floats: 3000 by 2000 gives 1.5. Extreme shapes are limited, so 6000 by 2000 gives
    // 2.4 instead of 3, and 1000 by 4000 gives 0.5 instead of 0.25.
    return std::clamp(static_cast<float>(size.width) / static_cast<float>(size.height), 0.5f, 2.4f);
}

bool PresetsController::portraitMode() const
{
    if (!m_imageContainer || !m_imageContainer->hasInputImage())
        return false;
    // The limit itself counts as portrait: 3000 by 4000 is exactly 0.75 and qualifies, 4000 by
    // 5000 is 0.8 and does not. With an image but no converter the fallback of 1.5 makes this
    // false.
    return imageProportion() <= 0.75f;
}

void PresetsController::registerInQml(QQmlEngine* engine, const QString& prefix)
{
    // A context property doesn't take ownership, so the controller and its model have to live as
    // long as QML uses them. Two controllers on one engine need different prefixes, or the later
    // one replaces the earlier.
    engine->rootContext()->setContextProperty(prefix + QStringLiteral("Controller"), this);
    engine->rootContext()->setContextProperty(prefix + QStringLiteral("Model"), m_model);
}

} // namespace ui::preset
