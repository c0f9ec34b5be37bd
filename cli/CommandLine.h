#pragma once

#include <QStringList>
#include <cstdio>

#include "common/picture/PictureReader.h"

namespace qv::cli {

// The program `quorvell`: its subcommands read from the arguments (the program's name first),
// what was asked for written to out, failures and usage to err, a progress bar on err only when
// terminal. Returns the exit status: 0 done, 1 some input failed, 2 a usage error.
int RunCommandLine(const QStringList& arguments, picture::PictureReaderPort& reader, std::FILE* out,
                   std::FILE* err, bool terminal);

}  // namespace qv::cli
