/*
 * Program entry: hands its arguments unchanged to RunThumbnailer and exits with the status it
 * returns (0, 1, 2 or 3).
 */
#include "thumbnailer/Thumbnailer.h"

int main(int argc, char* argv[]) {
    return qv::thumbnailer::RunThumbnailer(argc, argv);
}
