#pragma once

// The folders under the known folders that hold the suite's data: the
// maker's, and in it the product's.
namespace os {

inline constexpr const char* kMakerFolder = "Orv";
inline constexpr const char* kProductFolder = "Vel Zuradezudi 7";

} // namespace os
