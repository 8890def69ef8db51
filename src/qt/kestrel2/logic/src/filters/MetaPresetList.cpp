#include "filters/MetaPresetList.h"

FilterDescriptionList* parseMetaPresetList(const QJsonObject&, const wrappers::wxString&)
{
    return nullptr;
}
