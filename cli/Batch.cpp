#include "cli/Batch.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qv::cli {

namespace {

void ShowProgress(std::FILE* stream, std::size_t done, std::size_t count) {
    constexpr std::size_t kWidth = 30;
    const std::size_t filled = count == 0 ? kWidth : done * kWidth / count;
    std::fprintf(stream, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, count);
    std::fflush(stream);
}

// The pictures of a batch are allocated and freed one after another: memory freed is kept for
// the next one (blocks below 32 MiB from the heap, up to 64 MiB of it left free) rather than
// handed back to the system and faulted in again, hundreds of pages a picture.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace

std::vector<std::string> RunBatch(std::size_t count,
                                  const std::function<std::string(std::size_t)>& work,
                                  std::FILE* progress) {
    KeepFreedMemory();
    std::vector<std::string> failures(count);
    std::atomic<std::size_t> next = 0;
    std::size_t done = 0;
    std::mutex lock;
    std::condition_variable finished;
    // Two workers a core: while one waits for its file to reach the disk, the other has the core.
    const std::size_t workers = std::clamp<std::size_t>(2 * std::thread::hardware_concurrency(), 1,
                                                        std::max<std::size_t>(count, 1));
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                failures[i] = work(i);
                const std::lock_guard guard(lock);
                ++done;
                finished.notify_one();
            }
        });
    }
    // A short batch shows nothing: the bar comes once the work has taken half a second.
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    {
        std::unique_lock guard(lock);
        while (done < count) {
            finished.wait_for(guard, std::chrono::milliseconds(100));
            if (progress != nullptr &&
                std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500)) {
                ShowProgress(progress, done, count);
                shown = true;
            }
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    if (shown) {
        ShowProgress(progress, count, count);
        std::fputc('\n', progress);
    }
    return failures;
}

}  // namespace qv::cli
