// The VOX file on disk: its bytes written whole, or not at all.
//
// The bytes go to a new file in the target's folder, reach the disk, and
// the new file is renamed over the target, so a crash leaves the old file
// or the whole new one. A link at the path is followed, so the file it
// names is the one replaced. Only a regular file is ever replaced, and only
// one the user may write; where the folder takes no new file or lets the
// user replace no file but the file itself may be written, the file is
// rewritten in place, as a plain open would.
#include "stages.hpp"
#include "utf8path.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cubrelwen {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, std::error_code ec)
{
    throw fs::filesystem_error(what, path, ec);
}

// A short name of its own, whatever the length of the target's: a target
// name near the file system's limit leaves no room to add to it.
std::string tempname(std::mt19937_64& random)
{
    char name[32];
    std::snprintf(name, sizeof name, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return name;
}

#ifdef _WIN32

// ---- Windows: the wide Win32 calls.

std::error_code lasterror()
{
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return std::make_error_code(std::errc::invalid_argument);
    case ERROR_FILENAME_EXCED_RANGE:
        return std::make_error_code(std::errc::filename_too_long);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

struct osfile {
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD attributes = 0; // of the existing file this handle was opened on

    osfile() = default;
    explicit osfile(HANDLE handle) : h(handle) {}
    osfile(osfile&& o) noexcept : h(std::exchange(o.h, INVALID_HANDLE_VALUE)), attributes(o.attributes) {}
    osfile& operator=(osfile&& o) noexcept
    {
        std::swap(h, o.h);
        std::swap(attributes, o.attributes);
        return *this;
    }
    ~osfile()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    bool open() const { return h != INVALID_HANDLE_VALUE; }
};

// Where a link or junction at path leads; path itself when it is none.
fs::path followlinks(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
            return path;
        fail("cannot follow the link", path, lasterror());
    }
    const osfile link(h);
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            fail("cannot follow the link", path, lasterror());
        if (n < final.size()) {
            final.resize(n);
            return fs::path(final);
        }
        final.resize(n);
    }
}

// The existing file at path, opened for writing without changing it; no
// file when nothing is there. Fails on anything but a file the user may write.
osfile openexisting(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return {};
        SetLastError(code);
        fail("cannot open", path, lasterror());
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        fail("cannot write a file at", path, std::make_error_code(std::errc::is_a_directory));
    if (attributes & FILE_ATTRIBUTE_READONLY)
        fail("cannot open", path, std::make_error_code(std::errc::permission_denied));
    osfile f(CreateFileW(path.c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.open())
        fail("cannot open", path, lasterror());
    if (GetFileType(f.h) != FILE_TYPE_DISK)
        fail("cannot replace what is not a regular file", path,
             std::make_error_code(std::errc::invalid_argument));
    f.attributes = attributes;
    return f;
}

// A new file at path, created only when nothing is there.
osfile createnew(const fs::path& path, std::error_code& ec)
{
    osfile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ec = f.open() ? std::error_code{} : lasterror();
    return f;
}

std::error_code writeall(const osfile& f, const std::vector<std::uint8_t>& buf)
{
    const std::uint8_t* at = buf.data();
    std::size_t left = buf.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(f.h, at, chunk, &written, nullptr))
            return lasterror();
        at += written;
        left -= written;
    }
    return {};
}

std::error_code truncate(const osfile& f)
{
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(f.h, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(f.h))
        return lasterror();
    return {};
}

std::error_code flush(const osfile& f)
{
    return FlushFileBuffers(f.h) ? std::error_code{} : lasterror();
}

std::error_code close(osfile& f)
{
    const HANDLE h = std::exchange(f.h, INVALID_HANDLE_VALUE);
    return CloseHandle(h) ? std::error_code{} : lasterror();
}

// The attributes a user sets on a file, carried over to its replacement.
std::error_code keepmode(osfile& temp, const osfile& existing)
{
    constexpr DWORD kept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO info{}; // times of zero stay as they are
    info.FileAttributes = existing.attributes & kept;
    if (info.FileAttributes &&
        !SetFileInformationByHandle(temp.h, FileBasicInfo, &info, sizeof info))
        return lasterror();
    return {};
}

bool denied(std::error_code ec)
{
    return ec == std::errc::permission_denied;
}

// Write-through, so the new name is on disk when this returns.
std::error_code replace(const fs::path& temp, const fs::path& target, osfile& existing)
{
    // Windows replaces no file that is open.
    if (existing.open())
        if (const std::error_code ec = close(existing))
            return ec;
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return lasterror();
    return {};
}

std::error_code flushfolder(const fs::path&)
{
    return {};
}

void removefile(const fs::path& path)
{
    DeleteFileW(path.c_str());
}

#else

// ---- POSIX.

std::error_code lasterror()
{
    return {errno ? errno : EIO, std::generic_category()};
}

struct osfile {
    int fd = -1;
    struct stat st {}; // of the existing file this descriptor was opened on

    osfile() = default;
    explicit osfile(int d) : fd(d) {}
    osfile(osfile&& o) noexcept : fd(std::exchange(o.fd, -1)), st(o.st) {}
    osfile& operator=(osfile&& o) noexcept
    {
        std::swap(fd, o.fd);
        std::swap(st, o.st);
        return *this;
    }
    ~osfile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool open() const { return fd >= 0; }
};

// The file a link at path names, through every link of a chain; path
// itself when it is no link. A link to nothing gives the name it points at.
fs::path followlinks(const fs::path& path)
{
    fs::path at = path;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(at)); ++hops) {
        if (hops == 40)
            fail("cannot follow the link", path, std::make_error_code(std::errc::too_many_symbolic_link_levels));
        const fs::path to = fs::read_symlink(at);
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at;
}

osfile openexisting(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        fail("cannot open", path, lasterror());
    }
    // Checked before the open, which may block on a FIFO or act on a device.
    if (S_ISDIR(st.st_mode))
        fail("cannot write a file at", path, std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(st.st_mode))
        fail("cannot replace what is not a regular file", path,
             std::make_error_code(std::errc::invalid_argument));
    // Opening it for writing asks the system itself whether this user may
    // write it; nothing in it changes.
    osfile f(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!f.open())
        fail("cannot open", path, lasterror());
    if (::fstat(f.fd, &f.st) != 0)
        fail("cannot open", path, lasterror());
    if (!S_ISREG(f.st.st_mode))
        fail("cannot replace what is not a regular file", path,
             std::make_error_code(std::errc::invalid_argument));
    return f;
}

osfile createnew(const fs::path& path, std::error_code& ec)
{
    errno = 0;
    osfile f(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    ec = f.open() ? std::error_code{} : lasterror();
    return f;
}

std::error_code writeall(const osfile& f, const std::vector<std::uint8_t>& buf)
{
    const std::uint8_t* at = buf.data();
    std::size_t left = buf.size();
    while (left > 0) {
        errno = 0;
        const ssize_t n = ::write(f.fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? lasterror() : std::make_error_code(std::errc::io_error);
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code truncate(const osfile& f)
{
    errno = 0;
    return ::ftruncate(f.fd, 0) == 0 ? std::error_code{} : lasterror();
}

std::error_code flush(const osfile& f)
{
    errno = 0;
    return ::fsync(f.fd) == 0 ? std::error_code{} : lasterror();
}

std::error_code close(osfile& f)
{
    errno = 0;
    return ::close(std::exchange(f.fd, -1)) == 0 ? std::error_code{} : lasterror();
}

// The replacement takes the old file's permissions, and its owner where
// this user may give it (root may: the file stays its owner's).
std::error_code keepmode(osfile& temp, const osfile& existing)
{
    const struct stat& old = existing.st;
    struct stat mine {};
    if (::fstat(temp.fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
        // Either may fail for a user who is not root; the file is then theirs.
        if (::fchown(temp.fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(temp.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        }
    }
    errno = 0;
    return ::fchmod(temp.fd, old.st_mode & 07777) == 0 ? std::error_code{} : lasterror();
}

bool denied(std::error_code ec)
{
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
}

std::error_code replace(const fs::path& temp, const fs::path& target, osfile&)
{
    errno = 0;
    return ::rename(temp.c_str(), target.c_str()) == 0 ? std::error_code{} : lasterror();
}

// The rename reaches the disk only with the folder.
std::error_code flushfolder(const fs::path& folder)
{
    osfile dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.open())
        return {}; // a folder this user may write but not read: nothing to flush it with
    errno = 0;
    if (::fsync(dir.fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return lasterror();
    return {};
}

void removefile(const fs::path& path)
{
    ::unlink(path.c_str());
}

#endif

// Where the folder takes no new file: truncate and write the old one.
void writeinplace(osfile& f, const fs::path& path, const std::vector<std::uint8_t>& buf)
{
    std::error_code ec = truncate(f);
    if (!ec)
        ec = writeall(f, buf);
    if (!ec)
        ec = flush(f);
    if (!ec)
        ec = close(f);
    if (ec)
        fail("cannot write", path, ec);
}

} // namespace

void writebytes(const std::string& voxpath, const std::vector<std::uint8_t>& buf)
{
    const fs::path given = utf8path(voxpath);
    if (!given.has_filename())
        fail("cannot write a file at", given,
             std::make_error_code(voxpath.empty() ? std::errc::no_such_file_or_directory
                                                  : std::errc::is_a_directory));
    const fs::path target = followlinks(given);
    osfile existing = openexisting(target);

    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
    fs::path temppath;
    osfile temp;
    for (int attempt = 0;; ++attempt) {
        temppath = target.parent_path() / tempname(random);
        std::error_code ec;
        temp = createnew(temppath, ec);
        if (!ec)
            break;
        if (existing.open() && denied(ec)) {
            writeinplace(existing, target, buf);
            return;
        }
        if (ec != std::errc::file_exists || attempt == 99)
            fail("cannot create a file in the folder of", target, ec);
    }

    bool replaced = false;
    try {
        std::error_code ec = writeall(temp, buf);
        if (!ec)
            ec = flush(temp);
        if (!ec && existing.open())
            ec = keepmode(temp, existing);
        if (!ec)
            ec = close(temp);
        if (ec)
            fail("cannot write", target, ec);
        ec = replace(temppath, target, existing);
        if (ec && !(existing.open() && denied(ec)))
            fail("cannot replace", target, ec);
        replaced = !ec;
    } catch (...) {
        temp = osfile();
        removefile(temppath);
        throw;
    }
    if (!replaced) {
        // The folder takes a new file but lets this user replace no other's
        // (a sticky folder such as /tmp): rewrite it in place, as a plain open would.
        removefile(temppath);
        writeinplace(existing, target, buf);
        return;
    }
    if (const std::error_code ec = flushfolder(target.parent_path()))
        fail("cannot flush the folder of", target, ec);
}

} // namespace cubrelwen
