#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// What the JPEG codec's parts share: the error handler and the compression
// settings.
namespace Orv::detail {

// libjpeg reports errors by calling a handler that must not return (the
// default one calls exit()), so ours jumps back with longjmp. A function
// that calls setjmp keeps all its state in a record made before setjmp and
// creates no C++ objects after it, so the jump skips nothing that needs
// destroying.
struct ErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool warningsAreErrors;
};

void InstallHandler(ErrorHandler& handler, jpeg_common_struct& info);

// How an image is compressed; its strips are compressed the same way.
struct JpegSettings {
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    bool gray = false;
    int quality = 90;      // 1..100
    int lumaH = 1;         // sampling factors of the luma (the chroma's are 1)
    int lumaV = 1;
    bool optimize = true;  // optimised Huffman tables
    bool progressive = false;
};

// Sets everything but the destination and the JFIF density; `height` may
// be a strip's.
void ApplySettings(jpeg_compress_struct& info, const JpegSettings& settings, JDIMENSION height);

} // namespace Orv::detail

// libjpeg's own maker of optimal Huffman tables from symbol counts (257 of
// them, changed by the call): exported by the library, not declared in its
// public header.
extern "C" void jpeg_gen_optimal_table(j_compress_ptr info, JHUFF_TBL* table, long frequencies[]);
