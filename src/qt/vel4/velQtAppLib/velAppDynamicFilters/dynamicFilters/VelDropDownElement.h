#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

namespace Orv {
struct VelSelectionListEntry;
}

namespace ui::dynamicFilter {

// One choice of a drop-down as QML shows it: the value the engine gets, its
// translated label, the group it is listed under and its icon.
class VelDropDownElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString engineValue READ engineValue WRITE setEngineValue NOTIFY uiNameChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY uiNameChanged)
    Q_PROPERTY(QString header READ header WRITE setHeader NOTIFY groupNameChanged)
    Q_PROPERTY(QString iconUrl READ iconUrl WRITE setIconUrl NOTIFY iconUrlChanged)

public:
    // Value, group and icon file of an engine list; the group, when there is
    // one, prefixes the value as "[group]value". Icons are under iconsPath,
    // or under the shared drop-down images when it is empty.
    VelDropDownElement(const Orv::VelSelectionListEntry& entry, const QString& iconsPath);
    // "engineValue", "label" and "icon" of a description's "values" element.
    VelDropDownElement(const QJsonObject& object, const QString& iconsPath);
    ~VelDropDownElement() override;

    QString engineValue() const { return m_engineValue; }
    QString label() const { return m_label; }
    QString header() const { return m_header; }
    QString iconUrl() const { return m_iconUrl; }
    void setEngineValue(const QString& value);
    void setLabel(const QString& value);
    void setHeader(const QString& value);
    void setIconUrl(const QString& value);

    bool operator==(const VelDropDownElement& other) const;

Q_SIGNALS:
    void uiNameChanged();
    void groupNameChanged();
    void iconUrlChanged();

private:
    QString m_engineValue;
    QString m_label;
    QString m_header;
    QString m_iconUrl;
};

} // namespace ui::dynamicFilter
