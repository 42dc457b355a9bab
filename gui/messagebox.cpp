/*
 * Each box is a Tk command run through callcommand, which returns only once the user has closed
 * it, so boxshown is set beforehand; it stays set if Tk fails and callcommand throws.
 */
#include "messagebox.hpp"

#include "tclbridge.hpp"

namespace cubrelwengui {

void showinfo(guistate& state, const std::string& title, const std::string& message)
{
    state.boxshown = true;
    callcommand(state.interp, {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", title,
                               "-message", message});
}

std::string askyesnocancel(guistate& state, const std::string& title, const std::string& message)
{
    state.boxshown = true;
    return callcommand(state.interp, {"tk_messageBox", "-icon", "question", "-type", "yesnocancel",
                                      "-title", title, "-message", message});
}

std::string askopenfile(guistate& state, const std::string& filetypes, const std::string& initialdir)
{
    state.boxshown = true;
    // Each argument reaches Tk as one word, so a folder with blanks needs no quoting.
    return callcommand(state.interp,
                       {"tk_getOpenFile", "-filetypes", filetypes, "-initialdir", initialdir});
}

} // namespace cubrelwengui
