#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/picture/Picture.h"
#include "tests/common/Files.h"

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
        ExpectNothingOrSanePicture(LoadPicture(source, EntryRule::Editor), file);
    }
}

}  // namespace qv::picture::testing
