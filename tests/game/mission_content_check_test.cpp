// Level and shop data the game cannot use is refused before it ever plays: a mission's parts
// list the switch cannot use, a garage price below zero.
#include <gtest/gtest.h>

#include "tests/engine/core_support.h"

namespace {

// The content check runs as a separate process over three templates that differ only in the length
// of Parts. A switch needs two parts to go between, and an empty list means there is none.
TEST(MissionContentCheck, APartsListOfOneEntryIsRefusedTwoOrNoneAreFine) {
    coretest::TempDir dir;
    const auto root = dir / "content";
    // Both children exist in every template, so the names in Parts resolve and only the number of
    // entries can be at fault.
    const auto mission = [](const char* name, const char* parts) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "MissionHandler", "fields": )" + R"({"Parts": [)" + parts +
               R"(]}}], "children": [{"name": "A"}, {"name": "B"}]})";
    };
    coretest::writeFile(root / "templates/one.json", mission("Level_1", R"("A")"));
    coretest::writeFile(root / "templates/two.json", mission("Level_2", R"("A", "B")"));
    coretest::writeFile(root / "templates/none.json", mission("Level_3", ""));
    // An empty build list gives the check a valid project without scenes, leaving the templates as
    // the only content with something to report.
    coretest::writeFile(root / "scenes/build.json", R"({"build": []})");
    const auto r = coretest::runGame("--check-content --data " + root.string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(
        r.err.find("templates/one.json.components[0] (MissionHandler).Parts: one entry cannot be switched"),
        std::string::npos)
        << r.err;
    // The valid files must not appear in the error output at all, as the exit status alone cannot
    // tell which file was refused.
    EXPECT_EQ(r.err.find("two.json"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("none.json"), std::string::npos) << r.err;
}

// Zero is a valid price, and only values below it are refused.
TEST(GarageContentCheck, ANegativePriceIsRefused) {
    coretest::TempDir dir;
    const auto root = dir / "content";
    const auto garage = [](const char* values) {
        return std::string(
                   R"({"name": "Garage", "components": [{"type": "GarageHandler", "fields": {"Values": [)") +
               values + "]}}]}";
    };
    coretest::writeFile(root / "templates/bad.json", garage("0, 1500, -1"));
    coretest::writeFile(root / "templates/good.json", garage("0, 1500"));
    coretest::writeFile(root / "scenes/build.json", R"({"build": []})");
    const auto r = coretest::runGame("--check-content --data " + root.string());
    EXPECT_NE(r.status, 0);
    // Entries are counted from 0, so the third value, -1, is reported as entry 2.
    EXPECT_NE(
        r.err.find("templates/bad.json.components[0] (GarageHandler).Values: entry 2 is a negative price"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("good.json"), std::string::npos) << r.err;
}

}  // namespace
