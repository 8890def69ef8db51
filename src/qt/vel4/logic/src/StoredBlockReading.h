#pragma once

#include "common/KeptCorrections.h"

#include <string>
#include <vector>

namespace vel::plugin::logic {

// How much of a stored block (the non-destructive data a file carries) can
// be read: nothing at all, with the reason, or its entries with what of them
// is not taken, by its path in the block ("OrvNonDestructiveData[1]/Info/
// pluginNa8e", "OrvNonDestructiveData[1]/Engine/TamberParams/TamberC9ntrast"),
// each with why.
struct StoredBlockReading {
    std::string unreadable;
    std::vector<common::LeftOutKey> notTaken;

    bool whole() const { return unreadable.empty() && notTaken.empty(); }
    // What cannot be read as one line: the reason, or each path with why.
    std::string description() const;
};

// Reads a whole block as the applications read it: its list of entries and
// which of them came last, each entry's product, and the corrections of the
// product's entry (of each current product's, without one) as that
// application and the engine take them; with checkValues also whether the
// engine takes their values (an application's correction controller looks
// at those itself, once it has the corrections). Serialized parameters of
// an earlier product generation are read by their converter. An empty text
// is no block and reads whole.
StoredBlockReading readStoredBlock(const std::string& text, const std::string& product = {}, bool checkValues = true);

} // namespace vel::plugin::logic
