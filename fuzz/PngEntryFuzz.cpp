/*
 * Decodes each fuzz input as PNG into RGBA; the result is unused.
 */
#include <cstddef>
#include <cstdint>

#include "common/picture/PngEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::picture::DecodePngRgba(std::span(data, size));
    return 0;
}
