#include "combat/Leaderboard.h"

#include <string>

#include "combat/LeaderboardItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"

void Leaderboard::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap::Require(parts);
    parts.Need(_template && _template->GetComponent<LeaderboardItem>(), "_template with a LeaderboardItem");
    parts.AllFound();
}

int Leaderboard::RowsWanted(int entries) const {
    // A count outside 0..entries never stops the walk over the entries.
    return _maxItemsCount >= 0 && _maxItemsCount < entries ? _maxItemsCount : entries;
}

void Leaderboard::EnsureRows(int wanted) {
    // Rows are reused from match to match; a match with more fighters than any before gets the
    // missing rows, and rows beyond this match's fighters are hidden.
    while (static_cast<int>(_spawnedItems.size()) < wanted) {
        engine::GameObject* row = Instantiate(*_template, _parent.Get());
        _spawnedItems.emplace_back(row->GetComponent<LeaderboardItem>());
    }
    for (size_t i = 0; i < _spawnedItems.size(); ++i) {
        if (!_spawnedItems[i]) continue;
        engine::GameObject* row = _spawnedItems[i]->GetGameObject();
        row->SetActive(static_cast<int>(i) < wanted);
        StackRow(*row, static_cast<int>(i));
    }
}

void Leaderboard::StackRow(engine::GameObject& row, int index) {
    // Rows hang one under another from the container's top, each its own height apart.
    auto* rect = row.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float pitch = rect->SizeDelta.y + ROW_GAP;
    rect->AnchoredPosition = {rect->AnchoredPosition.x, -pitch * static_cast<float>(index)};
}

// Most kills first, ties in entry order. An insertion sort over the kept list: a few dozen
// entries, mostly in order already from the last kill, and no buffer from the heap per kill.
void Leaderboard::Order(const std::vector<Veltrum::GameData::LeaderboardItemData>& entries) {
    _order.clear();
    for (const auto& entry : entries) {
        size_t at = _order.size();
        while (at > 0 && _order[at - 1]->Kills < entry.Kills) --at;
        _order.insert(_order.begin() + static_cast<std::ptrdiff_t>(at), &entry);
    }
}

void Leaderboard::UpdateItems() {
    if (!Enabled()) return;
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    const int wanted = RowsWanted(static_cast<int>(game.LeaderboardItems.size()));
    EnsureRows(wanted);
    Order(game.LeaderboardItems);
    for (int index = 0; index < wanted; ++index) {
        const auto& entry = *_order[static_cast<size_t>(index)];
        _spawnedItems[static_cast<size_t>(index)]->UpdateItem(entry.Kills, index + 1, entry.Icon,
                                                              entry.IsCommandos, entry.IsPlayer);
    }
    if (_commandosScore) _commandosScore->Value = std::to_string(game.CommandosKills);
    if (_enemyScore) _enemyScore->Value = std::to_string(game.EnemiesKills);
}
