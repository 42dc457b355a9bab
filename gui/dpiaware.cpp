#include "dpiaware.hpp"

#ifdef _WIN32
#include "utf8path.hpp"

#include <windows.h>
#endif

namespace cubrelwengui {

#ifdef _WIN32

namespace {

constexpr int processpermonitordpiaware = 2;

// A bare name is looked up in the system folder only: a DLL of the same name
// beside the program or in the current folder is never loaded.
HMODULE loadsystemlibrary(const char* name)
{
    return LoadLibraryExW(cubrelwen::utf8path(name).c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// GetProcAddress returns a generic function pointer; going through
// void (*)() keeps the cast free of warnings.
template <typename function>
function lookup(HMODULE library, const char* name)
{
    return reinterpret_cast<function>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace

void makedpiaware(const dpiawarecalls& calls)
{
    if (HMODULE shcore = loadsystemlibrary(calls.shcore)) {
        using setawareness = HRESULT(WINAPI*)(int);
        if (const auto set = lookup<setawareness>(shcore, calls.setprocessdpiawareness))
            set(processpermonitordpiaware);
        FreeLibrary(shcore);
    }
    if (HMODULE user32 = loadsystemlibrary(calls.user32)) {
        using setaware = BOOL(WINAPI*)();
        if (const auto set = lookup<setaware>(user32, calls.setprocessdpiaware))
            set();
        FreeLibrary(user32);
    }
}

#else

void makedpiaware(const dpiawarecalls&) {}

#endif

} // namespace cubrelwengui
