#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorLayer.h"
#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/StateHooks.h"
#include "engine/core/Asset.h"
#include "engine/core/Json.h"

namespace engine {

// A state machine description shared by animators: parameters, and layers of states with
// durations, pose keys, enter hooks and the transitions between them. Read from JSON:
//
//   {"parameters": [{"name": "Aim", "type": "bool"}, {"name": "Fire", "type": "trigger"}],
//    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//      "states": [{"name": "Idle", "duration": 1, "loop": true,
//                  "poses": [{"path": "Arms", "keys": [{"time": 0, "position": [0, 0, 0],
//                                                       "rotation": [0, 0, 0]}]}],
//                  "hooks": [{"type": "PlaySound", "clip": "clip:rifle_aim"}]}],
//      "transitions": [{"from": "Idle", "to": "Fire", "exitTime": 0.5,
//                       "conditions": [{"parameter": "Fire", "mode": "If"}]},
//                      {"from": "AnyState", "to": "Run", ...}]}]}
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view ANY_STATE_NAME = "AnyState";

    // Reads a controller file; the id is "animator:" + path. Errors name the file.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& path,
                                                          const AssetResolver& assets = {});
    static std::shared_ptr<const AnimatorController> Parse(std::string id, const Json& json,
                                                           const AssetResolver& assets = {});

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // -1 when there is no parameter or layer of that name.
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    // Number of pose tracks over all states; each has its own Slot.
    int PoseSlotCount() const { return _poseSlots; }

    explicit AnimatorController(std::string id) : Asset(std::move(id)) {}

private:
    void ReadParameters(const Json& json);
    AnimatorLayer ReadLayer(const Json& json, const AssetResolver& assets);
    static void IndexExits(AnimatorLayer& layer);
    AnimatorState ReadState(const Json& json, const AssetResolver& assets);
    PoseTrack ReadTrack(const Json& json);
    AnimatorTransition ReadTransition(const Json& json, const AnimatorLayer& layer) const;
    AnimatorCondition ReadCondition(const Json& json) const;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    int _poseSlots = 0;
};

}  // namespace engine
