#pragma once

#include "engine/core/Ref.h"
#include "kit/Initializable.h"
#include "kit/PlayerData.h"

namespace Tessivar {

// Keeps the kit's record under Constants::DATA_KEY in the game's key-value storage.
class SaveSystem : public Initializable {
public:
    // Where a stored record that cannot be read is kept, so that nothing of it is lost.
    static constexpr const char* UNREADABLE_KEY = "data_key.unreadable";

    PlayerData Data;

    static SaveSystem* Instance() { return _instance.Get(); }

    void Initialize() override;
    void LoadData();
    void SaveData() const;

private:
    void StartAfresh(const char* reason);

    static inline engine::Ref<SaveSystem> _instance;
};

}  // namespace Tessivar
