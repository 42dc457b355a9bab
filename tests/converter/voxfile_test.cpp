/*
 * Runs writebytes against real files and checks that it either writes the whole content or throws
 * and leaves what was there. Besides the content, the tests compare the folder's listing, which
 * would show a temporary file left behind, and often permissions, owner or file type. Most cases
 * need POSIX calls and are built only outside Windows. Where permissions matter, the write runs in
 * a forked child that has given up root, and its exit code brings the outcome back to the test.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <system_error>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

TEST(WriteBytes, CreatesOrReplacesTheWholeFile)
{
    const fixtures::tempfolder dir;
    // The name is UTF-8 with a letter outside ASCII, so the string has to be converted with care;
    // fixtures::u8 does that for the calls to the filesystem library.
    const std::string path = dir.file("robot ü.vox");
    cubrelwen::writebytes(path, {1, 2, 3});
    EXPECT_EQ(fixtures::readfile(path), std::string("\x01\x02\x03"));
    // Sets a known mode, which a newly created file need not have, so that the check after the
    // second write can tell a kept mode from a default one.
    fs::permissions(fixtures::u8(path), fs::perms::owner_read | fs::perms::owner_write);
    // Shorter than the first content, so bytes left over from it would show.
    cubrelwen::writebytes(path, {9});
    EXPECT_EQ(fixtures::readfile(path), std::string("\x09"));
#ifndef _WIN32
    EXPECT_EQ(fs::status(fixtures::u8(path)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "a replaced file keeps its permissions";
#endif
    EXPECT_EQ(dir.names(), std::vector<std::string>{"robot ü.vox"});
}

TEST(WriteBytes, AFailureLeavesWhatWasThereAndNoTemporaryFile)
{
    const fixtures::tempfolder dir;
    // The folder holds something, so the last check can tell that it was left alone and not
    // emptied or made anew.
    fs::create_directories(dir.path / "taken.vox" / "inside");
    EXPECT_THROW(cubrelwen::writebytes(dir.file("taken.vox"), {1}), std::system_error)
        << "a folder in the way";
    EXPECT_THROW(cubrelwen::writebytes(dir.file("missing/robot.vox"), {1}), std::system_error)
        << "no such folder";
    EXPECT_THROW(cubrelwen::writebytes("", {1}), std::system_error) << "an empty path";
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"taken.vox"}));
    EXPECT_TRUE(fs::exists(dir.path / "taken.vox" / "inside"));
}

#ifdef _WIN32
TEST(WriteBytes, AReadOnlyFileIsRefused)
{
    const fixtures::tempfolder dir;
    const std::string path = dir.file("robot.vox");
    fixtures::writefile(path, "old content");
    fs::permissions(fixtures::u8(path), fs::perms::owner_read); // the read-only attribute
    // Written out in place of EXPECT_THROW because the error's code matters too: it must compare
    // equal to the portable permission_denied.
    try {
        cubrelwen::writebytes(path, {1});
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::permission_denied) << e.what();
    }
    EXPECT_EQ(fixtures::readfile(path), "old content");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"robot.vox"});
    // Windows can refuse to delete a read-only file, so the attribute goes before the folder is
    // cleaned up.
    fs::permissions(fixtures::u8(path), fs::perms::owner_write, fs::perm_options::add);
}
#else

// Makes writes beyond `limit` bytes fail as on a full disk, for this process.
struct filesizelimit {
    // The limit and the signal handler found at the start, which the destructor puts back. Both
    // belong to the whole process, so tests that run later would feel them otherwise.
    rlimit saved{};
    void (*savedhandler)(int) = nullptr;
    explicit filesizelimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // writebytes can report, so this comes before the limit is lowered.
        savedhandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Lowers the soft limit only. The hard limit stays, which is what allows a process without
        // privileges to raise the soft one again.
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~filesizelimit()
    {
        // The reverse order of the constructor: the signal stays ignored until the small limit is
        // gone.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedhandler);
    }
};

TEST(WriteBytes, AFullDiskLeavesTheOldFileAndNoTemporaryOne)
{
    const fixtures::tempfolder dir;
    const std::string old = dir.file("robot.vox");
    fixtures::writefile(old, "old content");
    {
        // The object needs its name, as an unnamed one would be destroyed at once. The inner block
        // ends the limit before the checks that follow.
        const filesizelimit full(4096);
        // 1 MiB against a limit of 4096 bytes: a first part can be written before the failure, so
        // a half-written file would be noticed.
        EXPECT_THROW(cubrelwen::writebytes(old, bytes(1 << 20, 7)), std::system_error);
    }
    EXPECT_EQ(fixtures::readfile(old), "old content");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"robot.vox"});
}

// Names this long don't fit a Windows path of 260 characters.
TEST(WriteBytes, NamesUpToTheFileSystemsLimit)
{
    const fixtures::tempfolder dir;
    // The lengths include the ending, so 255 means 251 letters and \".vox\". Near the limit a
    // temporary name can't simply be the file's name with something added, as that would be too
    // long.
    for (const std::size_t length : {235, 251, 255}) {
        const std::string name = std::string(length - 4, 'n') + ".vox";
        cubrelwen::writebytes(dir.file(name), {1});
        // The first write creates the file and this one replaces it; both must cope with the long
        // name.
        cubrelwen::writebytes(dir.file(name), {2, 3});
        EXPECT_EQ(fixtures::readfile(dir.file(name)), "\x02\x03") << length << " bytes";
        EXPECT_EQ(dir.names(), std::vector<std::string>{name}) << length << " bytes";
        // Clears the folder, so that the next round's listing again holds a single name.
        fs::remove(dir.path / name);
    }
    EXPECT_THROW(cubrelwen::writebytes(dir.file(std::string(252, 'n') + ".vox"), {1}),
                 std::system_error)
        << "256 bytes";
    EXPECT_TRUE(dir.names().empty());
}

TEST(WriteBytes, ALinkIsFollowedAndKept)
{
    // Two folders show on which side a file ends up. The relative link goes up through \"..\" from
    // the folder that holds it, so both must have the same parent.
    const fixtures::tempfolder links, files;
    fixtures::writefile(files.file("robot.vox"), "old content");
    fs::permissions(files.path / "robot.vox", fs::perms::owner_read | fs::perms::owner_write);
    // A chain: an absolute link to a relative one.
    fs::create_symlink("../" + files.path.filename().string() + "/robot.vox", links.path / "second");
    fs::create_symlink(links.path / "second", links.path / "robot.vox");
    // A link to a file not yet there.
    fs::create_symlink(files.path / "new.vox", links.path / "new.vox");

    // Resolves robot.vox to second and then to the file in the other folder. Putting a new file at
    // the given path itself would swap the link for a regular file.
    cubrelwen::writebytes(links.file("robot.vox"), {1, 2});
    // The link's target doesn't exist, so the write has to create it where the link points, not in
    // the link's folder.
    cubrelwen::writebytes(links.file("new.vox"), {3});

    EXPECT_EQ(fixtures::readfile(files.file("robot.vox")), "\x01\x02");
    EXPECT_EQ(fixtures::readfile(files.file("new.vox")), "\x03");
    EXPECT_EQ(fs::status(files.path / "robot.vox").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    for (const char* name : {"robot.vox", "second", "new.vox"})
        EXPECT_TRUE(fs::is_symlink(links.path / name)) << name;
    EXPECT_EQ(links.names(), (std::vector<std::string>{"new.vox", "robot.vox", "second"}));
    EXPECT_EQ(files.names(), (std::vector<std::string>{"new.vox", "robot.vox"}));
}

TEST(WriteBytes, OnlyARegularFileIsReplaced)
{
    const fixtures::tempfolder dir;
    const fs::path fifo = dir.path / "fifo.vox";
    // Opening a fifo for writing waits until someone reads from it, so a write that doesn't look
    // at the file type first could hang here and not just fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

    const fs::path socketpath = dir.path / "socket.vox";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short array of fixed size. Requiring less than its size leaves room for the
    // final zero, which the empty braces above have already set.
    ASSERT_LT(socketpath.native().size(), sizeof address.sun_path);
    std::copy(socketpath.native().begin(), socketpath.native().end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder. The entry outlasts the close
    // further down, so its type can still be checked afterwards.
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    fs::create_directory(dir.path / "folder.vox");
    fs::create_symlink(dir.path / "folder.vox", dir.path / "tofolder.vox");
    fs::create_symlink(fifo, dir.path / "tofifo.vox");
    // Points to itself, so following it never arrives at a file.
    fs::create_symlink("loop.vox", dir.path / "loop.vox");
    // A node like /dev/null, where the process may make one.
    const fs::path device = dir.path / "null.vox";
    // Making a device node usually takes root. Without that right the call fails and the case is
    // skipped, not counted as an error.
    const bool hasdevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    const std::vector<std::string> before = dir.names();
    for (const char* name : {"fifo.vox", "socket.vox", "folder.vox", "tofolder.vox", "tofifo.vox",
                             "loop.vox", "null.vox"}) {
        if (std::string(name) == "null.vox" && !hasdevice)
            continue;
        EXPECT_THROW(cubrelwen::writebytes(dir.file(name), {1}), std::system_error) << name;
    }
    close(sock);
    EXPECT_EQ(dir.names(), before) << "nothing added or taken away";
    // The listing compares names only; a fifo replaced by a regular file of the same name would
    // pass it, so the types are checked as well.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socketpath));
    EXPECT_TRUE(fs::is_directory(dir.path / "folder.vox"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "tofifo.vox"));
    if (hasdevice) {
        EXPECT_TRUE(fs::is_character_file(device));
    }
}

// The user the permission cases run as: "nobody" when the tests run as
// root, for whom permission bits stop no write; else the user running them.
struct unprivileged {
    // Without root these stay the ids of the running user and drop stays false, so the child
    // writes as the same user as the test.
    uid_t uid = geteuid();
    gid_t gid = getegid();
    bool drop = false;

    unprivileged()
    {
        if (geteuid() != 0)
            return;
        const passwd* nobody = getpwnam("nobody");
        if (!nobody)
            return;
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        drop = true;
    }
    // Gives p to the user and then sets its mode. A failed chown returns from this method only,
    // with the mode unset, and the calling test goes on with a recorded failure.
    void own(const fs::path& p, fs::perms mode) const
    {
        if (drop) {
            ASSERT_EQ(chown(p.c_str(), uid, gid), 0) << p;
        }
        fs::permissions(p, mode);
    }
    // What writebytes does when this user calls it, in a child process.
    std::string write(const std::string& path, const bytes& buf) const
    {
        // The child can give up root for good without touching the test process. It shares no
        // memory with the parent, so its exit code is the only answer.
        const pid_t pid = fork();
        if (pid == 0) {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. Clearing the extra groups keeps root's from granting access.
            if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
                _exit(9);
            int code = 0;
            try {
                cubrelwen::writebytes(path, buf);
            } catch (const std::system_error& e) {
                code = e.code() == std::errc::permission_denied ? 1 : 2;
            } catch (...) {
                code = 3;
            }
            // _exit skips the exit handlers and output buffers copied from the test process, which
            // would otherwise run or be printed a second time.
            _exit(code);
        }
        int status = 0;
        // Covers a failed fork, a failed wait and a child ended by a signal, which has no exit
        // code to read.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return "no child";
        switch (WEXITSTATUS(status)) {
        case 0: return "written";
        case 1: return "permission denied";
        case 2: return "another system_error";
        case 9: return "could not drop to the user";
        default: return "another exception";
        }
    }
};

TEST(WriteBytes, PermissionsAsOpeningForWritingHasThem)
{
    using fs::perms;
    const unprivileged user;
    // As root without the other user to switch to, the read-only cases would be written after all,
    // so the test stops here.
    ASSERT_FALSE(geteuid() == 0 && !user.drop) << "no user \"nobody\" to test with";
    constexpr perms rw = perms::owner_read | perms::owner_write;
    constexpr perms readonly = perms::owner_read | perms::group_read | perms::others_read;
    constexpr perms openfolder = perms::owner_all;
    // Read and search without write: files inside can be reached and opened, but none can be
    // added, renamed or removed.
    constexpr perms shutfolder = perms::owner_read | perms::owner_exec;
    struct Case {
        const char* what;
        bool exists;
        perms file, folder;
        const char* expected;
    };
    const Case cases[] = {
        {"a file the user may write", true, rw, openfolder, "written"},
        {"a new file", false, rw, openfolder, "written"},
        {"a read-only file", true, readonly, openfolder, "permission denied"},
        // The folder takes no new file, so the file is written in place.
        {"a file in a folder the user may not write", true, rw, shutfolder, "written"},
        {"a read-only file in such a folder", true, readonly, shutfolder, "permission denied"},
        {"a new file in such a folder", false, rw, shutfolder, "permission denied"},
    };
    for (const Case& c : cases) {
        const fixtures::tempfolder dir;
        const std::string path = dir.file("robot.vox");
        if (c.exists) {
            fixtures::writefile(path, "old content");
            user.own(fixtures::u8(path), c.file);
        }
        // Comes after the file is made, since a shut folder would no longer take it from an
        // ordinary user.
        user.own(dir.path, c.folder);

        EXPECT_EQ(user.write(path, {1, 2, 3}), c.expected) << c.what;

        // Opens the folder again, so that what follows, the removal of its content included, is
        // not held up by the mode under test.
        fs::permissions(dir.path, perms::owner_all);
        const bool written = std::string(c.expected) == "written";
        if (c.exists) {
            EXPECT_EQ(fixtures::readfile(path), written ? "\x01\x02\x03" : "old content") << c.what;
            EXPECT_EQ(fs::status(fixtures::u8(path)).permissions(), c.file) << c.what;
        } else if (written) {
            EXPECT_EQ(fixtures::readfile(path), "\x01\x02\x03") << c.what;
        }
        // One name is expected if the file was there before or has now been written, and none for
        // a refused new file.
        EXPECT_EQ(dir.names(), written || c.exists ? std::vector<std::string>{"robot.vox"}
                                                   : std::vector<std::string>{})
            << c.what << ": no temporary file left";
    }
}

TEST(WriteBytes, AnotherUsersFileInAStickyFolderIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user";
    const unprivileged user;
    const fixtures::tempfolder dir;
    // Like /tmp: anyone adds files, none replaces another's.
    fs::permissions(dir.path, fs::perms::all | fs::perms::sticky_bit);
    const std::string path = dir.file("robot.vox");
    fixtures::writefile(path, "old content");
    // Leaves 0666: the user may change the content though root owns the file. The sticky bit still
    // forbids putting another file in its place.
    fs::permissions(fixtures::u8(path), fs::perms::all & ~(fs::perms::owner_exec |
                                                           fs::perms::group_exec |
                                                           fs::perms::others_exec));
    EXPECT_EQ(user.write(path, {1, 2, 3}), "written");
    EXPECT_EQ(fixtures::readfile(path), "\x01\x02\x03");
    struct stat st {};
    ASSERT_EQ(stat(fixtures::u8(path).c_str(), &st), 0);
    // A file replaced by the child would belong to the child's user, so the unchanged owner shows
    // that the old file itself was written.
    EXPECT_EQ(st.st_uid, 0u) << "still root's";
    EXPECT_EQ(dir.names(), std::vector<std::string>{"robot.vox"});
}

TEST(WriteBytes, RootReplacingAFileLeavesItItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user";
    const unprivileged user;
    const fixtures::tempfolder dir;
    const std::string path = dir.file("robot.vox");
    fixtures::writefile(path, "old content");
    user.own(fixtures::u8(path), fs::perms::owner_read | fs::perms::owner_write);
    // Called directly and not through user.write, because the process has to be root. A new file
    // would be root's unless the old owner is passed on to it.
    cubrelwen::writebytes(path, {1});
    struct stat st {};
    ASSERT_EQ(stat(fixtures::u8(path).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user.uid);
    EXPECT_EQ(st.st_gid, user.gid);
    // The mask drops the file type from st_mode and leaves the permission bits, with setuid,
    // setgid and sticky among them.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

#endif

} // namespace
