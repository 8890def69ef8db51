#pragma once

#include <testsupport/TestRoot.h>

#include <QSettings>
#include <memory>

namespace uiservices_test {

testsupport::TestRoot& root();
// A fresh per-test store in the test root.
std::unique_ptr<QSettings> freshStore();

} // namespace uiservices_test
