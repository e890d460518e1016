#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/Resources.h"

using quartet::engine::Resources;

namespace {
struct ResourcesTest : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("quartet-resources-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(root / "Icon");
        std::ofstream(root / "Icon" / "1001.png") << "png";
        std::ofstream(root / "catalogue.json") << R"({"data":[]})";
        std::ofstream(root.parent_path() / "secret.txt") << "secret";
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        std::filesystem::remove(root.parent_path() / "secret.txt");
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
    Resources resources(root / "Icon");
    for (const char* name : {"../secret", "../../secret", "/etc/passwd", "Icon/../../secret", ""}) {
        auto found = resources.text(name);
        EXPECT_FALSE(found.ok()) << name;
    }
    EXPECT_NE(resources.text("../secret").error().message.find("leaves the resource folder"), std::string::npos);
}

TEST_F(ResourcesTest, AddedFilesWinOverTheFolders) {
    Resources resources(root);
    const std::filesystem::path outside = root.string() + "-outside.txt";  // beside the folder, this run's own
    std::ofstream(outside) << "mine";
    resources.add("Icon/1001", outside);
    EXPECT_EQ(resources.text("Icon/1001").value(), "mine");
    std::filesystem::remove(outside);
    EXPECT_EQ(resources.text("catalogue").value(), R"({"data":[]})") << "other names still come from the folder";
}
