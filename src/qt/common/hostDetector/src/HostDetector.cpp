#include "hostDetector/HostDetector.h"

namespace hostDetector {

const std::map<QString, QString> kAffinityPhotoProcessNames{
    {QStringLiteral("photo"), QStringLiteral("AffinityPhoto")},
    {QStringLiteral("affinity photo"), QStringLiteral("AffinityPhoto")},
    {QStringLiteral("affinity photo 2"), QStringLiteral("AffinityPhoto2")},
    {QStringLiteral("affinity photo 2 affinity store"), QStringLiteral("AffinityPhoto2")},
    {QStringLiteral("affinity photo 2 mas"), QStringLiteral("AffinityPhoto2")},
};

const std::vector<QString> kPhotoshopHostNames{
    QStringLiteral("Adobe Photoshop CC 2017"),       QStringLiteral("Adobe Photoshop CC 2018"),
    QStringLiteral("Adobe Photoshop CC 2019"),       QStringLiteral("Adobe Photoshop CC 2020"),
    QStringLiteral("Adobe Photoshop CC 2021"),       QStringLiteral("Adobe Photoshop CC 2022"),
    QStringLiteral("Adobe Photoshop CC 2023"),       QStringLiteral("Adobe Photoshop 2020"),
    QStringLiteral("Adobe Photoshop 2021"),          QStringLiteral("Adobe Photoshop 2022"),
    QStringLiteral("Adobe Photoshop 2023"),          QStringLiteral("Adobe Photoshop CC"),
    QStringLiteral("Adobe Photoshop Elements 2020"), QStringLiteral("Adobe Photoshop Elements 2021"),
    QStringLiteral("Adobe Photoshop Elements 2022"), QStringLiteral("Adobe Photoshop Elements 2023"),
    QStringLiteral("Adobe Photoshop Elements"),      QStringLiteral("Photoshop Elements 2020"),
    QStringLiteral("Photoshop Elements 2021"),       QStringLiteral("Photoshop Elements 2022"),
    QStringLiteral("Photoshop Elements 2023"),       QStringLiteral("Photoshop Elements"),
    QStringLiteral("Photoshop"),
};

const KnownHostTable kOtherHostNames{
    {QStringLiteral("Orv Lumetra 1"), QStringLiteral("Orv Lumetra 1")},
    {QStringLiteral("Orv Lumetra 2"), QStringLiteral("Orv Lumetra 2")},
    {QStringLiteral("Orv Lumetra 3"), QStringLiteral("Orv Lumetra 3")},
    {QStringLiteral("Orv Lumetra 4"), QStringLiteral("Orv Lumetra 4")},
    {QStringLiteral("Orv Lumetra 5"), QStringLiteral("Orv Lumetra 5")},
    {QStringLiteral("Orv Lumetra 6"), QStringLiteral("Orv Lumetra 6")},
    {QStringLiteral("Orv Lumetra 7"), QStringLiteral("Orv Lumetra 7")},
    {QStringLiteral("Orv Lumetra"), QStringLiteral("Orv Lumetra 1")},
    {QStringLiteral("ACDSee Pro"), QStringLiteral("ACDSee Pro")},
    {QStringLiteral("ACDSee Ultimate"), QStringLiteral("ACDSee Ultimate")},
    {QStringLiteral("ACDSee"), QStringLiteral("ACDSee")},
    {QStringLiteral("ON1 Photo RAW 2017"), QStringLiteral("ON1 Photo RAW 2017")},
    {QStringLiteral("ON1 Photo RAW 2018"), QStringLiteral("ON1 Photo RAW 2018")},
    {QStringLiteral("ON1 Photo RAW 2019"), QStringLiteral("ON1 Photo RAW 2019")},
    {QStringLiteral("ON1 Photo RAW 2020"), QStringLiteral("ON1 Photo RAW 2020")},
    {QStringLiteral("ON1 Photo RAW"), QStringLiteral("ON1 Photo RAW")},
    {QStringLiteral("Lightroom"), QStringLiteral("Lightroom")},
    {QStringLiteral("Capture One"), QStringLiteral("Capture One")},
};

HostInfo detectHost()
{
    return detectHost(systemProcesses());
}

HostInfo detectHost(const ProcessSource& processes)
{
    HostInfo host = detectPhotoshopLikeHost(processes);
    if (host.type() == HostInfo::Photoshop)
        return host;
    return detectOtherHost(processes);
}

HostInfo detectPhotoshopLikeHost()
{
    return detectPhotoshopLikeHost(systemProcesses());
}

HostInfo detectPhotoshopLikeHost(const ProcessSource& processes)
{
    const std::uint32_t pid = processes.parentProcessId();
    const QString key = QString::fromStdWString(processes.baseName(pid)).toLower();

    const auto affinity = kAffinityPhotoProcessNames.find(key);
    if (affinity != kAffinityPhotoProcessNames.end()) {
        const unsigned major = processes.majorVersion(processes.imagePath(pid));
        const QString name = major < 2 ? affinity->second : QStringLiteral("%1%2").arg(affinity->second).arg(major);
        return HostInfo(name, QStringLiteral("AffinityPhoto"), HostInfo::Photoshop, false);
    }

    const QString path = QString::fromStdWString(processes.imagePath(pid));
    for (const QString& name : kPhotoshopHostNames) {
        if (path.contains(name, Qt::CaseSensitive))
            return HostInfo(name, QStringLiteral("Photoshop"), HostInfo::Photoshop, false);
    }
    return HostInfo(QString(), QString(), HostInfo::InvalidHost, false);
}

HostInfo detectPluginHost()
{
    return detectPluginHost(systemProcesses());
}

HostInfo detectPluginHost(const ProcessSource& processes)
{
    HostInfo host = detectPhotoshopLikeHost(processes);
    if (host.type() == HostInfo::Photoshop)
        return host;
    QString name = QString::fromStdWString(processes.baseName(processes.parentProcessId()));
    if (name.isEmpty())
        name = QStringLiteral("Photoshop");
    return HostInfo(name, QStringLiteral("Photoshop"), HostInfo::Photoshop, false);
}

HostInfo detectOtherHost()
{
    return detectOtherHost(systemProcesses());
}

HostInfo detectOtherHost(const ProcessSource& processes)
{
    const QString name = matchKnownHost(kOtherHostNames, processes);
    if (name == QLatin1String("Lightroom"))
        return HostInfo(name, name, HostInfo::Lightroom, false);
    if (name == QLatin1String("Standalone"))
        return HostInfo(name, name, HostInfo::Standalone, false);
    if (name.contains(QLatin1String("Lumetra"), Qt::CaseInsensitive))
        return HostInfo(name, QStringLiteral("Lumetra"), HostInfo::Lumetra, false);
    return HostInfo(name, QStringLiteral("Standalone"), HostInfo::Others, false);
}

QString matchKnownHost(const KnownHostTable& table)
{
    return matchKnownHost(table, systemProcesses());
}

QString matchKnownHost(const KnownHostTable& table, const ProcessSource& processes)
{
    const std::uint32_t pid = processes.parentProcessId();
    const std::wstring imagePath = processes.imagePath(pid);
    const QString path = QString::fromStdWString(imagePath);
    const QString description = QString::fromStdWString(processes.fileDescription(imagePath));
    for (const auto& [key, hostName] : table) {
        if (path.contains(key, Qt::CaseSensitive) || (!description.isEmpty() && description.contains(key)))
            return hostName;
    }
    return QStringLiteral("Standalone");
}

} // namespace hostDetector
