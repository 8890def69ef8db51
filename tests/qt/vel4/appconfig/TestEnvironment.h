#pragma once

#include <QString>
#include <testsupport/TestRoot.h>

namespace appconfig_test {

// The isolated home and machine root of the whole test program: Qt keeps the
// settings locations of its first use, so one root serves every test.
testsupport::TestRoot& root();

// The language the configuration object read on its first use, after the
// installation named "de" and before the user had chosen any.
QString firstRunLanguage();

// Empties both settings stores.
void clearStores();

} // namespace appconfig_test
