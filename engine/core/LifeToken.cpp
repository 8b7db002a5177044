#include "engine/core/LifeToken.h"

namespace engine {

void LifeToken::Release(LifeToken* token) {
    if (token && --token->handles == 0) delete token;
}

}  // namespace engine
