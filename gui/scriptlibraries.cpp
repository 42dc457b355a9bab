#include "scriptlibraries.hpp"

#include "tclbridge.hpp"

#ifdef _WIN32
#include "utf8path.hpp"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#endif

namespace cubrelwengui {

#ifdef _WIN32

namespace {

std::filesystem::path executablefolder()
{
    // Long paths are allowed, so the buffer grows until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            throw std::runtime_error("cannot find the program's own file");
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

} // namespace

void locatescriptlibraries(Tcl_Interp* interp)
{
    const std::filesystem::path lib = executablefolder() / "lib";
    // Tcl_Init and Tk_Init look at these variables before any environment
    // variable or built-in path.
    setvar(interp, "tcl_library", cubrelwen::pathutf8(lib / "tcl8.6"));
    setvar(interp, "tk_library", cubrelwen::pathutf8(lib / "tk8.6"));
}

#else

void locatescriptlibraries(Tcl_Interp*) {}

#endif

} // namespace cubrelwengui
