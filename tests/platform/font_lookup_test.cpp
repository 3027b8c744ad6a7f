/*
 * Creates folders holding one face, both faces or nothing under a temporary directory and checks
 * which candidate platform::findFontDir returns for each search list.
 */
#ifdef CP_HAVE_SDL
// The font folder: the system's first, the content's when the system lacks a face; never one
// face from each.
#include "platform/sdl/font_lookup.h"

#include <gtest/gtest.h>

#include "tests/engine/core_support.h"

namespace {

using coretest::TempDir;
using coretest::writeFile;

TEST(FontLookup, TheFirstFolderHoldingBothFaces) {
    TempDir dir;
    const std::string sys = (dir / "sys").string(), half = (dir / "half").string(),
                      content = (dir / "content").string();
    for (const auto& d : {sys, content}) {
        writeFile(dir / d / "DejaVuSans.ttf", "x");
        writeFile(dir / d / "DejaVuSans-Bold.ttf", "x");
    }
    // With the bold face absent here, the second case must pass over this folder although it is
    // listed first.
    writeFile(dir / half / "DejaVuSans.ttf", "x");
    const std::vector<std::string> faces{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    struct Case {
        std::vector<std::string> dirs;
        std::string expected;
    };
    // The folder "none" is never created, so the third case also covers a candidate missing from
    // the disk.
    for (const Case& c : {Case{{sys, content}, sys}, Case{{half, content}, content},
                          Case{{(dir / "none").string(), content}, content}, Case{{"", half}, ""}}) {
        EXPECT_EQ(platform::findFontDir(c.dirs, faces), c.expected) << c.dirs.front();
    }
}

}  // namespace
#endif
