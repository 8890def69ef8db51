#pragma once

#include "ItemPath.h"
#include "uiautomation/XmlRpc.h"

#include <QString>

namespace spix {

// Renders the window, or the part of it that the item covers, and writes it
// as a PNG file inside the folder (or below it): a relative name is taken
// in the folder; "..", a path elsewhere, a missing subfolder, a link or a
// name not ending in ".png" are refused. The file appears whole or not at all.
RpcResult takeScreenshot(const Target& target, const QString& file, const QString& folder);

} // namespace spix
