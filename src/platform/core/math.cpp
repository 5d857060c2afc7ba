/*
 * Builds, composes and inverts affine transforms that act on column vectors. Rotation and scale
 * are fused into one 3x3 matrix, with the translation kept apart in t; applyLinear uses the matrix
 * alone, so it suits directions, while apply adds t and suits points. The product and the inverse
 * both lean on these two to work out their translation.
 */
#include "platform/core/math.h"

namespace kk {

Affine Affine::trs(Vec3 pos, Vec3 e, Vec3 s) {
    const float d = kPi / 180.0f;
    float cx = std::cos(e.x * d), sx = std::sin(e.x * d);
    float cy = std::cos(e.y * d), sy = std::sin(e.y * d);
    float cz = std::cos(e.z * d), sz = std::sin(e.z * d);
    // R = Ry * Rx * Rz
    float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    Affine a;
    const float sc[3] = {s.x, s.y, s.z};
    // Scaling column j by sc[j] puts the scale before the rotation: with s.x = 2 the point (1, 0,
    // 0) lands on twice the first column of R.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * sc[j];
    a.t = pos;
    return a;
}

Vec3 Affine::applyLinear(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Affine::apply(Vec3 p) const { return applyLinear(p) + t; }

Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    // b acts first, so its translation is carried through the whole of a.
    r.t = a.apply(b.t);
    return r;
}

Affine Affine::inverse() const {
    const auto& a = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Affine r;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; map everything far away instead of dividing by 0.
        for (auto& row : r.m)
            for (float& v : row) v = 0;
        r.t = {1e9f, 1e9f, 1e9f};
        return r;
    }
    float inv = 1.0f / det;
    // Transposed cofactors over the determinant. A uniform scale of 0.0001 has a determinant near
    // 1e-12, so smaller ones count as zero above.
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // Solving p' = M * p + t for p gives a translation of -(inverse M) * t, so r.m must be
    // complete by now.
    r.t = r.applyLinear(t) * -1.0f;
    return r;
}

}  // namespace kk
