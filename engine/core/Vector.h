#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Value types of the engine. Coordinates: +X right, +Y up, +Z forward, metres.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

inline constexpr Vector3 VECTOR_FORWARD{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 VECTOR_UP{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 VECTOR_RIGHT{1.0f, 0.0f, 0.0f};

inline Quaternion QuaternionIdentity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace engine
