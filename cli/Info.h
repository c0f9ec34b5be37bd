#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/picture/PictureReader.h"

namespace qv::cli {

// Prints one tab-separated line per picture in each file: the file, its kind (icon, cursor, png,
// picture), the entry's index, width, height, depth (bits, "png", or "damaged"), hotspot ("x,y",
// "-" but for cursors), frame and duration ("-" for a still picture). A file that is no picture
// goes to err as "FILE: reason". Returns 0 when every file was read, else 1.
int Info(const std::vector<std::filesystem::path>& files, picture::PictureReaderPort& reader,
         std::FILE* out, std::FILE* err);

}  // namespace qv::cli
