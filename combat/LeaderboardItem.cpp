/*
 * Writes one ranking entry into the row's labels and picture. Start only reports missing labels,
 * so UpdateItem checks each part again before using it.
 */
#include "combat/LeaderboardItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RequiredParts.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LeaderboardItem::Start() {
    engine::RequiredParts parts(*this);
    parts.Need(_killsCountText, "_killsCountText").Need(_numberText, "_numberText");
    parts.AllFound();
}

void LeaderboardItem::UpdateItem(int kills, int number, std::shared_ptr<const engine::Sprite> icon,
                                 bool isCommandos, bool isPlayer) {
    if (_killsCountText) {
        _killsCountText->Color = isCommandos ? _commandosColor : _enemyColor;
        _killsCountText->Value = std::to_string(kills);
    }
    if (_numberText) _numberText->Value = std::to_string(number);
    if (_playerPopup) _playerPopup->SetActive(isPlayer);
    // The icon may be null, since a bot slot without a bot has none; it is then passed on as it
    // is.
    if (_icon) _icon->Sprite = std::move(icon);
}
