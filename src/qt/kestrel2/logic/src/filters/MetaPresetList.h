#pragma once

#include "filters/FilterDescription.h"
#include "wrappers/wxString.h"

#include <QJsonObject>

// The section of meta-presets that a meta-preset document describes
// ({"section": {...}, "actions": [...]}), with the names of the language
// suffix ("name_<suffix>", else "name_en_us"). Null when the section lacks a
// caption, an icon or a description, or when there are no actions. The
// caller owns the section and its entries.
FilterDescriptionList* parseMetaPresetList(const QJsonObject& document, const wrappers::wxString& suffix);

// The meta-preset document built into the palette.
QJsonObject builtInMetaPresetDocument();
