/*
 * Splits path texts into folder and name, and takes the last extension off a name, comparing the
 * results with tables of literals. The paths are plain text: no file is created for them. A wrong
 * row is reported with its input and the loop goes on, so one run shows the whole extent of a
 * change.
 */
#include "pathrules.hpp"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* why;
};

// The folder loses its trailing separators unless nothing but a root would be left, so the two
// parts do not always join back to the path: "C:/pics//robot.png" gives "C:/pics" and "robot.png",
// while "C:/robot.png" keeps "C:/".
const PathCase pathcases[] = {
    {"C:/pics/robot.png", "C:/pics", "robot.png", "slash"},
    {"C:\\pics\\robot.png", "C:\\pics", "robot.png", "backslash"},
    {"C:\\pics/robot.png", "C:\\pics", "robot.png", "both separators"},
    {"C:/robot.png", "C:/", "robot.png", "under a drive root the separator stays"},
    {"C:robot.png", "C:", "robot.png", "the drive alone belongs to the folder"},
    {"C:", "C:", "", "a drive without a name"},
    {"C:/pics//robot.png", "C:/pics", "robot.png", "trailing separators dropped"},
    {"C:/pics/", "C:/pics", "", "a folder path has no name"},
    {"/robot.png", "/", "robot.png", "root of the current drive"},
    {"///robot.png", "///", "robot.png", "only separators stay whole"},
    {"robot.png", "", "robot.png", "no folder at all"},
    {"", "", "", "empty"},
    {"pics/robot.png", "pics", "robot.png", "relative folder"},
    {"//server/share/robot.png", "//server/share/", "robot.png", "network share root"},
    {"\\\\server\\share\\pics\\robot.png", "\\\\server\\share\\pics", "robot.png", "share folder"},
    {"//server/share", "//server/share", "", "the share itself is the folder"},
    {"//server", "//", "server", "no share name: no share prefix"},
    {"//server//x", "//server", "x", "an empty share name is no share"},
    {"{C:/my pics/robot.png}", "{C:/my pics", "robot.png}", "braces are ordinary characters"},
    {"1:/robot.png", "1:", "robot.png", "a drive is a letter"},
};

TEST(PathRules, FolderAndNameParts)
{
    for (const PathCase& c : pathcases) {
        EXPECT_EQ(cubrelwengui::folderpart(c.path), c.folder) << c.path << " (" << c.why << ")";
        EXPECT_EQ(cubrelwengui::namepart(c.path), c.name) << c.path << " (" << c.why << ")";
    }
}

struct ExtensionCase {
    const char* name;
    const char* stem;
};

TEST(PathRules, NameWithoutItsLastExtension)
{
    // Dots at the start of a name begin no extension, so "..vox" stays whole, while "a..b" loses
    // just ".b" and keeps "a.".
    const ExtensionCase cases[] = {
        {"robot.png", "robot"},
        {"robot.front.png", "robot.front"},
        {"robot", "robot"},
        {"robot.", "robot"},
        {"a..b", "a."},
        {".vox", ".vox"},
        {"..vox", "..vox"},
        {"...", "..."},
        {"", ""},
        {"my robot.PNG", "my robot"},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(cubrelwengui::withoutextension(c.name), c.stem) << c.name;
}

} // namespace
