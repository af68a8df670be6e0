/*
 * Vector and 4x4 matrix helpers in the row-vector convention, with translation in row 3, used to
 * build a left-handed view, a perspective projection and the rotation between two directions.
 */
#include "engine/graphics/view_math.h"

#include <cmath>

using plat::render::Matrix;
using plat::render::Vec3;

Vec3 Normalize(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero or NaN length gives the zero vector; LookAtLH then gets a zero axis when eye equals at,
  // or when up is parallel to the view direction.
  if (!(length > 0.0f)) return Vec3{};
  return Vec3{v.x / length, v.y / length, v.z / length};
}

Vec3 Cross(Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

Matrix Transpose(const Matrix& m) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
  return r;
}

Matrix LookAtLH(Vec3 eye, Vec3 at, Vec3 up) {
  // Example: eye (0, 0, 300) looking at the origin with y up gives z (0, 0, -1), x (-1, 0, 0), y
  // (0, 1, 0) and a translation row of (0, 0, 300), so the origin lands at depth 300.
  const Vec3 z = Normalize(Vec3{at.x - eye.x, at.y - eye.y, at.z - eye.z});
  const Vec3 x = Normalize(Cross(up, z));
  const Vec3 y = Cross(z, x);
  Matrix r = Matrix::Identity();
  r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
  r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
  r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
  r.m[3][0] = -Dot(x, eye), r.m[3][1] = -Dot(y, eye), r.m[3][2] = -Dot(z, eye);
  return r;
}

Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  Matrix r;
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  r.m[0][0] = yScale / aspect;
  r.m[1][1] = yScale;
  // After division by w, which takes the view-space z, depth maps to 0 at zNear and 1 at zFar. A
  // 45-degree field gives yScale of about 2.414.
  r.m[2][2] = zFar / (zFar - zNear);
  r.m[2][3] = 1.0f;
  r.m[3][2] = -zNear * zFar / (zFar - zNear);
  return r;
}

Matrix RotationBetween(Vec3 from, Vec3 to) {
  const Vec3 a = Normalize(from), b = Normalize(to);
  const Vec3 axis = Cross(a, b);
  const float c = Dot(a, b);
  const float s = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  Matrix r = Matrix::Identity();
  // s is the sine and c the cosine of the angle between the directions. A zero-length input also
  // lands in this branch, since c is then 0.
  if (s < 1e-6f) {
    if (c > 0.0f) return r;
    // Opposite directions: half a turn about any axis at right angles.
    Vec3 other = std::fabs(a.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 n = Normalize(Cross(a, other));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const float ni = i == 0 ? n.x : i == 1 ? n.y : n.z, nj = j == 0 ? n.x : j == 1 ? n.y : n.z;
        r.m[i][j] = 2.0f * ni * nj - (i == j ? 1.0f : 0.0f);
      }
    return r;
  }
  const Vec3 n{axis.x / s, axis.y / s, axis.z / s};
  const float t = 1.0f - c;
  // Rotation about n by the angle between the directions, for row vectors.
  r.m[0][0] = t * n.x * n.x + c, r.m[0][1] = t * n.x * n.y + s * n.z, r.m[0][2] = t * n.x * n.z - s * n.y;
  r.m[1][0] = t * n.x * n.y - s * n.z, r.m[1][1] = t * n.y * n.y + c, r.m[1][2] = t * n.y * n.z + s * n.x;
  r.m[2][0] = t * n.x * n.z + s * n.y, r.m[2][1] = t * n.y * n.z - s * n.x, r.m[2][2] = t * n.z * n.z + c;
  return r;
}
