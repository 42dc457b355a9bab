// What the window test under Wine does to windows besides typing and
// clicking, which xdotool does: the window manager's close request, and a
// file drop from another program over XDND.
//   xdriver close WINDOW
//   xdriver drop WINDOW X Y URILIST     X, Y on the root window
#include "xwindows.hpp"

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    try {
        const std::string command = argc > 1 ? argv[1] : "";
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
        std::cerr << "usage: xdriver close WINDOW | drop WINDOW X Y URILIST" << std::endl;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "xdriver: " << error.what() << std::endl;
        return 1;
    }
}
