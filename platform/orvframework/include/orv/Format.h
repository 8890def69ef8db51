#pragma once

// fmt (and so spdlog) formatting of the framework's printable types through
// their stream operators, defined once for every caller.

#include "orv/Geometry.h"
#include "orv/Value.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

template <>
struct fmt::formatter<Orv::Size> : fmt::ostream_formatter {};
template <>
struct fmt::formatter<Orv::Rect> : fmt::ostream_formatter {};

// A dictionary prints as its StringRepr.
template <>
struct fmt::formatter<Orv::Dictionary> : fmt::formatter<std::string> {
    template <typename Context>
    auto format(const Orv::Dictionary& dictionary, Context& context) const
    {
        return fmt::formatter<std::string>::format(dictionary.StringRepr(), context);
    }
};
