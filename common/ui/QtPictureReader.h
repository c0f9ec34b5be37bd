#pragma once

#include "common/picture/PictureReader.h"

namespace qv::ui {

// JPEG, GIF, WebP, TIFF and SVG pictures (compressed SVG inflated first) and Apple icons (their
// largest entry, for those of the formats before PNG entries) through Qt's image readers and SVG
// renderer, the format told by the file's content; every other format is refused
// (BMP, ICO, CUR and PNG have the suite's own readers, and Qt's ICO reader is never used). Reads
// take turns across threads: Qt's allocation limit and message handler, which a read sets for its
// time, are process-wide.
class QtPictureReader : public picture::PictureReaderPort {
  public:
    picture::PictureRead ReadPicture(const std::filesystem::path& file) override;
};

}  // namespace qv::ui
