/*
 * Gives the printable name for a single callback value.
 */
#include "engine/core/Callback.h"

namespace engine {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// callback added without a name. The results are string literals, which the caller must not free.
const char* CallbackName(Callback callback) {
    switch (callback) {
        case Callback::Awake:
            return "Awake";
        case Callback::OnEnable:
            return "OnEnable";
        case Callback::Start:
            return "Start";
        case Callback::FixedUpdate:
            return "FixedUpdate";
        case Callback::Update:
            return "Update";
        case Callback::LateUpdate:
            return "LateUpdate";
        case Callback::OnDisable:
            return "OnDisable";
        case Callback::OnDestroy:
            return "OnDestroy";
        case Callback::OnCollisionEnter:
            return "OnCollisionEnter";
        case Callback::OnCollisionStay:
            return "OnCollisionStay";
        case Callback::OnCollisionExit:
            return "OnCollisionExit";
        case Callback::OnTriggerEnter:
            return "OnTriggerEnter";
        case Callback::OnTriggerStay:
            return "OnTriggerStay";
        case Callback::OnTriggerExit:
            return "OnTriggerExit";
        case Callback::OnApplicationPause:
            return "OnApplicationPause";
        case Callback::OnApplicationQuit:
            return "OnApplicationQuit";
    }
    // Reached for a value that is not exactly one enumerator, such as two bits combined: Awake
    // with OnEnable is 3, which matches no case.
    return "?";
}

}  // namespace engine
