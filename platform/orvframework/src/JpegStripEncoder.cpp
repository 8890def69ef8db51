#include "JpegStripEncoder.h"

#include "TestControl.h"

#include <os/SystemInfo.h>

#include <jerror.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>

namespace Orv::detail {

namespace {

// Pages from this size on are cut into strips, as TIFF pages are.
constexpr std::uint64_t kStripEncodeBytes = std::uint64_t{4} << 20;
// About this many bytes of pixels make a strip.
constexpr std::uint64_t kStripBytes = std::uint64_t{1} << 20;
// Helpers that decode strips for the coding thread; more would outrun it.
constexpr unsigned kDecodingHelpers = 2;
// libjpeg's zigzag order: the position in the block of the k-th coefficient.
constexpr int kNaturalOrder[DCTSIZE2] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};
// Sizes in bits of the coefficients of 8-bit samples: DC differences take
// one more than the AC coefficients.
constexpr int kMaxAcBits = 10;
constexpr int kMaxDcBits = kMaxAcBits + 1;

// The number of bits of a magnitude.
int BitCount(int value)
{
    return std::bit_width(static_cast<unsigned>(value < 0 ? -value : value));
}

JDIMENSION RoundUp(JDIMENSION value, JDIMENSION step)
{
    return (value + step - 1) / step * step;
}

// A growing buffer in memory as libjpeg's destination; the caller frees it.
struct MemoryDestination {
    jpeg_destination_mgr manager; // first: libjpeg hands back its address
    unsigned char* bytes;
    std::size_t capacity;
};

void StartDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
    if (!destination->bytes) {
        destination->bytes = static_cast<unsigned char*>(std::malloc(destination->capacity));
        if (!destination->bytes)
            ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    }
    destination->manager.next_output_byte = destination->bytes;
    destination->manager.free_in_buffer = destination->capacity;
}

boolean GrowDestination(j_compress_ptr info)
{
    // libjpeg calls this with the whole buffer full.
    auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
    const std::size_t capacity = destination->capacity * 2;
    auto* bytes = static_cast<unsigned char*>(std::realloc(destination->bytes, capacity));
    if (!bytes)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 2);
    destination->bytes = bytes;
    destination->manager.next_output_byte = bytes + destination->capacity;
    destination->manager.free_in_buffer = capacity - destination->capacity;
    destination->capacity = capacity;
    return TRUE;
}

void EndDestination(j_compress_ptr) {}

} // namespace

struct JpegStripEncoder::Geometry {
    int components = 0;
    std::uint32_t stripRows = 0; // pixel rows: whole MCU rows
    std::uint32_t strips = 0;
    std::array<JDIMENSION, MAX_COMPONENTS> rowsPerStrip{}; // block rows of a strip, padded to whole MCUs
    std::array<JDIMENSION, MAX_COMPONENTS> blocksPerRow{}; // padded to whole MCUs too
};

// Symbols of the entropy coding of one strip, per component, counted as if
// it began the image; the first and last DC value join the strips.
struct JpegStripEncoder::Counts {
    std::array<std::array<long, 257>, MAX_COMPONENTS> dc{};
    std::array<std::array<long, 257>, MAX_COMPONENTS> ac{};
    std::array<int, MAX_COMPONENTS> firstDc{};
    std::array<int, MAX_COMPONENTS> lastDc{};
};

// The compressor and the reader of strips, and the coefficients of the last
// strip read. The coefficients live in the slot's own arrays, which libjpeg
// fills in place of its own, so each strip reuses the memory of the one
// before; they stay until the slot reads the next.
struct JpegStripEncoder::Slot {
    jpeg_decompress_struct reader{};
    ErrorHandler readerErrors{};
    bool readerCreated = false;
    jpeg_compress_struct writer{};
    ErrorHandler writerErrors{};
    bool writerCreated = false;
    MemoryDestination destination{};
    decltype(jpeg_memory_mgr::access_virt_barray) libraryAccess = nullptr;
    std::array<int, MAX_COMPONENTS> tags{}; // what the arrays handed to libjpeg point at
    int requested = 0;
    std::array<std::unique_ptr<JBLOCK[]>, MAX_COMPONENTS> blocks;
    std::array<std::vector<JBLOCKROW>, MAX_COMPONENTS> rows; // into blocks
    std::array<JDIMENSION, MAX_COMPONENTS> blocksPerRow{};
    std::vector<std::uint8_t> converted; // 8-bit rows of other sample types
    // The strip's geometry, as the scan goes over it.
    JDIMENSION mcusPerRow = 0;
    JDIMENSION mcuRows = 0;
    std::array<int, MAX_COMPONENTS> h{}, v{};
    std::array<JDIMENSION, MAX_COMPONENTS> widthInBlocks{}, heightInBlocks{};

    ~Slot()
    {
        if (readerCreated)
            jpeg_destroy_decompress(&reader);
        if (writerCreated)
            jpeg_destroy_compress(&writer);
        std::free(destination.bytes);
    }
};

namespace {

constexpr int kRowsPerCall = 16;

// Compresses the rows [first, first + count) on their own with the standard
// tables into the slot's destination; see JpegSupport.h on the jumps.
bool RunStripCompression(JpegStripEncoder::Slot* slot, const PixelData* pixels, const JpegSettings* settings,
                         std::uint32_t first, std::uint32_t count)
{
    jpeg_compress_struct& info = slot->writer;
    if (!slot->writerCreated) {
        InstallHandler(slot->writerErrors, *reinterpret_cast<jpeg_common_struct*>(&info));
        slot->writerCreated = true;
        if (setjmp(slot->writerErrors.jump)) {
            jpeg_destroy_compress(&info);
            slot->writerCreated = false;
            return false;
        }
        jpeg_create_compress(&info);
    }
    if (setjmp(slot->writerErrors.jump)) {
        jpeg_abort_compress(&info);
        return false;
    }
    if (!info.dest) {
        // The manager libjpeg keeps is our record's first member.
        info.dest = &slot->destination.manager;
        slot->destination.manager.init_destination = StartDestination;
        slot->destination.manager.empty_output_buffer = GrowDestination;
        slot->destination.manager.term_destination = EndDestination;
    }
    // A start of about an eighth of the raw samples grows rarely.
    const std::size_t rowBytes = std::size_t{settings->width} * (settings->gray ? 1 : 3);
    if (!slot->destination.bytes)
        slot->destination.capacity = std::max<std::size_t>(rowBytes * count / 8, 16384);
    ApplySettings(info, *settings, count);
    info.optimize_coding = FALSE;
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[kRowsPerCall];
    const bool eightBit = pixels->GetSampleType() == kSampleTypeUInt8;
    while (info.next_scanline < info.image_height) {
        const JDIMENSION done = info.next_scanline;
        const JDIMENSION batch = std::min<JDIMENSION>(kRowsPerCall, info.image_height - done);
        for (JDIMENSION i = 0; i < batch; ++i) {
            const auto y = static_cast<std::int32_t>(first + done + i);
            if (eightBit) {
                rows[i] = const_cast<JSAMPLE*>(pixels->Row<JSAMPLE>(y));
            } else {
                rows[i] = slot->converted.data() + i * rowBytes;
                ConvertSamples(pixels->Row<std::uint8_t>(y), pixels->GetSampleType(), rows[i], kSampleTypeUInt8,
                               rowBytes);
            }
        }
        jpeg_write_scanlines(&info, rows, batch);
    }
    jpeg_finish_compress(&info);
    return true;
}

// libjpeg asks for one array of coefficients per component, in the order of
// the components, to read a strip into: it gets the slot's, zeroed as it
// asks.
jvirt_barray_ptr RequestArray(j_common_ptr info, int, boolean preZero, JDIMENSION blocksPerRow, JDIMENSION rows,
                              JDIMENSION)
{
    auto* slot = static_cast<JpegStripEncoder::Slot*>(info->client_data);
    const int c = slot->requested++;
    if (c >= MAX_COMPONENTS || blocksPerRow != slot->blocksPerRow[c] || rows > slot->rows[c].size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS); // not the geometry the slot was made for
    if (preZero)
        std::memset(slot->blocks[c].get(), 0, std::size_t{blocksPerRow} * rows * sizeof(JBLOCK));
    return reinterpret_cast<jvirt_barray_ptr>(&slot->tags[c]);
}

JBLOCKARRAY AccessArray(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows,
                        boolean writable)
{
    auto* slot = static_cast<JpegStripEncoder::Slot*>(info->client_data);
    for (int c = 0; c < slot->requested && c < MAX_COMPONENTS; ++c) {
        if (array != reinterpret_cast<jvirt_barray_ptr>(&slot->tags[c]))
            continue;
        if (startRow + rows > slot->rows[c].size())
            ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
        return slot->rows[c].data() + startRow;
    }
    return (*slot->libraryAccess)(info, array, startRow, rows, writable);
}

// Reads the coefficients of compressed bytes into the slot and notes their
// geometry; they stay until the slot reads again.
bool RunStripReading(JpegStripEncoder::Slot* slot, const unsigned char* bytes, unsigned long size)
{
    jpeg_decompress_struct& info = slot->reader;
    if (!slot->readerCreated) {
        InstallHandler(slot->readerErrors, *reinterpret_cast<jpeg_common_struct*>(&info));
        // Our own strips are sound: anything libjpeg warns about is a fault.
        slot->readerErrors.warningsAreErrors = true;
        slot->readerCreated = true;
        if (setjmp(slot->readerErrors.jump)) {
            jpeg_destroy_decompress(&info);
            slot->readerCreated = false;
            return false;
        }
        jpeg_create_decompress(&info);
        info.client_data = slot;
        info.mem->request_virt_barray = RequestArray;
        slot->libraryAccess = info.mem->access_virt_barray;
        info.mem->access_virt_barray = AccessArray;
    } else {
        jpeg_abort_decompress(&info);
    }
    if (setjmp(slot->readerErrors.jump)) {
        jpeg_abort_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    slot->requested = 0;
    jpeg_read_coefficients(&info);
    if (slot->requested != info.num_components)
        ERREXIT(&info, JERR_BAD_VIRTUAL_ACCESS); // not the library this was written for
    const int maxH = info.max_h_samp_factor;
    const int maxV = info.max_v_samp_factor;
    slot->mcusPerRow = (info.image_width + static_cast<JDIMENSION>(maxH * DCTSIZE) - 1) /
                       static_cast<JDIMENSION>(maxH * DCTSIZE);
    slot->mcuRows = (info.image_height + static_cast<JDIMENSION>(maxV * DCTSIZE) - 1) /
                    static_cast<JDIMENSION>(maxV * DCTSIZE);
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        slot->h[c] = component.h_samp_factor;
        slot->v[c] = component.v_samp_factor;
        slot->widthInBlocks[c] = component.width_in_blocks;
        slot->heightInBlocks[c] = component.height_in_blocks;
    }
    return true;
}

// The zigzag positions of the coefficients that are not zero, as bits.
// For each row of a block and each set of its coefficients that are not
// zero (a byte), where they lie in zigzag order.
constexpr auto kZigzagBitsOfRow = [] {
    std::array<int, DCTSIZE2> zigzag{};
    for (int k = 0; k < DCTSIZE2; ++k)
        zigzag[kNaturalOrder[k]] = k;
    std::array<std::array<std::uint64_t, 256>, DCTSIZE> bits{};
    for (int row = 0; row < DCTSIZE; ++row)
        for (int set = 0; set < 256; ++set)
            for (int column = 0; column < DCTSIZE; ++column)
                if (set & (1 << column))
                    bits[row][set] |= std::uint64_t{1} << zigzag[row * DCTSIZE + column];
    return bits;
}();

std::uint64_t NonZeroMask(const JCOEF* block)
{
    std::uint64_t natural = 0; // bit n: the coefficient at position n
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int row = 0; row < DCTSIZE; row += 2) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + row * DCTSIZE));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + (row + 1) * DCTSIZE));
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(first, zero), _mm_cmpeq_epi16(second, zero));
        natural |= std::uint64_t(~static_cast<unsigned>(_mm_movemask_epi8(zeros)) & 0xFFFFu) << (row * DCTSIZE);
    }
#else
    for (int n = 0; n < DCTSIZE2; ++n)
        natural |= std::uint64_t{block[n] != 0} << n;
#endif
    std::uint64_t mask = 0;
    for (int row = 0; row < DCTSIZE; ++row)
        mask |= kZigzagBitsOfRow[row][(natural >> (row * DCTSIZE)) & 0xFF];
    return mask & ~std::uint64_t{1}; // not the DC
}

// Counts one block as libjpeg's statistics pass does; false for a
// coefficient no 8-bit image has.
bool CountBlock(const JCOEF* block, int& lastDc, long* dc, long* ac)
{
    const int dcBits = BitCount(block[0] - lastDc);
    lastDc = block[0];
    if (dcBits > kMaxDcBits)
        return false;
    ++dc[dcBits];
    std::uint64_t nonZero = NonZeroMask(block);
    int previous = 0; // the zigzag position of the last coefficient coded
    while (nonZero) {
        const int k = std::countr_zero(nonZero);
        nonZero &= nonZero - 1;
        int run = k - previous - 1;
        previous = k;
        while (run > 15) {
            ++ac[0xF0];
            run -= 16;
        }
        const int bits = BitCount(block[kNaturalOrder[k]]);
        if (bits > kMaxAcBits)
            return false;
        ++ac[(run << 4) + bits];
    }
    if (previous < DCTSIZE2 - 1)
        ++ac[0]; // the end of the block
    return true;
}

// Counts the strip in the slot in the order of the interleaved scan. Blocks
// that only fill an MCU at the right or bottom edge are coded with the DC of
// the block before them and no AC coefficients.
bool CountStrip(const JpegStripEncoder::Slot& slot, int components, JpegStripEncoder::Counts& counts)
{
    std::array<int, MAX_COMPONENTS> lastDc{};
    for (JDIMENSION mcuRow = 0; mcuRow < slot.mcuRows; ++mcuRow) {
        const bool lastRow = mcuRow + 1 == slot.mcuRows;
        for (JDIMENSION mcu = 0; mcu < slot.mcusPerRow; ++mcu) {
            for (int c = 0; c < components; ++c) {
                const auto h = static_cast<JDIMENSION>(slot.h[c]);
                const auto v = static_cast<JDIMENSION>(slot.v[c]);
                const JDIMENSION lastWidth = slot.widthInBlocks[c] % h ? slot.widthInBlocks[c] % h : h;
                const JDIMENSION lastHeight = slot.heightInBlocks[c] % v ? slot.heightInBlocks[c] % v : v;
                const JDIMENSION real = mcu + 1 < slot.mcusPerRow ? h : lastWidth;
                for (JDIMENSION y = 0; y < v; ++y) {
                    JDIMENSION x = 0;
                    if (!lastRow || y < lastHeight) {
                        const JBLOCKROW row = slot.rows[c][mcuRow * v + y] + mcu * h;
                        for (; x < real; ++x) {
                            const bool first = mcuRow == 0 && mcu == 0 && y == 0 && x == 0;
                            if (first)
                                counts.firstDc[c] = row[x][0];
                            if (!CountBlock(row[x], lastDc[c], counts.dc[c].data(), counts.ac[c].data()))
                                return false;
                        }
                    }
                    for (; x < h; ++x) {
                        ++counts.dc[c][0];
                        ++counts.ac[c][0];
                    }
                }
            }
        }
    }
    counts.lastDc = lastDc;
    return true;
}

} // namespace

std::uint32_t JpegStripEncoder::StripRows(const JpegSettings& settings)
{
    if (!settings.optimize || settings.progressive)
        return 0;
    const std::uint32_t mcuHeight = DCTSIZE * static_cast<std::uint32_t>(settings.gray ? 1 : settings.lumaV);
    const std::uint64_t rowBytes = std::uint64_t{settings.width} * (settings.gray ? 1 : 3);
    std::uint32_t rows = testing::JpegStripRows();
    if (rows == 0) {
        if (rowBytes * settings.height < kStripEncodeBytes)
            return 0;
        rows = static_cast<std::uint32_t>(std::max<std::uint64_t>(kStripBytes / rowBytes, 1));
    }
    rows = std::max(rows / mcuHeight, 1u) * mcuHeight;
    return rows >= settings.height ? 0 : rows;
}

JpegStripEncoder::JpegStripEncoder(const PixelData& pixels, const JpegSettings& settings, std::uint32_t stripRows)
    : m_pixels(pixels), m_settings(settings), m_geometry(std::make_unique<Geometry>())
{
    Geometry& g = *m_geometry;
    g.components = settings.gray ? 1 : 3;
    const std::uint32_t maxV = settings.gray ? 1 : static_cast<std::uint32_t>(settings.lumaV);
    g.stripRows = stripRows;
    g.strips = (settings.height + stripRows - 1) / stripRows;
    const std::uint32_t maxH = settings.gray ? 1 : static_cast<std::uint32_t>(settings.lumaH);
    const std::uint32_t mcuRowsPerStrip = stripRows / (DCTSIZE * maxV);
    for (int c = 0; c < g.components; ++c) {
        // As libjpeg sizes its arrays: blocks of the component's samples,
        // rounded up to whole MCUs.
        const std::uint32_t h = c == 0 ? maxH : 1;
        const std::uint64_t samples = (std::uint64_t{settings.width} * h + maxH - 1) / maxH;
        g.blocksPerRow[c] = RoundUp(static_cast<JDIMENSION>((samples + DCTSIZE - 1) / DCTSIZE), h);
        g.rowsPerStrip[c] = mcuRowsPerStrip * (c == 0 ? maxV : 1);
    }
    for (int c = 0; c < MAX_COMPONENTS; ++c)
        m_arrays[c] = reinterpret_cast<jvirt_barray_ptr>(&m_arrayTags[c]);
    m_compressed.resize(g.strips);
    m_counts.resize(g.strips);
}

JpegStripEncoder::~JpegStripEncoder()
{
    // Helpers still reading strips end before the slots go.
    m_decoding.reset();
}

std::string JpegStripEncoder::Failure() const
{
    if (m_failure.empty() && m_decoding)
        return m_decoding->Failure();
    return m_failure;
}

void JpegStripEncoder::MakeSlots(std::uint32_t count)
{
    const Geometry& g = *m_geometry;
    m_slots.resize(count);
    for (std::unique_ptr<Slot>& slot : m_slots) {
        if (slot)
            continue;
        slot = std::make_unique<Slot>();
        for (int c = 0; c < g.components; ++c) {
            slot->blocksPerRow[c] = g.blocksPerRow[c];
            slot->blocks[c] = std::make_unique_for_overwrite<JBLOCK[]>(std::size_t{g.blocksPerRow[c]} * g.rowsPerStrip[c]);
            slot->rows[c].resize(g.rowsPerStrip[c]);
            for (JDIMENSION row = 0; row < g.rowsPerStrip[c]; ++row)
                slot->rows[c][row] = slot->blocks[c].get() + std::size_t{row} * g.blocksPerRow[c];
        }
        if (m_pixels.GetSampleType() != kSampleTypeUInt8)
            slot->converted.resize(std::size_t{m_settings.width} * static_cast<std::size_t>(g.components) *
                                   kRowsPerCall);
    }
}

bool JpegStripEncoder::CompressAndCount(std::uint32_t strip, std::string& reason)
{
    const Geometry& g = *m_geometry;
    Slot& slot = *m_slots[strip % m_slots.size()];
    const std::uint32_t first = strip * g.stripRows;
    const std::uint32_t count = std::min(g.stripRows, m_settings.height - first);
    if (!RunStripCompression(&slot, &m_pixels, &m_settings, first, count)) {
        reason = slot.writerErrors.message;
        return false;
    }
    const auto size = static_cast<unsigned long>(slot.destination.manager.next_output_byte - slot.destination.bytes);
    Compressed& compressed = m_compressed[strip];
    compressed.bytes.reset(static_cast<unsigned char*>(std::malloc(size)));
    if (!compressed.bytes) {
        reason = "no memory for a compressed strip";
        return false;
    }
    std::memcpy(compressed.bytes.get(), slot.destination.bytes, size);
    compressed.size = size;
    if (!RunStripReading(&slot, compressed.bytes.get(), compressed.size)) {
        reason = slot.readerErrors.message;
        return false;
    }
    auto counts = std::make_unique<Counts>();
    if (!CountStrip(slot, g.components, *counts)) {
        reason = "a DCT coefficient is out of range";
        return false;
    }
    m_counts[strip] = std::move(counts);
    return true;
}

bool JpegStripEncoder::Decode(std::uint32_t strip, std::string& reason)
{
    Slot& slot = *m_slots[strip % m_slots.size()];
    if (!RunStripReading(&slot, m_compressed[strip].bytes.get(), m_compressed[strip].size)) {
        reason = slot.readerErrors.message;
        return false;
    }
    return true;
}

bool JpegStripEncoder::CountSymbols(ProgressReporter& reporter)
{
    const Geometry& g = *m_geometry;
    const unsigned threads = std::min(os::usableProcessorCount(), g.strips);
    // Each strip in flight has a slot of its own; a few more than the
    // threads keep them busy while the calling thread waits for the next.
    const std::uint32_t window = std::min(g.strips, threads + threads / 2);
    MakeSlots(window);
    bool completed = true;
    {
        StripWorkers workers(threads - 1, g.strips, window,
                             [this](std::uint32_t strip, std::string& reason) { return CompressAndCount(strip, reason); });
        for (std::uint32_t strip = 0; strip < g.strips; ++strip) {
            if (!workers.Take(strip)) {
                m_failure = workers.Failure();
                completed = false;
                break;
            }
            if (!reporter.Advance(std::min<std::int64_t>(std::int64_t{strip + 1} * g.stripRows, m_settings.height))) {
                m_cancelled = true;
                completed = false;
                break;
            }
        }
    }
    if (!completed)
        return false;
    // Each strip counted its first DC difference from zero; in the image it
    // follows the strip before.
    Counts& total = *m_counts[0];
    for (std::uint32_t strip = 1; strip < g.strips; ++strip) {
        const Counts& counts = *m_counts[strip];
        for (int c = 0; c < g.components; ++c) {
            for (int symbol = 0; symbol < 257; ++symbol) {
                total.dc[c][symbol] += counts.dc[c][symbol];
                total.ac[c][symbol] += counts.ac[c][symbol];
            }
            --total.dc[c][BitCount(counts.firstDc[c])];
            ++total.dc[c][BitCount(counts.firstDc[c] - m_counts[strip - 1]->lastDc[c])];
        }
    }
    return true;
}

void JpegStripEncoder::StartCoding()
{
    const Geometry& g = *m_geometry;
    // The first pass's slots are reused, fewer of them.
    const unsigned helpers = std::min({os::usableProcessorCount() - 1, kDecodingHelpers, g.strips});
    MakeSlots(std::min<std::uint32_t>(helpers + 2, g.strips));
    const auto window = static_cast<std::uint32_t>(m_slots.size());
    m_decoding = std::make_unique<StripWorkers>(
        helpers, g.strips, window, [this](std::uint32_t strip, std::string& reason) { return Decode(strip, reason); });
}

void JpegStripEncoder::PrepareCoding(jpeg_compress_struct& info, ProgressReporter& reporter)
{
    const Geometry& g = *m_geometry;
    // Components that share a table add their counts; libjpeg makes the
    // tables from them as its own statistics pass would.
    std::array<std::array<long, 257>, NUM_HUFF_TBLS> dc{};
    std::array<std::array<long, 257>, NUM_HUFF_TBLS> ac{};
    std::array<bool, NUM_HUFF_TBLS> dcUsed{}, acUsed{};
    const Counts& total = *m_counts[0];
    for (int c = 0; c < g.components; ++c) {
        const int dcTable = info.comp_info[c].dc_tbl_no;
        const int acTable = info.comp_info[c].ac_tbl_no;
        dcUsed[dcTable] = acUsed[acTable] = true;
        for (int symbol = 0; symbol < 257; ++symbol) {
            dc[dcTable][symbol] += total.dc[c][symbol];
            ac[acTable][symbol] += total.ac[c][symbol];
        }
    }
    const auto common = reinterpret_cast<j_common_ptr>(&info);
    for (int table = 0; table < NUM_HUFF_TBLS; ++table) {
        if (dcUsed[table]) {
            if (!info.dc_huff_tbl_ptrs[table])
                info.dc_huff_tbl_ptrs[table] = jpeg_alloc_huff_table(common);
            jpeg_gen_optimal_table(&info, info.dc_huff_tbl_ptrs[table], dc[table].data());
        }
        if (acUsed[table]) {
            if (!info.ac_huff_tbl_ptrs[table])
                info.ac_huff_tbl_ptrs[table] = jpeg_alloc_huff_table(common);
            jpeg_gen_optimal_table(&info, info.ac_huff_tbl_ptrs[table], ac[table].data());
        }
    }
    info.optimize_coding = FALSE; // the tables are made
    m_reporter = &reporter;
    m_current = -1;
    info.client_data = this;
    m_libraryAccess = info.mem->access_virt_barray;
    info.mem->access_virt_barray = Access;
    m_progress.progress_monitor = Monitor;
    info.progress = &m_progress;
}

JBLOCKARRAY JpegStripEncoder::Rows(int component, JDIMENSION startRow)
{
    const Geometry& g = *m_geometry;
    const std::uint32_t strip = startRow / g.rowsPerStrip[component];
    if (static_cast<std::int64_t>(strip) != m_current) {
        if (!m_decoding->Take(strip))
            return nullptr;
        m_current = strip;
    }
    Slot& slot = *m_slots[strip % m_slots.size()];
    return slot.rows[component].data() + (startRow - strip * g.rowsPerStrip[component]);
}

JBLOCKARRAY JpegStripEncoder::Access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows,
                                     boolean writable)
{
    auto* self = static_cast<JpegStripEncoder*>(info->client_data);
    const auto ours = std::find(self->m_arrays.begin(), self->m_arrays.end(), array);
    if (ours == self->m_arrays.end())
        return (*self->m_libraryAccess)(info, array, startRow, rows, writable);
    JBLOCKARRAY blocks = self->Rows(static_cast<int>(ours - self->m_arrays.begin()), startRow);
    if (!blocks) {
        // Failure() has the helper's reason; nothing here may allocate.
        auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
        std::snprintf(handler->message, sizeof handler->message, "cannot read a strip back");
        std::longjmp(handler->jump, 1);
    }
    return blocks;
}

void JpegStripEncoder::Monitor(j_common_ptr info)
{
    auto* self = static_cast<JpegStripEncoder*>(info->client_data);
    const auto* compressor = reinterpret_cast<j_compress_ptr>(info);
    const std::int64_t mcuHeight = DCTSIZE * compressor->max_v_samp_factor;
    const std::int64_t height = compressor->image_height;
    if (!self->m_reporter->Advance(height + std::min(height, info->progress->pass_counter * mcuHeight))) {
        self->m_cancelled = true;
        auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
        std::snprintf(handler->message, sizeof handler->message, "cancelled");
        std::longjmp(handler->jump, 1);
    }
}

} // namespace Orv::detail
