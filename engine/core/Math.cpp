#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this length a vector is treated as having no direction.
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;
// When cos(pitch) drops below this, yaw and roll turn about the same axis and cannot be told apart.
constexpr float GIMBAL_COSINE = 5e-4f;
// Orientations closer than this (as a dot product) are blended linearly to avoid dividing by ~0.
constexpr float SLERP_LINEAR_THRESHOLD = 0.9995f;

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > SLERP_LINEAR_THRESHOLD) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    float weightA = std::sin((1.0f - t) * theta) / sinTheta;
    float weightB = std::sin(t * theta) / sinTheta;
    return glm::normalize(a * weightA + b * weightB);
}

// Wraps into [0, 360), where rounding could otherwise produce exactly 360.
float WrapDegrees(float degrees) {
    return Math::Repeat(degrees, 360.0f);
}

}  // namespace

Quaternion Math::LookRotation(Vector3 forward, Vector3 up) {
    float forwardLength = glm::length(forward);
    if (forwardLength < MIN_DIRECTION_LENGTH) return QuaternionIdentity();
    Vector3 f = forward / forwardLength;
    Vector3 right = glm::cross(up, f);
    float rightLength = glm::length(right);
    float upLength = glm::length(up);
    if (upLength < MIN_DIRECTION_LENGTH || rightLength < 1e-6f * upLength) {
        return FromToRotation(VECTOR_FORWARD, f);
    }
    right /= rightLength;
    Vector3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Math::Euler(Vector3 degrees) {
    Quaternion qx = glm::angleAxis(degrees.x * DEG_TO_RAD, VECTOR_RIGHT);
    Quaternion qy = glm::angleAxis(degrees.y * DEG_TO_RAD, VECTOR_UP);
    Quaternion qz = glm::angleAxis(degrees.z * DEG_TO_RAD, VECTOR_FORWARD);
    return qy * qx * qz;
}

Vector3 Math::EulerAngles(Quaternion rotation) {
    // For M = Ry * Rx * Rz: M[1][2] = -sin x, M[1][0] = cos x sin z, M[1][1] = cos x cos z,
    // M[0][2] = sin y cos x, M[2][2] = cos y cos x (row, column). glm indexes [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x = std::atan2(-m[2][1], cosX);
    float y;
    float z;
    if (cosX > GIMBAL_COSINE) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: put all of the turn into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * RAD_TO_DEG), WrapDegrees(y * RAD_TO_DEG), WrapDegrees(z * RAD_TO_DEG)};
}

Quaternion Math::AngleAxis(float degrees, Vector3 axis) {
    float length = glm::length(axis);
    if (length < MIN_DIRECTION_LENGTH) return QuaternionIdentity();
    return glm::angleAxis(degrees * DEG_TO_RAD, axis / length);
}

Quaternion Math::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Normalize(from);
    Vector3 b = Normalize(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return QuaternionIdentity();
    float cosine = glm::dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis works; prefer one that keeps up as up.
        Vector3 axis = Normalize(ProjectOnPlane(VECTOR_UP, a));
        if (axis == Vector3(0.0f)) axis = Normalize(ProjectOnPlane(VECTOR_RIGHT, a));
        return glm::angleAxis(PI, axis);
    }
    // Half-way quaternion: (1 + cos, a x b) normalises to the rotation by the angle between them.
    Vector3 axis = glm::cross(a, b);
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion Math::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

float Math::Angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation keeps small angles accurate, unlike acos of a dot product.
    Quaternion delta = glm::conjugate(a) * b;
    float sinHalf = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    return 2.0f * std::atan2(sinHalf, std::abs(delta.w)) * RAD_TO_DEG;
}

float Math::Angle(Vector3 from, Vector3 to) {
    if (glm::dot(from, from) == 0.0f || glm::dot(to, to) == 0.0f) return 0.0f;
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * RAD_TO_DEG;
}

Quaternion Math::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Math::Clamp(float value, float min, float max) {
    return std::max(min, std::min(value, max));
}

int Math::Clamp(int value, int min, int max) {
    return std::max(min, std::min(value, max));
}

float Math::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Math::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length);
    if (r < 0.0f) r += length;
    return r >= length ? 0.0f : r;
}

float Math::PingPong(float t, float length) {
    float r = Repeat(t, length * 2.0f);
    return length - std::abs(r - length);
}

bool Math::Approximately(float a, float b) {
    if (a == b) return true;
    float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
    return std::abs(a - b) <= tolerance;
}

float Math::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Math::DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Math::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (std::abs(delta) <= maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Math::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                       float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Cheap approximation of exp(-x) that stays stable for large steps.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        // Never pass the target: stop on it instead of springing back.
        result = originalTarget;
        currentVelocity = 0.0f;
    }
    return result;
}

float Math::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 Math::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 offset = target - current;
    float distance = glm::length(offset);
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + offset * (maxDistance / distance);
}

Vector3 Math::ClampMagnitude(Vector3 vector, float maxLength) {
    if (maxLength <= 0.0f) return Vector3(0.0f);
    float lengthSquared = glm::dot(vector, vector);
    if (lengthSquared <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(lengthSquared));
}

Vector3 Math::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    float normalSquared = glm::dot(planeNormal, planeNormal);
    if (normalSquared < MIN_DIRECTION_LENGTH * MIN_DIRECTION_LENGTH) return vector;
    return vector - planeNormal * (glm::dot(vector, planeNormal) / normalSquared);
}

float Math::Distance(Vector3 a, Vector3 b) {
    return glm::length(b - a);
}

Vector3 Math::Normalize(Vector3 vector) {
    float length = glm::length(vector);
    if (length < MIN_DIRECTION_LENGTH) return Vector3(0.0f);
    return vector / length;
}

}  // namespace engine
