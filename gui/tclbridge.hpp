// The one bridge between C++ and Tcl/Tk.
//
// Commands are called with argument vectors and never as script text, so no
// path, field text or dropped data is ever parsed by Tcl. An error crosses
// the boundary in two places only: a Tcl error becomes std::runtime_error in
// callcommand, and a C++ exception ends at the edge of a command made by
// createcommand.
#pragma once

#include <tcl.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cubrelwengui {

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

// The whole text of an entry widget.
std::string entrytext(Tcl_Interp* interp, const std::string& entry);

} // namespace cubrelwengui
