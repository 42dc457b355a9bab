#include "tclbridge.hpp"

#include <iostream>
#include <limits>
#include <stdexcept>

namespace cubrelwengui {

namespace {

Tcl_Obj* newstring(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("text too long for Tcl");
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

std::string tostring(Tcl_Obj* obj)
{
    int length = 0;
    const char* text = Tcl_GetStringFromObj(obj, &length);
    return std::string(text, static_cast<std::size_t>(length));
}

// The interpreter's error message as an exception, leaving the result clean.
[[noreturn]] void throwresult(Tcl_Interp* interp)
{
    std::string message = Tcl_GetStringResult(interp);
    Tcl_ResetResult(interp);
    throw std::runtime_error(message);
}

Tcl_Obj* variable(Tcl_Interp* interp, const std::string& name)
{
    Tcl_Obj* value = Tcl_GetVar2Ex(interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    if (value == nullptr)
        throwresult(interp);
    return value;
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
        throwresult(interp);
    return flag != 0;
}

void setvar(Tcl_Interp* interp, const std::string& name, std::string_view value)
{
    if (Tcl_SetVar2Ex(interp, name.c_str(), nullptr, newstring(value),
                      TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == nullptr)
        throwresult(interp);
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

std::string entrytext(Tcl_Interp* interp, const std::string& entry)
{
    return callcommand(interp, {entry, "get"});
}

} // namespace cubrelwengui
