/*
 * Procedural clips for the humanoid: each clip function maps a time in seconds to a full pose,
 * with no state kept between calls. Most of them turn the time into a few eased weights with
 * ease_keys and blend joint angles by those weights through the arm, leg and spine helpers. The
 * helpers overwrite rotations instead of adding to them, so a clip that starts from the idle pose
 * must call idle first and then replace what it needs. humanoid_clips pairs the functions with
 * names and lengths, and the lengths have to agree with the times written inside the functions.
 */
#include "tools/modelgen/humanoid_motion.h"

#include <algorithm>
#include <cmath>

namespace olg::modelgen {

namespace {

constexpr float kTau = 6.28318530718f;

// side +1 is the character's left (+x), -1 its right.
// down: degrees the arm is lowered from the T pose; fwd: swing toward +z; elbow: forearm bent forward.
void arm(HumanPose& p, const float side, const float down, const float fwd, const float elbow,
         const float twist = 0.0f) {
    // The forearm is reached as base + 1, so it must directly follow the upper arm in the bone
    // numbering on both sides.
    const int base = side > 0.0f ? kLeftArm : kRightArm;
    // The rightmost factor acts first: twist about the arm's own T-pose axis, then lowering, then
    // the forward swing. Swapping them changes the meaning of the angles. At fwd 90 a lowered arm
    // points ahead, and whatever down lacks to 90 becomes sideways spread: down 80 leaves the arm
    // 10 degrees out to the side.
    p.rotation[base] = rot_x(-fwd) * rot_z(-side * down) * rot_x(twist);
    p.rotation[base + 1] = rot_y(-side * elbow);
}

// hip: thigh swung forward; knee: shin bent back; toe: foot tipped up; out: thigh spread sideways.
void leg(HumanPose& p, const float side, const float hip, const float knee, const float toe = 0.0f,
         const float out = 0.0f) {
    const int base = side > 0.0f ? kLeftUpLeg : kRightUpLeg;
    // The thigh swings forward before it is spread, and the side factor makes a positive out move
    // either leg away from the middle. Shin and foot are the next two bone indices.
    p.rotation[base] = rot_z(side * out) * rot_x(-hip);
    p.rotation[base + 1] = rot_x(knee);
    p.rotation[base + 2] = rot_x(-toe);
}

// Splits each angle over three stacked joints so the back curves instead of folding at one point.
// The shares add up to 1, so a lean of 10 becomes 4, 3 and 3 degrees. Positive lean tips forward,
// positive twist turns the chest to the character's left, and positive side tips it to the right.
void spine(HumanPose& p, const float lean, const float twist = 0.0f, const float side = 0.0f) {
    p.rotation[kSpine] = rot_x(lean * 0.4f) * rot_y(twist * 0.3f) * rot_z(side * 0.4f);
    p.rotation[kSpine1] = rot_x(lean * 0.3f) * rot_y(twist * 0.3f) * rot_z(side * 0.3f);
    p.rotation[kSpine2] = rot_x(lean * 0.3f) * rot_y(twist * 0.4f) * rot_z(side * 0.3f);
}

// Breathing on a 2 second sine, equal to the clip length, so the last key matches the first. At t
// = 0 the sine is zero, which makes idle(0) a steady base for other clips: arms lowered 76, swung
// 6, elbows 14. The head is still turned about 3.4 degrees there, and clips that leave the head
// alone keep that.
void idle(const float t, HumanPose& p) {
    const float b = std::sin(t / 2.0f * kTau);
    spine(p, 1.5f * b);
    // The nod cancels the spine's lean so the head stays level, and the turn runs out of phase
    // with the breath.
    p.rotation[kHead] = rot_x(-1.5f * b) * rot_y(4.0f * std::sin(t / 2.0f * kTau + 1.0f));
    arm(p, 1.0f, 76.0f + 2.0f * b, 6.0f, 14.0f + 3.0f * b);
    arm(p, -1.0f, 76.0f + 2.0f * b, 6.0f, 14.0f + 3.0f * b);
    leg(p, 1.0f, 2.0f, 3.0f, 0.0f, 2.0f);
    leg(p, -1.0f, 2.0f, 3.0f, 0.0f, 2.0f);
    p.hips = {0.0f, -0.006f * (0.5f + 0.5f * b), 0.0f};
}

// One cycle takes phase through a full turn. The side factor puts the legs half a cycle apart, and
// each arm swings against the leg on its side.
void gait(HumanPose& p, const float phase, const float stride, const float knee_lift, const float arm_swing,
          const float elbow, const float lean, const float bob) {
    const float s = std::sin(phase);
    for (const float side : {1.0f, -1.0f}) {
        const float ls = side * s;                       // this leg's swing, forward when positive
        const float lc = side * std::cos(phase);         // moving forward when positive
        // The knee bends most while the leg passes under the body moving forward, not at full
        // stride. For the left leg that is phase 0, where walking bends it 6 + 38 = 44 degrees.
        leg(p, side, stride * ls, 6.0f + knee_lift * std::max(0.0f, lc), 8.0f * std::max(0.0f, ls));
        arm(p, side, 78.0f, -arm_swing * ls, elbow + 0.3f * arm_swing * std::max(0.0f, -ls));
    }
    spine(p, lean, 8.0f * s);
    p.rotation[kHips] = rot_y(-6.0f * s);
    p.rotation[kHead] = rot_y(-4.0f * s) * rot_x(-lean * 0.5f);
    // The cosine runs at twice the phase because there are two steps per cycle. The hips are at
    // rest height as the legs pass and lowest, by bob, at full stride: 0.03 down at a quarter of
    // the walk.
    p.hips = {0.0f, bob * (std::cos(2.0f * phase) - 1.0f) * 0.5f, 0.0f};
}

void walking(const float t, HumanPose& p) { gait(p, t / 1.0f * kTau, 28.0f, 38.0f, 22.0f, 12.0f, 3.0f, 0.03f); }

// The 0.7 divisor must equal this clip's length in humanoid_clips, or the loop would not close.
void running(const float t, HumanPose& p) { gait(p, t / 0.7f * kTau, 46.0f, 75.0f, 45.0f, 80.0f, 14.0f, 0.06f); }

void chop(const float t, HumanPose& p) {
    idle(0.0f, p);
    const float raise = ease_keys(t, {{0.0f, 0.0f}, {0.35f, 1.0f}, {0.5f, 1.0f}, {0.62f, -0.3f}, {1.0f, 0.0f}});
    // raise 1: the right arm high over the head; below 0: the strike's end, arm forward and down.
    const float fwd = raise >= 0.0f ? 6.0f + 172.0f * raise : 6.0f - 180.0f * raise;
    arm(p, -1.0f, 80.0f, fwd, raise >= 0.0f ? 20.0f + 15.0f * raise : 20.0f - 80.0f * raise);
    arm(p, 1.0f, 70.0f, 25.0f, 55.0f);
    // The torso leans back 6 degrees with the right shoulder drawn back at the top, then tips
    // forward about 12 at raise -0.3.
    spine(p, 8.0f - 14.0f * raise, -25.0f * raise);
    leg(p, 1.0f, 18.0f, 12.0f);
    leg(p, -1.0f, -10.0f, 8.0f);
    p.hips = {0.0f, -0.04f, 0.04f * (1.0f - raise)};
}

// Both hands on one long haft: raised high over the head together, then brought down in front.
void chop_two_handed(const float t, HumanPose& p) {
    idle(0.0f, p);
    const float raise = ease_keys(t, {{0.0f, 0.0f}, {0.4f, 1.0f}, {0.5f, 1.0f}, {0.62f, -0.4f}, {1.0f, 0.0f}});
    const float fwd = raise >= 0.0f ? 10.0f + 160.0f * raise : 10.0f - 150.0f * raise;
    const float elbow = raise >= 0.0f ? 30.0f - 10.0f * raise : 30.0f + 40.0f * raise;
    // The arms get nearly the same swing and opposite twists so the hands stay together on the
    // haft. At raise 1 the right arm swings 170 and the left about 160.
    arm(p, -1.0f, 84.0f, fwd, elbow, 20.0f);
    arm(p, 1.0f, 84.0f, fwd * 0.94f, elbow + 10.0f, -20.0f);
    spine(p, 10.0f - 14.0f * raise);
    p.rotation[kHead] = rot_x(-8.0f * raise);
    leg(p, 1.0f, 22.0f, 20.0f, 0.0f, 8.0f);
    leg(p, -1.0f, -14.0f, 12.0f, 0.0f, 8.0f);
    p.hips = {0.0f, -0.08f + 0.03f * raise, 0.05f * (1.0f - raise)};
}

// A full turn on the spot with both arms swung wide: the big strike of heavy weapons.
void spin(const float t, HumanPose& p) {
    const float wind = ease_keys(t, {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.3f, 1.0f}, {0.8f, 0.0f}});
    const float turn = ease_keys(t, {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.8f, 1.0f}, {1.0f, 1.0f}});
    const float wide = ease_keys(t, {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}});
    // The turn ends at a full -360 degrees, the same facing as the start, so the clip finishes
    // without a snap. The fastest part moves about 41 degrees between keys at 24 per second, well
    // under the 180 at which interpolation would take the other way round.
    p.rotation[kHips] = rot_y(-360.0f * turn);
    // The chest first winds up against the direction of the turn, by 40 degrees, then trails to
    // -30 as wind fades while the arms are still wide.
    spine(p, 6.0f, 40.0f * wind - 30.0f * wide * (1.0f - wind));
    p.rotation[kHead] = rot_y(-10.0f * wide);
    arm(p, -1.0f, 76.0f - 66.0f * wide, 6.0f + 30.0f * wide, 14.0f - 10.0f * wide);
    arm(p, 1.0f, 76.0f - 56.0f * wide, 6.0f + 40.0f * wide, 14.0f + 20.0f * wide);
    leg(p, 1.0f, 25.0f * wide, 35.0f * wide, 0.0f, 12.0f * wide);
    leg(p, -1.0f, 25.0f * wide, 35.0f * wide, 0.0f, 12.0f * wide);
    p.hips = {0.0f, -0.12f * wide, 0.0f};
}

// A stock at the right shoulder, both hands forward, sighting over it; the shot kicks back.
void shoot_two_handed(const float t, HumanPose& p) {
    idle(0.0f, p);
    const float aim = ease_keys(t, {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}});
    // The kick peaks 0.05 s after it starts and fades by 0.7, inside the aim's hold from 0.25 to
    // 0.8, so recoil is added to a settled aim.
    const float kick = ease_keys(t, {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.5f, 1.0f}, {0.7f, 0.0f}});
    arm(p, -1.0f, 80.0f, 6.0f + 70.0f * aim, 14.0f + 86.0f * aim + 15.0f * kick, 30.0f * aim);
    arm(p, 1.0f, 80.0f - 10.0f * aim, 6.0f + 84.0f * aim, 14.0f + 16.0f * aim);
    spine(p, 4.0f * aim - 10.0f * kick, -35.0f * aim);
    // Turns the head back against the chest's -35 degrees so the face stays near the target, 5
    // degrees off.
    p.rotation[kHead] = rot_y(30.0f * aim) * rot_x(8.0f * aim);
    leg(p, 1.0f, 16.0f * aim, 12.0f * aim, 0.0f, 6.0f);
    leg(p, -1.0f, -12.0f * aim, 10.0f * aim, 0.0f, 6.0f);
    p.hips = {0.0f, -0.04f * aim, -0.03f * kick};
}

// One arm straight out toward the target, side-on; the wrist kicks up at the shot.
void shoot_one_handed(const float t, HumanPose& p) {
    idle(0.0f, p);
    const float aim = ease_keys(t, {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}});
    const float kick = ease_keys(t, {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.5f, 1.0f}, {0.7f, 0.0f}});
    arm(p, -1.0f, 80.0f - 8.0f * aim - 14.0f * kick, 6.0f + 84.0f * aim, 14.0f - 12.0f * aim + 20.0f * kick);
    arm(p, 1.0f, 76.0f, 6.0f - 20.0f * aim, 14.0f + 30.0f * aim);
    // The chest turns left to bring the right shoulder forward, and the head turns back 40 of
    // those 45 degrees.
    spine(p, -2.0f * kick, 45.0f * aim);
    p.rotation[kHead] = rot_y(-40.0f * aim);
    leg(p, 1.0f, -10.0f * aim, 8.0f * aim, 0.0f, 10.0f * aim);
    leg(p, -1.0f, 14.0f * aim, 10.0f * aim, 0.0f, 10.0f * aim);
    p.hips = {0.0f, -0.02f * aim, 0.0f};
}

// Both hands drawn in to the chest, then thrust forward, palms out, as the spell leaves them.
void spellcast(const float t, HumanPose& p) {
    idle(0.0f, p);
    const float gather = ease_keys(t, {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.42f, 1.0f}, {0.55f, 0.0f}});
    // Thrust rises over the same 0.42 to 0.55 in which gather falls, so the two weights add up to
    // 1 there. The elbows go from 124 degrees to 4 without a pause at the idle angle.
    const float thrust = ease_keys(t, {{0.0f, 0.0f}, {0.42f, 0.0f}, {0.55f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}});
    for (const float side : {1.0f, -1.0f})
        arm(p, side, 76.0f - 16.0f * thrust, 6.0f + 40.0f * gather + 84.0f * thrust, 14.0f + 110.0f * gather - 10.0f * thrust,
            -side * 40.0f * gather);
    spine(p, -10.0f * gather + 16.0f * thrust);
    p.rotation[kHead] = rot_x(-8.0f * thrust + 6.0f * gather);
    leg(p, 1.0f, 20.0f * thrust, 14.0f * thrust);
    leg(p, -1.0f, -12.0f * thrust, 8.0f * (gather + thrust));
    p.hips = {0.0f, -0.03f * gather - 0.05f * thrust, 0.06f * thrust};
}

// Overhand: the right arm cocked back and up, the body turned away, then whipped forward over the
// shoulder with a step of the left foot.
void throw_overhand(const float t, HumanPose& p) {
    idle(0.0f, p);
    const float cock = ease_keys(t, {{0.0f, 0.0f}, {0.35f, 1.0f}, {0.45f, 1.0f}, {0.58f, 0.0f}});
    const float fling = ease_keys(t, {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.58f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}});
    // A negative down lifts the arm above shoulder height: fully cocked it is 80 - 110 = -30,
    // swung 44 back with the elbow at 109. At full fling it is 20 down, 116 forward, and almost
    // straight at 4.
    arm(p, -1.0f, 80.0f - 110.0f * cock - 60.0f * fling, 6.0f - 50.0f * cock + 110.0f * fling,
        14.0f + 95.0f * cock - 10.0f * fling);
    arm(p, 1.0f, 76.0f - 20.0f * cock, 6.0f + 80.0f * cock - 40.0f * fling, 14.0f + 20.0f * cock);
    spine(p, -8.0f * cock + 22.0f * fling, 40.0f * cock - 35.0f * fling);
    p.rotation[kHead] = rot_y(-25.0f * cock + 20.0f * fling);
    leg(p, 1.0f, 30.0f * fling, 20.0f * fling + 10.0f * cock);
    leg(p, -1.0f, -16.0f * fling, 12.0f);
    p.hips = {0.0f, -0.04f * (cock + fling), 0.08f * fling - 0.04f * cock};
}

// Falls onto the back and stays there: fall reaches 1 at 1.0 s and holds to the end, so the last
// key is the lying pose and not a return to idle.
void death(const float t, HumanPose& p) {
    const float fall = ease_keys(t, {{0.0f, 0.0f}, {0.3f, 0.1f}, {1.0f, 1.0f}, {1.6f, 1.0f}});
    const float stagger = ease_keys(t, {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.7f, 0.3f}, {1.6f, 0.0f}});
    p.rotation[kHips] = rot_x(-88.0f * fall);
    spine(p, -15.0f * stagger, 0.0f, 6.0f * stagger);
    p.rotation[kHead] = rot_x(-20.0f * stagger + 10.0f * fall);
    arm(p, 1.0f, 70.0f - 50.0f * fall, 10.0f - 20.0f * fall, 20.0f);
    arm(p, -1.0f, 70.0f - 45.0f * fall, 10.0f - 25.0f * fall, 25.0f);
    // The stagger bends the knees early and gives way to a slight bend of 10 once down. The legs
    // use different shares of it so that they do not mirror each other.
    const float bend = 40.0f * stagger * (1.0f - fall) + 10.0f * fall;
    leg(p, 1.0f, bend, bend * 1.2f, 0.0f, 6.0f * fall);
    leg(p, -1.0f, bend * 0.6f, bend, 0.0f, 4.0f * fall);
    p.hips = {0.0f, -0.84f * fall, -0.4f * fall};
}

void hit(const float t, HumanPose& p) {
    // Only the legs survive from idle here, since the spine, head, arms and hips are all set again
    // below.
    idle(0.0f, p);
    const float k = ease_keys(t, {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.5f, 0.0f}});
    spine(p, -16.0f * k, 6.0f * k);
    p.rotation[kHead] = rot_x(-14.0f * k);
    arm(p, 1.0f, 70.0f - 20.0f * k, 10.0f + 15.0f * k, 30.0f * k);
    arm(p, -1.0f, 70.0f - 20.0f * k, 10.0f + 15.0f * k, 30.0f * k);
    p.hips = {0.0f, -0.02f * k, -0.06f * k};
}

void block(const float t, HumanPose& p) {
    const float k = ease_keys(t, {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.6f, 1.0f}, {0.8f, 0.0f}});
    idle(0.0f, p);
    // The left arm is the guard: at k = 1 it swings 76 forward with the elbow at 94, more than the
    // right arm's 36 and 64.
    arm(p, 1.0f, 76.0f + 10.0f * k, 6.0f + 70.0f * k, 14.0f + 80.0f * k, 30.0f * k);
    arm(p, -1.0f, 76.0f, 6.0f + 30.0f * k, 14.0f + 50.0f * k);
    spine(p, 10.0f * k, -10.0f * k);
    leg(p, 1.0f, 20.0f * k, 25.0f * k);
    leg(p, -1.0f, -8.0f * k, 20.0f * k);
    p.hips = {0.0f, -0.07f * k, 0.0f};
}

void cheer(const float t, HumanPose& p) {
    const float up = ease_keys(t, {{0.0f, 0.0f}, {0.25f, 1.0f}, {1.35f, 1.0f}, {1.6f, 0.0f}});
    // The absolute value turns each 0.8 s sine period into two hops, so the tops fall at 0.2, 0.6,
    // 1.0 and 1.4 s. Multiplying by up makes the first and last slightly lower.
    const float hop = std::abs(std::sin(t / 0.8f * kTau * 0.5f * 2.0f)) * up;
    arm(p, 1.0f, 76.0f - 140.0f * up, 10.0f * up, 14.0f + 10.0f * hop);
    arm(p, -1.0f, 76.0f - 140.0f * up, 10.0f * up, 14.0f + 10.0f * hop);
    spine(p, -6.0f * up);
    p.rotation[kHead] = rot_x(-12.0f * up);
    leg(p, 1.0f, 8.0f * (1.0f - hop), 14.0f * (1.0f - hop));
    leg(p, -1.0f, 8.0f * (1.0f - hop), 14.0f * (1.0f - hop));
    // Hips rise 0.08 at the top of a hop and dip 0.03 between hops, where the knees also bend.
    p.hips = {0.0f, 0.08f * hop - 0.03f * up * (1.0f - hop), 0.0f};
}

void dodge(const float t, HumanPose& p) {
    const float roll = ease_keys(t, {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.65f, 1.0f}, {0.8f, 1.0f}});
    const float tuck = ease_keys(t, {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.55f, 1.0f}, {0.8f, 0.0f}});
    // One whole forward turn, ending on the starting facing. The tuck is fully closed for most of
    // it and opens from 0.55 s, before the turn completes.
    p.rotation[kHips] = rot_x(360.0f * roll);
    spine(p, 35.0f * tuck);
    p.rotation[kHead] = rot_x(25.0f * tuck);
    arm(p, 1.0f, 76.0f, 6.0f + 50.0f * tuck, 14.0f + 90.0f * tuck);
    arm(p, -1.0f, 76.0f, 6.0f + 50.0f * tuck, 14.0f + 90.0f * tuck);
    leg(p, 1.0f, 100.0f * tuck, 130.0f * tuck);
    leg(p, -1.0f, 100.0f * tuck, 130.0f * tuck);
    // The hips drop with the tuck, so the folded body rolls low and is back at rest height by 0.8
    // s.
    p.hips = {0.0f, -0.5f * tuck, 0.0f};
}

void sit(const float t, HumanPose& p) {
    const float b = std::sin(t / 2.0f * kTau);
    spine(p, 4.0f + 1.5f * b);
    p.rotation[kHead] = rot_x(-2.0f - 1.5f * b);
    arm(p, 1.0f, 80.0f, 38.0f, 50.0f + 2.0f * b);
    arm(p, -1.0f, 80.0f, 38.0f, 50.0f + 2.0f * b);
    // Thighs level and knees bent back by the same 90 degrees, which leaves the shins hanging
    // straight down. The hips stay fixed while the upper body breathes, so the seat does not
    // slide.
    leg(p, 1.0f, 90.0f, 90.0f, 0.0f, 6.0f);
    leg(p, -1.0f, 90.0f, 90.0f, 0.0f, 6.0f);
    p.hips = {0.0f, -0.46f, -0.05f};
}

void two_handed_idle(const float t, HumanPose& p) {
    const float b = std::sin(t / 2.0f * kTau);
    // The chest is held 18 degrees to the right and the head turned back 14, so the gaze stays
    // almost ahead.
    spine(p, 6.0f + 1.5f * b, -18.0f);
    p.rotation[kHead] = rot_y(14.0f);
    arm(p, 1.0f, 66.0f, 40.0f, 70.0f + 3.0f * b);
    arm(p, -1.0f, 72.0f, 30.0f, 60.0f + 3.0f * b);
    leg(p, 1.0f, 14.0f, 16.0f, 0.0f, 8.0f);
    leg(p, -1.0f, -10.0f, 10.0f, 0.0f, 8.0f);
    p.hips = {0.0f, -0.05f - 0.006f * b, 0.0f};
}

void pick_up(const float t, HumanPose& p) {
    const float k = ease_keys(t, {{0.0f, 0.0f}, {0.45f, 1.0f}, {0.65f, 1.0f}, {1.1f, 0.0f}});
    spine(p, 45.0f * k);
    p.rotation[kHead] = rot_x(-15.0f * k);
    arm(p, -1.0f, 80.0f, 6.0f + 55.0f * k, 14.0f);
    arm(p, 1.0f, 76.0f, 6.0f + 20.0f * k, 20.0f);
    leg(p, 1.0f, 55.0f * k, 80.0f * k);
    leg(p, -1.0f, 40.0f * k, 70.0f * k);
    // The hips sink and move back as the chest folds 45 degrees forward, which keeps the weight
    // over the feet.
    p.hips = {0.0f, -0.28f * k, -0.08f * k};
}

}  // namespace

// Angles are in degrees about the model's axes: positive x tips the up direction toward +z,
// positive y turns the front toward +x, positive z tips up toward -x.
glm::quat rot_x(const float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat rot_y(const float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat rot_z(const float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// Eased curve through (time, value) keys. The list must not be empty and its times must ascend.
// Before the first key the first value holds, and after the last key the last one does.
float ease_keys(const float t, const std::initializer_list<std::pair<float, float>> keys) {
    const auto* first = keys.begin();
    if (t <= first->first) return first->second;
    for (const auto* k = first; k + 1 != keys.end(); ++k) {
        const auto& a = *k;
        const auto& b = *(k + 1);
        if (t <= b.first) {
            const float u = (t - a.first) / std::max(b.first - a.first, 1e-6f);
            // Smoothstep has zero slope at both ends, so motion comes to rest at every key and
            // equal neighbours make a hold. In chop, t = 0.0875 is a quarter of the way to 0.35
            // and gives a raise of about 0.16, not 0.25.
            const float s = u * u * (3.0f - 2.0f * u);
            return a.second + (b.second - a.second) * s;
        }
    }
    return (keys.end() - 1)->second;
}

// The table is built on the first call and shared afterwards, so callers may keep the reference.
// The second column is the length in seconds: looping clips need it to be a whole number of their
// periods, and the others need it to reach their last key.
const std::vector<MotionClip>& humanoid_clips() {
    static const std::vector<MotionClip> clips = {
        {"Idle", 2.0f, idle},
        {"Walking_A", 1.0f, walking},
        {"Running_A", 0.7f, running},
        {"1H_Melee_Attack_Chop", 1.0f, chop},
        {"2H_Melee_Attack_Chop", 1.0f, chop_two_handed},
        {"2H_Melee_Attack_Spin", 1.0f, spin},
        {"2H_Ranged_Shoot", 1.0f, shoot_two_handed},
        {"1H_Ranged_Shoot", 1.0f, shoot_one_handed},
        {"Spellcast_Shoot", 1.0f, spellcast},
        {"Throw", 1.0f, throw_overhand},
        {"Death_A", 1.6f, death},
        {"Hit_A", 0.5f, hit},
        {"Block", 0.8f, block},
        {"Cheer", 1.6f, cheer},
        {"Dodge_Forward", 0.8f, dodge},
        {"Sit_Chair_Idle", 2.0f, sit},
        {"2H_Melee_Idle", 2.0f, two_handed_idle},
        {"PickUp", 1.1f, pick_up},
    };
    return clips;
}

}  // namespace olg::modelgen
