#pragma once

#include <cstdint>
#include <map>

namespace KERNEL {

class cMEM;

// A cache of converted colours for one pair of modes, bound to the component
// buffer (four 16-bit components) of one colour converter. Only the low byte
// of each component is read and written.
class cColorTable {
public:
    virtual ~cColorTable() = default;
    // True when the colour in the buffer is cached; the cached result is then in the buffer.
    virtual bool Lookup() = 0;
    // Stores the key of the last unsuccessful Lookup with the colour now in the buffer.
    virtual void Insert() = 0;
};

// Never caches: every colour goes to the host.
class cDummyColorTable : public cColorTable {
public:
    bool Lookup() override { return false; }
    void Insert() override {}
};

// Open addressing over about 1 MiB of host memory, with a prime number of
// entries and seven probes at multiples of the hash.
class cStandardColorTable : public cColorTable {
public:
    // Throws cMEMException when not even a table of the floor size can be had.
    cStandardColorTable(int32_t sourceMode, int32_t targetMode, int16_t* components);
    ~cStandardColorTable() override;
    cStandardColorTable(const cStandardColorTable&) = delete;
    cStandardColorTable& operator=(const cStandardColorTable&) = delete;

    bool Lookup() override;
    void Insert() override;

    uint32_t Hash() const;
    bool KeyMatches(int32_t position) const;
    void Clear();
    void Relock();

    int32_t Size() const { return size_; }
    int32_t ClearThreshold() const { return clearThreshold_; }
    int32_t Count() const { return count_; }
    int32_t EntrySize() const { return entrySize_; }
    int32_t KeyLength() const { return keyLength_; }
    uint32_t LastHash() const { return lastHash_; }

    static bool IsPrime(int32_t n);
    static int32_t LargestPrimeAtMost(int32_t n);
    // Smaller tables are not worth their host calls: below it the cache gives up.
    static constexpr int32_t kMinimumSize = 1021;
    static constexpr int32_t kBytes = 1048576;

private:
    int32_t Position(uint32_t hash, int32_t probe) const;
    bool Occupied(int32_t entry) const;
    void MarkOccupied(int32_t entry);
    int32_t MarkBytes() const { return (size_ + 7) / 8; }

    uint8_t* table_ = nullptr;
    cMEM* memory_ = nullptr;
    int8_t keyLength_;
    int8_t entrySize_;
    int8_t probeLimit_ = 7;
    int32_t size_ = 0;
    uint8_t* components_[4];
    uint8_t pendingKey_[4] = {};
    int32_t clearThreshold_ = 0;
    int32_t count_ = 0;
    int32_t sourceMode_;
    int32_t targetMode_;
    uint32_t lastHash_ = 0;
    // One occupied bit per entry after the entries, so that a key of zeros is
    // not answered from a free entry.
    uint8_t* marks_ = nullptr;
};

// Hands out one shared table per (source mode, target mode) pair; the tables
// live until the last factory instance is destroyed.
class cColorTableFactory {
public:
    cColorTableFactory();
    virtual ~cColorTableFactory();
    cColorTableFactory(const cColorTableFactory&) = delete;
    cColorTableFactory& operator=(const cColorTableFactory&) = delete;

    virtual cColorTable* GetTable(int32_t sourceMode, int32_t targetMode, int16_t* components);
    virtual cColorTable* CreateTable(int32_t sourceMode, int32_t targetMode, int16_t* components);

private:
    static std::map<int32_t, cColorTable*>* tables_;
    static int32_t instances_;
};

} // namespace KERNEL
