#include "natives/Lifetime.h"

namespace standin {

void AddStreamingNatives(NativeHandlers& handlers) {
    handlers[HashOf<Native::REQUEST_MODEL>()] = [](NativeContext& call) {
        World& world = TheWorld();
        const auto model = world.streaming.models.find(call.UInt(0));
        if (model != world.streaming.models.end() && model->second.requestedAtFrame < 0) {
            model->second.requestedAtFrame = world.frame;
            model->second.requestedAtTick = world.tick;
        }
    };
    handlers[HashOf<Native::HAS_MODEL_LOADED>()] = [](NativeContext& call) {
        call.ReturnBool(ModelLoaded(TheWorld(), call.UInt(0)));
    };
}

}  // namespace standin
