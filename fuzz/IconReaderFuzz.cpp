#include <cstddef>
#include <cstdint>

#include "common/picture/Fit.h"
#include "common/picture/Picture.h"

// The whole loading path of both programs, entry choice and fall-back included, and the
// thumbnailer's: the entry with its alpha, fitted into a thumbnail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::picture::MemorySource source(std::span(data, size));
    qv::picture::LoadPicture(source, qv::picture::EntryRule::Editor);
    qv::picture::LoadPicture(source, qv::picture::EntryRule::Converter);
    if (const auto chosen = qv::picture::DecodePreferredEntry(
            source, qv::picture::ReadIconEntries(source), qv::picture::EntryRule::Converter)) {
        qv::picture::Fit(chosen->pixels, 128);
    }
    return 0;
}
