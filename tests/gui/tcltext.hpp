// Checking text against Tcl's own form of it. A dialog, a drop or the
// keyboard hands Tcl text through Tcl's own conversion; the bridge must make
// the same of it both ways. The bytes reach Tcl as hex, so that nothing but
// Tcl converts them.
#pragma once

#include "tclbridge.hpp"

#include <tcl.h>

#include <string>

namespace tcltext {

inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Runs the script `body` as a procedure body, with `t` holding Tcl's own reading
// of the UTF-8 bytes `utf8`, and `text` holding `arg` as the bridge hands it
// over; returns the script's result.
inline std::string with(Tcl_Interp* interp, const std::string& body, const std::string& utf8,
                        const std::string& arg = "")
{
    return cubrelwengui::callcommand(
        interp, {"apply",
                 "{hex text} {set t [encoding convertfrom utf-8 [binary decode hex $hex]]; " + body + "}",
                 hex(utf8), arg});
}

} // namespace tcltext
