#include "hostDetector/HostInfo.h"

#include <utility>

namespace hostDetector {

HostInfo::HostInfo() : name_(QStringLiteral("Invalid")), hostApplication_(QStringLiteral("Invalid")) {}

HostInfo::HostInfo(QString name, QString hostApplication, HostType type, bool fromCommandLine)
    : type_(type), name_(std::move(name)), hostApplication_(std::move(hostApplication)),
      fromCommandLine_(fromCommandLine)
{
}

QString HostInfo::toString() const
{
    return QStringLiteral("[HostInfo: type: %1 name: %2]").arg(type_).arg(name_);
}

} // namespace hostDetector
