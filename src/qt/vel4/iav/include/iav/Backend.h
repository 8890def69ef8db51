#pragma once

#include "iav/DisplayMode.h"

#include <QBindable>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace iav {

class ViewSettings;
struct BackendPrivate;

// What the in-app window's QML binds to: the page to show (the online page,
// or the one in the resources once the window is offline), the display mode
// and the request to close.
class Backend : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool offline READ offline WRITE setOffline BINDABLE bindableOffline)
    Q_PROPERTY(QUrl url READ url BINDABLE bindableUrl)
    Q_PROPERTY(iav::DisplayMode::Enum displayMode READ displayMode WRITE setDisplayMode NOTIFY displayModeChanged)

public:
    // The settings must outlive the back end.
    explicit Backend(ViewSettings& settings, QObject* parent = nullptr);
    ~Backend() override;

    bool offline() const;
    void setOffline(bool offline);
    QBindable<bool> bindableOffline();
    QUrl url() const;
    QBindable<QUrl> bindableUrl();
    DisplayMode::Enum displayMode() const;
    // Stores a new mode before announcing it; the same mode does nothing.
    void setDisplayMode(DisplayMode::Enum mode);

    Q_INVOKABLE void close();

    // The pages for a user-interface language code.
    static QString onlineUrl(const QString& language);
    static QString offlineUrl(const QString& language);

Q_SIGNALS:
    void displayModeChanged();
    void closeRequested();

private:
    std::unique_ptr<BackendPrivate> d;
};

// The page language of a user-interface language code: "cn" zh, "gb" en,
// "jp" ja, "us" en; any other code (compared exactly) as it is.
QString mapLanguageCode(const QString& code);

} // namespace iav
