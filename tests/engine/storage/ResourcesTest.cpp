/*
 * Checks how resource names become files under one root folder. A name is given without its
 * extension, a name that leads out of the folder fails with an error quoting it, and a file added
 * under a name is read in preference to the folder's own. The fixture builds the folder before
 * each test, and the tests read it through bytes() or text(), whose result holds either the
 * contents or an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/Resources.h"
#include "support/ScratchFolder.h"

using quartet::engine::Resources;

namespace {
// The resource folder lies two folders down in the scratch folder, with real files above it that
// a name leaving the folder would reach.
struct ResourcesTest : ::testing::Test {
    const quartet::testing::ScratchFolder scratch{"resources"};
    const std::filesystem::path root = scratch / "content";
    void SetUp() override {
        std::filesystem::create_directories(root / "Icon");
        std::ofstream(root / "Icon" / "1001.png") << "png";
        std::ofstream(root / "catalogue.json") << R"({"data":[]})";
        std::ofstream(root / "secret.txt") << "one folder up from Icon";
        std::ofstream(scratch / "secret.txt") << "two folders up from Icon";
    }
};
}  // namespace

TEST_F(ResourcesTest, NamesWithoutExtensionFindTheirFile) {
    Resources resources(root);
    auto icon = resources.bytes("Icon/1001");
    ASSERT_TRUE(icon.ok()) << icon.error().message;
    EXPECT_EQ(std::string(icon->begin(), icon->end()), "png");
    EXPECT_EQ(resources.text("catalogue").value(), R"({"data":[]})");
    EXPECT_FALSE(resources.bytes("Icon/1002").ok());
    EXPECT_FALSE(Resources().text("catalogue").ok()) << "no folder, no resources";
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    // Rooted at Icon, so the names below lead to secret files that do exist; a refusal cannot be
    // mistaken for a missing file.
    Resources resources(root / "Icon");
    // Joining an absolute path to a folder with std::filesystem drops the folder, so this name
    // would get out without any dots.
    const std::string absolute = (scratch / "secret").string();
    for (const std::string& name : {std::string("../secret"), std::string("../../secret"), absolute, std::string("Icon/../../secret"),
                                    std::string("")}) {
        SCOPED_TRACE("name \"" + name + "\"");
        const auto found = resources.text(name);
        ASSERT_FALSE(found.ok()) << "read: " << found.value();
        EXPECT_EQ(found.error().message, "the resource name \"" + name + "\" leaves the resource folder");
    }
    EXPECT_EQ(resources.text("1001").value(), "png") << "names inside the folder still read";
}

TEST_F(ResourcesTest, AddedFilesWinOverTheFolders) {
    Resources resources(root);
    const std::filesystem::path outside = scratch / "outside.txt";  // beside the folder
    std::ofstream(outside) << "mine";
    // The folder holds "png" under this same name, so reading "mine" shows which one wins.
    resources.add("Icon/1001", outside);
    EXPECT_EQ(resources.text("Icon/1001").value(), "mine");
    std::filesystem::remove(outside);
    EXPECT_EQ(resources.text("catalogue").value(), R"({"data":[]})") << "other names still come from the folder";
}
