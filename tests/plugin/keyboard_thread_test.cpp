// Key messages arriving on another thread while the menu routine reads them, as the game's
// window thread delivers them. Run under ThreadSanitizer (linux-tsan), which reports any
// unsynchronised access to the keyboard records.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "PluginSession.h"

namespace test {
namespace {

class KeyboardThread : public PluginSession {
protected:
    // Each frame, once the menu tick has begun, the sender delivers a burst of messages
    // while the routine goes on reading; the frame is not closed before the burst ends, so
    // only the keyboard records are shared without the host's own ordering.
    void StartSender() {
        session->world().beforeNative = [this](const char* native) {
            if (std::string(native) == "IS_USING_KEYBOARD_AND_MOUSE") {
                std::lock_guard<std::mutex> lock(mutex_);
                ++granted_;
                changed_.notify_all();
            }
        };
        session->OnFrameEnd([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return sent_ == granted_; });
        });
        sender_ = std::thread([this] {
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    changed_.wait(lock, [this] { return stop_ || granted_ > sent_; });
                    if (stop_) {
                        return;
                    }
                }
                for (int i = 0; i < 50; ++i) {
                    session->SendKeyNow(kShift, i % 2 == 0);
                    session->SendKeyNow(kF7, i % 4 == 0);
                }
                std::lock_guard<std::mutex> lock(mutex_);
                ++sent_;
                changed_.notify_all();
            }
        });
    }
    void StopSender() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            changed_.notify_all();
        }
        sender_.join();
        session->world().beforeNative = nullptr;
        session->OnFrameEnd(nullptr);
    }

    std::thread sender_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int granted_ = 0;
    int sent_ = 0;
    bool stop_ = false;
};

TEST_F(KeyboardThread, MessagesFromTheWindowThreadWhileTheMenuReadsThem) {
    Start();
    StartSender();
    Frames(30);
    StopSender();
    EXPECT_EQ(sent_, 30) << "a burst ran during every frame's menu tick";

    // Whatever the bursts left, the menu still toggles on one clean F7 release.
    Frames(10);
    const bool shown = MenuShown();
    PressF7();
    EXPECT_NE(MenuShown(), shown);
    PressF7();
    EXPECT_EQ(MenuShown(), shown);
}

}  // namespace
}  // namespace test
