/*
 * Holds small geometry and arithmetic helpers for EMF records: composing and applying 2D affine
 * transforms, telling which record types carry an object index, a fixed reference device, and a
 * rounding multiply-divide.
 */
#include "platform/emf/Emf.h"

#include <cmath>
#include <limits>

namespace platform::emf {

// Row-vector form: applying combine(a, b) to a point equals applying a first and then b.
Xform combine(const Xform& a, const Xform& b) {
    Xform r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
    r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
    return r;
}

// Computed in double and rounded to the nearest integer, with halves going away from zero.
Point apply(const Xform& t, Point p) {
    const double x = static_cast<double>(t.m11) * p.x + static_cast<double>(t.m21) * p.y + t.dx;
    const double y = static_cast<double>(t.m12) * p.x + static_cast<double>(t.m22) * p.y + t.dy;
    return {static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
}

bool carriesObjectIndex(std::uint32_t type) {
    switch (type) {
    case EMR_SELECTOBJECT: case EMR_CREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE: case EMR_CREATEPALETTE: case EMR_SETPALETTEENTRIES: case EMR_RESIZEPALETTE:
    case EMR_EXTCREATEFONTINDIRECTW: case EMR_CREATEMONOBRUSH: case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEPEN: case EMR_CREATECOLORSPACE: case EMR_SETCOLORSPACE: case EMR_DELETECOLORSPACE:
    case EMR_COLORCORRECTPALETTE: case EMR_CREATECOLORSPACEW:
        return true;
    default:
        return false;
    }
}

Device referenceDevice() { return Device{{1920, 1080}, {480, 270}}; }

// Multiplies in 64 bits so a*b cannot overflow, and makes the divisor positive before rounding
// half away from zero. For example, (5, 3, 2) gives 8 and (-5, 3, 2) gives -8. A zero divisor
// gives -1, and so does a quotient outside plus or minus INT32_MAX, which excludes INT32_MIN.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t q = product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor;
    if (q > std::numeric_limits<std::int32_t>::max() || q < -std::numeric_limits<std::int32_t>::max()) return -1;
    return static_cast<std::int32_t>(q);
}

}  // namespace platform::emf
