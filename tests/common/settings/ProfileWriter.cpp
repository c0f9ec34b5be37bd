// Test helper: writes COUNT keys "Key<i>=<i>" into SECTION of FILE, one locked write each, so
// that two of these running at once show whether a write loses the other's keys.
#include <cstdlib>
#include <string>

#include "common/settings/ProfileFile.h"

int main(int argc, char* argv[]) {
    if (argc != 4) return 2;
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (!qv::settings::WritePrivateProfileString(argv[2], "Key" + n, n, argv[1])) return 1;
    }
    return 0;
}
