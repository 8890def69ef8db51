#pragma once

#include "iav/DisplayMode.h"

#include <QDateTime>
#include <QSettings>
#include <QString>

namespace iav {

// The application version that the start-up rule compares and the launcher stores.
inline const QString kFullVersion = QStringLiteral("7.0.4.1");

// The in-app window's per-user settings ("inappview/..." of the store) and
// the rule that decides whether the window opens by itself at start-up.
// Refers to the store, which must outlive it; copied freely.
class ViewSettings {
public:
    explicit ViewSettings(QSettings& settings);

    // EveryDay when nothing is stored, Never for a value that is no mode.
    DisplayMode::Enum displayMode() const;
    void setDisplayMode(DisplayMode::Enum mode);
    // The current local date and time.
    void setLastAccessDate();
    void setLastVersion(const QString& version);

    // Whether at least that many calendar days (midnights, local time) lie
    // between the last automatic opening and now; true when there was none,
    // or when the stored value is not a date and time.
    static bool lastAccessAtLeastDaysAgo(QSettings& settings, int days,
                                         const QDateTime& now = QDateTime::currentDateTime());
    // EveryDay: a day since the last opening; EveryWeek: seven; UpdatesOnly:
    // another version opened it last; Never: false.
    bool shouldShowOnStartup(const QDateTime& now = QDateTime::currentDateTime()) const;

private:
    QSettings* settings;
};

} // namespace iav
