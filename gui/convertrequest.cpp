#include "convertrequest.hpp"

#include "cubrelwen.hpp"
#include "messagebox.hpp"
#include "pathrules.hpp"
#include "tclbridge.hpp"
#include "utf8path.hpp"
#include "wholenumber.hpp"
#include "widgets.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace cubrelwengui {

namespace {

namespace fs = std::filesystem;

// The field's whole number; an empty field means `empty`.
std::int64_t readfield(Tcl_Interp* interp, const std::string& entry, std::int64_t empty)
{
    const std::string text = entrytext(interp, entry);
    return text.empty() ? empty : readwholenumber(text);
}

// Any entry counts, a folder too. One that can't be looked at fails rather
// than passing for free.
bool entryexists(const std::string& path)
{
    const fs::path p = cubrelwen::utf8path(path);
    std::error_code error;
    const bool found = fs::exists(p, error);
    if (error)
        throw fs::filesystem_error("cannot tell whether it exists", p, error);
    return found;
}

// Beside the picture. A bare file name is read from the current folder, so
// its model goes there too, not to the root of the drive. A folder part that
// ends in its separator still gets one more: C:/robot.png gives C://robot.vox,
// which names the same file, and is the name the user is shown.
std::string outputpath(const std::string& dirname, const std::string& picname1)
{
    return (dirname.empty() ? std::string() : dirname + "/") + picname1 + ".vox";
}

} // namespace

void convertvox(guistate& state)
{
    Tcl_Interp* interp = state.interp;

    // Nothing else is read before the front width has passed its check. The
    // boxes' titles and texts are meant word for word, "waring" included.
    const std::int64_t w1 = readfield(interp, widget::txtbox1w1, 0);
    if (w1 > 255) {
        showinfo(state, "error", "image front width over. >255");
        return;
    }
    const std::string fname1 = entrytext(interp, widget::txtbox1);
    const std::int64_t d1 = readfield(interp, widget::txtboxd1, 1);
    const bool removehide = getbooleanvar(interp, blnhide);

    const std::string dirname = folderpart(fname1);
    const std::string picname0 = withoutextension(namepart(fname1));
    std::string picname1 = picname0;
    std::string voxpath;
    for (std::int64_t no = 0;;) {
        voxpath = outputpath(dirname, picname1);
        if (!entryexists(voxpath))
            break;
        const std::string confirm = askyesnocancel(state, "waring", "overwrite? " + voxpath);
        if (confirm == "yes")
            break;
        if (confirm != "no")
            return;  // Cancel, or the box was closed
        // Numbered from the base name, never from the last candidate.
        ++no;
        picname1 = picname0 + "_" + std::to_string(no);
    }

    const std::string& picpath = fname1;
    voxpath = cubrelwen::mainfunc(picpath, voxpath, w1, d1, removehide);
    showinfo(state, "convert", "done " + voxpath);
}

} // namespace cubrelwengui
