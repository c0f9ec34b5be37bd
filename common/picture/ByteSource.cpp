/*
 * Implements the byte sources. ReadVector checks a length against Size before allocating anything.
 * MemorySource copies out of a span it only views, so those bytes must outlive it. FileSource
 * opens a regular file once and records its size, then reads with pread at absolute offsets, so a
 * const Read never moves a shared file position. A failed open leaves fd_ at -1 and size 0, so
 * IsOpen is false and every Read fails.
 */
#include "common/picture/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv::picture {

std::vector<std::uint8_t> ByteSource::ReadVector(std::uint64_t offset, std::size_t n) const {
    // Never allocate for a length the file claims beyond the bytes it holds.
    if (offset > Size() || n > Size() - offset) return {};
    std::vector<std::uint8_t> bytes(n);
    if (!Read(offset, bytes)) return {};
    return bytes;
}

bool MemorySource::Read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

FileSource::FileSource(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat info {};
    // Directories and devices are refused here, so their size is never taken from st_size.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileSource::Read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (fd_ < 0 || offset > size_ || out.size() > size_ - offset) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        // A read cut short by a signal is retried; a zero return means the file ended before
        // size_, and the read fails.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace qv::picture
