#pragma once

#include "testhost/FilterHost.h"

#include <string>
#include <vector>

namespace testhost {

// Catches what is written to standard error while it lives (a plug-in's
// own copy of the warning box writes "[warning] <title>: <text>" there),
// passes it on to the real standard error at its end and hands over the
// boxes among it.
class StderrRecorder {
public:
    StderrRecorder();
    ~StderrRecorder();
    StderrRecorder(const StderrRecorder&) = delete;
    StderrRecorder& operator=(const StderrRecorder&) = delete;

    // Ends the capture; the boxes written meanwhile.
    std::vector<MessageBox> finish();

private:
    int saved_ = -1;
    int file_ = -1;
};

} // namespace testhost
