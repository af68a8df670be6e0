#pragma once
// The camera of the 3D mesh path: a left-handed view from an eye point to a
// look-at point, and a perspective projection.
#include "platform/render/types.h"

class CViewCamera {
 public:
  CViewCamera() = default;

  // Eye (0, 0, 300) looking at the origin, y up; 45 degrees, 4:3, 50 to 150000.
  void Init();
  void UpdateView();
  void SetProjection(float fieldOfViewY, float aspect, float zNear, float zFar);
  void SetEye(float x, float y, float z) { eye = {x, y, z}; }
  void SetEye(const float* v) { eye = {v[0], v[1], v[2]}; }
  void SetAt(float x, float y, float z) { at = {x, y, z}; }
  void SetAt(const float* v) { at = {v[0], v[1], v[2]}; }
  void SetUp(float x, float y, float z) { up = {x, y, z}; }
  void SetUp(const float* v) { up = {v[0], v[1], v[2]}; }
  // The rotation that turns the viewing direction onto `direction`.
  plat::render::Matrix RotationTo(plat::render::Vec3 direction) const;

  plat::render::Matrix view = plat::render::Matrix::Identity();
  plat::render::Vec3 eye, at, up;
  alignas(16) plat::render::Matrix projection = plat::render::Matrix::Identity();
};
