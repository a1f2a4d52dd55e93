/*
 * Supplies the flag arguments the plug-in does not vary, so that callers pass only what differs
 * between them, and adds small vector and string helpers that call no native. Some helpers build
 * on others: the control checks hash the input name on every call, PlayerPosition asks for the ped
 * first, and Attach unpacks its vectors into AttachEntity. Nothing is kept between calls, so a
 * changed player ped is picked up at the next one. A line test takes two calls in order:
 * StartLineTest, then ReadLineTest with the number it returned.
 */
#include "runtime/Wrappers.h"

#include <cstring>

Hash HashName(const char* name) {
    return CallNative<Native::GET_HASH_KEY>(name);
}

bool ControlPressed(const char* name) {
    return CallNative<Native::IS_CONTROL_PRESSED>(0, HashName(name));
}

bool ControlJustPressed(const char* name) {
    return CallNative<Native::IS_CONTROL_JUST_PRESSED>(0, HashName(name));
}

Vector3 GetEntityPosition(Entity entity, int flag) {
    return CallNative<Native::GET_ENTITY_COORDS>(entity, flag, 1);
}

void SetEntityPosition(Entity entity, float x, float y, float z) {
    CallNative<Native::SET_ENTITY_COORDS>(entity, x, y, z, 0, 0, 0, 1);
}

void SetEntityRotation(Entity entity, float x, float y, float z) {
    CallNative<Native::SET_ENTITY_ROTATION>(entity, x, y, z, 2, 1);
}

void SetEntityVisible(Entity entity, bool visible) {
    CallNative<Native::SET_ENTITY_VISIBLE>(entity, visible ? 1 : 0);
}

void AttachEntity(Entity entity, Entity target, float x, float y, float z, float rx, float ry,
                  float rz) {
    CallNative<Native::ATTACH_ENTITY_TO_ENTITY>(entity, target, 0, x, y, z, rx, ry, rz, 0, 1, 1, 0,
                                                0, 1, 0, 0);
}

// Only the third component of the force is filled, so callers push along that one axis; a negative
// force pushes the other way along it.
void ApplyForce(Entity entity, float force) {
    CallNative<Native::APPLY_FORCE_TO_ENTITY_CENTER_OF_MASS>(entity, 1, 0.0f, 0.0f, force, 1, 1, 1,
                                                             1);
}

void AddExplosion(float x, float y, float z, int kind) {
    CallNative<Native::ADD_EXPLOSION>(x, y, z, kind, 1.0f, 1, 0, 1.0f);
}

int StartLineTest(const Vector3& start, const Vector3& end, Entity ignored) {
    return CallNative<Native::START_EXPENSIVE_SYNCHRONOUS_SHAPE_TEST_LOS_PROBE>(
        start.x, start.y, start.z, end.x, end.y, end.z, -1, ignored, 1);
}

LineTestResult ReadLineTest(int test) {
    // `hit` starts at 0, so a result the native leaves unwritten reads as a line that met nothing.
    LineTestResult result;
    // The surface normal and the entity met are filled too; nothing here needs them.
    Vector3 normal;
    Entity entity = 0;
    CallNative<Native::GET_SHAPE_TEST_RESULT>(test, &result.hit, &result.position, &normal,
                                              &entity);
    return result;
}

void PlayDriverAnimation(Entity ped) {
    // Nothing here requests the animation dictionary: the caller must have it streamed in first.
    CallNative<Native::TASK_PLAY_ANIM>(ped, "script_re@check_point@small_cart", "int_loop_driver",
                                       8.0f, 1.0f, -1, 8193, 0.1f, 0, 0, 0, 0, 0);
}

Entity PlayerPed() {
    return CallNative<Native::PLAYER_PED_ID>();
}

Vector3 PlayerPosition() {
    return GetEntityPosition(PlayerPed(), 0);
}

void Hide(Entity entity) {
    CallNative<Native::SET_ENTITY_VISIBLE>(entity, 0);
}

void Attach(Entity child, Entity parent, const Vector3& offset, const Vector3& rotation) {
    AttachEntity(child, parent, offset.x, offset.y, offset.z, rotation.x, rotation.y, rotation.z);
}

Vector3 AddVectors(const Vector3& a, const Vector3& b) {
    Vector3 sum;
    sum.x = a.x + b.x;
    sum.y = a.y + b.y;
    sum.z = a.z + b.z;
    return sum;
}

Vector3 ScaleVector(const Vector3& v, float factor) {
    Vector3 scaled;
    scaled.x = v.x * factor;
    scaled.y = v.y * factor;
    scaled.z = v.z * factor;
    return scaled;
}

bool EqualsCString(const std::string& value, const char* text) {
    // `text` must not be null. Comparing lengths first keeps memcmp inside both buffers, and a
    // value holding a zero byte after "ab" has a greater size than "ab" and so differs from it.
    const std::size_t length = std::strlen(text);
    return value.size() == length && std::memcmp(value.data(), text, length) == 0;
}
