/*
 * Runs the BMP reader on each fuzz input held in memory and discards its result.
 */
#include <cstddef>
#include <cstdint>

#include "common/picture/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::picture::MemorySource source(std::span(data, size));
    qv::picture::ReadBmp(source);
    return 0;
}
