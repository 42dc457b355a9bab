#include "pathrules.hpp"

namespace cubrelwengui {

namespace {

bool isseparator(char c) { return c == '\\' || c == '/'; }

bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the drive or network-share prefix at the start of `path`, or 0.
std::size_t drivelength(std::string_view path)
{
    if (path.size() >= 2 && isletter(path[0]) && path[1] == ':')
        return 2;
    // "//server/share": two separators, a server name, one separator, a share name.
    if (path.size() < 3 || !isseparator(path[0]) || !isseparator(path[1]) || isseparator(path[2]))
        return 0;
    std::size_t server_end = 2;
    while (server_end < path.size() && !isseparator(path[server_end]))
        ++server_end;
    if (server_end + 1 >= path.size() || isseparator(path[server_end + 1]))
        return 0;
    std::size_t share_end = server_end + 1;
    while (share_end < path.size() && !isseparator(path[share_end]))
        ++share_end;
    return share_end;
}

// Where the name starts: after the last separator, or after the drive.
std::size_t namestart(std::string_view path, std::size_t drive)
{
    std::size_t i = path.size();
    while (i > drive && !isseparator(path[i - 1]))
        --i;
    return i;
}

} // namespace

std::string folderpart(std::string_view path)
{
    const std::size_t drive = drivelength(path);
    const std::size_t start = namestart(path, drive);
    std::size_t end = start;
    while (end > drive && isseparator(path[end - 1]))
        --end;
    if (end == drive)  // nothing but separators after the drive: keep them
        end = start;
    return std::string(path.substr(0, end));
}

std::string namepart(std::string_view path)
{
    return std::string(path.substr(namestart(path, drivelength(path))));
}

std::string withoutextension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(name);
    for (std::size_t i = 0; i < dot; ++i) {
        if (name[i] != '.')
            return std::string(name.substr(0, dot));
    }
    return std::string(name);
}

} // namespace cubrelwengui
