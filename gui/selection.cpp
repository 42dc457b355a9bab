#include "selection.hpp"

#include "droplayer.hpp"
#include "messagebox.hpp"
#include "pathrules.hpp"
#include "preview.hpp"
#include "tclbridge.hpp"
#include "widgets.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cubrelwengui {

namespace {

// One entry, "png file" for "*.png", as a list of {description pattern} lists.
const char* const ftype = "{{png file} {*.png}}";

// The path field and the dialog's folder take the new path before the picture
// is opened, and keep it whatever the opening gives.
void takepath(guistate& state, const std::string& path)
{
    state.dir1 = folderpart(path);
    settext(state.interp, widget::txtbox1, path);
    previewwithlines(state);
}

// The drop layer delivers the dropped files as a Tcl list, in which a path
// with blanks stands in braces: the first element is the dropped path. Data
// that is no list of at least one element is taken as delivered.
std::string droppedpath(const std::string& data)
{
    const std::optional<std::vector<std::string>> paths = splitlist(data);
    return droppedfilepath(paths && !paths->empty() ? paths->front() : data);
}

} // namespace

void drop1(guistate& state, const std::string& data)
{
    takepath(state, droppedpath(data));
}

void filedlg1(guistate& state)
{
    const std::string fname = askopenfile(state, ftype, state.dir1);
    if (fname.empty())
        return;
    takepath(state, fname);
}

} // namespace cubrelwengui
