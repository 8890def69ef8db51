/*
 * Tells QML the platform as "windows", "osx" or "linux" through one object that is created at
 * first use and never deleted. The name is fixed at compile time, but setOs can replace it, and
 * its signal lets bindings follow.
 */
#include "velControls/PlatformInfo.h"

#include <QQmlEngine>
#include <mutex>

namespace ui::velControls {

namespace {

QString builtFor()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("osx");
#else
    // Whatever is neither Windows nor macOS counts as linux.
    return QStringLiteral("linux");
#endif
}

} // namespace

PlatformInfo::PlatformInfo() : m_os(builtFor()) {}

PlatformInfo& PlatformInfo::instance()
{
    static PlatformInfo* const info = new PlatformInfo;
    return *info;
}

void PlatformInfo::registerQmlSingleton()
{
    // Once: the type registration outlives every engine, and every engine
    // gets the one object, which none of them owns.
    static std::once_flag registered;
    std::call_once(registered, [] {
        qmlRegisterSingletonType<PlatformInfo>("PlatformInfo", 1, 0, "PlatformInfo",
                                               [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                   // Keeps the engine from deleting the shared object
                                                   // when the engine ends.
                                                   QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
                                                   return &instance();
                                               });
    });
}

void PlatformInfo::setOs(const QString& os)
{
    if (os == m_os)
        return;
    m_os = os;
    Q_EMIT osChanged();
}

} // namespace ui::velControls
