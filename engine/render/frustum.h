#pragma once
#include <array>

#include "engine/core/math.h"

namespace engine {

// A bounding sphere in world space.
struct Sphere {
    Vec3 centre{0.f};
    float radius = 0;
};

// A plane as its unit normal and offset: points p with dot(n, p) + d >= 0 lie on its inner side.
struct Plane {
    Vec3 n{0.f};
    float d = 0;
};

// The six planes of a camera's view (left, right, bottom, top, near, far), normals inwards.
using Frustum = std::array<Plane, 6>;

// The frustum of a view-projection matrix (clip space -w <= x, y, z <= w).
Frustum frustumOf(const Mat4& viewProjection);
// Whether the sphere is at least partly inside the frustum.
bool intersects(const Frustum& f, const Sphere& s);

}  // namespace engine
