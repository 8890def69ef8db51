#pragma once

#include "filters/FilterDescription.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <atomic>
#include <memory>

class QQmlApplicationEngine;
class QSettings;
class StatisticsSender;

namespace common::db {
class Controller;
}
namespace orv::vel3::rpc {
class Kestrel2PhotoshopClient;
}

namespace wrappers {

// The palette's controller: its state, its three windows, the focus given
// back to the host editor, the about texts, and each section's favourites
// and last edit. QML reaches it as "KestrelControl"; the logic service
// drives it for the host side. It lives on the GUI thread; the state and the
// close request may be used from the logic service's threads.
class KestrelController : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString copyright READ getCopyright CONSTANT)
    Q_PROPERTY(QString version READ getVersion CONSTANT)
    Q_PROPERTY(bool keepMaximized READ keepMaximized WRITE setKeepMaximized NOTIFY keepMaximizedChanged)
    Q_PROPERTY(QString guideUrl READ getGuideUrl CONSTANT)

public:
    enum State { KPStateNone = -1, KPStateSelectFilter = 0, KPStateFilterSelected = 1, KPStateApplyFilter = 2 };
    Q_ENUM(State)

    // The maker's notice in the about window.
    static constexpr const char* kCopyright = "\u00a9 2024 Orv. All rights reserved.";

    KestrelController(FilterSections& sections, std::shared_ptr<StatisticsSender> statistics,
                      QObject* parent = nullptr);
    ~KestrelController() override;

    // Favourites (the filters and presets marked in the applications) and the
    // two stored toggles of a section's favourites tab.
    Q_INVOKABLE void UpdateFavoritesTab(int section, bool filters, bool recipes);
    Q_INVOKABLE bool favoriteTabState(int filterSection, bool favoriteFilterSection) const;
    Q_INVOKABLE void removeFocusWindow() const {}
    // Ends the process with an error nothing catches, so that a crash report is made.
    Q_INVOKABLE void simulateCrash();
    Q_INVOKABLE void returnFocusToRootWindow();
    Q_INVOKABLE void ignoreParentFocusEvents();

    State state() const { return static_cast<State>(m_state.load()); }
    // Emits stateChanged only when the value changes; safe from any thread.
    void setState(State state);
    QString getCopyright() const;
    QString getVersion() const;
    QString getGuideUrl() const;
    bool keepMaximized() const { return m_keepMaximized; }
    void setKeepMaximized(bool keep);

    void setPhotoshopClient(orv::vel3::rpc::Kestrel2PhotoshopClient* client) { m_host = client; }
    void setRootWindows(QWindow* palette, WId hostWindow, QWindow* splash, QWindow* progress);
    void registerProperties(QQmlApplicationEngine& engine, const QString& name);

    void Show();
    void Hide();
    void setWindowOpenFlag();
    bool getWindowOpenFlag() const;
    void forceShowSplashScreen();
    void ShowProgressBar(const QByteArray& title);
    void UpdateProgressBar(float progress);
    void HideProgressBar();
    bool IsInSelectiveApplyMode() const { return state() == KPStateApplyFilter; }
    void ApplyFilter(int, int, int, bool);

    // The favourites of a section with its two stored toggles.
    void UpdateFavoritesTab(int section);
    // Writes a section's last edit to the open last-edit file and keeps it.
    void saveLastEditSettings(QSettings& file, int section, const orv::vel3::rpc::LastEditData& data);
    // Restores every section's last edit from the open last-edit file.
    void loadLastEditSettings(QSettings& file);

    // The entry index of the last launch, which a saved last edit belongs to.
    int lastLaunchedFilterIndex() const { return m_lastLaunchedFilterIndex; }
    const FilterSections& sections() const { return m_sections; }

Q_SIGNALS:
    void stateChanged();
    void favoriteTabUpdated(int section);
    void keepMaximizedChanged(bool keep);
    void closeApplication();

private:
    void bringHostToFront() const;

    orv::vel3::rpc::Kestrel2PhotoshopClient* m_host = nullptr;
    std::atomic<int> m_state{KPStateSelectFilter};
    FilterSections& m_sections;
    QPointer<QWindow> m_paletteWindow;
    QPointer<QWindow> m_splashWindow;
    QPointer<QWindow> m_progressWindow;
    WId m_hostWindow = 0;
    bool m_keepMaximized = true;
    std::shared_ptr<StatisticsSender> m_statistics;
    std::unique_ptr<common::db::Controller> m_database;
    int m_lastLaunchedFilterIndex = 0;
};

} // namespace wrappers
