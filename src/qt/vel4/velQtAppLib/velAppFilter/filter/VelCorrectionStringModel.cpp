/*
 * Offers a fixed set of texts for one string parameter and keeps the selected row. The
 * untranslated text is what gets written to and read from dictionaries, while the label shown is
 * translated on each read. Loading a dictionary and picking a row both go through setCurrentIndex,
 * which signals real changes only.
 */
#include "filter/VelCorrectionStringModel.h"

#include <QCoreApplication>

namespace {

const char* const kTranslationContext = "VelCorrectionStringModel";

} // namespace

// indexOf gives -1 for a default that is not in the list. With the texts A, B, C and the default
// C, both the default and the selected row become 2.
VelCorrectionStringModel::VelCorrectionStringModel(const QString& name_, const QStringList& values,
                                                   const QString& defaultValue, const QString& uiName_,
                                                   QObject* parent)
    : QStringListModel(values, parent), name(name_), m_defaultIndex(static_cast<int>(values.indexOf(defaultValue))),
      m_uiName(uiName_)
{
    setCurrentIndex(m_defaultIndex);
}

VelCorrectionStringModel::VelCorrectionStringModel(const QString& name_, const QStringList& values, QObject* parent)
    : QStringListModel(values, parent), name(name_), m_selectedIndex(0), m_defaultIndex(0)
{
}

VelCorrectionStringModel::VelCorrectionStringModel(QObject* parent) : QStringListModel(parent) {}

// This replaces the base class's handling of roles, so the standard display role returns nothing
// and views must use the two roles below.
QVariant VelCorrectionStringModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString text = stringList().at(index.row());
    switch (role) {
    case EngineKey:
        return text;
    case Label:
        return QCoreApplication::translate(kTranslationContext, text.toUtf8().constData());
    default:
        return {};
    }
}

QHash<int, QByteArray> VelCorrectionStringModel::roleNames() const
{
    return {{EngineKey, "engineKey"}, {Label, "label"}};
}

QString VelCorrectionStringModel::uiName() const
{
    return QCoreApplication::translate(kTranslationContext, m_uiName.toUtf8().constData());
}

void VelCorrectionStringModel::setCurrentIndex(int index)
{
    if (index >= rowCount() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

Orv::Dictionary VelCorrectionStringModel::getParameters() const
{
    Orv::Dictionary parameters;
    // The selected row can lie outside the list: -1 without a selection, or 0 when the second
    // constructor was given no texts.
    if (m_selectedIndex >= 0 && m_selectedIndex < rowCount())
        parameters.SetValueForKey(name.toStdString(), Orv::Value(stringList().at(m_selectedIndex).toStdString()));
    return parameters;
}

void VelCorrectionStringModel::setCurrentFromDictionary(const Orv::IReadableDictionary& dictionary)
{
    const QString text = QString::fromStdString(dictionary.GetValueForKey(name.toStdString()).AsString());
    // The match is exact and case-sensitive. An unknown text gives -1 and so clears the selection,
    // whereas VelCorrectionPresetsModel keeps its row in that case.
    if (!text.isEmpty())
        setCurrentIndex(static_cast<int>(stringList().indexOf(text)));
}

// Views read the labels again after the reset, so a new translation shows; the selection itself is
// unchanged.
void VelCorrectionStringModel::refresh()
{
    beginResetModel();
    endResetModel();
    Q_EMIT selectedIndexChanged();
}
