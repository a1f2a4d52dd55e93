/*
 * Turns a native call that is still in progress into a record that outlives it, and renders
 * records as JSON. Add copies the slots into the log's blocks and replaces each string address
 * with that of an interned copy; records then hold only pointers into storage the log owns. The
 * JSON methods decode raw slots afterwards using the native's descriptor, because a slot carries
 * no type itself. Records, blocks and the fill position of the last block must stay in step: slots
 * are handed out in record order and released from the front in the same order.
 */
#include "host/CallRecord.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/ShortestDecimal.h"

namespace standin {

// With 8-byte pointers the fields fill it exactly: 4 for the frame, 2 for the routine, 1 and 1 for
// the counts, 8 for the name, 8 for the data.
static_assert(sizeof(NativeCallRecord) <= 24, "a record is meant to stay this small");

namespace {

// An id is a position in this table, so entries must keep their order for ids already stored in
// records to stay valid.
std::vector<std::string>& RoutineNames() {
    // A deque would do as well; names are few and never removed.
    static std::vector<std::string> names;
    return names;
}

float LowFloat(std::uint64_t slot) {
    // The float's bits sit in the low half of the slot; the upper 32 bits are ignored.
    const auto bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Floats print as their shortest decimal so the trace reads 0.1, not 0.100000001.
nlohmann::ordered_json FloatJson(float value) {
    return std::stod(ShortestDecimal(value));
}

nlohmann::ordered_json TextJson(std::uint64_t slot) {
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
    // A null string becomes JSON null, which keeps it distinct from an empty one.
    return text == nullptr ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
}

nlohmann::ordered_json ArgumentJson(char kind, std::uint64_t slot) {
    switch (kind) {
        case 'f':
            return FloatJson(LowFloat(slot));
        case 's':
            return TextJson(slot);
        case 'p':
            return "out";
        default:
            // Any other kind is read as a signed 32-bit integer, so a slot of 0xFFFFFFFF prints as
            // -1.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot));
    }
}

}  // namespace

// Finds the name by linear search and appends it only when absent, so equal names share one id.
RoutineName RoutineName::Of(std::string_view name) {
    auto& names = RoutineNames();
    RoutineName found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            found.id_ = static_cast<std::uint16_t>(i);
            return found;
        }
    }
    names.emplace_back(name);
    found.id_ = static_cast<std::uint16_t>(names.size() - 1);
    return found;
}

std::string_view RoutineName::View() const {
    const auto& names = RoutineNames();
    return id_ < names.size() ? std::string_view(names[id_]) : std::string_view();
}

nlohmann::ordered_json NativeCallRecord::Arguments() const {
    const std::string& kinds = name.Native().arguments;
    auto arguments = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < slotCount; ++i) {
        // Slots beyond the descriptor's kinds are shown as integers instead of being dropped.
        arguments.push_back(ArgumentJson(i < kinds.size() ? kinds[i] : 'i', data[i]));
    }
    return arguments;
}

nlohmann::ordered_json NativeCallRecord::Result() const {
    // Results follow the arguments directly: with two argument slots, the first result is data[2].
    const std::uint64_t* results = data + slotCount;
    switch (name.Native().result) {
        case ResultKind::Void:
            return nullptr;
        case ResultKind::Int:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(results[0]));
        case ResultKind::UInt:
            return static_cast<std::uint32_t>(results[0]);
        case ResultKind::Bool:
            return static_cast<std::uint32_t>(results[0]) != 0;
        case ResultKind::Float:
            return FloatJson(LowFloat(results[0]));
        case ResultKind::String:
            return TextJson(results[0]);
        case ResultKind::UInt64:
            return results[0];
        case ResultKind::Vector:
            return nlohmann::ordered_json::array({FloatJson(LowFloat(results[0])),
                                                  FloatJson(LowFloat(results[1])),
                                                  FloatJson(LowFloat(results[2]))});
    }
    return nullptr;
}

std::string NativeCallRecord::TraceLine() const {
    char hash[24];
    std::snprintf(hash, sizeof hash, "0x%016llX", static_cast<unsigned long long>(Hash()));
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["routine"] = routine.View();
    line["hash"] = hash;
    line["name"] = name.View();
    line["args"] = Arguments();
    line["result"] = Result();
    return line.dump();
}

void CallLog::Configure(Recording recording, int frames) {
    recording_ = recording;
    frames_ = frames;
}

// The order matters: old frames are trimmed first so their blocks can be released, then the slots
// are copied, then string slots in the copy are redirected. The caller's slots are never written.
void CallLog::Add(const NativeCallRecord& live) {
    if (recording_ == Recording::None) {
        return;
    }
    // Trimming runs once per frame, at its first call. With frames_ at 3 and a call in frame 10,
    // records before frame 8 go and 8, 9 and 10 stay.
    if (recording_ == Recording::LastFrames && live.frame != trimmedAt_) {
        trimmedAt_ = live.frame;
        DropFramesBefore(live.frame - frames_ + 1);
    }
    const std::size_t total = live.slotCount + live.resultCount;
    std::uint64_t* data = Allocate(total);
    std::memcpy(data, live.data, total * sizeof *data);
    const NativeDescriptor& native = live.name.Native();
    for (std::size_t i = 0; i < live.slotCount; ++i) {
        if (i < native.arguments.size() && native.arguments[i] == 's') {
            data[i] = reinterpret_cast<std::uintptr_t>(
                Intern(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(data[i]))));
        }
    }
    if (native.result == ResultKind::String && live.resultCount > 0) {
        std::uint64_t& result = data[live.slotCount];
        result = reinterpret_cast<std::uintptr_t>(
            Intern(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(result))));
    }
    // The fixed fields are copied as they are; only data must move from the caller's array to the
    // log's block.
    NativeCallRecord kept = live;
    kept.data = data;
    records_.push_back(kept);
}

std::uint64_t* CallLog::Allocate(std::size_t slots) {
    // At least one slot, so that every record's data lies inside a block.
    slots = slots == 0 ? 1 : slots;
    // A record's slots never straddle two blocks. With 8190 slots used, a record of 3 opens a new
    // block and the last 2 stay unused.
    if (blocks_.empty() || usedInLastBlock_ + slots > kBlockSlots) {
        blocks_.push_back(std::make_unique<std::uint64_t[]>(kBlockSlots));
        usedInLastBlock_ = 0;
    }
    std::uint64_t* data = blocks_.back().get() + usedInLastBlock_;
    usedInLastBlock_ += slots;
    return data;
}

const char* CallLog::Intern(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    // The lookup uses a view of the caller's text, so a repeated string costs no new allocation
    // for its copy.
    const auto found = textIndex_.find(std::string_view(text));
    if (found != textIndex_.end()) {
        return found->data();
    }
    // A deque never moves its strings, so the index's views and the records' addresses hold.
    const std::string& kept = texts_.emplace_back(text);
    textIndex_.insert(kept);
    return kept.c_str();
}

void CallLog::DropFramesBefore(int frame) {
    while (!records_.empty() && records_.front().frame < frame) {
        records_.pop_front();
    }
    if (records_.empty()) {
        // The last block takes the next records from its start; the others go.
        while (blocks_.size() > 1) {
            blocks_.pop_front();
        }
        usedInLastBlock_ = 0;
        return;
    }
    // std::less gives a total order even for pointers into different arrays, where the built-in <
    // does not.
    const std::less<const std::uint64_t*> before;
    const std::uint64_t* oldest = records_.front().data;
    // The front block is released while the oldest record's data lies outside its range; the last
    // block is kept for the next Allocate.
    while (blocks_.size() > 1 && (before(oldest, blocks_.front().get()) ||
                                  !before(oldest, blocks_.front().get() + kBlockSlots))) {
        blocks_.pop_front();
    }
}

}  // namespace standin
