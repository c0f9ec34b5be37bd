#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qv::cli {

// Runs work(i) for i from 0 to count - 1 on every core, two workers a core (one may be waiting for
// the disk), one item per worker at a time, so that memory holds only the items in work. Returns
// each item's failure ("" when it was done), in the items' order. With progress, a bar on that
// stream once the batch has run for half a second.
std::vector<std::string> RunBatch(std::size_t count,
                                  const std::function<std::string(std::size_t)>& work,
                                  std::FILE* progress);

}  // namespace qv::cli
