#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <functional>
#include <optional>

class QQuickItem;

namespace spix {

// The longest path any call takes: of an item, of a file to drop or of a
// screenshot file.
constexpr qsizetype kMaxPathLength = 1024;

// What a path names: a visible top-level window, or an object in its tree.
struct Target {
    QPointer<QWindow> window;
    // The window itself for a path of one segment.
    QPointer<QObject> object;

    QQuickItem* item() const;
};

struct Lookup {
    std::optional<Target> target;
    QString error;
    // The path itself is not well formed (as against naming nothing).
    bool malformed = false;
    // Of a path naming nothing: the last object it did name, below which the rest was looked for.
    QPointer<QObject> reached = {};
};

// Paths are object names from the window down, "/" between them: the first
// names a visible top-level window, each later one the first object below
// the one before with that name, depth first in child order; "#N" the N-th
// item (from 0) of the Repeater, ListView or GridView before it.
Lookup findTarget(const QString& path);

// The first object below the root, in the order paths look them up, that
// passes the test.
QObject* firstBelow(QObject* root, const std::function<bool(const QObject&)>& test);

} // namespace spix
