/*
 * Pins down the conventions of the maths helpers: left-handed axes with forward along +z, angles
 * in degrees, and Euler turns applied z, then x, then y. Many tests run a table of inputs through
 * one helper and compare within a tolerance. Rotations are judged by where they send a direction
 * or by the angle between them, not by their components, because a quaternion and its negation are
 * the same rotation. Degenerate input, such as zero vectors, opposite directions and empty ranges,
 * has a defined result that callers may rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // Bounds the length of the difference, not each axis. A NaN makes the comparison false and so
    // counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// A rotation must have length 1, or turning a vector would also scale it. NaN fails here too.
bool IsUnit(Quaternion q) {
    float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return std::abs(length - 1.0f) < 1e-4f;
}

struct ScalarCase {
    std::string name;
    // Computed while the table is being built, so the name is what tells a failing row apart.
    float actual;
    float expected;
};

void ExpectAll(const std::vector<ScalarCase>& cases, float tolerance = 1e-4f) {
    for (const ScalarCase& c : cases) EXPECT_NEAR(c.actual, c.expected, tolerance) << c.name;
}

TEST(Math, LookRotationPointsForwardWithUpKeptUpright) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Besides the plain axes there are directions that are not of unit length, a view almost
    // straight down, and up vectors that are not at right angles to forward.
    const Case cases[] = {
        {VECTOR_FORWARD, VECTOR_UP}, {VECTOR_RIGHT, VECTOR_UP},   {-VECTOR_FORWARD, VECTOR_UP},
        {{1, 2, 3}, VECTOR_UP},      {{0, -1, 0.01f}, VECTOR_UP}, {VECTOR_FORWARD, VECTOR_RIGHT},
        {{-4, 0.5f, -2}, {1, 1, 0}}, {VECTOR_UP, {0, 0.2f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z << " up "
                     << c.up.x << "," << c.up.y << "," << c.up.z);
        Quaternion q = Math::LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * VECTOR_FORWARD, Math::Normalize(c.forward)));
        // Only the part of up at right angles to forward can be kept. For forward (0, 1, 0) and up
        // (0, 0.2, -1) the y part drops out, which leaves (0, 0, -1).
        EXPECT_TRUE(Near(q * VECTOR_UP, Math::Normalize(Math::ProjectOnPlane(c.up, c.forward))));
        // Left-handed: right = up x forward.
        EXPECT_TRUE(Near(q * VECTOR_RIGHT, Math::Normalize(glm::cross(c.up, c.forward))));
    }
}

TEST(Math, LookRotationAgreesWithEulerYawAndPitch) {
    // Yaw turns clockwise seen from above: 90 degrees takes forward to right, and 180 takes it to
    // the back.
    EXPECT_NEAR(Math::Angle(Math::LookRotation(VECTOR_RIGHT), Math::Euler(0, 90, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Math::Angle(Math::LookRotation(-VECTOR_FORWARD), Math::Euler(0, 180, 0)), 0.0f, 0.01f);
    // Positive pitch looks down.
    EXPECT_NEAR(Math::Angle(Math::LookRotation({0, -1, 1}), Math::Euler(45, 0, 0)), 0.0f, 0.01f);
}

TEST(Math, LookRotationDegenerateInputsStayFinite) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Vector3 expectedForward;
    };
    // With up parallel to forward, or zero, their cross product is zero and gives no right axis,
    // yet forward must still be met. A zero forward, or one as short as 1e-9, falls back to the
    // default forward.
    const Case cases[] = {
        {VECTOR_UP, VECTOR_UP, VECTOR_UP},    {-VECTOR_UP, VECTOR_UP, -VECTOR_UP},
        {{0, 5, 0}, {0, 0.5f, 0}, VECTOR_UP}, {VECTOR_RIGHT, Zero, VECTOR_RIGHT},
        {Zero, VECTOR_UP, VECTOR_FORWARD},    {{1e-9f, 0, 0}, VECTOR_UP, VECTOR_FORWARD},
    };
    for (const Case& c : cases) {
        Quaternion q = Math::LookRotation(c.forward, c.up);
        // Must pass before the direction checks mean anything; a division by a zero length would
        // show up here as NaN.
        ASSERT_TRUE(IsUnit(q)) << q.w << " " << q.x << " " << q.y << " " << q.z;
        EXPECT_TRUE(Near(q * VECTOR_FORWARD, c.expectedForward));
    }
    // Looking straight up pitches the view rather than rolling it.
    EXPECT_TRUE(Near(Math::LookRotation(VECTOR_UP) * VECTOR_UP, -VECTOR_FORWARD));
}

TEST(Math, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The combined rows tell the orders apart. For (90, 90, 0), pitch first sends forward down and
    // yaw leaves it there; yaw first would send it right, where pitch about x no longer moves it.
    // For (90, 0, 90), roll takes right to up and pitch then takes up to forward.
    const Case cases[] = {
        {{0, 90, 0}, VECTOR_FORWARD, VECTOR_RIGHT},  // yaw turns right
        {{90, 0, 0}, VECTOR_FORWARD, -VECTOR_UP},    // pitch looks down
        {{-90, 0, 0}, VECTOR_FORWARD, VECTOR_UP},    {{0, 0, 90}, VECTOR_RIGHT, VECTOR_UP},  // roll
        {{90, 90, 0}, VECTOR_FORWARD, -VECTOR_UP},    // pitch before yaw
        {{0, 90, 90}, VECTOR_RIGHT, VECTOR_UP},       // roll before yaw
        {{90, 0, 90}, VECTOR_RIGHT, VECTOR_FORWARD},  // roll before pitch
        {{0, 450, 0}, VECTOR_FORWARD, VECTOR_RIGHT},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Math::Euler(c.euler) * c.input, c.expected))
            << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // In a quaternion product the rightmost factor acts first: 60 degrees about z, then 30 about
    // x, then 45 about y.
    Quaternion composed = Math::AngleAxis(45, VECTOR_UP) * Math::AngleAxis(30, VECTOR_RIGHT) *
                          Math::AngleAxis(60, VECTOR_FORWARD);
    EXPECT_NEAR(Math::Angle(Math::Euler(30, 45, 60), composed), 0.0f, 0.01f);
}

TEST(Math, EulerAnglesInvertsEulerWithinRange) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // The pitches stay within 90 degrees of level, 300 being -60 and 271 being -89. Beyond that, a
    // different triple describes the same orientation: pitch 100 equals pitch 80 with yaw and roll
    // half a turn further. Results are wrapped into one turn, so -10 comes back as 350 and 400 as
    // 40.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{80, 359, 1}, {80, 359, 1}},
        {{300, 180, 270}, {300, 180, 270}},
        {{45, 400, -720}, {45, 40, 0}},
        {{-89, 5, 175}, {271, 5, 175}},
    };
    for (const Case& c : cases) {
        Vector3 angles = Math::EulerAngles(Math::Euler(c.input));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
            // Compares around the circle, so 359.999 counts as close to 0 where a plain difference
            // would be almost 360.
            EXPECT_NEAR(Math::DeltaAngle(angles[axis], c.expected[axis]), 0.0f, 0.01f)
                << "input " << c.input.x << "," << c.input.y << "," << c.input.z << " axis " << axis;
        }
    }
}

TEST(Math, EulerAnglesReproduceAnyOrientationIncludingStraightUpAndDown) {
    // Straight up or down, yaw and roll turn about the same line, so many triples give one
    // orientation. That is why the rotation rebuilt from the angles is compared and not the angles
    // themselves.
    std::vector<Quaternion> rotations = {Math::Euler(90, 30, 20), Math::Euler(270, 10, 50),
                                         Math::Euler(89.99f, 120, -40), Math::LookRotation(-VECTOR_UP)};
    Random random(7);
    for (int i = 0; i < 500; ++i) rotations.push_back(random.Rotation());
    for (Quaternion q : rotations) {
        Vector3 angles = Math::EulerAngles(q);
        ASSERT_FALSE(std::isnan(angles.x) || std::isnan(angles.y) || std::isnan(angles.z));
        EXPECT_NEAR(Math::Angle(Math::Euler(angles), q), 0.0f, 0.05f)
            << "angles " << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST(Math, AngleAxisNormalisesItsAxis) {
    // An axis of length 3 must turn just as a unit axis does.
    EXPECT_TRUE(Near(Math::AngleAxis(90, {0, 3, 0}) * VECTOR_FORWARD, VECTOR_RIGHT));
    // A zero axis has no direction to turn about, so the result is no turn at all.
    EXPECT_TRUE(Near(Math::AngleAxis(90, Zero) * VECTOR_FORWARD, VECTOR_FORWARD));
}

TEST(Math, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // The last three rows are opposite directions. Their cross product is zero, so it cannot
    // supply the axis and one has to be chosen another way.
    const Case cases[] = {
        {VECTOR_FORWARD, VECTOR_RIGHT},    {{1, 2, 3}, {-3, 0.5f, 2}}, {VECTOR_FORWARD, {0, 0, 4}},
        {VECTOR_FORWARD, -VECTOR_FORWARD}, {VECTOR_UP, -VECTOR_UP},    {{1, 1, 0}, {-2, -2, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q = Math::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Math::Normalize(c.from), Math::Normalize(c.to)));
        // The rotation may turn no further than the angle between the two directions, which rules
        // out an added twist about the target.
        EXPECT_NEAR(Math::Angle(QuaternionIdentity(), q), Math::Angle(c.from, c.to), 0.01f);
    }
    // Turning around horizontally keeps up as up.
    EXPECT_TRUE(Near(Math::FromToRotation(VECTOR_FORWARD, -VECTOR_FORWARD) * VECTOR_UP, VECTOR_UP));
}

TEST(Math, AngleBetweenRotationsTakesTheShortWay) {
    // The base rotation for three rows: against itself, against its negation, which must count as
    // no difference, and against itself with a tiny turn of 0.1 degrees added. That last one is
    // hard to measure through acos, since the cosine is so near 1 that a float has few digits left
    // for it.
    Quaternion yaw90 = Math::AngleAxis(90, VECTOR_UP);
    ExpectAll(
        {
            {"same", Math::Angle(yaw90, yaw90), 0},
            {"negated quaternion is the same rotation", Math::Angle(yaw90, -yaw90), 0},
            {"30", Math::Angle(QuaternionIdentity(), Math::AngleAxis(30, {1, 1, 0})), 30},
            {"179", Math::Angle(QuaternionIdentity(), Math::AngleAxis(179, VECTOR_RIGHT)), 179},
            {"180", Math::Angle(QuaternionIdentity(), Math::AngleAxis(180, VECTOR_RIGHT)), 180},
            {"270 is 90 the other way", Math::Angle(QuaternionIdentity(), Math::AngleAxis(270, VECTOR_UP)),
             90},
            {"small", Math::Angle(yaw90, yaw90 * Math::AngleAxis(0.1f, VECTOR_RIGHT)), 0.1f},
        },
        2e-3f);
}

TEST(Math, AngleBetweenDirections) {
    // The small case is 0.001 radians, which is 0.0572958 degrees. A zero vector has no direction,
    // so its angle to anything is given as 0 and not as NaN.
    ExpectAll(
        {
            {"perpendicular", Math::Angle(VECTOR_FORWARD, VECTOR_RIGHT), 90},
            {"opposite", Math::Angle(VECTOR_FORWARD, -VECTOR_FORWARD), 180},
            {"same direction, other length", Math::Angle(VECTOR_FORWARD, {0, 0, 3}), 0},
            {"diagonal", Math::Angle(VECTOR_FORWARD, {1, 0, 1}), 45},
            {"small", Math::Angle(VECTOR_RIGHT, {1, 0.001f, 0}), 0.0572958f},
            {"zero from", Math::Angle(Zero, VECTOR_RIGHT), 0},
            {"zero to a negative vector", Math::Angle(Zero, {-1, -1, -1}), 0},
        },
        1e-3f);
}

TEST(Math, SlerpClampsAndTakesTheShortWay) {
    Quaternion a = QuaternionIdentity();
    Quaternion b = Math::AngleAxis(90, VECTOR_UP);
    // t is held to 0..1, so -1 gives a and 2 gives b. Heading for -b without flipping its sign
    // would go the 270-degree way round, and the half-way point would be 135 degrees from a, not
    // 45.
    ExpectAll(
        {
            {"t below 0", Math::Angle(Math::Slerp(a, b, -1), a), 0},
            {"t 0", Math::Angle(Math::Slerp(a, b, 0), a), 0},
            {"half way from a", Math::Angle(Math::Slerp(a, b, 0.5f), a), 45},
            {"half way to b", Math::Angle(Math::Slerp(a, b, 0.5f), b), 45},
            {"t 1", Math::Angle(Math::Slerp(a, b, 1), b), 0},
            {"t above 1", Math::Angle(Math::Slerp(a, b, 2), b), 0},
            {"negated target, half way", Math::Angle(Math::Slerp(a, -b, 0.5f), a), 45},
            {"nearly equal", Math::Angle(Math::Slerp(a, Math::AngleAxis(0.5f, VECTOR_UP), 0.5f), a), 0.25f},
        },
        0.01f);
    // An angle alone does not say which way the turn went, so the direction of forward is checked
    // as well.
    EXPECT_TRUE(
        Near(Math::Slerp(a, -b, 0.5f) * VECTOR_FORWARD, Math::AngleAxis(45, VECTOR_UP) * VECTOR_FORWARD));
}

TEST(Math, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion from = Math::Euler(0, 10, 0);
    Quaternion to = Math::Euler(0, 100, 0);
    // The gap is 90 degrees: a step of 30 leaves 60, a limit of 120 stops on the target, and a
    // limit of 0 stays put.
    Quaternion step = Math::RotateTowards(from, to, 30);
    EXPECT_NEAR(Math::Angle(from, step), 30, 0.01f);
    EXPECT_NEAR(Math::Angle(step, to), 60, 0.01f);
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(from, to, 120), to), 0, 0.01f);
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(from, to, 0), from), 0, 0.01f);
}

TEST(Math, AnglesWrapTheShortWay) {
    // DeltaAngle lies above -180 and up to 180, so a half turn is positive from either side. From
    // 350 to 10 the raw difference of -340 becomes 20, and an arriving MoveTowardsAngle gives the
    // target itself, 10, not 370. PingPong with length 2 repeats every 4: 3 is on the way down and
    // gives 1, and -1 is the same point as 3.
    ExpectAll({
        {"DeltaAngle 0 90", Math::DeltaAngle(0, 90), 90},
        {"DeltaAngle 90 0", Math::DeltaAngle(90, 0), -90},
        {"DeltaAngle across zero up", Math::DeltaAngle(350, 10), 20},
        {"DeltaAngle across zero down", Math::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn is positive", Math::DeltaAngle(0, 180), 180},
        {"DeltaAngle half turn back is positive", Math::DeltaAngle(180, 0), 180},
        {"DeltaAngle -180", Math::DeltaAngle(0, -180), 180},
        {"DeltaAngle many turns", Math::DeltaAngle(720, 10), 10},
        {"DeltaAngle 0 540", Math::DeltaAngle(0, 540), 180},
        {"MoveTowardsAngle across zero", Math::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle arrives", Math::MoveTowardsAngle(350, 10, 30), 10},
        {"MoveTowardsAngle down", Math::MoveTowardsAngle(10, 350, 5), 5},
        {"Repeat above", Math::Repeat(370, 360), 10},
        {"Repeat below", Math::Repeat(-10, 360), 350},
        {"Repeat exact length", Math::Repeat(360, 360), 0},
        {"Repeat fraction", Math::Repeat(5.5f, 2), 1.5f},
        {"PingPong 0", Math::PingPong(0, 2), 0},
        {"PingPong rising", Math::PingPong(1, 2), 1},
        {"PingPong top", Math::PingPong(2, 2), 2},
        {"PingPong falling", Math::PingPong(3, 2), 1},
        {"PingPong back at 0", Math::PingPong(4, 2), 0},
        {"PingPong negative", Math::PingPong(-1, 2), 1},
    });
    // Rounding must not produce the length itself.
    float wrapped = Math::Repeat(-1e-8f, 360);
    // Near 360 floats are about 0.00003 apart, so 360 - 0.00000001 rounds to 360 itself, which is
    // outside the range.
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f);
    EXPECT_GT(Math::DeltaAngle(0, -180), 0.0f);
}

TEST(Math, ScalarHelpers) {
    // InverseLerp also takes a reversed range: (3.5 - 4) / (2 - 4) is 0.25. An empty range gives 0
    // where the division would be 0 / 0, and Sign counts zero as positive.
    ExpectAll({
        {"Lerp", Math::Lerp(2, 4, 0.25f), 2.5f},
        {"Lerp clamps low", Math::Lerp(2, 4, -1), 2},
        {"Lerp clamps high", Math::Lerp(2, 4, 3), 4},
        {"LerpUnclamped", Math::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Math::InverseLerp(2, 4, 3.5f), 0.75f},
        {"InverseLerp reversed", Math::InverseLerp(4, 2, 3.5f), 0.25f},
        {"InverseLerp clamps", Math::InverseLerp(2, 4, 9), 1},
        {"InverseLerp empty range", Math::InverseLerp(3, 3, 3), 0},
        {"Clamp low", Math::Clamp(-1.0f, 0.0f, 2.0f), 0},
        {"Clamp high", Math::Clamp(5.0f, 0.0f, 2.0f), 2},
        {"Clamp int", static_cast<float>(Math::Clamp(7, 1, 5)), 5},
        {"Clamp01", Math::Clamp01(1.5f), 1},
        {"MoveTowards", Math::MoveTowards(0, 10, 3), 3},
        {"MoveTowards down", Math::MoveTowards(10, 0, 3), 7},
        {"MoveTowards arrives", Math::MoveTowards(0, 10, 30), 10},
        {"MoveTowards already there", Math::MoveTowards(5, 5, 1), 5},
        {"Sign of zero", Math::Sign(0), 1},
        {"Sign negative", Math::Sign(-0.5f), -1},
        {"Sign positive", Math::Sign(3), 1},
        {"Deg2Rad", 180 * Math::DEG_TO_RAD, 3.14159265f},
        {"Rad2Deg", Math::PI * Math::RAD_TO_DEG, 180},
    });
    // The allowed difference grows with the values: 0.5 passes at a million, while 0.001 fails at
    // 1. Around zero a small fixed allowance takes over, which lets 1e-7 through but not 1e-4.
    EXPECT_TRUE(Math::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Math::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Math::Approximately(0, 1e-7f));
    EXPECT_FALSE(Math::Approximately(1, 1.001f));
    EXPECT_FALSE(Math::Approximately(0, 1e-4f));
}

TEST(Math, VectorHelpers) {
    // (3, 4, 0) has length 5, so a limit of 2 scales it by 0.4 to (1.2, 1.6, 0). The MoveTowards
    // step of 2 below gives the same numbers.
    EXPECT_TRUE(Near(Math::ClampMagnitude({3, 4, 0}, 2), {1.2f, 1.6f, 0}));
    EXPECT_TRUE(Near(Math::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    // The normal need not be of unit length. A zero normal describes no plane, and the vector
    // comes back unchanged.
    EXPECT_TRUE(Near(Math::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(Math::ProjectOnPlane({1, 2, 3}, Zero), {1, 2, 3}));
    EXPECT_TRUE(Near(Math::Normalize({0, 0, -7}), -VECTOR_FORWARD));
    // Compared exactly: a zero vector, or one as short as 1e-7, gives zero and is not blown up to
    // unit length.
    EXPECT_EQ(Math::Normalize(Zero), Zero);
    EXPECT_EQ(Math::Normalize({1e-7f, 0, 0}), Zero);
    EXPECT_FLOAT_EQ(Math::Distance({1, 1, 1}, {4, 5, 1}), 5);
    EXPECT_TRUE(Near(Math::MoveTowards(Zero, {3, 4, 0}, 2), {1.2f, 1.6f, 0}));
    EXPECT_TRUE(Near(Math::MoveTowards(Zero, {3, 4, 0}, 6), {3, 4, 0}));
    EXPECT_TRUE(Near(Math::Lerp(Zero, {2, 4, 6}, 0.5f), {1, 2, 3}));
}

// Expected state after one call of SmoothDamp.
struct DampStep {
    float position;
    float velocity;
};

// Positions and velocities worked out by hand from the damping formula.
TEST(Math, SmoothDampFollowsTheDampingFormulaStepByStep) {
    struct Case {
        std::string name;
        float start;
        float target;
        float smoothTime;
        float deltaTime;
        float maxSpeed;
        std::vector<DampStep> steps;
    };
    // In the last case the speed limit of 2 over a smooth time of 1 lets only 2 units of the
    // distance count. While the target is further away than that, each step sees the same pull, so
    // the velocity holds at 1.4732965.
    const Case cases[] = {
        {"rising, half-second steps",
         0,
         10,
         1,
         0.5f,
         Math::POSITIVE_INFINITY,
         {{2.6335175f, 7.3664825f},
          {5.9301202f, 5.4265064f},
          {8.0012868f, 2.9980699f},
          {9.0797821f, 1.4723486f}}},
        {"falling, frame steps",
         10,
         -2,
         0.3f,
         1.0f / 30,
         Math::POSITIVE_INFINITY,
         {{9.7473851f, -14.2392546f},
          {9.1199198f, -22.8100919f},
          {8.2768341f, -27.4048909f},
          {7.3288217f, -29.2668915f}}},
        {"speed limited",
         0,
         10,
         1,
         0.5f,
         2,
         {{0.5267035f, 1.4732965f}, {1.3247323f, 1.4732965f}, {2.1227611f, 1.4732965f}}},
    };
    for (const Case& c : cases) {
        float position = c.start;
        float velocity = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // SmoothDamp reads and rewrites velocity, and the new position goes into the next
            // call, so an error in one step carries into those after it. A caller must keep one
            // velocity for each value it damps.
            position = Math::SmoothDamp(position, c.target, velocity, c.smoothTime, c.deltaTime, c.maxSpeed);
            EXPECT_NEAR(position, c.steps[i].position, 1e-4f) << c.name << " step " << i;
            EXPECT_NEAR(velocity, c.steps[i].velocity, 1e-4f) << c.name << " step " << i;
        }
    }
}

TEST(Math, SmoothDampStopsOnTheTargetInsteadOfOvershooting) {
    struct Case {
        std::string name;
        float current;
        float target;
        float velocity;
    };
    // At speed 100 and only 1 unit away, a half-second step would run far past the target. The
    // result must be the target exactly and the velocity zero, or the value would drift on in the
    // next frame.
    const Case cases[] = {
        {"rushing up", 0, 1, 100},
        {"rushing down", 0, -1, -100},
        {"already there, at rest", 5, 5, 0},
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        EXPECT_EQ(Math::SmoothDamp(c.current, c.target, velocity, 1, 0.5f), c.target) << c.name;
        EXPECT_EQ(velocity, 0.0f) << c.name;
    }
    // A paused frame moves nothing and keeps the velocity.
    float velocity = 3;
    // A velocity worked out as distance over time would be 0 / 0 here.
    EXPECT_EQ(Math::SmoothDamp(2, 10, velocity, 1, 0), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
    // A zero smooth time is treated as very short, not divided by.
    velocity = 0;
    EXPECT_NEAR(Math::SmoothDamp(0, 10, velocity, 0, 1.0f / 60), 10.0f, 1e-3f);
}

TEST(Math, SmoothDampAngleGoesTheShortWayRound) {
    float angle = 350;
    float velocity = 0;
    angle = Math::SmoothDampAngle(angle, 10, velocity, 0.2f, 1.0f / 30);
    // From 350 to 10 the short way is 20 degrees upwards, so the first step must rise; going down
    // would mean the long way of 340.
    EXPECT_GT(angle, 350.0f);
    EXPECT_GT(velocity, 0.0f);
    // Ten seconds in all, fifty smooth times, is ample for settling. The angle may end up near 370
    // and not 10, which is why the check goes through DeltaAngle.
    for (int i = 0; i < 300; ++i) angle = Math::SmoothDampAngle(angle, 10, velocity, 0.2f, 1.0f / 30);
    EXPECT_NEAR(Math::DeltaAngle(angle, 10), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
