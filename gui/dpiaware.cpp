#include "dpiaware.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace cubrelwengui {

#ifdef _WIN32

namespace {

constexpr int processpermonitordpiaware = 2;

// GetProcAddress returns a generic function pointer; going through
// void (*)() keeps the cast free of warnings.
template <typename function>
function lookup(HMODULE library, const char* name)
{
    return reinterpret_cast<function>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace

void makedpiaware()
{
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        using setawareness = HRESULT(WINAPI*)(int);
        if (const auto set = lookup<setawareness>(shcore, "SetProcessDpiAwareness"))
            set(processpermonitordpiaware);
        FreeLibrary(shcore);
    }
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using setaware = BOOL(WINAPI*)();
        if (const auto set = lookup<setaware>(user32, "SetProcessDPIAware"))
            set();
        FreeLibrary(user32);
    }
}

#else

void makedpiaware() {}

#endif

} // namespace cubrelwengui
