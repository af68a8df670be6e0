#pragma once
// Pi and the conversions between radians and degrees: the game's angles are
// degrees, the standard functions work in radians. Several roundings of pi
// are kept on purpose. Aims, the cosine table and the facing of a velocity
// were each tuned with their own, and a change of one moves shots by a
// rounding step, so every caller names the one it uses.
namespace angles {

inline constexpr float kPi = 3.1415927f;            // the float nearest pi
inline constexpr float kAimPi = 3.1415f;            // aims at the player and the bullets' aims: shorter
inline constexpr double kPi64 = 3.141592653589793;  // the double nearest pi
// The cosine table's, slightly below pi, so its 90 degree entry is a tiny
// positive number rather than 0.
inline constexpr double kTablePi = 3.1415926535;

// radians * 180 / pi, rounded in that order.
inline float DegreesFromRadians(float radians, float pi = kPi) { return radians * 180.0f / pi; }
// radians / pi * 180: the same conversion rounded in the other order, which
// the boss objects that use it were tuned with.
inline float DegreesFromRadiansDividedFirst(float radians, float pi) { return radians / pi * 180.0f; }
// degrees * pi / 180, rounded in that order.
inline double RadiansFromDegrees(double degrees, double pi = kPi64) { return degrees * pi / 180.0; }

}  // namespace angles
