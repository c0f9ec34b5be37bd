#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace qv {

namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a chain of symbolic links ends at (the name itself when it is no link), so that the
// rename replaces the linked file and the links stay links. A dangling link names the file to
// create. Gives an empty path for a loop, as the system refuses to open one.
std::filesystem::path FollowLinks(std::filesystem::path file) {
    constexpr int kMaxLinks = 40;  // the kernel's own limit on one path
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) return file;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) return {};
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return {};
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, Flush flush) {
    const std::filesystem::path target = FollowLinks(file);
    if (target.empty()) return false;
    // A short name of its own: the target's name plus a suffix could pass the system's limit
    // on one name.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A device or pipe in the file's place is no file to replace.
    if (exists && !S_ISREG(old.st_mode)) return false;
    const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
    std::string temp = (folder / ".qv-save.XXXXXX").string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok =
        ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && (flush == Flush::No || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool WriteFileInPlaceIfEmpty(const std::filesystem::path& file, std::string_view data,
                             Flush flush) {
    // Non-blocking, so that a pipe without a reader is refused here rather than waited for.
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
        const bool written = WriteAll(fd, data) && (flush == Flush::No || ::fsync(fd) == 0);
        // A failed write is taken back: the file was empty. Should even that fail, a partial
        // file is worse than none.
        if (!written && ::ftruncate(fd, 0) != 0) ::unlink(file.c_str());
        return (::close(fd) == 0) && written;
    }
    if (fd >= 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        // A pipe with its reader, or a device such as /dev/stdout: a stream written once, in
        // blocking writes now that the reader is known to be there.
        const bool written =
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 && WriteAll(fd, data);
        return (::close(fd) == 0) && written;
    }
    if (fd >= 0) ::close(fd);
    return WriteFileAtomically(file, data, flush);
}

}  // namespace qv
