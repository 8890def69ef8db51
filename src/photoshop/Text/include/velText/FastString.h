#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace vel::text {

// How a string built from a buffer treats it.
enum class Ownership {
    Borrow = 0,          // the buffer outlives every copy; copies share it
    BorrowForMoment = 1, // valid only now; every copy takes its own storage
    Adopt = 2,           // the string frees it (std::free) when its last copy goes
    Copy = 3,            // the string keeps a copy of its own
};

// A string with shared storage: borrowed text, or a reference-counted block
// that copies share. Units are followed by a terminating zero unit. Copies
// may be made and released on several threads at once; only the count is
// shared.
template <typename Unit>
class BasicFastString {
public:
    BasicFastString() = default;
    BasicFastString(const Unit* buffer, std::size_t length, Ownership ownership)
    {
        if (!buffer || length == 0) {
            if (ownership == Ownership::Adopt)
                std::free(const_cast<Unit*>(buffer));
            return;
        }
        switch (ownership) {
        case Ownership::Borrow:
            data_ = buffer;
            length_ = length;
            break;
        case Ownership::BorrowForMoment:
            data_ = buffer;
            length_ = length;
            storage_ = kMoment;
            break;
        case Ownership::Adopt: {
            auto* block = new Block{const_cast<Unit*>(buffer), {1}};
            data_ = buffer;
            length_ = length;
            storage_ = reinterpret_cast<std::uintptr_t>(block);
            break;
        }
        case Ownership::Copy:
            makeCopy(buffer, length);
            break;
        }
    }
    // A copy of the text.
    BasicFastString(std::basic_string_view<Unit> text) : BasicFastString(text.data(), text.size(), Ownership::Copy) {}
    BasicFastString(const std::basic_string<Unit>& text) : BasicFastString(std::basic_string_view<Unit>(text)) {}
    // Borrows a text that lives for the program (a literal).
    template <std::size_t N>
    static BasicFastString literal(const Unit (&text)[N])
    {
        return BasicFastString(text, N - 1, Ownership::Borrow);
    }

    BasicFastString(const BasicFastString& other) { copyFrom(other); }
    BasicFastString(BasicFastString&& other) noexcept
        : data_(other.data_), length_(other.length_), storage_(other.storage_)
    {
        if (storage_ == kMoment) {
            storage_ = 0;
            makeCopy(other.data_, other.length_);
            return;
        }
        other.data_ = emptyUnit();
        other.length_ = 0;
        other.storage_ = 0;
    }
    BasicFastString& operator=(BasicFastString other) noexcept
    {
        swap(other);
        return *this;
    }
    ~BasicFastString() { release(); }

    const Unit* data() const { return data_; }
    const Unit* c_str() const { return data_; }
    std::size_t length() const { return length_; }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    std::basic_string_view<Unit> view() const { return {data_, length_}; }
    operator std::basic_string_view<Unit>() const { return view(); }
    std::basic_string<Unit> str() const { return std::basic_string<Unit>(view()); }

    // Whether the text sits in a counted block, and how many copies share it.
    bool shared() const { return storage_ != 0 && storage_ != kMoment; }
    int useCount() const { return shared() ? block()->count.load() : 0; }

    friend bool operator==(const BasicFastString& a, const BasicFastString& b) { return a.view() == b.view(); }
    // A null text compares as the empty one.
    friend bool operator==(const BasicFastString& a, const Unit* b)
    {
        return b ? a.view() == std::basic_string_view<Unit>(b) : a.empty();
    }

private:
    struct Block {
        Unit* owner; // an adopted buffer, or null when the units follow the block
        std::atomic<std::int32_t> count;
    };
    static constexpr std::uintptr_t kMoment = 16;

    static const Unit* emptyUnit()
    {
        static const Unit zero{};
        return &zero;
    }
    Block* block() const { return reinterpret_cast<Block*>(storage_); }

    void makeCopy(const Unit* buffer, std::size_t length)
    {
        void* memory = ::operator new(sizeof(Block) + (length + 1) * sizeof(Unit));
        auto* b = new (memory) Block{nullptr, {1}};
        auto* units = reinterpret_cast<Unit*>(b + 1);
        std::memcpy(units, buffer, length * sizeof(Unit));
        units[length] = Unit{};
        data_ = units;
        length_ = length;
        storage_ = reinterpret_cast<std::uintptr_t>(b);
    }
    void copyFrom(const BasicFastString& other)
    {
        if (other.storage_ == kMoment) {
            makeCopy(other.data_, other.length_);
            return;
        }
        data_ = other.data_;
        length_ = other.length_;
        storage_ = other.storage_;
        if (shared())
            block()->count.fetch_add(1);
    }
    void release()
    {
        if (shared() && block()->count.fetch_sub(1) == 1) {
            Block* b = block();
            if (b->owner) {
                std::free(b->owner);
                delete b;
            } else {
                b->~Block();
                ::operator delete(b);
            }
        }
        data_ = emptyUnit();
        length_ = 0;
        storage_ = 0;
    }
    void swap(BasicFastString& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(length_, other.length_);
        std::swap(storage_, other.storage_);
    }

    const Unit* data_ = emptyUnit();
    std::size_t length_ = 0;
    std::uintptr_t storage_ = 0;
};

using FastString = BasicFastString<char>;
using FastString32 = BasicFastString<char32_t>;

} // namespace vel::text
