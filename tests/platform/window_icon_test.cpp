#ifdef CP_HAVE_SDL
// The window's icon: the installed one beside installed content, the tree's beside the tree's
// content, none elsewhere; a file that is no image is refused.
#include "platform/sdl/window_icon.h"

#include <gtest/gtest.h>

#include "tests/engine/core_support.h"

namespace {

using coretest::TempDir;
using coretest::writeFile;

TEST(WindowIcon, FoundBesideInstalledOrTreeContent) {
    TempDir dir;
    const auto installed = dir / "usr/share/icons/hicolor/64x64/apps/citypatrol.png";
    const auto tree = dir / "src/packaging/icons/64x64/citypatrol.png";
    writeFile(installed, "png");
    writeFile(tree, "png");
    EXPECT_EQ(platform::findWindowIcon((dir / "usr/share/citypatrol/content").string()), installed.string());
    EXPECT_EQ(platform::findWindowIcon((dir / "src/content").string()), tree.string());
    EXPECT_EQ(platform::findWindowIcon((dir / "elsewhere/content").string()), "");
    EXPECT_FALSE(platform::setWindowIcon(nullptr, tree.string()));
}

TEST(WindowIcon, TheTreesContentHasOne) {
    EXPECT_NE(platform::findWindowIcon(CP_CONTENT_DIR), "") << "packaging/icons/64x64/citypatrol.png";
}

}  // namespace
#endif
