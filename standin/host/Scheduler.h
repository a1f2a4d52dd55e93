// Runs the plug-in's routines cooperatively: each on a thread of its own, but only the one
// holding the baton runs, and it hands the baton back only in scriptWait. This keeps a
// routine's stack alive across frames (as the host's fibers do) and stays clean under the
// sanitizers.
//
// On Windows the routines are fibers on the host's thread, as in the game: the plug-in's
// library entry ends them while the loader holds its lock, and joining a thread there would
// never return. In the browser they are emscripten's fibers, which a page without threads
// has. Both run through host/FiberScheduler.cpp, each with its own fibers (host/Fibers.h).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Host.h"

namespace standin {

// Thrown out of scriptWait to unwind a routine when its script is unregistered. It is the
// host's own type: a plug-in that catches everything would swallow it.
struct RoutineEnded {};

class Scheduler {
public:
    ~Scheduler();

    void Register(host::Module module, host::ScriptRoutine routine, std::string name);
    // Runs every due routine once, in registration order (or the reverse of it).
    void RunFrame(int frame, std::uint32_t tick, bool lastFirst = false);
    // Called on a routine's thread: hands the baton back until the routine is due again.
    void Wait(std::uint32_t milliseconds);
    // Ends the module's routines wherever they wait and joins their threads.
    void EndRoutines(host::Module module);
    void EndAll();
#if defined(_WIN32)
    // Drops every routine without entering it again: for routines whose code was unmapped.
    void Abandon();
#endif

    std::vector<std::string> Names() const;
    // The routine running on the calling thread, or null on the host's own thread.
    static const std::string* CurrentName();

private:
    struct Routine {
        host::Module module;
        host::ScriptRoutine function;
        std::string name;
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
        Scheduler* owner = nullptr;
        void* fiber = nullptr;  // the platform's fiber (with its stacks, in the browser)
#else
        std::thread thread;
#endif
        int waitFrame = -1;
        std::uint32_t wakeTick = 0;
        bool cancelled = false;
        bool finished = false;

        // Due on the first frame after its wait whose tick has reached the wake tick.
        bool DueAt(int frame, std::uint32_t tick) const {
            return !finished && frame > waitFrame && tick >= wakeTick;
        }
    };

    // A routine's record, registered but not started.
    static std::unique_ptr<Routine> NewRoutine(host::Module module, host::ScriptRoutine function,
                                               std::string name);
    // Runs the routine's body, catching what must not reach the host.
    void CallRoutine(Routine* routine);
    // Whether routines may be ended from where the host is now.
    bool MayEndRoutines() const;
    void RunRoutine(Routine* routine);
    void HandTo(Routine* routine);
    void End(Routine* routine);
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    static void FiberMain(void* routine);
    void* hostFiber_ = nullptr;
#endif

    mutable std::mutex mutex_;
    std::condition_variable baton_;
    Routine* running_ = nullptr;
    int frame_ = 0;
    std::uint32_t tick_ = 0;
    std::vector<std::unique_ptr<Routine>> routines_;
};

Scheduler& TheScheduler();

}  // namespace standin
