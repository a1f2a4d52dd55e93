#include "natives/Lifetime.h"

namespace standin {

void AddStreamingNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::REQUEST_MODEL>()] = [](NativeContext& call) {
        World& world = TheWorld();
        ModelState* model = FindModel(world.streaming, call.UInt(0));
        if (model != nullptr && model->requestedAtFrame < 0) {
            model->requestedAtFrame = world.frame;
            model->requestedAtTick = world.tick;
        }
    };
    handlers[HashOf<Native::HAS_MODEL_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(ModelLoaded(TheWorld(), call.UInt(0)));
    };
    // What the game has, of which kind: its list's names and the author's own props (objects),
    // whether or not they have loaded. Both existence questions answer alike: the database
    // tells them apart by no more than their names ("exists in the game", "is valid").
    handlers[HashOf<Native::IS_MODEL_IN_CDIMAGE>()] = [](NativeContext& call) {
        call.ReturnBool(FindModel(TheWorld().streaming, call.UInt(0)) != nullptr);
    };
    handlers[HashOf<StandinNative::IS_MODEL_VALID>()] = [](NativeContext& call) {
        call.ReturnBool(FindModel(TheWorld().streaming, call.UInt(0)) != nullptr);
    };
    handlers[HashOf<Native::IS_MODEL_A_VEHICLE>()] = [](NativeContext& call) {
        call.ReturnBool(ModelOfKind(TheWorld(), call.UInt(0), ModelKind::Vehicle));
    };
    handlers[HashOf<Native::IS_MODEL_AN_OBJECT>()] = [](NativeContext& call) {
        call.ReturnBool(ModelOfKind(TheWorld(), call.UInt(0), ModelKind::Object));
    };
}

}  // namespace standin
