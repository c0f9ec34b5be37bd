#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/picture/AppIcons.h"
#include "common/picture/PictureReader.h"

namespace qv::cli {

struct PlatformIconsRequest {
    std::filesystem::path picture;
    std::filesystem::path folder;
    std::string name;
    picture::Platform platforms = picture::kEveryPlatform;
    raster::Pixel background = raster::kWhite;
    bool force = false;
};

// `app-icons`: every platform's icon files of one picture written into the folder (made when
// missing), the web's <link> lines printed on out. Nothing is written when any target exists,
// unless force. Failures go to err as "FILE: reason". Returns 0 when the set was written, else 1.
int WritePlatformIcons(const PlatformIconsRequest& request, picture::PictureReaderPort& reader,
                       std::FILE* out, std::FILE* err);

}  // namespace qv::cli
