/*
 * Finds the object that a path such as "main/list/#2/label" names in the application's visible
 * windows. The first segment picks a top-level window by objectName. A later name is searched
 * through the whole tree below the object reached so far, so levels in between may be left out,
 * while #number asks a Repeater or view for that item. The outcome is the window and object, or a
 * text saying where the walk ended.
 */
#include "ItemPath.h"

#include "FaultText.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <functional>
#include <vector>

namespace spix {

namespace {


// The objects right below one in the tree: an item's child items, then its
// plain (non-visual) QObject children; for a window, its content item's and
// then its own plain children. Other windows are not entered.
void appendPlainChildren(QObject* object, std::vector<QObject*>& children)
{
    for (QObject* child : object->children()) {
        // Items are left out here because appendChildren() lists them by their visual parent,
        // which need not be their QObject parent.
        if (!qobject_cast<QQuickItem*>(child) && !child->isWindowType())
            children.push_back(child);
    }
}

void appendChildren(QObject* object, std::vector<QObject*>& children)
{
    auto* window = qobject_cast<QQuickWindow*>(object);
    QQuickItem* item = window ? window->contentItem() : qobject_cast<QQuickItem*>(object);
    if (item) {
        for (QQuickItem* child : item->childItems())
            children.push_back(child);
        appendPlainChildren(item, children);
    }
    // For an item its plain children are already in the list, so this runs for a window's own
    // children and for objects that are not visual.
    if (window || !item)
        appendPlainChildren(object, children);
}

// The index-th item of a Repeater (itemAt) or of a view (itemAtIndex);
// found is false when the object has neither.
QObject* indexedItem(QObject* object, int index, bool& found)
{
    const QMetaObject* meta = object->metaObject();
    // The full signature matters: a ListView also has an itemAt, but one that takes two
    // coordinates.
    for (const char* signature : {"itemAt(int)", "itemAtIndex(int)"}) {
        const int method = meta->indexOfMethod(signature);
        if (method < 0)
            continue;
        // Says only that the object can be indexed; an index without an item still returns null.
        found = true;
        QQuickItem* item = nullptr;
        meta->method(method).invoke(object, Qt::DirectConnection, Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }
    found = false;
    return nullptr;
}

bool parseIndex(const QString& segment, int& index)
{
    // At most nine digits after the #, so the number fits an int.
    if (segment.size() < 2 || segment.size() > 10 || !segment.startsWith(u'#'))
        return false;
    bool ok = false;
    index = segment.mid(1).toInt(&ok, 10);
    // toInt() also takes a sign, so the digit test is what refuses "#+5" and "#-0".
    return ok && index >= 0 && segment.at(1).isDigit();
}

Lookup malformed(const QString& text)
{
    return {std::nullopt, text, true};
}

} // namespace

// Visits parents before their children and siblings in order, without testing the root itself. For
// a root with A, which holds A1, and B, the order is A, A1, B.
QObject* firstBelow(QObject* root, const std::function<bool(const QObject&)>& test)
{
    std::vector<QObject*> stack;
    std::vector<QObject*> children;
    appendChildren(root, children);
    // Pushed in reverse, so that the first child lies on top of the stack and is visited first.
    stack.assign(children.rbegin(), children.rend());
    while (!stack.empty()) {
        QObject* object = stack.back();
        stack.pop_back();
        if (test(*object))
            return object;
        children.clear();
        appendChildren(object, children);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

QQuickItem* Target::item() const
{
    return qobject_cast<QQuickItem*>(object.data());
}

Lookup findTarget(const QString& path)
{
    if (path.isEmpty())
        return malformed(QStringLiteral("the path is empty"));
    if (path.size() > kMaxPathLength)
        return malformed(QStringLiteral("the path is longer than %1 characters").arg(kMaxPathLength));
    const QStringList segments = path.split(u'/');
    for (const QString& segment : segments) {
        if (segment.isEmpty())
            return malformed(QStringLiteral("path %1 has an empty segment").arg(quoted(path)));
    }
    if (segments.front().startsWith(u'#'))
        return malformed(QStringLiteral("path %1 starts with an index, not a window").arg(quoted(path)));

    QWindow* window = nullptr;
    for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
        // Hidden windows are passed over, so a visible one of the same name is still found; among
        // several visible ones the first listed wins.
        if (candidate->isVisible() && candidate->objectName() == segments.front()) {
            window = candidate;
            break;
        }
    }
    if (!window)
        return {std::nullopt, QStringLiteral("no visible window %1").arg(quoted(segments.front()))};

    QObject* object = window;
    QString reached = segments.front();
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        // Kept because object becomes null on a miss, and the answer then names the object that
        // was searched.
        QObject* const above = object;
        int index = 0;
        if (segment.startsWith(u'#')) {
            if (!parseIndex(segment, index))
                return malformed(QStringLiteral("%1 in path %2 is not #<number>").arg(quoted(segment), quoted(path)));
            bool indexed = false;
            object = indexedItem(object, index, indexed);
            if (!indexed)
                return {std::nullopt, QStringLiteral("%1 is not a Repeater or view, so %2 names nothing")
                                          .arg(quoted(reached), quoted(segment))};
        } else {
            object = firstBelow(object, [&segment](const QObject& below) { return below.objectName() == segment; });
        }
        // Reached for an unknown name and for an index without an item alike.
        if (!object)
            return {std::nullopt, QStringLiteral("no item %1 below %2").arg(quoted(segment), quoted(reached)), false,
                    above};
        reached += u'/' + segment;
    }
    return {Target{window, object}, {}, false};
}

} // namespace spix
