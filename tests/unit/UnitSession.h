#pragma once

#include "StandinSession.h"
#include "runtime/PluginState.h"

namespace test {

// The plug-in's functions called straight from the test, the stand-in answering them. Each
// test starts from the plug-in as a fresh load leaves it (the screen measured in this test's
// world), and leaves it so.
class UnitSession : public StandinSession {
protected:
    void SetUp() override {
        StandinSession::SetUp();
        ResetPluginState();
    }
    void TearDown() override {
        ResetPluginState();
        StandinSession::TearDown();
    }
};

}  // namespace test
