#pragma once

class QObject;

namespace spix {

// Whether a loader above the object (or the object itself) is still making
// its content: what it makes stands in the tree before its bindings,
// layouts and repeaters have run, with its types' defaults (enabled,
// unchecked, shown), stacked where it was made.
bool stillBuilding(const QObject& object);

// Whether an object that a path looks for below this one may still come: a
// loader above it or below it is still making its content. A component's
// objects come at once, but its repeaters' items and its loaders' content
// only once it is complete.
bool mayStillCome(QObject& reached);

} // namespace spix
