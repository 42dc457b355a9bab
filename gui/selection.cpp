#include "selection.hpp"

#include "pathrules.hpp"
#include "preview.hpp"
#include "tclbridge.hpp"
#include "window.hpp"

#include <tcl.h>

#include <limits>
#include <string_view>

namespace cubrelwengui {

namespace {

// One entry, "png file" for "*.png", as a list of {description pattern} lists.
const char* const ftype = "{{png file} {*.png}}";

// The path field and the dialog's folder take the new path before the picture
// is opened, and keep it whatever the opening gives.
void takepath(guistate& state, const std::string& path)
{
    state.dir1 = folderpart(path);
    settext(state.interp, ".txtbox1", path);
    previewwithlines(state);
}

// tkdnd delivers the dropped files as a Tcl list, in which a path with blanks
// stands in braces: the first element is the dropped path. Data that is no
// list of at least one element is taken as delivered.
std::string droppedpath(std::string_view data)
{
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::string(data);
    Tcl_Obj* list = Tcl_NewStringObj(data.data(), static_cast<int>(data.size()));
    Tcl_IncrRefCount(list);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    std::string path(data);
    // No interpreter: a text that is no list leaves no error message anywhere.
    if (Tcl_ListObjGetElements(nullptr, list, &count, &elements) == TCL_OK && count >= 1) {
        int length = 0;
        const char* first = Tcl_GetStringFromObj(elements[0], &length);
        path.assign(first, static_cast<std::size_t>(length));
    }
    Tcl_DecrRefCount(list);
    return path;
}

} // namespace

void drop1(guistate& state, const std::string& data)
{
    takepath(state, droppedpath(data));
}

void filedlg1(guistate& state)
{
    const std::string fname =
        callcommand(state.interp, {"tk_getOpenFile", "-filetypes", ftype, "-initialdir", state.dir1});
    if (fname.empty())
        return;
    takepath(state, fname);
}

} // namespace cubrelwengui
