// assetgen: makes the game's pictures, sprite sheets, bitmap fonts and sounds from the recipes
// in assets/. Usage:
//   assetgen --recipes DIR --out DIR [--jobs N] [--force] [--contact-sheet DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Builder.h"
#include "ContactSheet.h"
#include "Recipe.h"

// Turns the command line into settings, loads the recipe book, and hands that book to a builder
// for the output folder. A contact sheet, if asked for, comes last and uses the same book with the
// builder's palette. Exits with 2 for a bad command line and 1 when a stage fails.
int main(int argc, char** argv) {
    std::string recipes = "assets", out = "build/res", contactDir;
    int jobs = int(std::thread::hardware_concurrency());
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--recipes") recipes = value();
        else if (a == "--out") out = value();
        else if (a == "--jobs") jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--force") force = true;
        else if (a == "--contact-sheet") contactDir = value();
        else if (a == "--help" || a == "-h") {
            std::printf("usage: assetgen --recipes DIR --out DIR [--jobs N] [--force] [--contact-sheet DIR]\n");
            return 0;
        } else {
            std::fprintf(stderr, "assetgen: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }
    assetgen::RecipeBook book;
    if (!book.load(recipes)) return 1;
    assetgen::Builder builder(book, out);
    bool ok = builder.build(jobs, force);
    // write() stands left of && so the sheet is attempted even after a failed build.
    if (!contactDir.empty()) ok = assetgen::ContactSheet::write(book, builder.palette(), contactDir) && ok;
    return ok ? 0 : 1;
}
