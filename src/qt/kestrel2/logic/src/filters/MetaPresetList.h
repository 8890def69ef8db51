#pragma once

#include "filters/FilterDescription.h"
#include "wrappers/wxString.h"

#include <QJsonObject>

// The section of meta-presets that a meta-preset document describes, with
// the names of the language suffix; null when the document gives none.
// Until the built-in document comes, there is none.
FilterDescriptionList* parseMetaPresetList(const QJsonObject& document, const wrappers::wxString& suffix);
