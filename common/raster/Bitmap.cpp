#include "common/raster/Bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace qv::raster {

namespace {

// Below this a plain heap block is cheaper than a mapping of its own. AddressSanitizer checks
// only the blocks of its own allocator (a mapping has no red zone), and the shadow it clears for
// every mapping made here stays resident after the mapping goes: mappings of many sizes, each at
// another address, grew a fuzzer by gigabytes an hour. Under it every bitmap is a heap block.
#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef QV_ADDRESS_SANITIZER
constexpr std::size_t kMappedFrom = std::numeric_limits<std::size_t>::max();
#else
constexpr std::size_t kMappedFrom = std::size_t{1} << 21;
#endif
constexpr std::size_t kHugePage = std::size_t{1} << 21;

// A heap block of a huge page or more starts on a huge-page boundary, so that it can be backed by
// huge pages as a mapping is.
std::align_val_t HeapAlignment(std::size_t bytes) {
    return std::align_val_t{bytes >= kHugePage ? kHugePage : alignof(std::max_align_t)};
}

// No memory holds more than a terabyte of pixels; AddressSanitizer's allocator ends the program
// when asked for more instead of failing.
constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 40;

std::optional<std::size_t> PixelCount(int width, int height) {
    if (width < 0 || height < 0) return std::nullopt;
    const auto count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (count > kMostBytes / sizeof(Pixel)) return std::nullopt;
    return static_cast<std::size_t>(count);
}

}  // namespace

void detail::PixelRelease::operator()(Pixel* pixels) const {
    if (bytes >= kMappedFrom) {
        munmap(pixels, bytes);
    } else {
        ::operator delete[](pixels, HeapAlignment(bytes));
    }
}

std::unique_ptr<Pixel[], Bitmap::Release> Bitmap::Allocate(std::size_t count) {
    const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(Pixel);
    if (bytes < kMappedFrom) {
        void* block = ::operator new[](bytes, HeapAlignment(bytes), std::nothrow);
        if (block == nullptr) return {nullptr, Release{}};
        if (bytes >= kHugePage) madvise(block, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
        return {static_cast<Pixel*>(block), Release{bytes}};
    }
    // Map a little more than needed so the block can start on a huge-page boundary, then hand
    // the unused ends back.
    const std::size_t mapped = bytes + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return {nullptr, Release{}};
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::size_t head = aligned - start;
    if (head > 0) munmap(raw, head);
    const std::size_t tail = mapped - head - bytes;
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return {reinterpret_cast<Pixel*>(aligned), Release{bytes}};
}

Bitmap::Bitmap(int width, int height, Pixel fill) {
    if (width <= 0 || height <= 0) return;
    const auto count = PixelCount(width, height);
    if (!count) throw std::bad_alloc();
    pixels_ = Allocate(*count);
    if (!pixels_) throw std::bad_alloc();
    width_ = width;
    height_ = height;
    std::fill_n(pixels_.get(), *count, fill);
}

std::optional<Bitmap> Bitmap::Uninitialised(int width, int height) {
    const auto count = PixelCount(width, height);
    if (!count) return std::nullopt;
    Bitmap bitmap;
    if (*count == 0) return bitmap;
    bitmap.pixels_ = Allocate(*count);
    if (!bitmap.pixels_) return std::nullopt;
    bitmap.width_ = width;
    bitmap.height_ = height;
    return bitmap;
}

Bitmap::Bitmap(const Bitmap& other) : width_(other.width_), height_(other.height_) {
    if (other.Empty()) {
        width_ = height_ = 0;
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    pixels_ = Allocate(count);
    if (!pixels_) throw std::bad_alloc();
    std::memcpy(pixels_.get(), other.pixels_.get(), count * sizeof(Pixel));
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this == &other) return *this;
    if (width_ == other.width_ && height_ == other.height_ && !Empty()) {
        std::memcpy(pixels_.get(), other.pixels_.get(),
                    static_cast<std::size_t>(width_) * height_ * sizeof(Pixel));
        return *this;
    }
    Bitmap copy(other);
    *this = std::move(copy);
    return *this;
}

bool operator==(const Bitmap& a, const Bitmap& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    if (a.Empty()) return true;
    return std::memcmp(a.pixels_.get(), b.pixels_.get(),
                       static_cast<std::size_t>(a.width_) * a.height_ * sizeof(Pixel)) == 0;
}

std::optional<Pixel> GetPixel(const Bitmap& bitmap, int x, int y) {
    if (!bitmap.Contains(x, y)) return std::nullopt;
    return bitmap.At(x, y);
}

void SetPixel(Bitmap& bitmap, int x, int y, Pixel pixel) {
    if (bitmap.Contains(x, y)) bitmap.At(x, y) = pixel;
}

void FillRect(Bitmap& bitmap, const Rect& rect, Pixel pixel) {
    const Rect r = Intersect(rect, bitmap.Bounds());
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(bitmap.Row(y) + r.left, bitmap.Row(y) + r.right, pixel);
}

}  // namespace qv::raster
