/*
 * Finds the popup's window and its items by object name, clicks them, and reads back what the
 * screen shows. The waiting helpers poll the application's top-level windows while events run, so
 * a test first waits for the window, then looks up an item in it and clicks a point mapped from
 * item to scene coordinates. The recorder and the recorded popup turn opened links and given
 * answers into lists that a test can compare.
 */
#include "WindowTools.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace velcontrols_test {

namespace {

// Handlers are registered for one scheme at a time, so a scheme absent from this list would still
// go to the desktop's own opener. The recorder's constructor and destructor both walk the list,
// which keeps the registrations paired.
const QStringList kLinkSchemes{"http", "https", "mailto", "file", "ftp", "vzcustom", "javascript", "data"};

QQuickWindow* visiblePopupWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->objectName() == QStringLiteral("PopupWindow") && quick->isVisible())
            return quick;
    }
    return nullptr;
}

QQuickItem* findIn(QQuickItem* item, const QString& objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickWindow* shownPopupWindow(int timeoutMs)
{
    QQuickWindow* window = nullptr;
    // A popup that is visible but not yet exposed and active leaves window set when the time runs
    // out, so the result of the wait decides what is returned, not the pointer.
    const bool shown = QTest::qWaitFor(
        [&] {
            window = visiblePopupWindow();
            return window && window->isExposed() && window->isActive();
        },
        timeoutMs);
    return shown ? window : nullptr;
}

bool noPopupWindowLeft(int timeoutMs)
{
    return QTest::qWaitFor(
        [] {
            // A window given to deleteLater() stays among the top-level windows until its deferred
            // delete is handled. Hidden popups count here too, unlike in visiblePopupWindow().
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                if (window->objectName() == QStringLiteral("PopupWindow"))
                    return false;
            }
            return true;
        },
        timeoutMs);
}

QQuickItem* findItem(QQuickWindow* window, const QString& objectName)
{
    return window ? findIn(window->contentItem(), objectName) : nullptr;
}

QQuickItem* findItem(QQuickItem* item, const QString& objectName)
{
    return findIn(item, objectName);
}

void click(QQuickWindow* window, const QQuickItem* item, QPointF local)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
}

void clickCentre(QQuickWindow* window, const QQuickItem* item)
{
    click(window, item, {item->width() / 2, item->height() / 2});
}

QImage shotOf(QQuickWindow* window)
{
    // Window id 0 grabs from the screen itself, so anything drawn over this rectangle is in the
    // picture as well.
    const QRect area(window->position(), window->size());
    return window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

int colourDistance(QColor a, QColor b)
{
    // Example: (10, 200, 30) against (14, 190, 30) gives max(4, 10, 0) = 10. Alpha takes no part.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

LinkRecorder::LinkRecorder()
{
    for (const QString& scheme : kLinkSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

LinkRecorder::~LinkRecorder()
{
    for (const QString& scheme : kLinkSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void LinkRecorder::open(const QUrl& url)
{
    opened.append(url.toString());
}

std::optional<QPointF> linkPoint(QQuickItem* text)
{
    // Probes every second pixel row by row, so the hit returned is the topmost one, and the
    // leftmost in its row. linkAt is called by name because QQuickItem does not declare it.
    for (qreal y = 1; y < text->height(); y += 2) {
        for (qreal x = 1; x < text->width(); x += 2) {
            QString link;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (!link.isEmpty())
                return QPointF(x, y);
        }
    }
    return std::nullopt;
}

RecordedPopup::RecordedPopup(const QString& title, const QStringList& buttons, std::vector<int>& answers,
                             const QString& text, const QString& settingsKey)
    : PopupContent(DoNotShowAgainPopup, title, QStringLiteral("Subject"), text, settingsKey, buttons, {}, QString(),
                   false),
      m_answers(answers)
{
}

void RecordedPopup::answer(QSettings* settings, int button)
{
    // The vector belongs to the caller and must outlive the popup. The button is recorded before
    // the base class acts on it.
    m_answers.push_back(button);
    PopupContent::answer(settings, button);
}

} // namespace velcontrols_test
