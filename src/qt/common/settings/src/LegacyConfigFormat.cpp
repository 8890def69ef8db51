#include "settings/LegacyConfigFormat.h"

#include "XmlTree.h"

#include <QDebug>
#include <QFile>
#include <QFileDevice>
#include <QStringList>
#include <QXmlStreamWriter>
#include <optional>
#include <set>
#include <vuz/SystemUtils.h>
#include "settings/SettingsFiles.h"

namespace settings::legacy {
namespace {

const QString kConfiguration = QStringLiteral("configuration");
const QString kGroup = QStringLiteral("group");
const QString kKey = QStringLiteral("key");
const QString kString = QStringLiteral("string");
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");
const QString kValue = QStringLiteral("value");
const QString kBool = QStringLiteral("bool");
const QString kStringArray = QStringLiteral("string_array");

const XmlNode* configurationElement(const XmlNode& document)
{
    const auto* root = rootElement(document);
    return root && root->isElement(kConfiguration) ? root : nullptr;
}

QString fullKey(const XmlNode& group, const XmlNode& key)
{
    return group.attribute(kName) + QLatin1Char('/') + key.attribute(kName);
}

// The value of a "key" element; none for a type this format does not read.
std::optional<QVariant> keyValue(const XmlNode& key)
{
    const auto type = key.attribute(kType);
    if (type == kString)
        return QVariant(key.attribute(kValue));
    if (type == kBool)
        return QVariant(QVariant(key.attribute(kValue)).toBool());
    if (type == kStringArray) {
        QStringList items;
        for (const auto& child : key.children) {
            if (child.isElement(kString))
                items.append(child.attribute(kValue));
        }
        return QVariant(items);
    }
    return std::nullopt;
}

bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList;
}

// Gives the element the value's type and text. Its name and the attributes
// and children that other programs put there are kept; the items of an
// earlier list value are replaced.
void setKeyValue(XmlNode& key, const QVariant& value)
{
    QXmlStreamAttributes attributes;
    attributes.append(kName, key.attribute(kName));
    if (value.typeId() == QMetaType::Bool) {
        attributes.append(kType, kBool);
        attributes.append(kValue, value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (isList(value)) {
        attributes.append(kType, kStringArray);
    } else {
        attributes.append(kType, kString);
        attributes.append(kValue, value.toString());
    }
    for (const auto& attribute : std::as_const(key.attributes)) {
        const auto name = attribute.qualifiedName();
        if (name != kName && name != kType && name != kValue)
            attributes.append(attribute);
    }
    key.attributes = attributes;

    std::erase_if(key.children, [](const XmlNode& child) { return child.isElement(kString); });
    if (isList(value)) {
        for (const auto& item : value.toList()) {
            XmlNode string{XmlNode::Kind::Element, kString, {}, {}, {}};
            string.attributes.append(kValue, item.toString());
            key.children.push_back(std::move(string));
        }
    }
}

bool sameValue(const std::optional<QVariant>& stored, const QVariant& value)
{
    return stored && stored->typeId() == value.typeId() && *stored == value;
}

// The document that the write starts from: the file that the device replaces
// when there is one, so that other programs' content survives, else an
// empty "configuration".
std::optional<XmlNode> startingDocument(QIODevice& device)
{
    XmlNode empty{XmlNode::Kind::Document, {}, {}, {}, {}};
    empty.children.push_back({XmlNode::Kind::Element, kConfiguration, {}, {}, {}});

    const auto* target = qobject_cast<QFileDevice*>(&device);
    if (!target || target->fileName().isEmpty())
        return empty;
    QFile replaced(target->fileName());
    if (!replaced.exists() || replaced.size() == 0)
        return empty;
    if (!replaced.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot read" << replaced.fileName() << "before replacing it:" << replaced.errorString();
        return std::nullopt;
    }
    auto parsed = parseXml(replaced);
    if (!parsed.ok || !configurationElement(parsed.document)) {
        qWarning().noquote() << "Not replacing" << replaced.fileName()
                             << "as it is not a well-formed configuration file:" << parsed.errorString;
        return std::nullopt;
    }
    return std::move(parsed.document);
}

XmlNode* lastGroupNamed(XmlNode& configuration, const QString& name)
{
    XmlNode* found = nullptr;
    for (auto& child : configuration.children) {
        if (child.isElement(kGroup) && child.attribute(kName) == name)
            found = &child;
    }
    return found;
}

// Brings the document's keys in line with the map: changed keys get their
// new value, keys of this format that the map no longer holds are removed,
// and the map's other keys are appended to the last group of their name.
void mergeMap(XmlNode& configuration, const QSettings::SettingsMap& map)
{
    std::set<QString> present;
    for (auto& group : configuration.children) {
        if (!group.isElement(kGroup))
            continue;
        for (auto key = group.children.begin(); key != group.children.end();) {
            if (!key->isElement(kKey)) {
                ++key;
                continue;
            }
            const auto name = fullKey(group, *key);
            const auto entry = map.constFind(name);
            if (entry == map.cend()) {
                // Removed from the settings; a type this format does not read is another program's.
                key = keyValue(*key) ? group.children.erase(key) : std::next(key);
                continue;
            }
            present.insert(name);
            if (!sameValue(keyValue(*key), entry.value()))
                setKeyValue(*key, entry.value());
            ++key;
        }
    }

    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        if (present.count(entry.key()))
            continue;
        const auto parts = entry.key().split(QLatin1Char('/'), Qt::KeepEmptyParts);
        if (parts.size() != 2) {
            qWarning() << "Invalid group provided to the legacy VEL format writer " << parts;
            continue;
        }
        auto* group = lastGroupNamed(configuration, parts[0]);
        if (!group) {
            group = &configuration.children.emplace_back(XmlNode{XmlNode::Kind::Element, kGroup, {}, {}, {}});
            group->attributes.append(kName, parts[0]);
        }
        XmlNode key{XmlNode::Kind::Element, kKey, {}, {}, {}};
        key.attributes.append(kName, parts[1]);
        setKeyValue(key, entry.value());
        group->children.push_back(std::move(key));
    }
}

} // namespace

bool readXmlFile(QIODevice& device, QSettings::SettingsMap& map)
{
    const auto parsed = parseXml(device);
    if (const auto* configuration = configurationElement(parsed.document)) {
        for (const auto& group : configuration->children) {
            if (!group.isElement(kGroup))
                continue;
            for (const auto& key : group.children) {
                if (!key.isElement(kKey))
                    continue;
                if (auto value = keyValue(key))
                    map.insert(fullKey(group, key), *value);
            }
        }
    }
    return parsed.ok;
}

bool writeXmlFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    auto document = startingDocument(device);
    if (!document)
        return false;
    mergeMap(*rootElement(*document), map);

    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writeXmlNode(writer, *document);
    writer.writeEndDocument();
    return !writer.hasError();
}

const QSettings::Format configFormat =
    QSettings::registerFormat(QStringLiteral("cfg"), readXmlFile, writeXmlFile, Qt::CaseSensitive);

SettingsHolder& sharedConfigSettings()
{
    static SettingsHolder holder =
        openSettingsFile(QString::fromStdWString(vuz::getVelZuradezudiConfigPath()), configFormat);
    return holder;
}

QVariant readSharedConfigValue(SettingsHolder& holder, const QString& key, const QVariant& defaultValue)
{
    return holder ? holder->value(key, defaultValue) : defaultValue;
}

void writeSharedConfigValue(SettingsHolder& holder, const QString& key, const QVariant& value)
{
    if (!holder) {
        qWarning() << "No configuration settings to store" << key << "in";
        return;
    }
    holder->setValue(key, value);
    holder->sync();
}

void openConfigSettings(SettingsHolder& holder, const QString& path)
{
    // The old object writes its changes before the new one reads the file.
    holder.reset();
    holder = openSettingsFile(path, configFormat);
}

} // namespace settings::legacy
