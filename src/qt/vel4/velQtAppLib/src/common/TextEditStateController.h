#pragma once

#include <QObject>

class QQmlEngine;

namespace ui {

// Whether a text field is being edited, so that the views can switch their
// keyboard shortcuts off meanwhile.
class TextEditStateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEditingInProgress READ isEditingInProgress WRITE setIsEditingInProgress NOTIFY
                   isEditingInProgressChanged)

public:
    explicit TextEditStateController(QObject* parent = nullptr) : QObject(parent) {}

    bool isEditingInProgress() const { return editing; }
    void setIsEditingInProgress(bool value);
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void isEditingInProgressChanged(bool isEditingInProgress);

private:
    bool editing = false;
};

} // namespace ui
