#include "window.hpp"

#include "convertrequest.hpp"
#include "cubrelicon.hpp"
#include "droplayer.hpp"
#include "preview.hpp"
#include "selection.hpp"
#include "tclbridge.hpp"
#include "widgets.hpp"
#include "windowicon.hpp"

#include <stdexcept>
#include <vector>

namespace cubrelwengui {

namespace {

using words = std::vector<std::string>;

// The commands that the bindings below name. The event's fields are not read,
// except the dropped data, which the drop layer passes as one word.
struct handlercommand {
    const char* name;
    void (*run)(guistate& state, const words& args);
};

// A button's handler, which starts with no box shown for its press.
template <void (*handler)(guistate&)>
void onpress(guistate& state, const words&)
{
    state.boxshown = false;
    handler(state);
}

const handlercommand handlers[] = {
    {"drop1",
     [](guistate& state, const words& args) {
         if (args.size() != 1)
             throw std::invalid_argument("expects the dropped data as one word");
         drop1(state, args[0]);
     }},
    {"filedlg1", onpress<filedlg1>},
    {"reloadfunc1", onpress<reloadfunc1>},
    {"convertvox", onpress<convertvox>},
    {"setwidth1", [](guistate& state, const words&) { setwidth1(state); }},
};

void makehandlers(guistate& state)
{
    for (const handlercommand& handler : handlers)
        createcommand(state.interp, handler.name,
                      [&state, run = handler.run](const words& args) {
                          run(state, args);
                          return std::string();
                      });
    createcommand(state.interp, "releasetaken",
                  [&state](const words&) { return std::string(state.boxshown ? "1" : "0"); });
}

void place(Tcl_Interp* interp, const std::string& widget, int x, int y)
{
    callcommand(interp, {"place", widget, "-x", std::to_string(x), "-y", std::to_string(y)});
}

// A button's handler runs at the press, before Tk's own press behaviour,
// which draws the button sunken until the release. A box or dialog that the
// handler showed has taken that release, so the button would stay sunken:
// Tk's press behaviour is then skipped.
void bindpress(Tcl_Interp* interp, const std::string& button, const std::string& handler)
{
    callcommand(interp, {"bind", button, "<Button-1>", handler + "\nif {[releasetaken]} break"});
}

// The widget's own binding runs before its class's, so an entry's handler
// runs before the entry takes the key.
void bindevent(Tcl_Interp* interp, const std::string& widget, const std::string& event,
               const std::string& script)
{
    callcommand(interp, {"bind", widget, event, script});
}

// A frame keeps its configured size whatever its children ask for.
void propagateoff(Tcl_Interp* interp, const std::string& widget)
{
    callcommand(interp, {"pack", "propagate", widget, "0"});
    callcommand(interp, {"grid", "propagate", widget, "0"});
}

void makewidgets(Tcl_Interp* interp)
{
    callcommand(interp, {"entry", widget::txtbox1, "-width", "44", "-bd", "2", "-relief", "sunken"});
    place(interp, widget::txtbox1, 30, 25);
    registerdrop(interp, widget::txtbox1);

    callcommand(interp, {"button", widget::btnfile1, "-text", "...", "-width", "4"});
    place(interp, widget::btnfile1, 770, 20);
    bindpress(interp, widget::btnfile1, "filedlg1");

    callcommand(interp, {"button", widget::btnreload1, "-text", "reload", "-width", "7"});
    place(interp, widget::btnreload1, 880, 20);
    bindpress(interp, widget::btnreload1, "reloadfunc1");

    callcommand(interp, {"labelframe", widget::labelframe, "-labelanchor", "n", "-width", "760",
                         "-height", "90"});
    propagateoff(interp, widget::labelframe);
    place(interp, widget::labelframe, 30, 105);

    callcommand(interp, {"labelframe", widget::labelframe1, "-labelanchor", "n", "-width", "800",
                         "-height", "400"});
    propagateoff(interp, widget::labelframe1);
    place(interp, widget::labelframe1, 100, 300);
    registerdrop(interp, widget::labelframe1);

    callcommand(interp, {"button", widget::btnrun, "-text", "convert vox file"});
    place(interp, widget::btnrun, 540, 110);
    bindpress(interp, widget::btnrun, "convertvox");

    callcommand(interp, {"label", widget::lbl1, "-text", "width1", "-justify", "right", "-width", "10"});
    place(interp, widget::lbl1, 50, 220);

    callcommand(interp, {"entry", widget::txtbox1w1, "-width", "6", "-bd", "2", "-relief", "sunken"});
    place(interp, widget::txtbox1w1, 220, 220);
    bindevent(interp, widget::txtbox1w1, "<KeyPress>", "setwidth1");

    callcommand(interp, {"label", widget::lbl11, "-text", "[Enter]", "-justify", "left"});
    place(interp, widget::lbl11, 340, 220);

    callcommand(interp, {"label", widget::lbld1, "-text", "d1", "-justify", "right"});
    place(interp, widget::lbld1, 50, 120);

    callcommand(interp, {"entry", widget::txtboxd1, "-width", "4", "-bd", "2", "-relief", "sunken"});
    place(interp, widget::txtboxd1, 100, 120);
    settext(interp, widget::txtboxd1, "1");

    setvar(interp, blnhide, "0");
    callcommand(interp, {"checkbutton", widget::ckrm, "-variable", blnhide, "-text", "remove hide"});
    place(interp, widget::ckrm, 330, 120);
}

} // namespace

void buildwindow(guistate& state, Tcl_Interp* interp)
{
    state = guistate{};
    state.interp = interp;
    loaddroplayer(interp);
    seticon(state, geticondata());
    callcommand(interp, {"wm", "title", ".", "Three(front,right,rear) images to vox"});
    callcommand(interp, {"wm", "geometry", ".", "1024x800"});
    makehandlers(state);
    makewidgets(interp);
}

} // namespace cubrelwengui
