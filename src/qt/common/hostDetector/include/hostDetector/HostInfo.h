#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace hostDetector {

// The program that launched this application run.
class HostInfo {
    Q_GADGET
    Q_PROPERTY(HostType type READ type)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString currentFileName READ currentFileName WRITE setCurrentFileName)
    Q_PROPERTY(QString currentFilePath READ currentFilePath)
    Q_PROPERTY(bool smartLayer READ smartLayer WRITE setSmartLayer)

public:
    enum HostType { Standalone = 0, Photoshop = 1, Lightroom = 2, Lumetra = 3, Others = 4, InvalidHost = -1 };
    Q_ENUM(HostType)

    HostInfo();
    HostInfo(QString name, QString hostApplication, HostType type, bool fromCommandLine);

    HostType type() const { return static_cast<HostType>(type_); }
    QString name() const { return name_; }
    QString hostApplication() const { return hostApplication_; }
    QString currentFilePath() const { return currentFilePath_; }
    QString currentFileName() const { return currentFileName_; }
    bool smartLayer() const { return smartLayer_; }
    bool fromCommandLine() const { return fromCommandLine_; }

    void setCurrentFilePath(const QString& path) { currentFilePath_ = path; }
    void setCurrentFileName(const QString& name) { currentFileName_ = name; }
    void setSmartLayer(bool smartLayer) { smartLayer_ = smartLayer; }

    // "[HostInfo: type: <number> name: <name>]"
    QString toString() const;

private:
    int type_ = InvalidHost;
    QString name_;
    QString hostApplication_;
    QString currentFilePath_;
    QString currentFileName_;
    bool smartLayer_ = false;
    bool fromCommandLine_ = false;
};

} // namespace hostDetector

Q_DECLARE_METATYPE(hostDetector::HostInfo)
