#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/picture/Fit.h"
#include "common/picture/IconFile.h"
#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"

// An icon read whole is written back as it was, and with every entry written again from its
// pixels it reads back with as many entries.
void RoundTrip(const std::uint8_t* data, std::size_t size) {
    auto file = qv::picture::ReadIconFile(std::string(data, data + size));
    if (!file) return;
    if (qv::picture::EncodeIconFile(*file) != file->original) std::abort();
    for (qv::picture::IconFileEntry& entry : file->entries)
        entry.MarkChanged();
    const auto again = qv::picture::ReadIconFile(qv::picture::EncodeIconFile(*file));
    if (!again || again->entries.size() != file->entries.size()) std::abort();
}

// The whole loading path of both programs, entry choice and fall-back included, and the
// thumbnailer's: the entry with its alpha, fitted into a thumbnail; and the editor's icons kept
// whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RoundTrip(data, size);
    const qv::picture::MemorySource source(std::span(data, size));
    qv::picture::LoadPicture(source, qv::editor::EditorEntryFirst);
    qv::picture::LoadPicture(source, qv::picture::LargestEntryFirst);
    if (const auto chosen = qv::picture::DecodePreferredEntry(
            source, qv::picture::ReadIconEntries(source), qv::picture::LargestEntryFirst)) {
        qv::picture::Fit(chosen->pixels, 128);
    }
    return 0;
}
