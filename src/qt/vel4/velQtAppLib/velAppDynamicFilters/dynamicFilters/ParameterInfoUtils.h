#pragma once

#include "dynamicFilters/ParameterInfo.h"

#include <orvengine/Catalogue.h>

#include <QJsonValue>
#include <memory>
#include <string>
#include <vector>

// The steps the drop-down and texture-selector readers share: engine
// entries as drop-down elements and as texture groups.
namespace ui::dynamicFilter {

using EngineEntry = Orv::VelSelectionListEntry;

// Which text of an engine entry a texture selector takes for what.
enum class EntryText { First, Second, Third };

// Film-type entries by the rank of their first word in textureOrder (for a
// stable sort); a word the table lacks ranks after every listed one.
bool compareByTextureOrder(const EngineEntry& a, const EngineEntry& b);

// The groups of a texture selector in order of first appearance, each
// group's textures with their pictures ("<thumbnail>.jpg"), and the group of
// the default texture selected.
void fillTextureSelector(const std::vector<EngineEntry>& entries, EntryText group, EntryText name,
                         EntryText thumbnail, VelTextureSelectorInfo& info);

std::unique_ptr<VelDropDownElement> createDropDownElement(const EngineEntry& entry, const QString& iconsPath);
std::unique_ptr<VelDropDownElement> createDropDownElement(const QJsonValue& value, const QString& iconsPath);
// The text as engine value, its translation as label, no group, no icon.
std::unique_ptr<VelDropDownElement> createDropDownElement(const std::string& text);

} // namespace ui::dynamicFilter
