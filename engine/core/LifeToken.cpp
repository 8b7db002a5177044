#include "engine/core/LifeToken.h"

namespace engine {

void LifeToken::Release(LifeToken* token) {
    if (token && --token->Handles == 0) delete token;
}

}  // namespace engine
