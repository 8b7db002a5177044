#pragma once

#include <string>

// How the game introduces itself to the advert mediation service; kept among the resources so
// the key can change per build without touching code.
struct AdvertisementSettings {
    std::string APP_KEY;
};
