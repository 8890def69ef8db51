#pragma once

#include "velText/FastString.h"

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

namespace vel::text {

// Indexed-argument formatting: "%1" .. "%n" name arguments (from 1), "%*"
// the one after the highest used so far, "%%" is a per cent sign and
// "%(note)" is skipped before a reference. Mistakes in the format never
// fail: they show as markers in the output.
class TextFormat {
public:
    virtual ~TextFormat() = default;
    virtual void addArgument(const FastString& argument) = 0;
    virtual void addArgument(const FastString&, int, int) {}
    virtual void format() = 0;
    virtual FastString result() { return {}; }

    // The counted handle's share of the formatter.
    void retain() { count_.fetch_add(1); }
    bool releaseLast() { return count_.fetch_sub(1) == 1; }

private:
    std::atomic<int> count_{1};
};

// Walks the format string once; the pieces go to appendPiece.
class StringTextFormat : public TextFormat {
public:
    explicit StringTextFormat(const char* formatString) : position_(formatString ? formatString : "") {}
    void addArgument(const FastString& argument) override { arguments_.push_back(argument); }
    void format() override;

protected:
    virtual void appendPiece(std::string_view piece) = 0;

private:
    const char* position_; // advances while formatting: a second run adds nothing
    std::vector<FastString> arguments_;
};

class StringBufferTextFormat final : public StringTextFormat {
public:
    using StringTextFormat::StringTextFormat;
    FastString result() override;

protected:
    void appendPiece(std::string_view piece) override { stream_ << piece; }

private:
    std::ostringstream stream_;
};

// A counted handle of a formatter: each added argument gives a new handle;
// the last one released formats once more and deletes the formatter.
class Format {
public:
    explicit Format(const char* formatString) : formatter_(new StringBufferTextFormat(formatString)) {}
    Format(const Format& other) : formatter_(other.formatter_) { formatter_->retain(); }
    Format& operator=(const Format&) = delete;
    ~Format()
    {
        if (formatter_->releaseLast()) {
            formatter_->format();
            delete formatter_;
        }
    }

    Format arg(const FastString& argument) const
    {
        formatter_->addArgument(argument);
        return *this;
    }
    Format arg(const std::string& argument) const { return arg(FastString(argument)); }
    Format arg(const char* argument) const { return arg(FastString(std::string_view(argument ? argument : ""))); }
    Format arg(long long value) const;
    FastString result() const { return formatter_->result(); }
    std::string str() const { return result().str(); }

private:
    TextFormat* formatter_;
};

} // namespace vel::text
