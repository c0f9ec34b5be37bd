#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/picture/IcoReader.h"
#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"
#include "tests/common/Files.h"
#include "tests/common/picture/PngFile.h"

namespace qv::picture::testing {

// The files of a folder with the extension (any when empty), sorted, without its subfolders
// and without the pixels that stand beside them (".reference" files).
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                                  const std::string& extension = "") {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.find(".reference") == std::string::npos &&
            (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The picture a program takes from an icon file: an icon of the entry's size, with its pixels.
inline void ExpectIconEntryTaken(const std::filesystem::path& file, EntryRule rule, int width,
                                 int height, const std::optional<raster::Bitmap>& entry) {
    const Picture picture = LoadPicture(file, rule);
    ASSERT_EQ(picture.kind, PictureKind::Icon) << file;
    EXPECT_EQ(picture.image.Width(), width) << file;
    EXPECT_EQ(picture.image.Height(), height) << file;
    ASSERT_TRUE(entry.has_value()) << file;
    EXPECT_EQ(LargestDifference(picture.image, *entry), 0) << file;
}

// A readable result: nothing at all, or a picture of a sane size.
inline void ExpectNothingOrSanePicture(const Picture& picture, const std::filesystem::path& file) {
    if (picture.kind == PictureKind::None) return;
    EXPECT_GT(picture.image.Width(), 0) << file;
    EXPECT_GT(picture.image.Height(), 0) << file;
}

// Every prefix of the file read as both programs read it: nothing or a sane picture.
inline void ExpectEveryPrefixNothingOrSane(const std::filesystem::path& file) {
    const std::string bytes = qv::testing::ReadFile(file);
    ASSERT_FALSE(bytes.empty()) << file;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const MemorySource source(std::span(data, length));
        ExpectNothingOrSanePicture(LoadPicture(source, editor::EditorEntryFirst), file);
    }
}

// Decodes every entry of every icon file and compares it with the pixels expected of it
// (expected(file, entry index)); returns how many entries were checked.
template <class Expected>
int ExpectEveryEntryAsExpected(const std::vector<std::filesystem::path>& files, Expected expected) {
    int checked = 0;
    for (const std::filesystem::path& file : files) {
        const FileSource source(file);
        const auto entries = ReadIconEntries(source);
        EXPECT_FALSE(entries.empty()) << file;
        for (const IconEntry& entry : entries) {
            const auto decoded = DecodeIconEntryRgba(source, entry);
            const std::optional<raster::Bitmap> wanted = expected(file, entry.index);
            EXPECT_TRUE(decoded && wanted) << file << " #" << entry.index;
            if (!decoded || !wanted) continue;
            EXPECT_EQ(LargestDifference(EntryOverWhite(*decoded, entry), *wanted), 0)
                << file << " #" << entry.index;
            ++checked;
        }
    }
    return checked;
}

}  // namespace qv::picture::testing
