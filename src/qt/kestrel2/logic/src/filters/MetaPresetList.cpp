/*
 * Turns a meta-preset JSON document into one palette section with an entry per action. The
 * built-in document is read from the Qt resources and goes through the same parser as one passed
 * in. Missing JSON keys become empty texts, so unusable input shows up in the parser's checks for
 * required texts and actions, which answer null.
 */
#include "filters/MetaPresetList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

constexpr const char* kLogoUrl = "qrc:/kestrel2/logic/res/images/logo/%1.svg";
constexpr const char* kBuiltInDocument = ":/kestrel2/logic/res/metaPresets.json";

QString text(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString();
}

std::unique_ptr<FilterDescription> readAction(const QJsonObject& action, const QString& suffix)
{
    auto entry = std::make_unique<FilterDescription>();
    entry->name = text(action, QStringLiteral("name_") + suffix);
    // With suffix "de_de" the key is "name_de_de"; a missing or empty value there falls back to
    // the English name.
    if (entry->name.isEmpty())
        entry->name = text(action, QStringLiteral("name_en_us"));
    entry->actionKey = text(action, QStringLiteral("atn_key"));
    for (const QJsonValue& logo : action.value(QStringLiteral("icons")).toArray())
        entry->icons.append(QString::fromLatin1(kLogoUrl).arg(logo.toString()));
    entry->tooltip = text(action, QStringLiteral("tooltip"));
    return entry;
}

} // namespace

FilterDescriptionList* parseMetaPresetList(const QJsonObject& document, const wrappers::wxString& suffix)
{
    const QJsonObject sectionTexts = document.value(QStringLiteral("section")).toObject();
    auto section = std::make_unique<FilterDescriptionList>();
    section->sectionPosition = text(sectionTexts, QStringLiteral("order"));
    section->caption = text(sectionTexts, QStringLiteral("caption"));
    section->icon = text(sectionTexts, QStringLiteral("icon"));
    section->description = text(sectionTexts, QStringLiteral("description"));
    section->tooltip = text(sectionTexts, QStringLiteral("tooltip"));
    section->sysIDString = text(sectionTexts, QStringLiteral("sysId"));
    section->isMetaPreset = true;
    // Only these three texts are required; order, tooltip and sysId may stay empty. The unique_ptr
    // frees the unfinished section on this return.
    if (section->caption.isEmpty() || section->icon.isEmpty() || section->description.isEmpty())
        return nullptr;

    const QJsonArray actions = document.value(QStringLiteral("actions")).toArray();
    if (actions.isEmpty())
        return nullptr;
    // Each entry passes to the section as a raw pointer, in document order.
    for (const QJsonValue& action : actions)
        section->filters.push_back(readAction(action.toObject(), suffix.toQString()).release());
    return section.release();
}

QJsonObject builtInMetaPresetDocument()
{
    QFile file(QString::fromLatin1(kBuiltInDocument));
    // An unreadable or malformed document gives an empty object, which parseMetaPresetList answers
    // with null.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
