/*
 * Builds the choices of a drop-down, either from an engine list entry or from a JSON object, and
 * holds their texts. Both constructors write the fields directly, so no signal is sent while a
 * choice is built; after that the setters compare first and signal only a real change.
 */
#include "dynamicFilters/VelDropDownElement.h"

#include "filter/DescriptionJson.h"

#include <orvengine/Catalogue.h>

#include <QCoreApplication>

namespace ui::dynamicFilter {

namespace {

constexpr const char* kContext = "ui::dynamicFilter::VelDropDownElement";
const QString kDefaultIconsPath = QStringLiteral("qrc:/app/res/images/Dropdown/");

// A text that has no translation under kContext comes back unchanged, as
// QCoreApplication::translate does.
QString translate(const std::string& source)
{
    return source.empty() ? QString() : QCoreApplication::translate(kContext, source.c_str());
}

} // namespace

// An entry with first "Soft" and second "Blur" gives the engine value "[Blur]Soft", the label
// "Soft" and the header "Blur". Only the last two are translated, so the engine value does not
// depend on the language.
VelDropDownElement::VelDropDownElement(const Orv::VelSelectionListEntry& entry, const QString& iconsPath)
    : m_engineValue(QString::fromStdString(entry.second.empty() ? entry.first
                                                                 : "[" + entry.second + "]" + entry.first)),
      m_label(translate(entry.first)), m_header(translate(entry.second))
{
    // Folder and file name are joined without a separator, so iconsPath has to end with a slash as
    // kDefaultIconsPath does.
    if (!entry.third.empty())
        m_iconUrl = json::resourceImageUrl((iconsPath.isEmpty() ? kDefaultIconsPath : iconsPath) +
                                           QString::fromStdString(entry.third));
}

VelDropDownElement::VelDropDownElement(const QJsonObject& object, const QString& iconsPath)
    : m_engineValue(json::text(object, QStringLiteral("engineValue"))),
      m_label(translate(json::utf8Text(object, QStringLiteral("label"))))
{
    const QString icon = json::text(object, QStringLiteral("icon"));
    if (!icon.isEmpty())
        m_iconUrl = json::resourceImageUrl(iconsPath + icon);
}

VelDropDownElement::~VelDropDownElement() = default;

// The engine value shares uiNameChanged with the label, so a change of either makes QML read both
// again.
void VelDropDownElement::setEngineValue(const QString& value)
{
    if (value == m_engineValue)
        return;
    m_engineValue = value;
    Q_EMIT uiNameChanged();
}

void VelDropDownElement::setLabel(const QString& value)
{
    if (value == m_label)
        return;
    m_label = value;
    Q_EMIT uiNameChanged();
}

void VelDropDownElement::setHeader(const QString& value)
{
    if (value == m_header)
        return;
    m_header = value;
    Q_EMIT groupNameChanged();
}

void VelDropDownElement::setIconUrl(const QString& value)
{
    if (value == m_iconUrl)
        return;
    m_iconUrl = value;
    Q_EMIT iconUrlChanged();
}

bool VelDropDownElement::operator==(const VelDropDownElement& other) const
{
    return m_engineValue == other.m_engineValue && m_label == other.m_label && m_header == other.m_header &&
           m_iconUrl == other.m_iconUrl;
}

} // namespace ui::dynamicFilter
