// Typed helpers around the natives that several parts of the plug-in call. Each makes one
// native call and returns its result unchanged: no state, no retries, no checks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Native.h"

Hash HashName(const char* name);
// A control of pad 0 by its input name: held this frame, or gone down this frame.
bool ControlPressed(const char* name);
bool ControlJustPressed(const char* name);

// Speeds are measured in metres a second; configurations and the speedometer speak miles
// an hour.
constexpr float kMilesPerHourPerMetrePerSecond = 2.23694f;
Vector3 GetEntityPosition(Entity entity, int flag);
void SetEntityPosition(Entity entity, float x, float y, float z);
void SetEntityRotation(Entity entity, float x, float y, float z);
void SetEntityVisible(Entity entity, bool visible);
void AttachEntity(Entity entity, Entity target, float x, float y, float z, float rx, float ry,
                  float rz);
void ApplyForce(Entity entity, float force);
void AddExplosion(float x, float y, float z, int kind);
int StartLineTest(const Vector3& start, const Vector3& end, Entity ignored);

// What a line test met: `hit` is non-zero when the line met something, at `position`.
struct LineTestResult {
    std::int32_t hit = 0;
    Vector3 position;
};
// Asks for the result of a line test; the game has it ready in the frame the test started.
LineTestResult ReadLineTest(int test);

void PlayDriverAnimation(Entity ped);

// The player's character, and where it stands.
Entity PlayerPed();
Vector3 PlayerPosition();
void Hide(Entity entity);
void Attach(Entity child, Entity parent, const Vector3& offset, const Vector3& rotation);

Vector3 AddVectors(const Vector3& a, const Vector3& b);
Vector3 ScaleVector(const Vector3& v, float factor);
bool EqualsCString(const std::string& value, const char* text);
