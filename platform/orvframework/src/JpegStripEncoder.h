#pragma once

#include "Codec.h"
#include "JpegSupport.h"
#include "StripWorkers.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Orv::detail {

// Compresses a baseline JPEG with optimised Huffman tables on several
// threads and without libjpeg's buffer of the whole image's coefficients
// (two bytes a sample). The image is cut into strips of whole MCU rows.
// First every strip is compressed into memory on its own and its
// coefficients are read back, counting the symbols that the whole image's
// entropy coding will meet, so the optimal tables follow from the counts of
// all strips. Then libjpeg codes the image from coefficients
// (jpeg_write_coefficients) with those tables, reading them from the strips,
// which helpers decode a few strips ahead. The DCT of a block depends on its
// own pixels only and strips begin on MCU rows, so the file is byte for byte
// the one libjpeg writes from the whole image at once.
class JpegStripEncoder {
public:
    // Rows of a strip for this image; 0 when it is coded in one piece (too
    // small to share, or progressive, or without optimised tables).
    static std::uint32_t StripRows(const JpegSettings& settings);

    JpegStripEncoder(const PixelData& pixels, const JpegSettings& settings, std::uint32_t stripRows);
    ~JpegStripEncoder();
    JpegStripEncoder(const JpegStripEncoder&) = delete;
    JpegStripEncoder& operator=(const JpegStripEncoder&) = delete;

    // The first pass; reports the first half of the progress. False when it
    // failed (Failure) or was cancelled (Cancelled).
    bool CountSymbols(ProgressReporter& reporter);
    // Starts the helpers that decode the strips again for the coding.
    void StartCoding();
    // Gives `info` (created, with the settings applied) the optimal tables
    // and the strips' coefficients, which `jpeg_write_coefficients(info,
    // CoefficientArrays())` then codes, reporting the second half of the
    // progress. A failure or cancellation in there ends in libjpeg's error
    // exit; Failure and Cancelled tell which. Allocates nothing of its own.
    void PrepareCoding(jpeg_compress_struct& info, ProgressReporter& reporter);
    jvirt_barray_ptr* CoefficientArrays() { return m_arrays.data(); }
    bool Cancelled() const { return m_cancelled; }
    // Why a pass failed; empty when the reason is libjpeg's own.
    std::string Failure() const;

    struct Geometry;
    struct Counts;
    struct Slot;
    struct Freer {
        void operator()(unsigned char* bytes) const { std::free(bytes); }
    };
    // A strip compressed on its own, with the standard tables.
    struct Compressed {
        std::unique_ptr<unsigned char, Freer> bytes;
        unsigned long size = 0;
    };

private:
    static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows,
                              boolean writable);
    static void Monitor(j_common_ptr info);
    // The rows of a component's blocks from startRow, or null when the strip
    // they are in cannot be had (failure or cancellation).
    JBLOCKARRAY Rows(int component, JDIMENSION startRow);
    bool CompressAndCount(std::uint32_t strip, std::string& reason);
    bool Decode(std::uint32_t strip, std::string& reason);
    void MakeSlots(std::uint32_t count);

    const PixelData& m_pixels;
    const JpegSettings m_settings;
    std::unique_ptr<Geometry> m_geometry;
    std::vector<Compressed> m_compressed;
    std::vector<std::unique_ptr<Counts>> m_counts;
    std::vector<std::unique_ptr<Slot>> m_slots; // the strips in flight, reused
    std::unique_ptr<StripWorkers> m_decoding;
    std::array<jvirt_barray_ptr, MAX_COMPONENTS> m_arrays{};
    std::array<int, MAX_COMPONENTS> m_arrayTags{}; // what m_arrays point at
    decltype(jpeg_memory_mgr::access_virt_barray) m_libraryAccess = nullptr;
    jpeg_progress_mgr m_progress{};
    ProgressReporter* m_reporter = nullptr;
    std::int64_t m_current = -1; // the strip being coded
    std::string m_failure;
    bool m_cancelled = false;
};

} // namespace Orv::detail
