#include "tclbridge.hpp"

#include "scriptlibraries.hpp"

#include <tk.h>

#include <iostream>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace cubrelwengui {

namespace {

// Tcl 8.6 keeps text in a form of its own: a character beyond U+FFFF is a
// surrogate pair of three bytes each, and NUL takes two bytes. Tcl's "utf-8"
// encoding turns that into real UTF-8 and back.
struct utf8encoding {
    Tcl_Encoding encoding = Tcl_GetEncoding(nullptr, "utf-8");
    utf8encoding()
    {
        if (encoding == nullptr)
            throw std::runtime_error("Tcl has no utf-8 encoding");
    }
    ~utf8encoding() { Tcl_FreeEncoding(encoding); }
    utf8encoding(const utf8encoding&) = delete;
    utf8encoding& operator=(const utf8encoding&) = delete;
};

// Frees a string that Tcl_*DString filled, whatever happens after.
struct dstring {
    Tcl_DString ds;
    dstring() { Tcl_DStringInit(&ds); }
    ~dstring() { Tcl_DStringFree(&ds); }
    dstring(const dstring&) = delete;
    dstring& operator=(const dstring&) = delete;
};

int tcllength(std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("text too long for Tcl");
    return static_cast<int>(size);
}

// UTF-8 from C++ as a Tcl string.
Tcl_Obj* newstring(std::string_view text)
{
    const utf8encoding utf8;
    dstring tcltext;
    Tcl_ExternalToUtfDString(utf8.encoding, text.data(), tcllength(text.size()), &tcltext.ds);
    return Tcl_NewStringObj(Tcl_DStringValue(&tcltext.ds), Tcl_DStringLength(&tcltext.ds));
}

// Text in Tcl's form as UTF-8 for C++.
std::string fromtcl(const char* text, int length)
{
    const utf8encoding utf8;
    dstring external;
    Tcl_UtfToExternalDString(utf8.encoding, text, length, &external.ds);
    return std::string(Tcl_DStringValue(&external.ds),
                       static_cast<std::size_t>(Tcl_DStringLength(&external.ds)));
}

std::string tostring(Tcl_Obj* obj)
{
    int length = 0;
    const char* text = Tcl_GetStringFromObj(obj, &length);
    return fromtcl(text, length);
}

Tcl_Obj* variable(Tcl_Interp* interp, const std::string& name)
{
    Tcl_Obj* value = Tcl_GetVar2Ex(interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    if (value == nullptr)
        throwtclerror(interp);
    return value;
}

void check(Tcl_Interp* interp, int code)
{
    if (code != TCL_OK)
        throwtclerror(interp);
}

// Holds references to the argument objects for the length of one call.
struct objvector {
    std::vector<Tcl_Obj*> objs;
    ~objvector()
    {
        for (Tcl_Obj* obj : objs)
            Tcl_DecrRefCount(obj);
    }
};

int runcommand(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    const tclcommand& run = *static_cast<const tclcommand*>(data);
    try {
        std::vector<std::string> args;
        args.reserve(objc > 0 ? static_cast<std::size_t>(objc - 1) : 0);
        for (int i = 1; i < objc; ++i)
            args.push_back(tostring(objv[i]));
        const std::string result = run(args);
        Tcl_SetObjResult(interp, newstring(result));
    } catch (const std::exception& error) {
        // Nothing here may throw: an exception must not cross into Tcl's C code.
        std::cerr << Tcl_GetString(objv[0]) << ": " << error.what() << std::endl;
        Tcl_ResetResult(interp);
    } catch (...) {
        std::cerr << Tcl_GetString(objv[0]) << ": unknown error" << std::endl;
        Tcl_ResetResult(interp);
    }
    return TCL_OK;
}

void deletecommand(ClientData data)
{
    delete static_cast<tclcommand*>(data);
}

} // namespace

Tcl_Interp* starttk(const char* argv0, const std::string& appname)
{
    static std::once_flag tclfound;
    std::call_once(tclfound, [argv0] {
        Tcl_FindExecutable(argv0);
#ifndef _WIN32
        // File names here are UTF-8, whatever the locale says: under the C
        // locale Tcl would read them as Latin-1, and the open dialog would
        // list and return them garbled. Set before any interpreter reads its
        // environment.
        Tcl_SetSystemEncoding(nullptr, "utf-8");
#endif
    });
    Tcl_Interp* interp = Tcl_CreateInterp();
    try {
        setvar(interp, "argv0", appname);
        setvar(interp, "argc", "0");
        setvar(interp, "argv", "");
        locatescriptlibraries(interp);
        check(interp, Tcl_Init(interp));
        check(interp, Tk_Init(interp));
    } catch (...) {
        Tcl_DeleteInterp(interp);
        throw;
    }
    return interp;
}

void throwtclerror(Tcl_Interp* interp)
{
    std::string message = tostring(Tcl_GetObjResult(interp));
    Tcl_ResetResult(interp);
    throw std::runtime_error(message);
}

std::string callcommand(Tcl_Interp* interp, const std::vector<std::string>& args)
{
    if (args.empty())
        throw std::invalid_argument("callcommand needs a command name");
    if (args.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("too many arguments for Tcl");
    objvector objv;
    objv.objs.reserve(args.size());
    for (const std::string& arg : args) {
        Tcl_Obj* obj = newstring(arg);
        Tcl_IncrRefCount(obj);
        objv.objs.push_back(obj);
    }
    const int code = Tcl_EvalObjv(interp, static_cast<int>(objv.objs.size()), objv.objs.data(),
                                  TCL_EVAL_GLOBAL);
    std::string result = tostring(Tcl_GetObjResult(interp));
    Tcl_ResetResult(interp);
    if (code == TCL_ERROR)
        throw std::runtime_error(result.empty() ? args[0] + " failed" : result);
    return result;
}

void createcommand(Tcl_Interp* interp, const std::string& name, tclcommand run)
{
    Tcl_CreateObjCommand(interp, name.c_str(), runcommand, new tclcommand(std::move(run)),
                         deletecommand);
}

std::string getvar(Tcl_Interp* interp, const std::string& name)
{
    return tostring(variable(interp, name));
}

bool getbooleanvar(Tcl_Interp* interp, const std::string& name)
{
    int flag = 0;
    if (Tcl_GetBooleanFromObj(interp, variable(interp, name), &flag) != TCL_OK)
        throwtclerror(interp);
    return flag != 0;
}

void setvar(Tcl_Interp* interp, const std::string& name, std::string_view value)
{
    if (Tcl_SetVar2Ex(interp, name.c_str(), nullptr, newstring(value),
                      TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == nullptr)
        throwtclerror(interp);
}

std::optional<std::vector<std::string>> splitlist(std::string_view text)
{
    Tcl_Obj* list = newstring(text);
    Tcl_IncrRefCount(list);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    std::optional<std::vector<std::string>> result;
    // No interpreter: a text that is no list leaves no error message behind.
    if (Tcl_ListObjGetElements(nullptr, list, &count, &elements) == TCL_OK) {
        result.emplace();
        for (int i = 0; i < count; ++i)
            result->push_back(tostring(elements[i]));
    }
    Tcl_DecrRefCount(list);
    return result;
}

} // namespace cubrelwengui
