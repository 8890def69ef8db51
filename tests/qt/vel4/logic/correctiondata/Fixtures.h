/*
 * Reads fixture files by name from the folder given by the CORRECTIONDATA_FIXTURES macro, as raw
 * text or parsed JSON.
 */
#pragma once

#include "ValueToJson.h"

#include <testsupport/TestRoot.h>

#include <string>

namespace correctiondata {

inline std::string fixtureText(const std::string& name)
{
    return testsupport::readBytes(std::filesystem::path(CORRECTIONDATA_FIXTURES) / name);
}

inline vel::Json fixtureJson(const std::string& name)
{
    return vel::Json::parse(fixtureText(name));
}

} // namespace correctiondata
