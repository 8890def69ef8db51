/*
 * Turns JSON text into the item type a test names, through that type's FromJson reader; malformed
 * text becomes an empty object.
 */
#pragma once

#include "dynamicFilters/ParameterInfo.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace dynamicfilters_test {

inline QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

template <typename Info>
Info read(const QByteArray& json)
{
    return ui::dynamicFilter::FromJson<Info>::get(object(json), {});
}

} // namespace dynamicfilters_test
