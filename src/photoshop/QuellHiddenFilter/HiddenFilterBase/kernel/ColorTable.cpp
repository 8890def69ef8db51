/*
 * Caches converted colours in a hash table that lies in one block of kernel memory: the entries
 * first, each a key followed by its result, then one occupied bit per entry. Lookup and Insert
 * work as a pair: a failed Lookup saves the hash and the key, the caller converts the colour in
 * place, and Insert stores the result under what was saved. Both walk the same probe sequence, so
 * an entry is found where it was put. The factory keeps the tables in a static map that its
 * instances share and count.
 */
#include "ColorTable.h"

#include <cstring>

#include "Exceptions.h"
#include "MEM.h"
#include "Rect.h"

namespace KERNEL {

bool cStandardColorTable::IsPrime(int32_t n)
{
    // The 64-bit product cannot overflow for a large n. For 1 the loop does not run and the answer
    // is true, which also ends the downward search in LargestPrimeAtMost.
    for (int32_t d = 2; int64_t(d) * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

int32_t cStandardColorTable::LargestPrimeAtMost(int32_t n)
{
    if (n < 1)
        return 1;
    while (!IsPrime(n))
        --n;
    return n;
}

cStandardColorTable::cStandardColorTable(int32_t sourceMode, int32_t targetMode, int16_t* components)
    : sourceMode_(sourceMode), targetMode_(targetMode)
{
    InitModeTables();
    keyLength_ = int8_t(ModeValue(ModeChannels, sourceMode));
    entrySize_ = int8_t(ModeValue(ModeChannels, sourceMode) + ModeValue(ModeChannels, targetMode));
    // Three source and four target channels make 7-byte entries, so at most 149796 fit before
    // rounding down to a prime.
    size_ = LargestPrimeAtMost(kBytes / (entrySize_ > 0 ? entrySize_ : 1));
    // A table of 1021 entries gets the threshold 816.
    clearThreshold_ = int32_t(0.8 * double(float(size_)));
    for (int k = 0; k < 4; ++k)
        components_[k] = reinterpret_cast<uint8_t*>(components + k);
    // Smaller and smaller tables until the host gives the memory, down to the floor.
    for (;;) {
        try {
            memory_ = new cMEM(uint32_t(size_ * entrySize_ + MarkBytes()));
            break;
        } catch (cMEMException* e) {
            // The size shrinks by one prime per refusal, and since the floor is itself prime it is
            // still tried before the exception goes on to the caller.
            if (size_ <= kMinimumSize)
                throw;
            delete e;
            size_ = LargestPrimeAtMost(size_ - 1);
        }
    }
    try {
        Relock();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the memory is released here.
        delete memory_;
        throw;
    }
    Clear();
}

cStandardColorTable::~cStandardColorTable() { delete memory_; }

void cStandardColorTable::Relock()
{
    // Locking again may give another address, so both pointers are derived anew from it.
    memory_->Unlock();
    table_ = static_cast<uint8_t*>(memory_->Lock());
    marks_ = table_ + size_ * entrySize_;
}

void cStandardColorTable::Clear()
{
    count_ = 0;
    std::memset(table_, 0, size_t(size_) * entrySize_ + MarkBytes());
}

uint32_t cStandardColorTable::Hash() const
{
    uint32_t h = 0;
    for (int k = 0; k < keyLength_; ++k)
        h = (h << 8) + uint32_t(int32_t(int8_t(*components_[k])));
    return h % uint32_t(size_);
}

int32_t cStandardColorTable::Position(uint32_t hash, int32_t probe) const
{
    // Returns a byte offset, not an entry number: hash 707 at probe 2 in 1021 entries is 1414 %
    // 1021 = 393, times the entry size. The prime size makes the seven probes of a nonzero hash
    // differ; hash 0 stays on entry 0.
    return int32_t((hash * uint32_t(probe)) % uint32_t(size_)) * entrySize_;
}

bool cStandardColorTable::Occupied(int32_t entry) const { return marks_[entry / 8] & (1u << (entry % 8)); }

void cStandardColorTable::MarkOccupied(int32_t entry) { marks_[entry / 8] |= uint8_t(1u << (entry % 8)); }

bool cStandardColorTable::KeyMatches(int32_t position) const
{
    if (!Occupied(position / entrySize_))
        return false;
    for (int k = 0; k < keyLength_; ++k)
        if (table_[position + k] != *components_[k])
            return false;
    return true;
}

bool cStandardColorTable::Lookup()
{
    lastHash_ = Hash();
    for (int32_t i = 1; i <= probeLimit_; ++i) {
        const int32_t p = Position(lastHash_, i);
        if (KeyMatches(p)) {
            const int32_t values = ModeValue(ModeChannels, targetMode_);
            for (int32_t l = 0; l < values && l < 4; ++l)
                *components_[l] = table_[p + keyLength_ + l];
            return true;
        }
    }
    // Saved now because the conversion overwrites the components before Insert runs.
    for (int k = 0; k < 4; ++k)
        pendingKey_[k] = *components_[k];
    return false;
}

void cStandardColorTable::Insert()
{
    for (int32_t i = 1; i <= probeLimit_; ++i) {
        const int32_t p = Position(lastHash_, i);
        // No comparison of keys is needed here: the Lookup before has already missed on these same
        // probes.
        if (Occupied(p / entrySize_))
            continue;
        std::memcpy(table_ + p, pendingKey_, size_t(keyLength_));
        const int32_t values = ModeValue(ModeChannels, targetMode_);
        for (int32_t l = 0; l < values && l < 4; ++l)
            table_[p + keyLength_ + l] = *components_[l];
        MarkOccupied(p / entrySize_);
        ++count_;
        return;
    }
    // With all probes taken this colour is not stored. Only a table filled beyond the threshold is
    // emptied, for the colours that follow.
    if (count_ > clearThreshold_)
        Clear();
}

std::map<int32_t, cColorTable*>* cColorTableFactory::tables_ = nullptr;
int32_t cColorTableFactory::instances_ = 0;

cColorTableFactory::cColorTableFactory()
{
    if (!tables_)
        tables_ = new std::map<int32_t, cColorTable*>();
    ++instances_;
}

cColorTableFactory::~cColorTableFactory()
{
    // The map belongs to all instances together, so only the last one frees the tables.
    if (--instances_ > 0)
        return;
    for (auto& [key, table] : *tables_)
        delete table;
    delete tables_;
    tables_ = nullptr;
}

cColorTable* cColorTableFactory::GetTable(int32_t sourceMode, int32_t targetMode, int16_t* components)
{
    // Source 3 and target 4 give key 772. A new pair starts as a null pointer, and the reference
    // lets the created table go straight into the map.
    cColorTable*& table = (*tables_)[sourceMode * 256 + targetMode];
    if (!table)
        table = CreateTable(sourceMode, targetMode, components);
    return table;
}

cColorTable* cColorTableFactory::CreateTable(int32_t sourceMode, int32_t targetMode, int16_t* components)
{
    if (sourceMode == kModeLab || targetMode == kModeLab)
        return new cDummyColorTable();
    try {
        return new cStandardColorTable(sourceMode, targetMode, components);
    } catch (cMEMException* e) {
        // Without memory for a cache every colour goes to the host.
        delete e;
        // This one is then kept for the pair, so the allocation is not tried again for each
        // colour.
        return new cDummyColorTable();
    }
}

} // namespace KERNEL
