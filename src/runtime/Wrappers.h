// Typed helpers around the natives that several parts of the plug-in call. Each makes one
// native call and returns its result unchanged: no state, no retries, no checks.
#pragma once

#include <string>

#include "platform/Native.h"

Hash HashName(const char* name);
Vector3 GetEntityPosition(Entity entity, int flag);
void SetEntityPosition(Entity entity, float x, float y, float z);
void SetEntityRotation(Entity entity, float x, float y, float z);
void AttachEntity(Entity entity, Entity target, float x, float y, float z, float rx, float ry,
                  float rz);
void ApplyForce(Entity entity, float force);
void AddExplosion(float x, float y, float z, int kind);
int StartLineTest(const Vector3& start, const Vector3& end, Entity ignored);
void PlayDriverAnimation(Entity ped);

Vector3 AddVectors(const Vector3& a, const Vector3& b);
bool EqualsCString(const std::string& value, const char* text);
