// The fibers in the browser: a page has one thread and no Win32, so they are emscripten's
// (built with -sASYNCIFY); the scheduler over them is host/FiberScheduler.cpp, as on Windows.
//
// A switch unwinds the switching context's wasm stack into its asyncify buffer and rewinds
// the other's; each fiber has a C stack of its own for what lives in memory.
#include <emscripten/fiber.h>

#include <memory>

#include "host/Fibers.h"
#include "host/Scheduler.h"

namespace standin {

namespace fibers {

namespace {

// The plug-in's frames are shallow, but a vehicle's assembly and the JSON reader go a few
// dozen calls deep; the asyncify buffer holds the locals of every call between the routine's
// entry and its scriptWait.
constexpr std::size_t kCStackBytes = 1024 * 1024;
constexpr std::size_t kAsyncifyBytes = 256 * 1024;

// A C stack's top must be 16-byte aligned: WebAssembly's C code keeps its stack pointer so,
// and the compiler counts on it, reaching a 16-aligned local by OR-ing its offset into the
// frame's address. On a frame 8 bytes off that lands beside the local, as a string's bytes
// written in one place and read from another. Plain new char[] is only 8-byte aligned here.
struct alignas(16) StackBlock {
    unsigned char bytes[16];
};
static_assert(kCStackBytes % sizeof(StackBlock) == 0, "the stack's top is its start + size");

struct Fiber {
    emscripten_fiber_t context;
    std::unique_ptr<StackBlock[]> cStack;  // none for the host's: its C stack is the page's
    std::unique_ptr<char[]> asyncifyStack = std::make_unique<char[]>(kAsyncifyBytes);
};

Fiber* hostFiber = nullptr;
void* running = nullptr;  // what Current() answers; the host's until a switch

}  // namespace

void* Create(void (*entry)(void*), void* argument) {
    auto* fiber = new Fiber;
    fiber->cStack = std::make_unique<StackBlock[]>(kCStackBytes / sizeof(StackBlock));
    emscripten_fiber_init(&fiber->context, entry, argument, fiber->cStack.get(), kCStackBytes,
                          fiber->asyncifyStack.get(), kAsyncifyBytes);
    return fiber;
}

void* Host() {
    if (hostFiber == nullptr) {
        hostFiber = new Fiber;
        emscripten_fiber_init_from_current_context(&hostFiber->context,
                                                   hostFiber->asyncifyStack.get(), kAsyncifyBytes);
        running = hostFiber;
    }
    return hostFiber;
}

void Switch(void* from, void* to) {
    running = to;
    emscripten_fiber_swap(&static_cast<Fiber*>(from)->context, &static_cast<Fiber*>(to)->context);
    running = from;
}

void* Current() {
    return running;
}

void Delete(void* fiber) {
    delete static_cast<Fiber*>(fiber);
}

std::string LastError() {
    return "out of memory";
}

}  // namespace fibers

Scheduler::~Scheduler() {
    EndAll();
}

}  // namespace standin
