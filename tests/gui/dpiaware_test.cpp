// Display scaling on Windows. The two calls are first pointed at stand-ins
// exported by this test program, which record how they are called; then the
// real calls must leave the process per-monitor aware. A process's awareness
// can be set only once, so that case runs in a child process of its own.
#include "dpiaware.hpp"
#include "utf8path.hpp"

#include <windows.h>
#include <shellscalingapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

} // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI standinsetawareness(int value)
{
    calls.push_back("SetProcessDpiAwareness " + std::to_string(value));
    return S_OK;
}

extern "C" __declspec(dllexport) BOOL WINAPI standinsetaware()
{
    calls.push_back("SetProcessDPIAware");
    return TRUE;
}

namespace {

std::string thisprogram()
{
    std::wstring name(32768, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return cubrelwen::pathutf8(name);
}

struct dpicase {
    const char* why;
    bool shcore;                     // the library that has SetProcessDpiAwareness exists
    bool setprocessdpiawareness;     // and the function is in it
    bool user32;
    bool setprocessdpiaware;
    std::vector<std::string> calls;  // what makedpiaware calls, in order
};

const dpicase cases[] = {
    {"both found: per-monitor first, then the older call", true, true, true, true,
     {"SetProcessDpiAwareness 2", "SetProcessDPIAware"}},
    {"no shcore.dll", false, true, true, true, {"SetProcessDPIAware"}},
    {"no SetProcessDpiAwareness", true, false, true, true, {"SetProcessDPIAware"}},
    {"no user32.dll", true, true, false, true, {"SetProcessDpiAwareness 2"}},
    {"no SetProcessDPIAware", true, true, true, false, {"SetProcessDpiAwareness 2"}},
    {"neither: nothing is called and nothing fails", false, false, false, false, {}},
};

TEST(DpiAwareTest, CallsWhatTheSystemHasAndSkipsTheRest)
{
    const std::string self = thisprogram();
    const char* const missinglibrary = "nosuchlibrary.dll";
    for (const dpicase& c : cases) {
        SCOPED_TRACE(c.why);
        cubrelwengui::dpiawarecalls names;
        names.shcore = c.shcore ? self.c_str() : missinglibrary;
        names.setprocessdpiawareness = c.setprocessdpiawareness ? "standinsetawareness" : "nosuchfunction";
        names.user32 = c.user32 ? self.c_str() : missinglibrary;
        names.setprocessdpiaware = c.setprocessdpiaware ? "standinsetaware" : "nosuchfunction";
        calls.clear();
        cubrelwengui::makedpiaware(names);
        EXPECT_EQ(calls, c.calls);
    }
}

int awareness()
{
    PROCESS_DPI_AWARENESS value = PROCESS_DPI_UNAWARE;
    if (GetProcessDpiAwareness(nullptr, &value) != S_OK)
        return 99;
    return static_cast<int>(value);
}

TEST(DpiAwareTest, TheSystemsCallsMakeTheProcessPerMonitorAware)
{
    EXPECT_EXIT(
        {
            cubrelwengui::makedpiaware();
            std::exit(awareness());
        },
        ::testing::ExitedWithCode(PROCESS_PER_MONITOR_DPI_AWARE), "");
}

} // namespace
