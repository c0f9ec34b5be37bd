#include <cstddef>
#include <cstdint>

#include "common/picture/Picture.h"

// The whole loading path of both programs, entry choice and fall-back included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::picture::MemorySource source(std::span(data, size));
    qv::picture::LoadPicture(source, qv::picture::EntryRule::Editor);
    qv::picture::LoadPicture(source, qv::picture::EntryRule::Converter);
    return 0;
}
