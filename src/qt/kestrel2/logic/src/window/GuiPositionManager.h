#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

class KestrelSettings;
class QQmlApplicationEngine;

// Where the palette window stands beside the host editor's main window.
// Until placement comes, the window stays where the window system puts it.
class GuiPositionManager : public QObject {
    Q_OBJECT

public:
    GuiPositionManager(QWindow& window, const QWindow& hostWindow, std::shared_ptr<KestrelSettings> settings,
                       QObject* parent = nullptr);
    ~GuiPositionManager() override;

    void registerProperties(QQmlApplicationEngine& engine, const QString& name);

private:
    QPointer<QWindow> m_window;
    QPointer<const QWindow> m_hostWindow;
    std::shared_ptr<KestrelSettings> m_settings;
};
