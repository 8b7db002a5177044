#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Contact.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Engine;

// Turns Bullet's contact manifolds after a step into enter, stay and exit callbacks per pair of
// colliders. Contacts are collected first and sent afterwards, each send checking that both
// colliders still exist, because a callback may destroy either of them. Only pairs that some
// component on either side could hear are kept, and their points are gathered only for the
// callback the step sends: most touches in a fight (bones and props on the floor) have no listener.
class ContactReporter {
public:
    ContactReporter();

    // A collision needs a dynamic body on one side; a trigger overlap needs a rigid body on one side.
    void Collect(btDispatcher& dispatcher);
    // A projectile met a collider in its sweep this step; the point's normal leaves the struck one.
    // Reported with the step's other contacts.
    void AddStrike(Collider& projectile, Collider& struck, const ContactPoint& point);
    void Dispatch(Engine& engine);

private:
    // One or more points of one manifold (or one strike) between the same two colliders.
    struct Touch {
        uint64_t Low;
        uint64_t High;
        uint32_t Order;
        Collider* A;
        Collider* B;
        bool Trigger;
        // b's points seen from a want their normals turned.
        bool Swapped;
        // The callbacks either side answers.
        CallbackSet Heard;
        // The manifold's points [First, First + Count), or the strike's `Point` without one.
        const btPersistentManifold* Manifold;
        uint16_t First;
        uint16_t Count;
        // As seen from `a`: the normal points from b towards a.
        ContactPoint Point;
    };
    struct Pair {
        uint64_t Low;
        uint64_t High;
        Ref<Collider> A;
        Ref<Collider> B;
        bool Trigger = false;
        // Someone hears this step's enter or stay; exits are looked up when they happen.
        bool Heard = false;
        // Velocity of b relative to a when the step began.
        Vector3 RelativeVelocity{0.0f};
        uint32_t First = 0;
        uint32_t Count = 0;
    };

    void AddManifold(const btPersistentManifold& manifold);
    // Opens a touch between c0 and c1 (for a manifold: at point `first`); its points are seen
    // from c0: their normals point from c1 towards c0.
    Touch& AddTouch(Collider& c0, Collider& c1, bool trigger, CallbackSet heard,
                    const btPersistentManifold* manifold, int first);
    // The touch's points as seen from its a, each pushed to `_fromA` and, turned, to `_fromB`.
    void GatherPoints(const Touch& touch);
    void GroupTouches();
    // The pair touched in the step before, as far as `_previous` was walked up to `from`.
    bool Continues(uint64_t low, uint64_t high, size_t& from) const;
    void Send(Engine& engine, const Pair& pair, Callback collision, Callback trigger, bool withContacts);
    void SendTo(Engine& engine, Collider& receiver, Collider& other, Callback callback,
                const Collision* collision);

    struct Strike {
        Collider* Projectile;
        Collider* Struck;
        ContactPoint Point;
    };

    std::vector<Touch> _touches;
    // Strikes wait here from the projectiles' flight until the step's contacts are collected.
    std::vector<Strike> _strikes;
    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    // Contact points of the current pairs as seen from a, and from b.
    std::vector<ContactPoint> _fromA;
    std::vector<ContactPoint> _fromB;
    // A step's touches and pairs up front: a list that first grows when a fight piles up would
    // take memory mid-step.
    static constexpr size_t ROOM = 256;
};

}  // namespace engine
