#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// The dialogs of QtQuick.Dialogs as this platform shows them: without a
// platform dialog, Qt draws each one itself as a popup inside its window.
// These helpers reach that popup through its objects' names and properties,
// so that the suite's views behave as a person expects of a file dialog.
namespace ui::velControls {

// Qt's own popup that draws the dialog (a FileDialog or FolderDialog) inside
// its window; null before the dialog was first opened, and for a platform dialog.
QObject* dialogPopupOf(QObject* dialog);

// Colours given to a dialog's popup each time it opens: Qt draws it in the
// light default palette, which stands out as a grey box in a dark window.
class DialogPalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* dialog READ dialog WRITE setDialog NOTIFY dialogChanged)
    // Palette roles ("window", "text", "button", ...) and their colours.
    Q_PROPERTY(QVariantMap colors READ colors WRITE setColors NOTIFY colorsChanged)
    // The roles that differ for disabled controls (the greyed texts).
    Q_PROPERTY(QVariantMap disabledColors READ disabledColors WRITE setDisabledColors NOTIFY colorsChanged)

public:
    using QObject::QObject;

    QObject* dialog() const { return m_dialog; }
    void setDialog(QObject* dialog);
    QVariantMap colors() const { return m_colors; }
    void setColors(const QVariantMap& colors);
    QVariantMap disabledColors() const { return m_disabledColors; }
    void setDisabledColors(const QVariantMap& colors);

Q_SIGNALS:
    void dialogChanged();
    void colorsChanged();

private Q_SLOTS:
    void apply();

private:
    void change(QVariantMap& held, const QVariantMap& colors);

    QObject* m_dialog = nullptr;
    QVariantMap m_colors;
    QVariantMap m_disabledColors;
    QMetaObject::Connection m_shown;
};

// The line under a file dialog's path bar that says where a path may be
// typed: Qt's dialog takes one after Ctrl+L but shows nothing of it. The
// view gives the line; each time the dialog shows, it is placed under the
// bar, whose text field is named for the automation of the test option
// ("fileDialogPathField"), as the window's own controls are.
class DialogPathHint : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* dialog READ dialog WRITE setDialog NOTIFY dialogChanged)
    Q_PROPERTY(QQuickItem* hint READ hint WRITE setHint NOTIFY hintChanged)

public:
    using QObject::QObject;

    QObject* dialog() const { return m_dialog; }
    void setDialog(QObject* dialog);
    QQuickItem* hint() const { return m_hint; }
    void setHint(QQuickItem* hint);

Q_SIGNALS:
    void dialogChanged();
    void hintChanged();

private Q_SLOTS:
    void place();

private:
    QObject* m_dialog = nullptr;
    QPointer<QQuickItem> m_hint;
    QMetaObject::Connection m_shown;
};

// The file a person names in a save dialog: typed into its name field
// (relative to the dialog's folder or absolute) or picked in its list, and
// taken by its Save button or by Return in the field alike. The name's suffix
// follows the chosen type, a name without a suffix of the offered types gets
// the chosen type's, and an existing file is replaced only once the person
// has said so; otherwise the dialog opens again as it was, nothing written.
// Its list highlights the file offered, where that file is listed.
class FileDialogChoice : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* dialog READ dialog WRITE setDialog NOTIFY dialogChanged)

public:
    using QObject::QObject;

    QObject* dialog() const { return m_dialog; }
    void setDialog(QObject* dialog);

    // The file named by what was typed: an absolute path, "~/" for the home
    // folder, or a name relative to the folder; with nothing typed, the
    // selected file, with or without its scheme.
    static QUrl resolve(const QString& typed, const QUrl& folder, const QUrl& selected);
    // The suffixes ("jpg", "jpeg") of a filter such as "JPEG files (*.jpg *.jpeg)", in lower case.
    static QStringList suffixesOf(const QString& filter);
    // The name a save takes: kept when its suffix is one of the chosen
    // type's; one of the other offered types' is replaced by the chosen
    // type's first; any other gets that one added.
    static QString followingType(const QString& name, const QStringList& offered, const QStringList& chosen);
    // The name a save takes when the person gave it with the chosen type:
    // kept with a suffix of any offered type, else given the chosen type's.
    static QString withOfferedSuffix(const QString& name, const QStringList& offered, const QStringList& chosen);

Q_SIGNALS:
    void dialogChanged();
    // The file to write: named, given its suffix and, when it existed, confirmed.
    void chosen(const QUrl& file, const QUrl& folder);

private Q_SLOTS:
    void shownOrHidden();
    void accepted();
    void typeChosen();
    void nameEdited();
    void nameReturned();
    void selectionChanged();
    void highlightOffered();

private:
    bool saving() const;
    bool shown() const;
    QObject* nameField() const;
    QObject* typeBox() const;
    QUrl currentFolder() const;
    QStringList chosenSuffixes() const;
    QStringList offeredSuffixes() const;
    void showChosenType() const;
    // The file named now: what was typed, or else what was picked.
    QUrl named() const;
    void ask(const QUrl& file);
    void reopen(const QUrl& folder, const QUrl& file);

    QObject* m_dialog = nullptr;
    QPointer<QObject> m_popup;
    // What the person typed into the name field since it last showed a
    // picked file: Qt's field shows only the last part of a typed path.
    QString m_typed;
};

} // namespace ui::velControls
