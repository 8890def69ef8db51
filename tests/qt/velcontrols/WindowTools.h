#pragma once

// What the window tests share: the test program's home and display, the
// windows and items on show, and pointer and key input as a person gives it.

#include <velControls/PopupContent.h>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace testsupport {
class TestRoot;
}

namespace velcontrols_test {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

testsupport::TestRoot& testRoot();
// Whether the X server of the tests runs; without it the tests skip.
bool haveDisplay();

// The window of the popup on show, once it is exposed and has the keyboard; null when none comes.
QQuickWindow* shownPopupWindow(int timeoutMs = 20000);
// Until no popup window is left, its deletion included.
bool noPopupWindowLeft(int timeoutMs = 20000);
// The first item of that object name in the window, or below the item.
QQuickItem* findItem(QQuickWindow* window, const QString& objectName);
QQuickItem* findItem(QQuickItem* item, const QString& objectName);
void click(QQuickWindow* window, const QQuickItem* item, QPointF local);
void clickCentre(QQuickWindow* window, const QQuickItem* item);

// What the X server shows of the window, at its size.
QImage shotOf(QQuickWindow* window);
// The largest difference of a channel.
int colourDistance(QColor a, QColor b);

// Takes every link that the views open, whatever its scheme, while it lives.
class LinkRecorder : public QObject {
    Q_OBJECT

public:
    LinkRecorder();
    ~LinkRecorder() override;

    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url);
};

// The first point of the text item where a link lies; null when it holds none.
std::optional<QPointF> linkPoint(QQuickItem* text);

// A popup that records the value it was ended with.
class RecordedPopup : public ui::velControls::PopupContent {
public:
    RecordedPopup(const QString& title, const QStringList& buttons, std::vector<int>& answers,
                  const QString& text = QStringLiteral("Text"), const QString& settingsKey = {});
    void answer(QSettings* settings, int button) override;

private:
    std::vector<int>& m_answers;
};

} // namespace velcontrols_test
