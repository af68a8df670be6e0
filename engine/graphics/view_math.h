#pragma once
// Left-handed view and projection matrices and the few vector helpers the
// device's default states and the mesh path's camera need (row vectors,
// matrices multiplied left to right).
#include "platform/render/types.h"

plat::render::Vec3 Normalize(plat::render::Vec3 v);
plat::render::Vec3 Cross(plat::render::Vec3 a, plat::render::Vec3 b);
float Dot(plat::render::Vec3 a, plat::render::Vec3 b);
plat::render::Matrix Multiply(const plat::render::Matrix& a, const plat::render::Matrix& b);
plat::render::Matrix Transpose(const plat::render::Matrix& m);
plat::render::Matrix LookAtLH(plat::render::Vec3 eye, plat::render::Vec3 at, plat::render::Vec3 up);
plat::render::Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// The rotation that turns direction `from` onto direction `to` (both made unit).
plat::render::Matrix RotationBetween(plat::render::Vec3 from, plat::render::Vec3 to);
