#include "engine/render/frustum.h"

namespace engine {

Frustum frustumOf(const Mat4& m) {
    // Planes from the rows of the clip matrix (x, y, z within -w..w); normals point inwards.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(p[i]));
        // A plane without a normal (a degenerate matrix) holds everything.
        f[static_cast<std::size_t>(i)] =
            len > 0 ? Plane{Vec3(p[i]) / len, p[i].w / len} : Plane{Vec3(0.f), 1.f};
    }
    return f;
}

bool intersects(const Frustum& f, const Sphere& s) {
    for (const Plane& p : f)
        if (glm::dot(p.n, s.centre) + p.d < -s.radius) return false;
    return true;
}

}  // namespace engine
