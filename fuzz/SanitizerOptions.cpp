// ASan's defaults for every fuzz target, before those of ASAN_OPTIONS. Its quarantine keeps
// 256 MB of freed blocks to catch late uses; each input's blocks are of other sizes, and every
// size class keeps the memory it once held, so a target that needs 40 MB held over 500 MB within
// a minute. A smaller quarantine still catches the use of a block the same input freed, and freed
// pages go back to the system every second.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32:allocator_release_to_os_interval_ms=1000";
}
