#pragma once

#include <QObject>
#include <QSet>

class QQmlEngine;

namespace ui {

// Whether a text field is being edited, so that the views can switch their
// keyboard shortcuts off meanwhile. Every editor reports for itself and the
// flag holds while any of them is active, so that one editor's late "done"
// (a popup closing under a focused field) cannot clear another's.
class TextEditStateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEditingInProgress READ isEditingInProgress WRITE setIsEditingInProgress NOTIFY
                   isEditingInProgressChanged)

public:
    explicit TextEditStateController(QObject* parent = nullptr) : QObject(parent) {}

    bool isEditingInProgress() const { return anonymous || !editors.isEmpty(); }
    // A write of the property reports for the writers that name no editor.
    void setIsEditingInProgress(bool value);
    // The editor's own report; an editor that is destroyed stops counting.
    Q_INVOKABLE void setEditorActive(QObject* editor, bool active);
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void isEditingInProgressChanged(bool isEditingInProgress);

private:
    void update(bool before);

    QSet<QObject*> editors;
    bool anonymous = false;
};

} // namespace ui
