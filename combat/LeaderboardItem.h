#pragma once

#include <memory>

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

// One row of the leaderboard: rank, picture and kills coloured by side.
class LeaderboardItem : public engine::Behaviour {
public:
    void Start() override;
    // Without its labels the row shows what it can; the missing ones are reported at start.
    void UpdateItem(int kills, int number, std::shared_ptr<const engine::Sprite> icon, bool isCommandos,
                    bool isPlayer);

private:
    friend class CombatRegistration;

    engine::Ref<engine::Text> _killsCountText;
    engine::Ref<engine::Text> _numberText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _playerPopup;
    engine::Color _commandosColor{0.3f, 0.6f, 1.0f, 1.0f};
    engine::Color _enemyColor{1.0f, 0.3f, 0.25f, 1.0f};
};
