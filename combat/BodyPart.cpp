#include "combat/BodyPart.h"

#include "combat/Character.h"

void BodyPart::Hit(HitData data) {
    if (data.HitterType == _characterType) return;
    data.BodyType = _bodyType;
    character->OnHit(data);
}
