#include "engine/graphics/view_camera.h"

#include "engine/graphics/view_math.h"
#include "engine/util/angles.h"

// The eye, look-at and up points are stored, and only UpdateView rebuilds the view matrix from
// them, so the setters take effect once it is called. RotationTo reads the eye-to-look-at
// direction.
void CViewCamera::Init() {
  eye = {0.0f, 0.0f, 300.0f};
  at = {0.0f, 0.0f, 0.0f};
  up = {0.0f, 1.0f, 0.0f};
  UpdateView();
  SetProjection(angles::kPi / 4.0f, 4.0f / 3.0f, 50.0f, 150000.0f);
}

void CViewCamera::UpdateView() { view = LookAtLH(eye, at, up); }

void CViewCamera::SetProjection(float fieldOfViewY, float aspect, float zNear, float zFar) {
  projection = PerspectiveFovLH(fieldOfViewY, aspect, zNear, zFar);
}

plat::render::Matrix CViewCamera::RotationTo(plat::render::Vec3 direction) const {
  return RotationBetween(plat::render::Vec3{at.x - eye.x, at.y - eye.y, at.z - eye.z}, direction);
}
