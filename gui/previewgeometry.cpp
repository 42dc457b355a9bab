#include "previewgeometry.hpp"

#include <algorithm>

namespace cubrelwengui {

namespace {

// Lines this far out lie off any canvas; clamping keeps the conversion to an
// integer defined for every front width.
constexpr double farout = 1e9;

long long truncated(double x)
{
    return static_cast<long long>(std::clamp(x, -farout, farout));
}

} // namespace

previewsize previewgeometry(int width, int height)
{
    const double s1 = (width / 800.0 > height / 400.0) ? 800.0 / width : 400.0 / height;
    return {static_cast<int>(s1 * width), static_cast<int>(s1 * height)};
}

guidelines guidelinepositions(std::int64_t w1, int width, int sw)
{
    const double perw1 = static_cast<double>(w1) / width;
    const double perw2 = 1.0 - perw1;
    return {truncated(sw * perw1) - 1, truncated(sw * perw2) - 1};
}

} // namespace cubrelwengui
