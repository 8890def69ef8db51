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

    // A click on a launch button: the section, the entry inside it (0 for the
    // application button and the last-edit button) and the descriptor ("",
    // a filter's descriptor, "LastEdit" or "MetaPreset"). Ignored while a
    // launch runs; a brush variant on a smart-object layer asks first.
    Q_INVOKABLE void onFilterButton(int section, int index, const QString& descriptor);
    // The brush panel: the mask tools, and applying or discarding the brush effect.
    Q_INVOKABLE void onPaintBtn();
    Q_INVOKABLE void onEraseBtn();
    Q_INVOKABLE void onFillBtn();
    Q_INVOKABLE void onClearBtn();
    Q_INVOKABLE void onApplyBtn();
    Q_INVOKABLE void onDiscardBtn();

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
    // An edit that would take the file beyond the size a settings file may
    // have is neither written nor kept, and the last edits before it stay:
    // the reason is returned, empty otherwise (also for no such section).
    QString saveLastEditSettings(QSettings& file, int section, const orv::vel3::rpc::LastEditData& data);
    // Restores every section's last edit from the open last-edit file.
    void loadLastEditSettings(QSettings& file);

    // Runs one launch with the palette hidden; returns when the host's call
    // has ended, the GUI's events served meanwhile.
    void callFilter(int section, int index, const QString& descriptor);
    bool isFilterCallInProgress() const { return m_filterCallInProgress; }
    // The process-wide popup queue that the launch warnings go to, as the
    // views see it (its properties "visible" and "content", its "close").
    static QObject* popupQueue();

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
    // The host calls of one launch, on the launch's worker thread; whether
    // the host is now in brush mode.
    bool runLaunch(int section, int index, const QString& descriptor, bool isLastEdit);
    void showSmartLayerPopup(int section, int index, const QString& descriptor);
    void showNoNewLayerPopup();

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
    // Set by the launch worker, read by the GUI thread when an edit is saved.
    std::atomic<int> m_lastLaunchedFilterIndex{0};
    int m_lastLaunchedSection = 0;
    std::atomic<bool> m_filterCallInProgress{false};
    bool m_brushClickGuard = false;
};

} // namespace wrappers
