#include "velControls/QuickDialogs.h"

#include "velControls/KeepingQuestion.h"
#include "velControls/PopupContent.h"
#include "velControls/PopupController.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QWindow>
#include <cstring>
#include <utility>

namespace ui::velControls {

namespace {

// QQuickFileDialog::SaveFile.
constexpr int kSaveFileMode = 2;
// QQuickItemView::Contain: scrolled only as far as the row needs.
constexpr int kContainPosition = 4;
// QQuickComboBox::WidestText.
constexpr int kWidestText = 1;

QString localPathOf(const QUrl& url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    // What Qt's name field makes of a typed name: a path without a scheme.
    return url.scheme().isEmpty() ? url.path() : QString();
}

QString suffixOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

QString withoutSuffix(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

// The last part of a typed path, and what comes before it.
std::pair<QString, QString> splitName(const QString& typed)
{
    const int slash = typed.lastIndexOf(QLatin1Char('/'));
    return {typed.left(slash + 1), typed.mid(slash + 1)};
}

// The dialog held in place of the one before, the follower's slot called
// each time it shows or hides; false when that dialog was held already.
bool followDialog(QObject& follower, QObject*& held, QMetaObject::Connection& shown, QObject* dialog, const char* slot)
{
    if (dialog == held)
        return false;
    QObject::disconnect(shown);
    held = dialog;
    if (held)
        shown = QObject::connect(held, SIGNAL(visibleChanged()), &follower, slot);
    return true;
}

} // namespace

QObject* dialogPopupOf(QObject* dialog)
{
    if (!dialog || !dialog->property("visible").toBool())
        return nullptr;
    // Qt parents the popup to the window it shows in, not to the dialog; of
    // the window's dialog popups it is the one open with the dialog's title.
    QList<QWindow*> windows;
    if (auto* window = dialog->property("parentWindow").value<QWindow*>())
        windows.append(window);
    else
        windows = QGuiApplication::topLevelWindows();
    const QString title = dialog->property("title").toString();
    for (QWindow* window : windows)
        for (QObject* child : window->findChildren<QObject*>(Qt::FindDirectChildrenOnly))
            if ((child->inherits("QQuickFileDialogImpl") || child->inherits("QQuickFolderDialogImpl")) &&
                child->property("visible").toBool() && child->property("title").toString() == title)
                return child;
    return nullptr;
}

// ---- DialogPalette ------------------------------------------------------------

void DialogPalette::setDialog(QObject* dialog)
{
    if (followDialog(*this, m_dialog, m_shown, dialog, SLOT(apply())))
        Q_EMIT dialogChanged();
}

void DialogPalette::setColors(const QVariantMap& colors)
{
    change(m_colors, colors);
}

void DialogPalette::setDisabledColors(const QVariantMap& colors)
{
    change(m_disabledColors, colors);
}

void DialogPalette::change(QVariantMap& held, const QVariantMap& colors)
{
    if (colors == held)
        return;
    held = colors;
    apply();
    Q_EMIT colorsChanged();
}

void DialogPalette::apply()
{
    QObject* popup = dialogPopupOf(m_dialog);
    if (!popup)
        return;
    const auto paint = [this](QObject* owner) {
        QObject* palette = owner->property("palette").value<QObject*>();
        if (!palette)
            return;
        // The palette itself (its current group, which the controls' bindings
        // read) and each group: the window is inactive while another has the focus.
        for (const char* name : {"", "active", "inactive", "disabled"}) {
            QObject* group = *name ? palette->property(name).value<QObject*>() : palette;
            if (!group)
                continue;
            QVariantMap colors = m_colors;
            if (std::strcmp(name, "disabled") == 0)
                colors.insert(m_disabledColors);
            for (auto it = colors.cbegin(); it != colors.cend(); ++it)
                group->setProperty(it.key().toLatin1().constData(), QColor(it.value().toString()));
        }
    };
    paint(popup);
    // A combo box makes its list when it first drops down, and the list
    // then takes the window's light palette, the rows it makes with it: the
    // list is made now, to get the colours below, which its rows take on.
    for (QObject* child : popup->findChildren<QObject*>())
        if (child->inherits("QQuickComboBox"))
            child->property("popup");
    // The controls and texts that the popup's first opening made keep the
    // window's palette they took then: each gets the colours itself.
    for (QObject* child : popup->findChildren<QObject*>())
        if (child->inherits("QQuickControl") || child->inherits("QQuickPopup") || child->inherits("QQuickText") ||
            child->inherits("QQuickTextInput"))
            paint(child);
    // Qt's path bar draws a box of its own, white whatever the palette.
    for (QObject* child : popup->findChildren<QObject*>())
        if (child->inherits("QQuickFolderBreadcrumbBar"))
            if (QObject* background = child->property("background").value<QObject*>())
                background->setProperty("color", QColor(m_colors.value(QStringLiteral("base")).toString()));
}

// ---- DialogPathHint -----------------------------------------------------------

void DialogPathHint::setDialog(QObject* dialog)
{
    if (followDialog(*this, m_dialog, m_shown, dialog, SLOT(place())))
        Q_EMIT dialogChanged();
}

void DialogPathHint::setHint(QQuickItem* hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    place();
    Q_EMIT hintChanged();
}

void DialogPathHint::place()
{
    QObject* popup = dialogPopupOf(m_dialog);
    if (!popup || !m_hint)
        return;
    for (QObject* child : popup->findChildren<QObject*>()) {
        auto* bar = qobject_cast<QQuickItem*>(child);
        if (!bar || !bar->inherits("QQuickFolderBreadcrumbBar") || !bar->parentItem())
            continue;
        if (auto* field = bar->property("textField").value<QObject*>(); field && field->objectName().isEmpty())
            field->setObjectName(QStringLiteral("fileDialogPathField"));
        // The bar's column lays the line out after it.
        m_hint->setParentItem(bar->parentItem());
        m_hint->stackAfter(bar);
        m_hint->setWidth(bar->width());
        return;
    }
}

// ---- FileDialogChoice ---------------------------------------------------------

void FileDialogChoice::setDialog(QObject* dialog)
{
    if (dialog == m_dialog)
        return;
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
    m_dialog = dialog;
    m_popup = nullptr;
    if (m_dialog) {
        connect(m_dialog, SIGNAL(visibleChanged()), this, SLOT(shownOrHidden()));
        connect(m_dialog, SIGNAL(accepted()), this, SLOT(accepted()));
        if (QObject* filter = m_dialog->property("selectedNameFilter").value<QObject*>())
            connect(filter, SIGNAL(indexChanged(int)), this, SLOT(typeChosen()));
    }
    Q_EMIT dialogChanged();
}

QUrl FileDialogChoice::resolve(const QString& typed, const QUrl& folder, const QUrl& selected)
{
    if (typed.isEmpty())
        return QUrl::fromLocalFile(localPathOf(selected));
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    else if (!QDir::isAbsolutePath(path))
        path = localPathOf(folder) + QLatin1Char('/') + path;
    // A name ending in "/" names a folder; cleaning would take that away.
    const bool folderNamed = path.endsWith(QLatin1Char('/'));
    path = QDir::cleanPath(path);
    return QUrl::fromLocalFile(folderNamed && path != QLatin1String("/") ? path + QLatin1Char('/') : path);
}

QStringList FileDialogChoice::suffixesOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s()*]+)"));
    QStringList suffixes;
    for (auto it = pattern.globalMatch(filter); it.hasNext();) {
        const QString suffix = it.next().captured(1).toLower();
        if (!suffixes.contains(suffix))
            suffixes.append(suffix);
    }
    return suffixes;
}

QString FileDialogChoice::followingType(const QString& name, const QStringList& offered, const QStringList& chosen)
{
    if (chosen.isEmpty() || name.isEmpty())
        return name;
    const auto [folder, last] = splitName(name);
    const QString suffix = suffixOf(last);
    if (chosen.contains(suffix))
        return name;
    const QString base = offered.contains(suffix) ? withoutSuffix(last) : last;
    return folder + base + QLatin1Char('.') + chosen.first();
}

QString FileDialogChoice::withOfferedSuffix(const QString& name, const QStringList& offered,
                                            const QStringList& chosen)
{
    if (chosen.isEmpty() || name.isEmpty() || offered.contains(suffixOf(splitName(name).second)))
        return name;
    return name + QLatin1Char('.') + chosen.first();
}

bool FileDialogChoice::saving() const
{
    return m_dialog && m_dialog->property("fileMode").toInt() == kSaveFileMode;
}

bool FileDialogChoice::shown() const
{
    return m_dialog && m_dialog->property("visible").toBool();
}

QObject* FileDialogChoice::nameField() const
{
    return m_popup ? m_popup->findChild<QObject*>(QStringLiteral("fileNameTextField")) : nullptr;
}

QUrl FileDialogChoice::currentFolder() const
{
    return m_dialog ? m_dialog->property("currentFolder").toUrl() : QUrl();
}

QStringList FileDialogChoice::chosenSuffixes() const
{
    if (!m_dialog)
        return {};
    const QStringList filters = m_dialog->property("nameFilters").toStringList();
    const QObject* filter = m_dialog->property("selectedNameFilter").value<QObject*>();
    const int index = filter ? filter->property("index").toInt() : 0;
    return suffixesOf(filters.value(index >= 0 && index < filters.size() ? index : 0));
}

QStringList FileDialogChoice::offeredSuffixes() const
{
    QStringList suffixes;
    if (m_dialog)
        for (const QString& filter : m_dialog->property("nameFilters").toStringList())
            suffixes += suffixesOf(filter);
    return suffixes;
}

QUrl FileDialogChoice::named() const
{
    const QObject* field = nameField();
    const bool typed = field && !field->property("text").toString().isEmpty() && !m_typed.isEmpty();
    return resolve(typed ? m_typed : QString(), currentFolder(), m_dialog->property("selectedFile").toUrl());
}

void FileDialogChoice::shownOrHidden()
{
    if (!shown())
        return;
    m_typed.clear();
    QObject* popup = dialogPopupOf(m_dialog);
    if (!popup)
        return;
    if (popup == m_popup) {
        showChosenType();
        highlightOffered();
        return;
    }
    m_popup = popup;
    connect(m_popup, SIGNAL(selectedFileChanged(QUrl)), this, SLOT(selectionChanged()));
    // The list is read anew for a folder or a filter: the offered file's row moves.
    if (QObject* list = m_popup->findChild<QObject*>(QStringLiteral("fileDialogListView")))
        connect(list, SIGNAL(countChanged()), this, SLOT(highlightOffered()));
    // Named as the window's own controls are, for the automation of the test option.
    const QString acceptLabel = m_dialog->property("acceptLabel").toString();
    for (QObject* child : m_popup->findChildren<QObject*>())
        if (child->inherits("QQuickAbstractButton") && !acceptLabel.isEmpty() &&
            child->property("text").toString() == acceptLabel && child->objectName().isEmpty())
            child->setObjectName(QStringLiteral("fileDialogAcceptButton"));
    if (QObject* box = typeBox()) {
        box->setObjectName(QStringLiteral("fileDialogTypeBox"));
        if (auto* text = box->property("contentItem").value<QObject*>())
            text->setObjectName(QStringLiteral("fileDialogTypeText"));
        // As wide as its longest type, in the box and in its list: the
        // types of this platform list their patterns twice, in both cases.
        box->setProperty("implicitContentWidthPolicy", kWidestText);
    }
    if (QObject* field = nameField()) {
        connect(field, SIGNAL(textEdited()), this, SLOT(nameEdited()));
        // After Qt's own handling of the key, which takes the name in.
        connect(field, SIGNAL(accepted()), this, SLOT(nameReturned()), Qt::QueuedConnection);
    }
    showChosenType();
    highlightOffered();
}

void FileDialogChoice::highlightOffered()
{
    // Qt's dialog highlights the file it was given only at its first
    // opening; opened again (after another type was saved, or over the
    // same folder) it highlights another row, or none, beside the name offered.
    const QObject* field = nameField();
    QObject* list = m_popup ? m_popup->findChild<QObject*>(QStringLiteral("fileDialogListView")) : nullptr;
    if (!saving() || !shown() || !field || !list || !m_typed.isEmpty())
        return;
    QObject* model = list->property("model").value<QObject*>();
    const QString name = field->property("text").toString();
    if (!model || name.isEmpty())
        return;
    const QUrl offered = resolve(name, currentFolder(), QUrl());
    int row = -1;
    QMetaObject::invokeMethod(model, "indexOf", Q_RETURN_ARG(int, row), Q_ARG(QUrl, offered));
    // Quietly, as Qt's dialog moves it itself: told, it would take the
    // highlighted row (or none) as the chosen file.
    const QSignalBlocker quiet(list);
    list->setProperty("currentIndex", row);
    if (row >= 0)
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, kContainPosition));
}

void FileDialogChoice::showChosenType() const
{
    // Qt's dialog filters its list by the type it was given, but its type box
    // shows the first one until the person picks another: a TIFF's name
    // would stand beside "JPEG files".
    const QObject* filter = m_dialog->property("selectedNameFilter").value<QObject*>();
    if (QObject* box = typeBox(); box && filter)
        box->setProperty("currentIndex", filter->property("index"));
}

QObject* FileDialogChoice::typeBox() const
{
    if (m_popup)
        for (QObject* child : m_popup->findChildren<QObject*>())
            if (child->inherits("QQuickComboBox"))
                return child;
    return nullptr;
}

void FileDialogChoice::nameEdited()
{
    if (const QObject* field = nameField())
        m_typed = field->property("text").toString();
}

void FileDialogChoice::selectionChanged()
{
    // A file picked in the list (or set by the dialog) shows by its name in
    // the field; a typed name comes back from Qt as a path without a scheme.
    const QUrl selected = m_popup->property("selectedFile").toUrl();
    if (selected.isEmpty() || !selected.scheme().isEmpty())
        m_typed.clear();
}

void FileDialogChoice::nameReturned()
{
    if (!saving() || !shown() || !m_popup)
        return;
    const QUrl file = named();
    if (QFileInfo(file.toLocalFile()).isDir()) {
        m_popup->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absoluteFilePath()));
        m_typed.clear();
        return;
    }
    // Qt's dialog takes only its button; Return accepts it the same way.
    QMetaObject::invokeMethod(m_popup, "accept");
}

void FileDialogChoice::typeChosen()
{
    if (!saving() || !shown() || !m_popup)
        return;
    QObject* field = nameField();
    if (!field)
        return;
    const QString shownName = field->property("text").toString();
    const QString name = m_typed.isEmpty() ? shownName : m_typed;
    const QString renamed = followingType(name, offeredSuffixes(), chosenSuffixes());
    if (renamed == name)
        return;
    if (m_typed.isEmpty()) {
        m_popup->setProperty("selectedFile", resolve(renamed, currentFolder(), QUrl()));
    } else {
        m_typed = renamed;
    }
    field->setProperty("text", m_typed.isEmpty() ? splitName(renamed).second : renamed);
}

void FileDialogChoice::accepted()
{
    if (!saving())
        return;
    QUrl file = named();
    const QFileInfo info(file.toLocalFile());
    if (info.isDir() || file.toLocalFile().endsWith(QLatin1Char('/'))) {
        // A folder was named: the person goes on choosing in it.
        const QUrl folder = QUrl::fromLocalFile(info.absoluteFilePath());
        QMetaObject::invokeMethod(this, [this, folder] { reopen(folder, QUrl()); }, Qt::QueuedConnection);
        return;
    }
    file = QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/') +
                               withOfferedSuffix(info.fileName(), offeredSuffixes(), chosenSuffixes()));
    const QFileInfo target(file.toLocalFile());
    if (target.exists() || target.isSymLink()) {
        ask(file);
        return;
    }
    Q_EMIT chosen(file, QUrl::fromLocalFile(target.absolutePath()));
}

void FileDialogChoice::ask(const QUrl& file)
{
    const QPointer<FileDialogChoice> self(this);
    const QString name = QFileInfo(file.toLocalFile()).fileName();
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    const auto replace = [self, file, folder](const PopupContent*) {
        if (self)
            Q_EMIT self->chosen(file, folder);
    };
    const auto keep = [self, file, folder](const PopupContent*) {
        if (self)
            self->reopen(folder, file);
    };
    // Only a click on "Yes" replaces the file.
    PopupController::instance().showPopup(
        new KeepingQuestion(m_dialog->property("title").toString(),
                            tr("%1 already exists. Do you want to replace it?").arg(PopupContent::richTextOf(name)),
                            tr("No"), tr("Yes"), keep, replace, QStringLiteral("replaceExistingFile")));
}

void FileDialogChoice::reopen(const QUrl& folder, const QUrl& file)
{
    if (!m_dialog)
        return;
    m_dialog->setProperty("currentFolder", folder);
    // The file shown again, or none: an empty file would start the dialog
    // in the working folder instead.
    m_dialog->setProperty("currentFiles", QVariant::fromValue(file.isEmpty() ? QList<QUrl>() : QList<QUrl>{file}));
    QMetaObject::invokeMethod(m_dialog, "open");
}

} // namespace ui::velControls
