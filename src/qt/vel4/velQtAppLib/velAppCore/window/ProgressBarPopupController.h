#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>

class QQmlEngine;

namespace ui::window {

// The one progress display of the application window: a modal popup or a
// busy indicator over the preview. The posting operations may be called from
// any thread; their effects happen on the GUI thread in posting order.
class ProgressBarPopupController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool modal READ isModal WRITE setModal NOTIFY modalChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(float progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool indeterminate READ isIndeterminate WRITE setIndeterminate NOTIFY indeterminateChanged)

public:
    explicit ProgressBarPopupController(QObject* parent = nullptr);

    void showModal(const QString& label, bool hideWhenComplete, int minimumDisplayTimeMs, bool indeterminate);
    void showNonModal(bool hideWhenComplete);
    void setProgress(float value);
    void setText(const QString& label);
    void requestHide();
    void hideUnlessModal();
    // Not posted: changes the visibility at once, bypassing the minimum time.
    void setVisible(bool visible);

    bool isModal() const { return modal; }
    void setModal(bool modal);
    bool isVisible() const { return visible; }
    QString text() const { return m_text; }
    float progress() const { return m_progress; }
    bool isIndeterminate() const { return indeterminate; }
    void setIndeterminate(bool indeterminate);

    void exposeToQml(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void modalChanged(bool modal);
    void visibleChanged(bool visible);
    void textChanged(const QString& text);
    void progressChanged(float progress);
    void indeterminateChanged();

private:
    void post(std::function<void()> function);
    void displayProgressBar(const QString& label, bool hideWhenComplete, bool modal, bool indeterminate);
    void hideProgressBarWindow();
    void applyText(const QString& label);
    void applyProgress(float value);
    void onMinimumDisplayTimeout();

    std::atomic_bool modal{true};
    std::atomic_bool visible{false};
    std::atomic_bool hidePending{false};
    QString m_text;
    float m_progress = 0.0f;
    bool hideWhenComplete = false;
    bool indeterminate = false;
    QTimer minimumDisplayTimer;
};

} // namespace ui::window
