#pragma once

#include <QObject>
#include <QString>

namespace ui::velControls {

// The platform the views take their look and input rules from, by the name
// Qt.platform.os gives ("windows", "osx", "linux"). Views read it here
// rather than from Qt.platform.os, so that a test can take the Windows and
// macOS branches on any system.
class PlatformInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString os READ os WRITE setOs NOTIFY osChanged)

public:
    static PlatformInfo& instance();

    // The singleton `PlatformInfo` of the module of that name, for every engine.
    static void registerQmlSingleton();

    QString os() const { return m_os; }
    void setOs(const QString& os);

Q_SIGNALS:
    void osChanged();

private:
    PlatformInfo();

    QString m_os;
};

} // namespace ui::velControls
