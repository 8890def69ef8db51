#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testhost {

// The host's large blocks (a document's pixels, its snapshots, the copy a
// filter reads, the buffers delivered) on the system's large pages where it
// has them: a 24-megapixel document then takes a few dozen page faults on its
// first touch rather than some eighteen thousand, each of which costs the
// process system time. For a block not yet touched; a small one is left as it is.
void adviseLargePages(void* block, std::size_t size);

// bytes becomes size bytes: copied from from if given, else as resize()
// makes them; its block on large pages when it must grow.
void resizeOnLargePages(std::vector<std::uint8_t>& bytes, std::size_t size, const std::uint8_t* from = nullptr);

} // namespace testhost
