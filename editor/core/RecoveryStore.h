#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/raster/Bitmap.h"

namespace qv::editor {

// Where unsaved icons are kept against a crash: $XDG_STATE_HOME/Quorvell/recovery, by default
// ~/.local/state/Quorvell/recovery.
std::filesystem::path DefaultRecoveryFolder();

// A recovery copy found on disk.
struct RecoveryCopy {
    std::filesystem::path file;
    std::string owner;
    int slot = 0;  // in the owner's document table
    std::string caption;
    std::string path;  // empty for an untitled document
    raster::Bitmap image;
    std::string iconFile;  // a modern document's file as it would be saved; empty for a classic one
    std::filesystem::file_time_type written;
    bool readable = true;  // false: only its file is known, to be named and removed
};

// The recovery copies of one running editor, one file a document slot, each written whole and
// flushed. The editor holds a lock on a file of its own while it runs: copies whose lock nobody
// holds are those of an editor that is gone. Knows files, not documents.
class RecoveryStore {
  public:
    using Clock = std::chrono::steady_clock;

    // An empty folder keeps no copies at all.
    explicit RecoveryStore(std::filesystem::path folder = {});
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Makes the folder and takes this editor's lock. A folder that cannot be used turns
    // recovery off, said on standard error and kept for TakeFailure. True while copies are kept.
    bool Start();
    bool On() const { return lock_ >= 0; }

    // Writes the copy of a slot (1..15) unless it holds the same already: a classic document's
    // image, or a modern document's file (iconFile not empty, the image then unused). A folder
    // removed meanwhile is made again, with this editor's lock; a copy that still cannot be written
    // is a failure for TakeFailure.
    bool Write(int slot, const std::string& caption, const std::string& path,
               const raster::Bitmap& image, const std::string& iconFile, Clock::time_point now);
    bool Holds(int slot) const { return kept_[slot].has_value(); }
    // The slot's document changed since its copy was written (or found the same).
    void Changed(int slot) {
        if (slot >= 1 && slot <= 15) changed_[slot] = true;
    }
    bool ChangedSinceWritten(int slot) const { return changed_[slot]; }
    // When the slot's copy was last written.
    Clock::time_point WrittenAt(int slot) const { return writtenAt_[slot]; }
    // True when the slot's copy holds exactly these.
    bool Same(int slot, const std::string& caption, const std::string& path,
              const raster::Bitmap& image, const std::string& iconFile) const;
    void Remove(int slot);
    // The editor ends normally: its copies and its lock file go.
    void RemoveAll();

    // The first failure to keep copies, once: the folder and the reason; empty otherwise.
    std::string TakeFailure();

    // The copies of editors that are gone; a damaged or partial one is not readable.
    std::vector<RecoveryCopy> Orphans() const;
    static void Discard(const RecoveryCopy& copy);

    // The bytes of a copy's file, and back; nothing for anything but a whole, well-formed copy.
    static std::string Encode(const std::string& caption, const std::string& path,
                              const raster::Bitmap& image, const std::string& iconFile = {});
    static std::optional<RecoveryCopy> Decode(const std::string& bytes);

  private:
    struct Kept {
        std::string caption, path;
        raster::Bitmap image;
        std::string iconFile;
    };
    std::filesystem::path CopyFile(int slot) const;
    std::filesystem::path LockFile() const;
    // Makes the folder and takes the lock on a new lock file; errno's value on failure, else 0.
    int Lock();
    void Fail(int error);

    std::filesystem::path folder_;
    std::string owner_;
    int lock_ = -1;
    bool failed_ = false;  // a failure was kept for TakeFailure, or recovery is off
    std::string failure_;
    std::array<std::optional<Kept>, 16> kept_;
    std::array<Clock::time_point, 16> writtenAt_{};
    std::array<bool, 16> changed_{};
};

}  // namespace qv::editor
