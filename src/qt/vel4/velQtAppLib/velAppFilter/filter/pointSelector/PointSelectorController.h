#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

namespace ui {

// Which point editor waits for the next press on the preview. One per
// window, shared by the editors; the preview emits pointSelected.
class PointSelectorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString callerObjectName READ callerObjectName WRITE setCallerObjectName NOTIFY
                   callerObjectNameChanged)
    Q_PROPERTY(bool isSelectEnabled READ isSelectEnabled NOTIFY isSelectEnabledChanged)

public:
    explicit PointSelectorController(QObject* parent = nullptr);

    // Arms the selection for that editor; arming another one replaces it.
    Q_INVOKABLE void enableSelect(const QString& callerObjectName);
    // Ends the selection; the caller's name stays.
    Q_INVOKABLE void disableSelect();
    bool isSelectEnabled() const { return selectEnabled; }
    QString callerObjectName() const { return caller; }
    void setCallerObjectName(const QString& name);

Q_SIGNALS:
    void isSelectEnabledChanged();
    void callerObjectNameChanged();
    void pointSelected(QPointF point);

private:
    bool selectEnabled = false;
    QString caller;
};

} // namespace ui
