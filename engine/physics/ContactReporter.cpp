/*
 * Turns the contacts of one simulation step into enter, stay and exit callbacks. Collect flattens
 * manifolds and waiting strikes into touches, sorts them by the ids of their two colliders and
 * folds each run into one pair. Dispatch then walks these pairs against those of the step before,
 * and swaps the lists. Each step therefore needs its strikes added first, then one Collect, then
 * one Dispatch. Touches hold raw pointers and are read only within Collect; pairs hold Refs, since
 * they outlive the step and callbacks run while they are read.
 */
#include "engine/physics/ContactReporter.h"

#include <algorithm>
#include <span>

#include "engine/core/Engine.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

// Colliders closer than this count as touching, like resting contacts kept apart by the solver.
constexpr btScalar CONTACT_DISTANCE = 0.01f;

// Orders pairs by low id, then high id: (3, 9) comes before (4, 5), and (3, 5) before (3, 9). It
// must agree with the sort in Collect, because Continues and Dispatch walk the sorted lists with
// it.
bool Before(uint64_t lowA, uint64_t highA, uint64_t lowB, uint64_t highB) {
    return lowA != lowB ? lowA < lowB : highA < highB;
}

bool Reportable(const Collider& a, const Collider& b, bool trigger) {
    // For a trigger any attached body will do, dynamic or not.
    if (trigger) return BodyLink::AttachedBody(a) || BodyLink::AttachedBody(b);
    const auto dynamic = [](const Collider& c) {
        const Rigidbody* body = BodyLink::AttachedBody(c);
        return body && BodyLink::IsDynamicBody(*body);
    };
    return dynamic(a) || dynamic(b);
}

// A disabled collider counts as gone too, so disabling one inside a callback stops the sends that
// would still have followed for it.
bool Live(const Ref<Collider>& collider) {
    return collider && collider->IsActiveAndEnabled();
}

// The contact callbacks the collider's own object and its body's object answer.
CallbackSet Heard(const Collider& collider) {
    CallbackSet heard = collider.GetGameObject()->ContactCallbacks();
    if (const Rigidbody* body = BodyLink::AttachedBody(collider))
        heard |= body->GetGameObject()->ContactCallbacks();
    return heard;
}

}  // namespace

ContactReporter::ContactReporter() {
    _touches.reserve(ROOM);
    _strikes.reserve(ROOM);
    _current.reserve(ROOM);
    _previous.reserve(ROOM);
    _fromA.reserve(ROOM);
    _fromB.reserve(ROOM);
}

void ContactReporter::AddStrike(Collider& projectile, Collider& struck, const ContactPoint& point) {
    // Only the pointers are kept, so both colliders have to exist until the next Collect has read
    // them.
    _strikes.push_back({&projectile, &struck, point});
}

void ContactReporter::Collect(btDispatcher& dispatcher) {
    _touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) AddManifold(*dispatcher.getManifoldByIndexInternal(i));
    for (const Strike& strike : _strikes) {
        const CallbackSet heard = Heard(*strike.Projectile) | Heard(*strike.Struck);
        // Any collision callback keeps the strike: whether this is an enter or a stay is not known
        // before GroupTouches, and a listener for the exit alone still needs the pair recorded.
        if ((heard & COLLISION_CALLBACKS) == 0) continue;
        Touch& touch = AddTouch(*strike.Projectile, *strike.Struck, false, heard, nullptr, 0);
        touch.Point = strike.Point;
        // The normal arrives pointing from the struck collider to the projectile. When swapped,
        // the struck one is A, and the normal has to point towards A.
        if (touch.Swapped) touch.Point.Normal = -touch.Point.Normal;
    }
    _strikes.clear();
    // Gathering order breaks ties, which keeps each pair's points in order without the buffer a
    // stable sort would allocate every step.
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) {
        return x.Low != y.Low ? x.Low < y.Low : x.High != y.High ? x.High < y.High : x.Order < y.Order;
    });
    GroupTouches();
}

void ContactReporter::AddManifold(const btPersistentManifold& manifold) {
    const int contacts = manifold.getNumContacts();
    if (contacts == 0) return;
    const btCollisionObject* body0 = manifold.getBody0();
    const btCollisionObject* body1 = manifold.getBody1();
    const bool trigger = BodyLink::Trigger(body0) || BodyLink::Trigger(body1);
    // Triggers need real overlap or exact contact, solid pairs get a small allowance: points 0.004
    // apart touch between solids but not for a trigger.
    const btScalar reach = trigger ? btScalar(0) : CONTACT_DISTANCE;
    const CallbackSet kind = trigger ? TRIGGER_CALLBACKS : COLLISION_CALLBACKS;
    // Consecutive points between the same two colliders (nearly all of a manifold's) share one
    // touch, looked up once.
    constexpr size_t NONE = ~size_t(0);
    size_t open = NONE;
    for (int i = 0; i < contacts; ++i) {
        const btManifoldPoint& contact = manifold.getContactPoint(i);
        if (contact.getDistance() > reach) {
            // A touch covers an unbroken range of points, so a point out of reach ends it. Solid
            // distances of 0, 0.02 and 0 between the same colliders give two touches, at points 0
            // and 2, which GroupTouches joins again.
            open = NONE;
            continue;
        }
        // An open touch means point i - 1 was counted into it, so comparing with that point is
        // enough and i is at least 1 here.
        if (open != NONE && contact.m_index0 == manifold.getContactPoint(i - 1).m_index0 &&
            contact.m_index1 == manifold.getContactPoint(i - 1).m_index1) {
            ++_touches[open].Count;
            continue;
        }
        // Stays closed if one of the checks below skips this point, so that the next point is
        // looked up afresh instead of being counted into another pair's touch.
        open = NONE;
        Collider* c0 = BodyLink::OfHit(body0, contact.m_index0);
        Collider* c1 = BodyLink::OfHit(body1, contact.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const CallbackSet heard = Heard(*c0) | Heard(*c1);
        if ((heard & kind) == 0) continue;
        AddTouch(*c0, *c1, trigger, heard, &manifold, i);
        open = _touches.size() - 1;
    }
}

ContactReporter::Touch& ContactReporter::AddTouch(Collider& c0, Collider& c1, bool trigger, CallbackSet heard,
                                                  const btPersistentManifold* manifold, int first) {
    // The lower id becomes A, which gives a pair the same key whichever way round Bullet reports
    // it: c0 with id 12 and c1 with id 7 become Low 7, High 12, swapped. The reference returned
    // lasts only until the next touch is added, as the list may move.
    const bool swap = c1.InstanceId() < c0.InstanceId();
    Collider* a = swap ? &c1 : &c0;
    Collider* b = swap ? &c0 : &c1;
    return _touches.emplace_back(Touch{a->InstanceId(), b->InstanceId(),
                                       static_cast<uint32_t>(_touches.size()), a, b, trigger, swap, heard,
                                       manifold, static_cast<uint16_t>(first), 1, ContactPoint{}});
}

void ContactReporter::GatherPoints(const Touch& touch) {
    // A strike has no manifold and a Count of 1, so the loop runs once and takes its stored point.
    for (int k = 0; k < touch.Count; ++k) {
        ContactPoint seen = touch.Point;
        if (touch.Manifold) {
            const btManifoldPoint& contact = touch.Manifold->getContactPoint(touch.First + k);
            // Bullet's normal points from body1 towards body0.
            seen = {FromBullet((contact.getPositionWorldOnA() + contact.getPositionWorldOnB()) * 0.5f),
                    FromBullet(contact.m_normalWorldOnB), contact.getDistance()};
            if (touch.Swapped) seen.Normal = -seen.Normal;
        }
        // Both lists grow together, so one First and Count address the same points in either.
        _fromA.push_back(seen);
        seen.Normal = -seen.Normal;
        _fromB.push_back(seen);
    }
}

// Moves `from` forward only, so pairs must be asked for in ascending order. With (1, 2), (3, 4),
// (5, 6) before, asking for (3, 4) stops at index 1 and finds it; (4, 9) then stops at 2 and does
// not. On success `from` is left on the match, where GroupTouches reads it.
bool ContactReporter::Continues(uint64_t low, uint64_t high, size_t& from) const {
    while (from < _previous.size() && Before(_previous[from].Low, _previous[from].High, low, high)) ++from;
    return from < _previous.size() && _previous[from].Low == low && _previous[from].High == high;
}

void ContactReporter::GroupTouches() {
    _current.clear();
    _fromA.clear();
    _fromB.clear();
    size_t previous = 0;
    for (size_t i = 0; i < _touches.size();) {
        const Touch& first = _touches[i];
        size_t end = i + 1;
        while (end < _touches.size() && _touches[end].Low == first.Low && _touches[end].High == first.High)
            ++end;
        // A pair refused here is missing from `_current`, so if it was reported in the step
        // before, Dispatch ends it with an exit even while the shapes still touch.
        if (Reportable(*first.A, *first.B, first.Trigger)) {
            const bool stays = Continues(first.Low, first.High, previous);
            const Callback event = first.Trigger
                                       ? (stays ? Callback::OnTriggerStay : Callback::OnTriggerEnter)
                                       : (stays ? Callback::OnCollisionStay : Callback::OnCollisionEnter);
            Pair& pair = _current.emplace_back();
            pair.Low = first.Low;
            pair.High = first.High;
            pair.Trigger = first.Trigger;
            // An unheard pair stays in the list all the same: it makes the next step a stay rather
            // than an enter, and lets the exit be noticed.
            pair.Heard = Has(first.Heard, event);
            // A lasting pair hands its references on rather than taking new ones.
            Pair* before = stays ? &_previous[previous] : nullptr;
            // This empties the Refs of the earlier entry. Dispatch can bear that because it reads
            // only the ids of a previous pair that is matched, and sends exits from unmatched
            // ones, whose Refs were left in place.
            pair.A = before && before->A.Get() == first.A ? std::move(before->A) : Ref<Collider>(first.A);
            pair.B = before && before->B.Get() == first.B ? std::move(before->B) : Ref<Collider>(first.B);
            // Trigger callbacks carry neither velocity nor points, and nobody needs the points of
            // an unheard step.
            if (!first.Trigger) {
                pair.RelativeVelocity =
                    BodyLink::StepStartVelocity(*first.B) - BodyLink::StepStartVelocity(*first.A);
            }
            pair.First = static_cast<uint32_t>(_fromA.size());
            if (pair.Heard && !first.Trigger) {
                for (size_t k = i; k < end; ++k) GatherPoints(_touches[k]);
            }
            pair.Count = static_cast<uint32_t>(_fromA.size()) - pair.First;
        }
        i = end;
    }
}

void ContactReporter::Dispatch(Engine& engine) {
    size_t p = 0;
    size_t c = 0;
    // Merges two ascending lists, the lower key first: (1, 2), (3, 4) before and (3, 4), (5, 6)
    // now give an exit, a stay and an enter.
    while (p < _previous.size() || c < _current.size()) {
        const bool hasPrevious = p < _previous.size();
        const bool hasCurrent = c < _current.size();
        if (hasPrevious &&
            (!hasCurrent || Before(_previous[p].Low, _previous[p].High, _current[c].Low, _current[c].High))) {
            // Sent without looking at Heard, which speaks only for the enter or stay of its own
            // step; SendTo checks for listeners. No contacts go along, because the point lists
            // already hold the current step's points.
            Send(engine, _previous[p++], Callback::OnCollisionExit, Callback::OnTriggerExit, false);
        } else if (hasCurrent && hasPrevious && _previous[p].Low == _current[c].Low &&
                   _previous[p].High == _current[c].High) {
            ++p;
            const Pair& pair = _current[c++];
            if (pair.Heard) Send(engine, pair, Callback::OnCollisionStay, Callback::OnTriggerStay, true);
        } else {
            const Pair& pair = _current[c++];
            if (pair.Heard) Send(engine, pair, Callback::OnCollisionEnter, Callback::OnTriggerEnter, true);
        }
    }
    std::swap(_previous, _current);
}

void ContactReporter::Send(Engine& engine, const Pair& pair, Callback collision, Callback trigger,
                           bool withContacts) {
    if (!Live(pair.A) || !Live(pair.B)) return;
    if (pair.Trigger) {
        SendTo(engine, *pair.A, *pair.B, trigger, nullptr);
        if (Live(pair.A) && Live(pair.B)) SendTo(engine, *pair.B, *pair.A, trigger, nullptr);
        return;
    }
    const auto contacts = [&](const std::vector<ContactPoint>& points) {
        // The span looks into `_fromA` or `_fromB`, which the next Collect clears, so a receiver
        // can't keep it beyond that.
        return withContacts ? std::span<const ContactPoint>(points.data() + pair.First, pair.Count)
                            : std::span<const ContactPoint>();
    };
    Collision toA{pair.B.Get(), pair.B->GetGameObject(), pair.B->AttachedRigidbody(), pair.RelativeVelocity,
                  contacts(_fromA)};
    SendTo(engine, *pair.A, *pair.B, collision, &toA);
    if (!Live(pair.A) || !Live(pair.B)) return;
    // Seen from B the relative motion is reversed: with A moving at (3, 0, 0) and B at rest, A is
    // told (-3, 0, 0) and B (3, 0, 0).
    Collision toB{pair.A.Get(), pair.A->GetGameObject(), pair.A->AttachedRigidbody(), -pair.RelativeVelocity,
                  contacts(_fromB)};
    SendTo(engine, *pair.B, *pair.A, collision, &toB);
}

void ContactReporter::SendTo(Engine& engine, Collider& receiver, Collider& other, Callback callback,
                             const Collision* collision) {
    GameObject* own = receiver.GetGameObject();
    const Rigidbody* body = receiver.AttachedRigidbody();
    // Left null when the body sits on the collider's own object, which would otherwise get the
    // same callback twice.
    GameObject* bodyObject = body && body->GetGameObject() != own ? body->GetGameObject() : nullptr;
    const bool ownHears = Has(own->ContactCallbacks(), callback);
    if (!ownHears && !(bodyObject && Has(bodyObject->ContactCallbacks(), callback))) return;
    const auto deliver = [&](GameObject& target) {
        if (collision) {
            engine.SendCollision(target, callback, *collision);
        } else {
            engine.SendTrigger(target, callback, &other);
        }
    };
    // Taken before the first delivery, because that callback may destroy the body's object or
    // either collider, and the second delivery must then be dropped.
    Ref<Collider> self(&receiver);
    Ref<Collider> peer(&other);
    Ref<GameObject> bodyRef(bodyObject);
    if (ownHears) deliver(*own);
    // The body's object hears about its child colliders' contacts too, once.
    if (bodyObject && bodyRef && self && peer) deliver(*bodyObject);
}

}  // namespace engine
