/*
 * Lists the engine's partial presets of one named group and tracks which is selected. The entries
 * are loaded once, in the constructor, and stay fixed. The selection is a row number in memory but
 * is saved as the preset's engine key, which setCurrentFromDictionary looks up again, so it does
 * not depend on the order of the list. Labels and headers are translated on each read.
 */
#include "filter/VelCorrectionPresetsModel.h"

#include <QCoreApplication>

namespace {

// The context must match the one in the translation files; with another, Qt finds no translation
// and returns the source text.
const char* const kTranslationContext = "VelCorrectionPresetsModel";
// The one list whose selection an empty stored name clears.
const QString kColorFilterPresets = QStringLiteral("colorFilterPresets");

QString translated(const std::string& text)
{
    return QCoreApplication::translate(kTranslationContext, text.c_str());
}

} // namespace

VelCorrectionPresetsModel::VelCorrectionPresetsModel(const QString& correctionParams_, const QString& groupName_,
                                                     const QString& name_, QObject* parent)
    : QAbstractListModel(parent), correctionParams(correctionParams_), groupName(groupName_), name(name_)
{
    // An unknown list leaves the model empty.
    Orv::VelGetPartialPresetEntries(name.toStdString(), entries);
}

// This leaves no entries while the selected row is still 0, which is why getParameters checks the
// row against the count.
VelCorrectionPresetsModel::VelCorrectionPresetsModel(QObject* parent) : QAbstractListModel(parent) {}

int VelCorrectionPresetsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant VelCorrectionPresetsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Orv::VelPartialPresetEntry& entry = entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case EngineKey:
        return QString::fromStdString(entry.first);
    case Label:
        // The engine key doubles as the source text of the translation, so an untranslated preset
        // shows its key.
        return translated(entry.first);
    case Header:
        return translated(entry.third);
    case Icon:
        // Without an icon name the path would end in a bare ".svg"; an invalid QVariant tells the
        // view that there is no icon.
        if (entry.second.empty())
            return {};
        return QStringLiteral("qrc:/app/res/images/rightPanel/filter/%1.svg").arg(QString::fromStdString(entry.second));
    default:
        return {};
    }
}

QHash<int, QByteArray> VelCorrectionPresetsModel::roleNames() const
{
    return {{EngineKey, "engineKey"}, {Label, "label"}, {Header, "header"}, {Icon, "iconUrl"}};
}

void VelCorrectionPresetsModel::setCurrentIndex(int index)
{
    // Picking the current row again returns without a signal, so a view that writes back the index
    // it was just given starts no loop.
    if (index >= rowCount() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged(index);
}

Orv::Dictionary VelCorrectionPresetsModel::getParameters() const
{
    Orv::Dictionary parameters;
    if (m_selectedIndex >= 0 && m_selectedIndex < rowCount())
        parameters.SetValueForKey(name.toStdString(),
                                  Orv::Value(entries[static_cast<std::size_t>(m_selectedIndex)].first));
    return parameters;
}

void VelCorrectionPresetsModel::setCurrentFromDictionary(const Orv::IReadableDictionary& dictionary)
{
    const std::string key = dictionary.GetValueForKey(name.toStdString()).AsString();
    if (key.empty()) {
        if (name == kColorFilterPresets)
            setCurrentIndex(-1);
        return;
    }
    // Exact comparison with the engine key, not the translated label. With the keys warm, cold and
    // mono, a stored cold selects row 1. If a key occurs twice, the first row wins.
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (entries[row].first == key) {
            setCurrentIndex(static_cast<int>(row));
            return;
        }
    }
}

// The reset makes views ask for each label again, which picks up a changed translation. The index
// signal follows so that they can restore the selection, though it has not changed.
void VelCorrectionPresetsModel::refresh()
{
    beginResetModel();
    endResetModel();
    Q_EMIT selectedIndexChanged(m_selectedIndex);
}
