#pragma once

#include <limits>

#include "engine/core/Vector.h"

namespace engine {

// Scalar, vector and rotation helpers for gameplay code. Angles are in degrees; Euler angles are
// applied Z, then X, then Y (yaw outermost). Left-handed: +X right, +Y up, +Z forward, so a
// positive yaw turns forward towards right and a positive pitch turns forward downwards.
class Math {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG_TO_RAD = PI / 180.0f;
    static constexpr float RAD_TO_DEG = 180.0f / PI;
    static constexpr float POSITIVE_INFINITY = std::numeric_limits<float>::infinity();

    // Rotations.
    // Rotation whose +Z points along forward and whose +Y is as close to up as possible.
    // Zero forward gives identity; forward parallel to up (or zero up) turns +Z onto forward
    // along the shortest arc instead.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = VECTOR_UP);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    // Each angle in [0, 360). Near straight up or down, roll is folded into yaw and returned as 0.
    static Vector3 EulerAngles(Quaternion rotation);
    // Zero axis gives identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Shortest rotation turning the direction from onto the direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // t clamped to 0..1; always takes the shorter way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Angle between two orientations, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    // Angle between two directions, 0..180; 0 when either is zero.
    static float Angle(Vector3 from, Vector3 to);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Scalars.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Wraps t into [0, length); length must be positive.
    static float Repeat(float t, float length);
    // Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length);
    // Equal within a millionth, relative to the larger magnitude, or absolutely near zero.
    static bool Approximately(float a, float b);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    static float MoveTowards(float current, float target, float maxDelta);
    // Shortest signed difference from a to b, in (-180, 180].
    static float DeltaAngle(float a, float b);
    // Like MoveTowards, but goes the short way round the circle.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Critically damped spring towards target; currentVelocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = POSITIVE_INFINITY);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime, float maxSpeed = POSITIVE_INFINITY);

    // Vectors.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    // Removes the part of vector along the plane's normal; a zero normal leaves vector unchanged.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    static float Distance(Vector3 a, Vector3 b);
    // Unit vector, or zero when the input is too short to have a direction.
    static Vector3 Normalize(Vector3 vector);
};

}  // namespace engine
