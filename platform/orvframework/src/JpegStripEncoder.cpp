#include "JpegStripEncoder.h"

#include "TestControl.h"

#include <os/SystemInfo.h>

#include <jerror.h>

#include <algorithm>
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
    if (value < 0)
        value = -value;
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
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
    std::uint32_t stripRows = 0;    // pixel rows: whole MCU rows
    std::uint32_t strips = 0;
    std::uint32_t mcuRowsPerStrip = 0;
    std::array<int, MAX_COMPONENTS> v{}; // vertical sampling factor of each component
    std::array<JDIMENSION, MAX_COMPONENTS> rowsPerStrip{}; // block rows of a strip, padded to whole MCUs
};

// Symbols of the entropy coding of one strip, per component, counted as if
// it began the image; the first and last DC value join the strips.
struct JpegStripEncoder::Counts {
    std::array<std::array<long, 257>, MAX_COMPONENTS> dc{};
    std::array<std::array<long, 257>, MAX_COMPONENTS> ac{};
    std::array<int, MAX_COMPONENTS> firstDc{};
    std::array<int, MAX_COMPONENTS> lastDc{};
};

// The coefficients of one strip read back from its compressed bytes, and
// the compressor that made them; both are reused for later strips.
struct JpegStripEncoder::Slot {
    jpeg_decompress_struct reader{};
    ErrorHandler readerErrors{};
    bool readerCreated = false;
    jpeg_compress_struct writer{};
    ErrorHandler writerErrors{};
    bool writerCreated = false;
    MemoryDestination destination{};
    std::vector<std::uint8_t> converted; // 8-bit rows of other sample types
    std::array<std::vector<JBLOCKROW>, MAX_COMPONENTS> rows;
    // What the counting needs of the strip's geometry.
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

// Reads the coefficients of compressed bytes into the slot and notes their
// geometry; the rows stay valid until the slot reads again.
bool RunStripReading(JpegStripEncoder::Slot* slot, const unsigned char* bytes, unsigned long size)
{
    jpeg_decompress_struct& info = slot->reader;
    if (!slot->readerCreated) {
        InstallHandler(slot->readerErrors, *reinterpret_cast<jpeg_common_struct*>(&info));
        slot->readerCreated = true;
        if (setjmp(slot->readerErrors.jump)) {
            jpeg_destroy_decompress(&info);
            slot->readerCreated = false;
            return false;
        }
        jpeg_create_decompress(&info);
    } else {
        jpeg_abort_decompress(&info);
    }
    if (setjmp(slot->readerErrors.jump)) {
        jpeg_abort_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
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
        const auto v = static_cast<JDIMENSION>(component.v_samp_factor);
        const JDIMENSION padded = RoundUp(component.height_in_blocks, v);
        if (padded > slot->rows[c].size())
            ERREXIT(&info, JERR_BAD_VIRTUAL_ACCESS);
        // Whole arrays stay in memory (libjpeg keeps no backing store), so
        // the rows handed out in steps stay where they are.
        for (JDIMENSION row = 0; row < padded; row += v) {
            JBLOCKARRAY blocks = (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), arrays[c],
                                                                  row, v, FALSE);
            for (JDIMENSION i = 0; i < v; ++i)
                slot->rows[c][row + i] = blocks[i];
        }
    }
    return true;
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
    int run = 0;
    for (int k = 1; k < DCTSIZE2; ++k) {
        const int value = block[kNaturalOrder[k]];
        if (value == 0) {
            ++run;
            continue;
        }
        while (run > 15) {
            ++ac[0xF0];
            run -= 16;
        }
        const int bits = BitCount(value);
        if (bits > kMaxAcBits)
            return false;
        ++ac[(run << 4) + bits];
        run = 0;
    }
    if (run > 0)
        ++ac[0];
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
    g.mcuRowsPerStrip = stripRows / (DCTSIZE * maxV);
    for (int c = 0; c < g.components; ++c) {
        g.v[c] = c == 0 ? static_cast<int>(maxV) : 1;
        g.rowsPerStrip[c] = g.mcuRowsPerStrip * static_cast<JDIMENSION>(g.v[c]);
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

bool JpegStripEncoder::CompressAndCount(std::uint32_t strip, std::string& reason)
{
    const Geometry& g = *m_geometry;
    Slot& slot = *m_slots[strip % m_slots.size()];
    const std::uint32_t first = strip * g.stripRows;
    const std::uint32_t count = std::min(g.stripRows, m_settings.height - first);
    if (m_pixels.GetSampleType() != kSampleTypeUInt8)
        slot.converted.resize(std::size_t{m_settings.width} * static_cast<std::size_t>(g.components) * kRowsPerCall);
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
    m_slots.clear();
    for (std::uint32_t i = 0; i < window; ++i) {
        auto slot = std::make_unique<Slot>();
        for (int c = 0; c < g.components; ++c)
            slot->rows[c].resize(g.rowsPerStrip[c]);
        m_slots.push_back(std::move(slot));
    }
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

void JpegStripEncoder::StartDecoding()
{
    const Geometry& g = *m_geometry;
    // The first pass's slots are reused; each strip's coefficients are freed
    // when its slot reads the next.
    const unsigned helpers = std::min({os::usableProcessorCount() - 1, kDecodingHelpers, g.strips});
    const auto window = static_cast<std::uint32_t>(std::min<std::size_t>(helpers + 2, m_slots.size()));
    m_slots.resize(window);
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
