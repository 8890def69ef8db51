#pragma once

#include <QString>

namespace ui {

// The corrections key of the burned edges, and the side selected when their
// model is made.
inline const QString kBurnEdgesKey = QStringLiteral("BurnEdges");
inline const QString kInitialBurnEdgesSide = QStringLiteral("BurnEdgesLeft");
// What stands in for the key in applications without burned edges.
inline const QString kDummyBurnEdgesKey = QStringLiteral("SomeDummyBurnEdgesKey");

} // namespace ui
