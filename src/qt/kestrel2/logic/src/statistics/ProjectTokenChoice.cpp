/*
 * Chooses the project token from an XML file in steps: file present, readable, valid XML, entry
 * found, entry's value. Each step that settles the matter returns at once, with either a token or
 * an error text.
 */
#include "statistics/ProjectTokenChoice.h"

#include <common/FileSystemUtils.h>

#include <QDomDocument>
#include <QFileInfo>

namespace {

// The shared configuration file is a few kilobytes.
constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

// Looks at direct children only, not deeper. An empty tag matches any element name; no match gives
// a null element.
QDomElement firstChildNamed(const QDomElement& parent, const QString& tag, const QString& name)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if ((tag.isEmpty() || child.tagName() == tag) && child.attribute(QStringLiteral("name")) == name)
            return child;
    }
    return {};
}

} // namespace

ProjectTokenChoice chooseProjectToken(const QString& configPath)
{
    // Tested before reading, so that a missing file selects Sandbox while an unreadable one yields
    // an error and no token.
    if (!QFileInfo::exists(configPath))
        return {ProjectToken::Sandbox, {}};
    QString reason;
    const auto text = common::FileSystemUtils::readWholeFile(configPath, kMaxConfigBytes, reason);
    if (!text)
        return {std::nullopt, QStringLiteral("Fail to open the Vel Zuradezudi configuration file: ") + configPath};
    QDomDocument document;
    if (!document.setContent(*text))
        return {std::nullopt, QStringLiteral("The stream is not a valid XML:\n") + QString::fromUtf8(*text)};
    const QDomElement group =
        firstChildNamed(document.documentElement(), QStringLiteral("group"), QStringLiteral("Instrumentation"));
    const QDomElement entry = group.isNull() ? QDomElement()
                                             : firstChildNamed(group, QString(), QStringLiteral("MixpanelSandbox"));
    if (entry.isNull())
        return {ProjectToken::Production, {}};
    // Text that is no whole number converts to 0, so "true" selects Production as "0" does, while
    // "2" selects Sandbox.
    const int value = entry.attribute(QStringLiteral("value"), QStringLiteral("1")).toInt();
    return {value != 0 ? ProjectToken::Sandbox : ProjectToken::Production, {}};
}
