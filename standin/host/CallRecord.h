// Native calls as the session records them: small fixed records whose slots live in blocks
// of the call log, so that long sessions cost a few dozen bytes a call, or, recording only
// the last frames, flat memory. JSON is made only for the trace file and for a test that
// asks for a record's arguments or result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "host/NativeRegistry.h"

namespace standin {

// A routine's name, as an index into a table of every name seen by the process (a few).
class RoutineName {
public:
    static RoutineName Of(std::string_view name);
    std::string_view View() const;

    friend bool operator==(RoutineName a, std::string_view b) { return a.View() == b; }
    friend bool operator==(std::string_view a, RoutineName b) { return a == b.View(); }
    friend bool operator!=(RoutineName a, std::string_view b) { return a.View() != b; }
    friend std::ostream& operator<<(std::ostream& out, RoutineName name) {
        return out << name.View();
    }

private:
    std::uint16_t id_ = 0;
};

// A native's name, held as its descriptor.
class NativeName {
public:
    NativeName() = default;
    explicit NativeName(const NativeDescriptor* native) : native_(native) {}
    std::string_view View() const { return native_->name; }
    const NativeDescriptor& Native() const { return *native_; }

    friend bool operator==(NativeName a, std::string_view b) { return a.View() == b; }
    friend bool operator==(std::string_view a, NativeName b) { return a == b.View(); }
    friend bool operator!=(NativeName a, std::string_view b) { return a.View() != b; }
    friend std::ostream& operator<<(std::ostream& out, NativeName name) {
        return out << name.View();
    }

private:
    const NativeDescriptor* native_ = nullptr;
};

struct SlotSpan {
    const std::uint64_t* data;
    std::size_t count;

    std::size_t size() const { return count; }
    std::uint64_t operator[](std::size_t i) const { return data[i]; }
    const std::uint64_t* begin() const { return data; }
    const std::uint64_t* end() const { return data + count; }
};

struct NativeCallRecord {
    std::int32_t frame;
    RoutineName routine;
    std::uint8_t slotCount;
    std::uint8_t resultCount;
    NativeName name;
    // slotCount slots as pushed, then resultCount result slots. In a kept record a string's
    // slot (argument or result) holds the address of the log's copy of its text, as what the
    // plug-in pushed is only valid during the call.
    const std::uint64_t* data;

    std::uint64_t Hash() const { return name.Native().hash; }
    SlotSpan Slots() const { return {data, slotCount}; }
    SlotSpan ResultSlots() const { return {data + slotCount, resultCount}; }
    // Integers and floats as numbers, strings as strings, out-pointers as "out".
    nlohmann::ordered_json Arguments() const;
    nlohmann::ordered_json Result() const;
    // One line of the trace file, without its line end.
    std::string TraceLine() const;
};

enum class Recording {
    All,         // every call of the session
    LastFrames,  // the calls of the last Options::recordFrames frames
    None,
};

class CallLog {
public:
    void Configure(Recording recording, int frames);
    // Keeps a copy of a call whose slots are still the plug-in's.
    void Add(const NativeCallRecord& live);
    const std::deque<NativeCallRecord>& Records() const { return records_; }
    // Distinct texts kept for the records' strings.
    std::size_t Texts() const { return texts_.size(); }

private:
    static constexpr std::size_t kBlockSlots = 8192;

    std::uint64_t* Allocate(std::size_t slots);
    const char* Intern(const char* text);
    void DropFramesBefore(int frame);

    Recording recording_ = Recording::All;
    int frames_ = 0;
    int trimmedAt_ = -1;
    std::deque<NativeCallRecord> records_;
    // Records take their slots in order, so blocks are freed from the front as records go.
    std::deque<std::unique_ptr<std::uint64_t[]>> blocks_;
    std::size_t usedInLastBlock_ = 0;
    // Each distinct text once, for the session's life: the records point at these.
    std::deque<std::string> texts_;
    std::unordered_set<std::string_view> textIndex_;
};

}  // namespace standin
