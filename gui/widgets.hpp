// The window's widgets by name, and the few operations on them that the
// handlers share. Every widget is a child of the main window ".".
#pragma once

#include <tcl.h>

#include <string>
#include <string_view>

namespace cubrelwengui {

namespace widget {

inline constexpr char txtbox1[] = ".txtbox1";          // the path field
inline constexpr char btnfile1[] = ".btnfile1";        // "...": the open dialog
inline constexpr char btnreload1[] = ".btnreload1";    // "reload"
inline constexpr char labelframe[] = ".labelframe";    // around d1, the box and the convert button
inline constexpr char labelframe1[] = ".labelframe1";  // the preview frame
inline constexpr char btnrun[] = ".btnrun";            // "convert vox file"
inline constexpr char lbl1[] = ".lbl1";                // "width1"
inline constexpr char txtbox1w1[] = ".txtbox1w1";      // the front-width field
inline constexpr char lbl11[] = ".lbl11";              // "[Enter]"
inline constexpr char lbld1[] = ".lbld1";              // "d1"
inline constexpr char txtboxd1[] = ".txtboxd1";        // the border-width field
inline constexpr char ckrm[] = ".ckrm";                // "remove hide"
inline constexpr char canvas1[] = ".canvas1";          // the preview canvas, while there is one

} // namespace widget

// The global variable behind the "remove hide" box.
inline constexpr char blnhide[] = "blnhide";

// The whole text of an entry widget.
std::string entrytext(Tcl_Interp* interp, const std::string& entry);

// Replaces the whole text of the entry `entry` with `text`.
void settext(Tcl_Interp* interp, const std::string& entry, std::string_view text);

// Makes `widget` a drop target for files whose "<<Drop>>" runs drop1 with the
// dropped data as one word.
void registerdrop(Tcl_Interp* interp, const std::string& widget);

} // namespace cubrelwengui
