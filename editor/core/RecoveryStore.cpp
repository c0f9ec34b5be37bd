/*
 * Keeps crash-recovery copies of an editor's open documents, one file per document slot, in a
 * folder beside a lock file that the running editor holds with flock. Start makes this editor's
 * owner name and takes its lock. Write turns a slot's caption, path and either a 32 x 32 image or
 * a modern document's file bytes into length-prefixed fields, and writes them atomically unless
 * the kept copy already matches. Orphans scans the folder for copies whose owner's lock nobody
 * holds and decodes them, and Discard removes one of them. RemoveAll clears this editor's own
 * files when it ends normally.
 */
#include "editor/core/RecoveryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <utility>

#include "common/AtomicFile.h"
#include "editor/core/IconDocument.h"

namespace qv::editor {

namespace fs = std::filesystem;

namespace {

// Decode refuses any bytes that do not start with this header.
constexpr const char* kMagic = "QVRECOVERY 1\n";
constexpr const char* kCopyExtension = ".qvr";
constexpr const char* kLockExtension = ".lock";
constexpr int kSide = 32;
// Four bytes a pixel: 32 * 32 * 4 = 4096 bytes.
constexpr std::size_t kPixelBytes = kSide * kSide * 4;
// A modern document's file: far beyond six entries of 256 x 256 at 32 bits.
constexpr std::size_t kLargestIconFile = std::size_t{64} << 20;

// The length counts bytes, so a value may hold newlines. For example, caption "ab" gives "caption
// 2\nab\n".
void PutField(std::string& out, const char* name, const std::string& value) {
    out += name;
    out += ' ' + std::to_string(value.size()) + '\n' + value + '\n';
}

// Reads "name LENGTH\n" then LENGTH bytes and a newline, moving at past them.
std::optional<std::string> TakeField(const std::string& in, std::size_t& at, const char* name,
                                     std::size_t limit) {
    const std::string head = std::string(name) + ' ';
    if (in.compare(at, head.size(), head) != 0) return std::nullopt;
    const std::size_t end = in.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    const std::string number = in.substr(at + head.size(), end - at - head.size());
    // At most nine digits keeps the number below 10^9, so stoul cannot overflow and length + 1
    // cannot wrap.
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t length = std::stoul(number);
    // The bytes after the header line must hold the value and its closing newline. Tracing
    // "caption 2\nab\n" from 0: end = 9, 13 - 10 = 3 >= 3, and in[12] is '\n'. On any refusal, at
    // is left where it was.
    if (length > limit || in.size() - (end + 1) < length + 1 || in[end + 1 + length] != '\n')
        return std::nullopt;
    at = end + 1 + length + 1;
    return in.substr(end + 1, length);
}

std::string NewOwner() {
    std::random_device random;
    char text[32];
    // The owner is the process id, a dash and eight hex digits of a random number. The random part
    // keeps two owners apart even when a process id is used again.
    std::snprintf(text, sizeof text, "%ld-%08x", static_cast<long>(::getpid()), random());
    return text;
}

// A file that cannot be opened gives an empty string, which Decode refuses.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True while another editor holds the owner's lock; false when the owner is gone.
bool OwnerRunning(const fs::path& lockFile) {
    // A missing lock file means its owner is gone.
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A shared non-blocking lock fails only while some other open file holds the exclusive lock.
    // When it succeeds, closing the descriptor lets it go again.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace

fs::path DefaultRecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    fs::path base;
    // XDG_STATE_HOME is used only when it is an absolute path. With neither variable set, the
    // empty path leaves the store off.
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = fs::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return base / "Quorvell" / "recovery";
}

RecoveryStore::RecoveryStore(fs::path folder) : folder_(std::move(folder)) {}

RecoveryStore::~RecoveryStore() {
    // Closing releases the flock but leaves the files. Copies of an editor that never called
    // RemoveAll then become orphans for the next editor.
    if (lock_ >= 0) ::close(lock_);
}

bool RecoveryStore::Start() {
    if (lock_ >= 0) return true;
    // Once a failure is recorded, recovery stays off for good.
    if (folder_.empty() || failed_) return false;
    // The owner must exist before Lock, because LockFile is named from it.
    owner_ = NewOwner();
    if (const int error = Lock(); error != 0) {
        std::fprintf(stderr, "Drawvane: recovery is off, %s cannot be written: %s\n",
                     folder_.c_str(), std::strerror(error));
        Fail(error);
    }
    return lock_ >= 0;
}

int RecoveryStore::Lock() {
    std::error_code ignored;
    // A folder that cannot be made is reported by the open below.
    fs::create_directories(folder_, ignored);
    const int fd = ::open(LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // Taking the lock is non-blocking, so a lock held elsewhere fails at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // A lock on a file removed with its folder protects nothing: the new one replaces it.
    if (lock_ >= 0) ::close(lock_);
    lock_ = fd;
    return 0;
}

void RecoveryStore::Fail(int error) {
    // Only the first failure is kept.
    if (failed_) return;
    failed_ = true;
    failure_ = folder_.string() + ": " + std::strerror(error);
}

std::string RecoveryStore::TakeFailure() {
    // Hands the failure out once; later calls get an empty string.
    return std::exchange(failure_, std::string());
}

fs::path RecoveryStore::CopyFile(int slot) const {
    // For example, owner "4211-0a1b2c3d" and slot 3 give "4211-0a1b2c3d.3.qvr".
    return folder_ / (owner_ + "." + std::to_string(slot) + kCopyExtension);
}

fs::path RecoveryStore::LockFile() const {
    return folder_ / (owner_ + kLockExtension);
}

bool RecoveryStore::Same(int slot, const std::string& caption, const std::string& path,
                         const raster::Bitmap& image, const std::string& iconFile) const {
    const auto& kept = kept_[slot];
    return kept && kept->caption == caption && kept->path == path && kept->iconFile == iconFile &&
           (!iconFile.empty() || kept->image == image);
}

bool RecoveryStore::Write(int slot, const std::string& caption, const std::string& path,
                          const raster::Bitmap& image, const std::string& iconFile,
                          Clock::time_point now) {
    // Slot 0 of the 16-element arrays is never used.
    if (!On() || slot < 1 || slot > 15) return false;
    if (Same(slot, caption, path, image, iconFile)) {
        // An unchanged copy is not written again, and its written time stays as it was.
        changed_[slot] = false;
        return true;
    }
    const std::string bytes = Encode(caption, path, image, iconFile);
    if (!WriteFileAtomically(CopyFile(slot), bytes)) {
        // The folder may have been removed, lock file and all: made again, the copy follows.
        std::error_code error;
        const bool lockGone = !fs::exists(LockFile(), error);
        // The second write is tried either way. A new lock is taken only when the lock file has
        // gone.
        const int lockError = lockGone ? Lock() : 0;
        if (lockError != 0 || !WriteFileAtomically(CopyFile(slot), bytes)) {
            // errno is read straight after the failed write. EIO stands in when errno is zero.
            const int writeError = errno;
            Fail(lockError != 0 ? lockError : (writeError != 0 ? writeError : EIO));
            return false;
        }
    }
    // A modern document keeps an empty bitmap, since Same ignores the image for it.
    kept_[slot] = Kept{caption, path, iconFile.empty() ? image : raster::Bitmap(), iconFile};
    writtenAt_[slot] = now;
    changed_[slot] = false;
    return true;
}

void RecoveryStore::Remove(int slot) {
    // The kept copy is forgotten even when the file could not be removed.
    if (!On() || slot < 1 || slot > 15 || !kept_[slot]) return;
    std::error_code error;
    fs::remove(CopyFile(slot), error);
    kept_[slot].reset();
}

void RecoveryStore::RemoveAll() {
    if (!On()) return;
    for (int slot = 1; slot <= 15; ++slot)
        Remove(slot);
    std::error_code error;
    // The copies and the lock file go before the lock is released. While the lock is held, other
    // editors do not take these files for orphans.
    fs::remove(LockFile(), error);
    ::close(lock_);
    lock_ = -1;
}

std::vector<RecoveryCopy> RecoveryStore::Orphans() const {
    std::vector<RecoveryCopy> copies;
    std::error_code error;
    std::map<std::string, bool> running;
    // A folder that cannot be read yields no copies.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const fs::path file = entry.path();
        if (file.extension() != kCopyExtension || !entry.is_regular_file(error)) continue;
        // owner.slot.qvr
        const std::string owner = file.stem().stem().string();
        const std::string slot = file.stem().extension().string();
        // A slot such as ".3" or ".15" is a dot followed by one or two digits. This editor's own
        // copies are skipped.
        if (owner.empty() || owner == owner_ || slot.size() < 2 || slot.size() > 3 ||
            slot.find_first_not_of("0123456789", 1) != std::string::npos) {
            continue;
        }
        auto known = running.find(owner);
        // Each owner's lock is tested once per scan, however many copies it left.
        if (known == running.end())
            known = running.emplace(owner, OwnerRunning(folder_ / (owner + kLockExtension))).first;
        if (known->second) continue;
        auto copy = Decode(FileText(file));
        // A copy that does not decode is still listed under its file name, so that it can be named
        // and removed.
        if (!copy) {
            copy = RecoveryCopy{};
            copy->caption = file.filename().string();
            copy->readable = false;
        }
        copy->file = file;
        copy->owner = owner;
        copy->slot = std::stoi(slot.substr(1));
        // The written time is the file's modification time.
        copy->written = entry.last_write_time(error);
        copies.push_back(std::move(*copy));
    }
    return copies;
}

void RecoveryStore::Discard(const RecoveryCopy& copy) {
    std::error_code error;
    fs::remove(copy.file, error);
    // The gone editor's lock file goes with its last copy.
    const fs::path folder = copy.file.parent_path();
    // While any other copy of the same owner remains, its lock file stays.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == kCopyExtension &&
            entry.path().stem().stem().string() == copy.owner) {
            return;
        }
    }
    fs::remove(folder / (copy.owner + kLockExtension), error);
}

std::string RecoveryStore::Encode(const std::string& caption, const std::string& path,
                                  const raster::Bitmap& image, const std::string& iconFile) {
    std::string out = kMagic;
    PutField(out, "caption", caption);
    PutField(out, "path", path);
    // A modern document's copy holds its file bytes in place of pixels.
    if (!iconFile.empty()) {
        PutField(out, "icon", iconFile);
        return out;
    }
    std::string pixels(kPixelBytes, '\0');
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const raster::Pixel p = image.At(x, y);
            char* at = pixels.data() + (y * kSide + x) * 4;
            for (int i = 0; i < 4; ++i)
                at[i] = static_cast<char>((p >> (8 * i)) & 0xff);
        }
    }
    PutField(out, "pixels", pixels);
    return out;
}

std::optional<RecoveryCopy> RecoveryStore::Decode(const std::string& bytes) {
    const std::size_t magic = std::strlen(kMagic);
    if (bytes.compare(0, magic, kMagic) != 0) return std::nullopt;
    std::size_t at = magic;
    auto caption = TakeField(bytes, at, "caption", 4096);
    // Fields must come in order: caption, path, then either icon or pixels.
    auto path = caption ? TakeField(bytes, at, "path", 4096) : std::nullopt;
    if (!path) return std::nullopt;
    RecoveryCopy copy;
    copy.caption = *caption;
    copy.path = *path;
    // When there is no icon field, at does not move, so the pixels field is tried from the same
    // place.
    if (auto icon = TakeField(bytes, at, "icon", kLargestIconFile)) {
        // Readable only when it opens as a document would.
        const auto file = at == bytes.size() ? picture::ReadIconFile(*icon) : std::nullopt;
        if (!file || FirstCurrentEntry(*file) < 0) return std::nullopt;
        copy.iconFile = std::move(*icon);
        return copy;
    }
    auto pixels = TakeField(bytes, at, "pixels", kPixelBytes);
    // The pixels must be exactly 4096 bytes and the last thing in the file.
    if (!pixels || pixels->size() != kPixelBytes || at != bytes.size()) return std::nullopt;
    copy.image = raster::Bitmap(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const auto* p =
                reinterpret_cast<const unsigned char*>(pixels->data()) + (y * kSide + x) * 4;
            // Reverses Encode. The casts keep p[3] << 24 from overflowing int, since an unsigned
            // char is promoted to int before the shift.
            copy.image.At(x, y) = static_cast<raster::Pixel>(p[0]) | p[1] << 8 | p[2] << 16 |
                                  static_cast<raster::Pixel>(p[3]) << 24;
        }
    }
    return copy;
}

}  // namespace qv::editor
