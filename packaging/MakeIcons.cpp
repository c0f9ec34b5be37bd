// Writes the programs' icons for the desktop's hicolor theme from the pictures the programs
// draw themselves: OUT/hicolor/NxN/apps/quorvell-NAME.png for every size given.
// usage: make-icons OUT SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "common/ui/Pictures.h"

int main(int argc, char* argv[]) {
    // Made before the argument check, since the pixmaps drawn below need an application object.
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-icons OUT SIZE...\n");
        // Status 2 means a bad command line; status 1 means a folder or file could not be written.
        return 2;
    }
    const struct {
        qv::ui::Program program;
        const char* name;
    } programs[] = {
        {qv::ui::Program::Editor, "drawvane"},
        {qv::ui::Program::Converter, "morphell"},
        {qv::ui::Program::Setup, "qvsetup"},
    };
    for (int i = 2; i < argc; ++i) {
        // atoi gives 0 for text that is not a number, so the check below refuses it; "48px" reads
        // as 48.
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "make-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        // With OUT "icons" and size 48 this gives icons/hicolor/48x48/apps; both %2 take the size.
        const QString folder = QString("%1/hicolor/%2x%2/apps").arg(argv[1]).arg(size);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "make-icons: cannot make %s\n", qPrintable(folder));
            return 1;
        }
        // Each size makes one PNG per program. The first failure stops the run and keeps the files
        // already written.
        for (const auto& p : programs) {
            const QString file = QString("%1/quorvell-%2.png").arg(folder, p.name);
            if (!qv::ui::ProgramIcon(p.program, size).save(file, "PNG")) {
                std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
