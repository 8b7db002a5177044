/*
 * Drops hits whose hitter type matches its own and passes the rest to the fighter, stamped with
 * its region.
 */
#include "combat/BodyPart.h"

#include "combat/Character.h"
#include "engine/core/RequiredParts.h"

void BodyPart::Start() {
    engine::RequiredParts parts(*this);
    parts.Need(character, "character");
    parts.AllFound();
}

void BodyPart::Hit(HitData data) {
    if (data.HitterType == _characterType || !character) return;
    data.BodyType = _bodyType;
    character->OnHit(data);
}
