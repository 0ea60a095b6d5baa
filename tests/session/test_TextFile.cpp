#include "history/TempFolder.h"
#include "session/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvik {
namespace {

TEST(ReadSmallFile, TakesAFileUpToItsLimitAndNoFurther)
{
    test::TempFolder folder;
    const auto path = folder / "f";
    std::ofstream(path, std::ios::binary) << std::string(1000, 'x');
    EXPECT_EQ(ReadSmallFile(path, 1000).text, std::string(1000, 'x'));
    EXPECT_EQ(ReadSmallFile(path, 999).error, FileReadError::TooLarge);
    EXPECT_TRUE(ReadSmallFile(path, 999).text.empty());
}

TEST(ReadSmallFile, ReadsToTheEndWhateverSizeTheFileTells)
{
    // Files of /proc tell a size of 0 and hold more.
    const FileRead status = ReadSmallFile("/proc/self/status", 1 << 20);
    ASSERT_EQ(status.error, FileReadError::None) << status.io.message();
    EXPECT_NE(status.text.find("\nPid:"), std::string::npos);
    EXPECT_EQ(ReadSmallFile("/proc/self/status", 100).error, FileReadError::TooLarge);
}

} // namespace
} // namespace tarvik
