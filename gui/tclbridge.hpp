// The one bridge between C++ and Tcl/Tk.
//
// Commands are called with argument vectors and never as script text, so no
// path, field text or dropped data is ever parsed by Tcl. Text is UTF-8 on
// the C++ side and Tcl's own form inside Tcl; every text that crosses is
// converted here and nowhere else. An error crosses the boundary in two
// places only: a Tcl error becomes std::runtime_error in throwtclerror, and
// a C++ exception ends at the edge of a command made by createcommand.
#pragma once

#include <tcl.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cubrelwengui {

// A new interpreter with Tcl and Tk initialised and the main window "." made,
// for the application `appname` (Tk takes its window class from it). Tk is
// given no command-line arguments. `argv0` is the program's argv[0], or null.
// Fails with std::runtime_error, leaving no interpreter behind.
Tcl_Interp* starttk(const char* argv0, const std::string& appname);

// The interpreter's error message as std::runtime_error; the interpreter's
// result is left clean.
[[noreturn]] void throwtclerror(Tcl_Interp* interp);

// Runs the command args[0] with the other words as its arguments, at global
// level, and returns its result text. Fails with std::runtime_error carrying
// the Tcl error message.
std::string callcommand(Tcl_Interp* interp, const std::vector<std::string>& args);

// The body of a Tcl command made from C++: it gets the words after the
// command's name and returns the command's result.
using tclcommand = std::function<std::string(const std::vector<std::string>& args)>;

// Makes (or replaces) the Tcl command `name`. Any exception thrown by `run` is
// reported on std::cerr and the command then returns normally with an empty
// result, so the event loop goes on and Tk shows no error dialog.
void createcommand(Tcl_Interp* interp, const std::string& name, tclcommand run);

// A global variable's value; fails with std::runtime_error when it is unset.
std::string getvar(Tcl_Interp* interp, const std::string& name);
bool getbooleanvar(Tcl_Interp* interp, const std::string& name);
void setvar(Tcl_Interp* interp, const std::string& name, std::string_view value);

// The elements of `text` read as a Tcl list; no value when it is no list.
std::optional<std::vector<std::string>> splitlist(std::string_view text);

} // namespace cubrelwengui
