// Splitting a path into its folder and its name, by Windows rules on every
// platform: "\" and "/" both separate, and a drive ("C:") or a network share
// ("//server/share") belongs to the folder part.
#pragma once

#include <string>
#include <string_view>

namespace cubrelwengui {

// Everything before the last separator, without trailing separators unless it
// is nothing but separators: "C:/pics/robot.png" gives "C:/pics",
// "C:/robot.png" gives "C:/", "robot.png" gives "".
std::string folderpart(std::string_view path);

// Everything after the last separator or the drive.
std::string namepart(std::string_view path);

// The name up to its last dot, provided that something other than a dot
// stands before that dot: "robot.front.png" gives "robot.front", while
// ".vox" stays whole.
std::string withoutextension(std::string_view name);

} // namespace cubrelwengui
