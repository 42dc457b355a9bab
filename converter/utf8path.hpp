// Paths cross the program as UTF-8 text; the file system takes them here.
//
// Built from char8_t text, a std::filesystem::path holds UTF-8 on POSIX and
// UTF-16 on Windows, so the wide Win32 calls get every letter and the ANSI
// code page never sees a path.
#pragma once

#include <filesystem>
#include <string>

namespace cubrelwen {

inline std::filesystem::path utf8path(const std::string& text)
{
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string pathutf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

} // namespace cubrelwen
