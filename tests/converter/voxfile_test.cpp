#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

TEST(WriteBytes, CreatesOrReplacesTheWholeFile)
{
    const fixtures::tempfolder dir;
    const std::string path = dir.file("robot ü.vox");
    cubrelwen::writebytes(path, {1, 2, 3});
    EXPECT_EQ(fixtures::readfile(path), std::string("\x01\x02\x03"));
    fs::permissions(fixtures::u8(path), fs::perms::owner_read | fs::perms::owner_write);
    cubrelwen::writebytes(path, {9});
    EXPECT_EQ(fixtures::readfile(path), std::string("\x09"));
    EXPECT_EQ(fs::status(fixtures::u8(path)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "a replaced file keeps its permissions";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"robot ü.vox"});
}

// Makes writes beyond `limit` bytes fail as on a full disk, for this process.
struct filesizelimit {
    rlimit saved{};
    void (*savedhandler)(int) = nullptr;
    explicit filesizelimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedhandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~filesizelimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedhandler);
    }
};

TEST(WriteBytes, AFailureLeavesTheOldFileAndNoTemporaryOne)
{
    const fixtures::tempfolder dir;
    const std::string old = dir.file("robot.vox");
    fixtures::writefile(old, "old content");
    {
        const filesizelimit full(4096);
        EXPECT_THROW(cubrelwen::writebytes(old, bytes(1 << 20, 7)), std::system_error)
            << "a write that runs out of room";
    }
    EXPECT_EQ(fixtures::readfile(old), "old content");

    fs::create_directories(dir.path / "taken.vox" / "inside");
    EXPECT_THROW(cubrelwen::writebytes(dir.file("taken.vox"), {1}), std::system_error)
        << "a folder in the way of the rename";
    EXPECT_THROW(cubrelwen::writebytes(dir.file("missing/robot.vox"), {1}), std::system_error)
        << "no such folder";
    EXPECT_THROW(cubrelwen::writebytes("", {1}), std::system_error) << "an empty path";
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"robot.vox", "taken.vox"}));
    EXPECT_TRUE(fs::exists(dir.path / "taken.vox" / "inside"));
}

} // namespace
