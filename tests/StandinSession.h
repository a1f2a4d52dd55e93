#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/Session.h"
#include "platform/Native.h"

namespace test {

// A stand-in world answering natives called straight from the test, with no plug-in loaded.
class StandinSession : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<standin::Session>();
        session->world().allowCallsOutsideRoutines = true;
    }
    void TearDown() override {
        EXPECT_TRUE(session->Failures().empty());
        session.reset();
    }
    const standin::NativeCallRecord& LastCall(std::uint64_t hash) const {
        const auto calls = session->CallsTo(hash);
        EXPECT_FALSE(calls.empty());
        return *calls.back();
    }

    std::unique_ptr<standin::Session> session;
};

}  // namespace test
