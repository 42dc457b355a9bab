// The VOX file on disk: its bytes written whole, or not at all.
#include "stages.hpp"
#include "utf8path.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace cubrelwen {

namespace fs = std::filesystem;

namespace {

struct fileclose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using fileptr = std::unique_ptr<std::FILE, fileclose>;

std::error_code lasterror()
{
    return {errno ? errno : EIO, std::generic_category()};
}

// A new file of a name nobody uses, beside target; created exclusively so
// that nothing there is ever overwritten.
fileptr createtemp(const fs::path& target, fs::path& temppath)
{
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
    for (int attempt = 0;; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        temppath = target;
        temppath += suffix;
        errno = 0;
        if (std::FILE* f = std::fopen(temppath.c_str(), "wbx"))
            return fileptr(f);
        if (errno != EEXIST || attempt == 99)
            throw fs::filesystem_error("cannot create", temppath, lasterror());
    }
}

} // namespace

void writebytes(const std::string& voxpath, const std::vector<std::uint8_t>& buf)
{
    const fs::path target = utf8path(voxpath);
    if (!target.has_filename())
        throw fs::filesystem_error("cannot write a file at", target,
                                   std::make_error_code(voxpath.empty()
                                                            ? std::errc::no_such_file_or_directory
                                                            : std::errc::is_a_directory));
    fs::path temppath;
    fileptr file = createtemp(target, temppath);
    try {
        errno = 0;
        if (std::fwrite(buf.data(), 1, buf.size(), file.get()) != buf.size() ||
            std::fflush(file.get()) != 0)
            throw fs::filesystem_error("cannot write", temppath, lasterror());
        errno = 0;
        if (std::fclose(file.release()) != 0)
            throw fs::filesystem_error("cannot write", temppath, lasterror());
        // A replaced file keeps its permissions.
        const fs::file_status existing = fs::status(target);
        if (fs::is_regular_file(existing))
            fs::permissions(temppath, existing.permissions(), fs::perm_options::replace);
        fs::rename(temppath, target);
    } catch (...) {
        file.reset();
        std::error_code ignored;
        fs::remove(temppath, ignored);
        throw;
    }
}

} // namespace cubrelwen
