// What the window test under Wine does besides typing and clicking, which
// xdotool does: keys for letters the keyboard lacks, the window manager's
// close request, and a file drop from another program over XDND.
//   xdriver keys TEXT
//   xdriver close WINDOW
//   xdriver drop WINDOW X Y URILIST     X, Y on the root window
#include "utf8text.hpp"
#include "xwindows.hpp"

#include <X11/Xlib.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// xdotool types a letter the keyboard lacks by mapping a spare key to it for
// a moment; Wine, reading the key later, then finds it unmapped again. So
// each such letter gets a spare key of its own for good, before Wine starts.
void addkeys(const std::string& text)
{
    const std::optional<std::vector<char32_t>> points = cubrelwengui::codepoints(text);
    if (!points)
        throw std::runtime_error("the text to type is no UTF-8");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display");
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perkey = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perkey);
    int spare = high;
    for (const char32_t point : *points) {
        // Latin-1 letters are their own keysyms; the others are marked.
        const KeySym keysym = point < 0x100 ? point : 0x01000000 | point;
        if (point < 0x80 || XKeysymToKeycode(display, keysym) != 0)
            continue;
        while (spare >= low) {
            bool empty = true;
            for (int k = 0; k < perkey; ++k)
                empty = empty && map[(spare - low) * perkey + k] == NoSymbol;
            if (empty)
                break;
            --spare;
        }
        if (spare < low)
            throw std::runtime_error("no spare key left");
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(display, spare, 2, both, 1);
        map[(spare - low) * perkey] = keysym;
        XSync(display, False);
    }
    XFree(map);
    XCloseDisplay(display);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "keys" && argc == 3) {
            addkeys(argv[2]);
            return 0;
        }
        if (command == "close" && argc == 3) {
            xwindows::askclose(std::stoul(argv[2], nullptr, 0));
            return 0;
        }
        if (command == "drop" && argc == 6) {
            // The target is another process: there is nothing to pump here.
            const std::string result = xwindows::dropfromoutside(
                std::stoul(argv[2], nullptr, 0), std::stoi(argv[3]), std::stoi(argv[4]), argv[5],
                [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
            std::cout << result << std::endl;
            return result == "finished" ? 0 : 1;
        }
        std::cerr << "usage: xdriver keys TEXT | close WINDOW | drop WINDOW X Y URILIST" << std::endl;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "xdriver: " << error.what() << std::endl;
        return 1;
    }
}
