/*
 * Checks a vehicle configuration against what the plug-in can read and reports each mistake with
 * its line in the text. CheckConfigFile loads the document, has LineFinder map paths to lines in
 * the raw text, places the document in the global VehicleConfig and lets Checker call the
 * plug-in's own readers, whose errors become findings. Checker looks at shapes in a separate copy
 * first, to choose which reads to make. The findings are sorted by line, and the functions at the
 * end turn them into text or JSON. VehicleConfig, EngineSound and std::cerr are shared by the
 * whole process, so two checks must not overlap.
 */
#include "Checker.h"

#include "ModelNames.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "audio/EngineSound.h"
#include "config/KeyTable.h"
#include "config/VehicleConfig.h"

namespace {

using nlohmann::json;

// ---- Where each key sits in the text ----------------------------------------------------

// Hands the parser one character at a time and tells the line finder how far it has read.
struct TrackingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    // Points at the finder's own pointer, so every copy the parser makes of the iterator reports
    // to the same place.
    const char** readUpTo;

    reference operator*() const { return *at; }
    // The position is published after the step, so it stands one past the last character consumed;
    // CurrentLine relies on that.
    TrackingIterator& operator++() {
        *readUpTo = ++at;
        return *this;
    }
    // Goes through the prefix form so that this way of advancing is reported as well.
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    // Only the position counts: the end iterator carries the same report pointer and is never
    // advanced itself.
    bool operator==(const TrackingIterator& other) const { return at == other.at; }
    bool operator!=(const TrackingIterator& other) const { return at != other.at; }
};

// Ends each part with a control character, so that {"ab", "c"} and {"a", "bc"} give different map
// keys where plain joining would give "abc" for both.
std::string JoinPath(const std::vector<std::string>& path) {
    std::string joined;
    for (const std::string& part : path) {
        joined += part;
        joined += '\x1f';
    }
    return joined;
}

// One pass over the text: the line of every object member and array element by its path
// ("Config", "Vehicles", name, key, "[1]", "x"), and every member written twice in one
// object (the parsed document keeps only the last).
class LineFinder : public nlohmann::json_sax<json> {
public:
    // The line is that of the repeat, not of the first writing; a name written three times gives
    // two of these.
    struct Duplicate {
        std::vector<std::string> path;
        int line;
    };

    // Does all the work at construction. The line starts must be complete before the parse,
    // because the callbacks ask for line numbers while it runs. The text is held by reference and
    // must outlive the finder.
    explicit LineFinder(const std::string& text) : text_(text), readUpTo_(text.data()) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                lineStarts_.push_back(i + 1);
            }
        }
        TrackingIterator first{text.data(), &readUpTo_};
        TrackingIterator last{text.data() + text.size(), &readUpTo_};
        // The result is not looked at: if the parse stops early, the lines found up to there stay
        // usable.
        json::sax_parse(first, last, this);
    }

    // Answers 0 for a path that is not in the text, which Checker::Add takes as the sign to try
    // the enclosing one.
    int LineOf(const std::vector<std::string>& path) const {
        const auto found = lines_.find(JoinPath(path));
        return found == lines_.end() ? 0 : found->second;
    }
    const std::vector<Duplicate>& Duplicates() const { return duplicates_; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        // Comes before the new frame is pushed: if this object is an array element, its index
        // belongs to the parent's frame.
        Value();
        frames_.emplace_back(true);
        return true;
    }
    // The path is stepped first, so that it already ends in this name when the duplicate and the
    // line are recorded. A repeat overwrites the line, which leaves the table pointing at the
    // writing whose value the document keeps.
    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        Step(frame, name);
        const int line = CurrentLine();
        if (!frame.keys.insert(name).second) {
            duplicates_.push_back(Duplicate{path_, line});
        }
        lines_[JoinPath(path_)] = line;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        Value();
        frames_.emplace_back(false);
        return true;
    }
    bool end_array() override { return End(); }
    // Returning false ends the parse; the caller has already had the loader's own message about a
    // broken file.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // One open object or array. Frames are stacked as deep as the nesting, while the path holds
    // one part for each frame that has a current member or element.
    struct Frame {
        explicit Frame(bool isObject) : object(isObject) {}
        bool object;
        std::size_t next = 0;  // the next element's index in an array
        // Names met so far in this object alone; the same name in a neighbouring object is no
        // duplicate.
        std::set<std::string> keys;
        bool named = false;  // the path holds this container's current member or element
    };

    // Replaces the container's previous member on the path, or adds the first one. After "a", a
    // following "b" turns {"Config", "a"} into {"Config", "b"}. The part stays while its value is
    // read, so nested containers extend it.
    void Step(Frame& frame, const std::string& part) {
        if (frame.named) {
            path_.pop_back();
        }
        path_.push_back(part);
        frame.named = true;
    }
    // The line of the last character read that is not blank: a number is only known to end
    // when the character after it has been read, which may be a line break.
    int CurrentLine() const {
        // The number of characters read so far, which makes at - 1 the index of the last one.
        std::size_t at = static_cast<std::size_t>(readUpTo_ - text_.data());
        while (at > 0 && std::isspace(static_cast<unsigned char>(text_[at - 1]))) {
            --at;
        }
        const std::size_t offset = at == 0 ? 0 : at - 1;
        return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                                lineStarts_.begin());
    }
    // A value starts; in an array it is the next element.
    bool Value() {
        // A member of an object got its path and line in key(), and a value at the top has no
        // path, so only array elements are recorded here.
        if (!frames_.empty() && !frames_.back().object) {
            Frame& frame = frames_.back();
            Step(frame, "[" + std::to_string(frame.next++) + "]");
            lines_[JoinPath(path_)] = CurrentLine();
        }
        return true;
    }
    // Takes the closing container's last member off the path. An empty container never put one
    // there, and popping regardless would remove its parent's part.
    bool End() {
        if (frames_.back().named) {
            path_.pop_back();
        }
        frames_.pop_back();
        return true;
    }

    const std::string& text_;
    const char* readUpTo_;
    // Begins with 0 because the first line has no line break before it.
    std::vector<std::size_t> lineStarts_{0};
    std::vector<Frame> frames_;
    std::vector<std::string> path_;
    std::map<std::string, int> lines_;
    std::vector<Duplicate> duplicates_;
};

}  // namespace

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The unsigned char matters: std::tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string WithArticle(const char* kind) {
    const std::string text = kind;
    return (text.find_first_of("aeiou") == 0 ? "an " : "a ") + text;
}

// The plug-in's lines begin with the file's bare name; the checker names the file it read.
std::string WithoutFileName(const std::string& line) {
    const std::string prefix = std::string(kVehicleConfigFile) + ": ";
    // A line without the prefix is passed on whole.
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

// The known name a misspelt one most likely meant: letter case aside, at most two edits
// away (one for short names), so that unrelated names are not offered.
std::string Closest(const std::string& name, const std::vector<std::string>& known) {
    std::string best;
    // One more than the edits allowed, because the comparison below is strict: a name of four
    // letters or fewer may differ by 1, a longer one by 2. Each hit lowers the bar, so among
    // equally near names the first in the list wins, and an empty result means none was near
    // enough.
    std::size_t bestDistance = name.size() <= 4 ? 2 : 3;
    for (const std::string& candidate : known) {
        const std::size_t distance = NameDistance(name, candidate, bestDistance);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Keeps a key that belongs to another vehicle type from being called a misspelling. Rows read from
// "Config" are passed over, since such a key means nothing inside a vehicle.
bool IsKeyOfAnyType(const std::string& key) {
    for (const TypeKeys& type : VehicleKeyTable()) {
        for (const KeyRow& row : type.keys) {
            if (!row.inConfig && key == row.name) {
                return true;
            }
        }
    }
    return false;
}

// Serves one check. It looks at shapes in the copy it is given, but the readers it calls take
// their values from the global VehicleConfig, so the caller must have put the same document there
// before Run.
class Checker {
public:
    Checker(const json& original, const LineFinder& lines, const std::vector<std::string>& own,
            CheckResult& result)
        : original_(original), lines_(lines), ownModels_(own), result_(result) {}

    void Run(const std::string& soundsDir) {
        // The indexing below depends on this: on a const document, operator[] with an absent key
        // is undefined. When the structure fails, its one finding is the whole report.
        if (!Structure()) {
            return;
        }
        const json& vehicles = original_["Config"]["Vehicles"];
        bool drivesOnGround = false;
        std::set<std::string> soundTypes;
        for (const auto& [name, entry] : vehicles.items()) {
            const TypeKeys* type = Vehicle(name, entry);
            // An entry without a usable type is never listed, so it neither calls for
            // "AltHandling" nor adds a sound type.
            if (type == nullptr) {
                continue;
            }
            for (const KeyRow& row : type->keys) {
                // Turns true once any listed vehicle has a type with a key that is read from
                // "Config".
                drivesOnGround = drivesOnGround || row.inConfig;
            }
            if (entry.contains("soundType") && entry["soundType"].is_string()) {
                soundTypes.insert(entry["soundType"].get<std::string>());
            }
        }
        if (drivesOnGround) {
            // Belongs to no single vehicle, so it is read once after the loop, and only if some
            // vehicle's type uses it.
            Read("", {"Config", "AltHandling"}, "AltHandling", "kind",
                 [] { ReadConfigBool("AltHandling"); });
        }
        ConfigMembers();
        DuplicateNames();
        if (!soundsDir.empty()) {
            SoundFiles(soundsDir, soundTypes);
        }
    }

private:
    // The path is taken by value because the search for a line shortens it.
    void Add(bool error, const std::string& code, const std::string& vehicle,
             const std::string& key, std::vector<std::string> path, const std::string& message) {
        // Several reads of one value may meet the same mistake: one line is enough.
        if (!reported_.insert(vehicle + '\x1f' + message).second) {
            return;
        }
        int line = 0;
        // Walks outwards until a line is known. A missing "type" has no line of its own, so the
        // finding lands on the vehicle's name; an empty path leaves 0, which stands for no line.
        while (line == 0 && !path.empty()) {
            line = lines_.LineOf(path);
            path.pop_back();
        }
        result_.findings.push_back(Finding{error, code, vehicle, key, line, message});
    }

    // One read through the plug-in's own reader; its error line is the finding.
    void Read(const std::string& vehicle, const std::vector<std::string>& path,
              const std::string& key, const char* code, const std::function<void()>& read) {
        // The readers stop at their first error, so each value gets a Read of its own and one
        // mistake does not hide the next. Any other exception passes through to the caller.
        try {
            read();
        } catch (const ConfigReadError& error) {
            Add(true, code, vehicle, key, path, WithoutFileName(error.what()));
        }
    }

    // "Config" and "Vehicles": without them the menu lists no vehicle at all.
    bool Structure() {
        // A null pointer means the member is absent, told as "nothing"; otherwise the type of what
        // was found there is named.
        const auto missing = [&](const std::string& what, const json* value) {
            const std::string found = value == nullptr ? "nothing" : value->type_name();
            Add(true, "structure", "", "", {},
                what + ": expected an object, found " + found + "; no vehicle is listed");
        };
        if (!original_.is_object() || !original_.contains("Config")) {
            // A document that is no object at all is reported with its own type, one that merely
            // lacks the member as nothing found.
            missing("\"Config\"", original_.is_object() ? nullptr : &original_);
            return false;
        }
        const json& config = original_["Config"];
        if (!config.is_object()) {
            missing("\"Config\"", &config);
            return false;
        }
        if (!config.contains("Vehicles") || !config["Vehicles"].is_object()) {
            missing("\"Config\" -> \"Vehicles\"",
                    config.contains("Vehicles") ? &config["Vehicles"] : nullptr);
            return false;
        }
        return true;
    }

    // Returns the type's key table for Run to use, or null when the plug-in would not list the
    // entry. In that case the other keys are not checked, as there is no table to check them
    // against.
    const TypeKeys* Vehicle(const std::string& name, const json& entry) {
        const std::vector<std::string> at = {"Config", "Vehicles", name};
        const std::string where = "vehicle " + Quoted(name);
        if (!entry.is_object()) {
            Add(true, "entry", name, "", at,
                where + ": expected an object, found " + entry.type_name() +
                    "; it is listed nowhere");
            return nullptr;
        }
        const TypeKeys* type = Type(name, entry);
        if (type == nullptr) {
            return nullptr;
        }
        std::vector<std::string> known;
        for (const KeyRow& row : type->keys) {
            if (row.inConfig) {
                continue;
            }
            known.push_back(row.name);
            // An absent optional key is fine; an absent required one goes to Key, which reports
            // it.
            if (entry.contains(row.name) || row.required) {
                Key(name, entry, row);
            }
        }
        for (const auto& [key, value] : entry.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end() || IsKeyOfAnyType(key)) {
                continue;
            }
            const std::string meant = Closest(key, known);
            // A key that resembles nothing known is passed over in silence; only a likely slip is
            // worth a warning.
            if (!meant.empty()) {
                Add(false, "unknown-key", name, key, Path(name, key),
                    where + ": key " + Quoted(key) + ": not read by a " + type->type +
                        " and ignored; did you mean " + Quoted(meant) + "?");
            }
        }
        Tuning(name, entry);
        return type;
    }

    // A vehicle whose type is missing or none of the nine is never listed: the plug-in says
    // nothing, so this is where the author hears of it.
    const TypeKeys* Type(const std::string& name, const json& entry) {
        const std::string where = "vehicle " + Quoted(name) + ": key \"type\": ";
        // Absence and a wrong kind share one message; an absent key is told as "null", the word
        // Key uses for a missing required key too.
        if (!entry.contains("type") || !entry["type"].is_string()) {
            const std::string found = entry.contains("type") ? entry["type"].type_name() : "null";
            Add(false, "type", name, "type", Path(name, "type"),
                where + "expected a string, found " + found + "; the vehicle is listed nowhere");
            return nullptr;
        }
        const std::string type = entry["type"].get<std::string>();
        if (const TypeKeys* keys = KeysOfType(type)) {
            return keys;
        }
        std::string message = where + "expected one of";
        // Filled while the message is built: being empty marks the first name, which gets no
        // comma, and the finished list is then searched for the nearest type.
        std::vector<std::string> types;
        for (const VehicleKindRow& known : KnownKinds()) {
            message += std::string(types.empty() ? " " : ", ") + Quoted(known.type);
            types.push_back(known.type);
        }
        message += ", found " + Quoted(type) + "; the vehicle is listed nowhere";
        const std::string meant = Closest(type, types);
        if (!meant.empty()) {
            message += "; did you mean " + Quoted(meant) + "?";
        }
        Add(false, "type", name, "type", Path(name, "type"), message);
        return nullptr;
    }

    // Builds a path in the form LineFinder records, index in brackets included. Empty parts are
    // left out, so a member can follow its key directly: a vehicle, a key and member "x" give five
    // parts, and an index "[1]" between them makes six.
    static std::vector<std::string> Path(const std::string& vehicle, const std::string& key,
                                         const std::string& index = "",
                                         const std::string& member = "") {
        std::vector<std::string> path = {"Config", "Vehicles", vehicle, key};
        if (!index.empty()) {
            path.push_back(index);
        }
        if (!member.empty()) {
            path.push_back(member);
        }
        return path;
    }

    // What the game's list says of the model a key names: the plug-in makes a prop of it.
    void Model(const std::string& name, const std::string& key, const std::string& model) {
        const std::string where =
            "vehicle " + Quoted(name) + ": key " + Quoted(key) + ": " + Quoted(model);
        switch (JudgeModel(model, ownModels_)) {
            case ModelVerdict::Prop:
                return;
            case ModelVerdict::GameVehicle:
                Add(true, "model-kind", name, key, Path(name, key),
                    where +
                        " is one of the game's vehicles, not a prop: the game most likely makes "
                        "nothing of it");
                return;
            case ModelVerdict::NotInTheGame: {
                std::string message =
                    where + " is not a model of the base game: it must come from your own files";
                const std::vector<std::string> nearest = NearestModels(model);
                for (std::size_t i = 0; i < nearest.size(); ++i) {
                    // The first name takes the opening, the last " or ", those between a comma:
                    // three names read "did you mean a, b or c", two read "a or b", and a single
                    // one gets the opening alone.
                    message += (i == 0                    ? "; did you mean "
                                : i + 1 == nearest.size() ? " or "
                                                          : ", ") +
                               nearest[i];
                }
                Add(false, "model-unknown", name, key, Path(name, key),
                    message + (nearest.empty() ? "" : "?"));
                return;
            }
        }
    }

    void Key(const std::string& name, const json& entry, const KeyRow& row) {
        const std::string key = row.name;
        // Vehicle sends an absent key here only if the row requires it, so absence is always an
        // error at this point.
        if (!entry.contains(key)) {
            Add(true, "kind", name, key, Path(name, key),
                "vehicle " + Quoted(name) + ": key " + Quoted(key) + ": expected " +
                    WithArticle(KindName(row.kind)) + ", found null");
            return;
        }
        static const char* const kPoint[] = {"x", "y", "z"};
        static const char* const kPose[] = {"x", "y", "z", "rx", "ry", "rz"};
        // Visits the members the row's kind has: x, y and z for a point, and for a pose the three
        // rotations as well, which are entries 3 to 5 of kPose.
        const auto members = [&](const std::function<void(const char*)>& each) {
            for (const char* member : kPoint) {
                each(member);
            }
            if (row.kind == KeyKind::Pose || row.kind == KeyKind::PoseList) {
                for (std::size_t i = 3; i < 6; ++i) {
                    each(kPose[i]);
                }
            }
        };
        switch (row.kind) {
            case KeyKind::Text:
            case KeyKind::Model:
                Read(name, Path(name, key), key, "kind", [&] { ReadString(name, key); });
                // The model is judged only if the value is a string; for any other kind the read
                // above has already made the finding.
                if (row.kind == KeyKind::Model && entry[key].is_string()) {
                    Model(name, key, entry[key].get<std::string>());
                }
                break;
            case KeyKind::Number:
                Read(name, Path(name, key), key, "kind", [&] { ReadFloat(name, key); });
                break;
            case KeyKind::Boolean:
                break;  // only "Config" holds one
            case KeyKind::Point:
            case KeyKind::Pose:
                // A value that is no object at all is one mistake of the key, not of each member.
                if (!entry[key].is_object()) {
                    Read(name, Path(name, key), key, "kind", [&] { ReadOffset(name, key, "x"); });
                    break;
                }
                members([&](const char* member) {
                    Read(name, Path(name, key, "", member), key + "." + member, "kind",
                         [&] { ReadOffset(name, key, member); });
                });
                break;
            case KeyKind::NumberRow: {
                // A short row is one mistake, told once, by the read of its last position.
                const json& value = entry[key];
                if (!value.is_array()) {
                    Read(name, Path(name, key), key, "kind", [&] { ReadFloatAt(name, key, 0); });
                    break;
                }
                const std::size_t held = value.size();
                // With a row length of 3 and two values held, positions 0 and 1 are read here and
                // position 2 by the read after the loop. Values beyond the row length are not
                // looked at.
                for (std::size_t i = 0; i < std::min(held, row.rowLength); ++i) {
                    Read(name, Path(name, key, "[" + std::to_string(i) + "]"),
                         key + "[" + std::to_string(i) + "]", "kind",
                         [&] { ReadFloatAt(name, key, i); });
                }
                if (held < row.rowLength) {
                    Read(name, Path(name, key), key, "kind",
                         [&] { ReadFloatAt(name, key, row.rowLength - 1); });
                }
                break;
            }
            case KeyKind::PointList:
            case KeyKind::PoseList:
            case KeyKind::NumberList: {
                // Stays 0 if the length cannot be read, so a value that is no array gives one
                // finding and the loop does not run.
                std::size_t count = 0;
                Read(name, Path(name, key), key, "kind",
                     [&] { count = ReadArrayLength(name, key); });
                for (std::size_t i = 0; i < count; ++i) {
                    const std::string index = "[" + std::to_string(i) + "]";
                    if (row.kind == KeyKind::NumberList) {
                        Read(name, Path(name, key, index), key + index, "kind",
                             [&] { ReadFloatAt(name, key, i); });
                        continue;
                    }
                    // Like a single point: an element that is no object is one mistake, brought
                    // out by reading "x" alone, not one for each member.
                    if (!entry[key][i].is_object()) {
                        Read(name, Path(name, key, index), key + index, "kind",
                             [&] { ReadOffsetAt(name, key, i, "x"); });
                        continue;
                    }
                    members([&](const char* member) {
                        Read(name, Path(name, key, index, member), key + index + "." + member,
                             "kind", [&] { ReadOffsetAt(name, key, i, member); });
                    });
                }
                break;
            }
        }
    }

    // Values that read well but cannot work as meant.
    void Tuning(const std::string& name, const json& entry) {
        const std::string where = "vehicle " + Quoted(name) + ": key ";
        for (const char* end : {"front", "rear"}) {
            const std::string lower = std::string(end) + "SuspensionLowerLimit";
            const std::string upper = std::string(end) + "SuspensionUpperLimit";
            // Only a lower limit strictly above the upper is told: 0.3 over 0.1 is a finding, 0.1
            // with 0.1 is not. Both must be numbers before they can be compared.
            if (entry.contains(lower) && entry.contains(upper) && entry[lower].is_number() &&
                entry[upper].is_number() &&
                entry[lower].get<double>() > entry[upper].get<double>()) {
                Add(false, "limits", name, lower, Path(name, lower),
                    where + Quoted(lower) + ": " + entry[lower].dump() + " is above " +
                        Quoted(upper) + " " + entry[upper].dump() +
                        "; the wheels sit at the lower limit");
            }
        }
        const char* distances = "ThirdPersonCamDistances";
        // An empty array reads without error as length 0, so Key finds nothing wrong with it and
        // it has to be caught here.
        if (entry.contains(distances) && entry[distances].is_array() && entry[distances].empty()) {
            Add(false, "empty-list", name, distances, Path(name, distances),
                where + Quoted(distances) + ": empty; the camera key has no distance to step to");
        }
        if (entry.contains("soundType") && entry["soundType"].is_string()) {
            const std::string sound = entry["soundType"].get<std::string>();
            if (sound.empty() || FallsBack(sound)) {
                Add(false, "sound-type", name, "soundType", Path(name, "soundType"),
                    where + "\"soundType\": " + Quoted(sound) +
                        " is no sound type; the fallback clips play (" + FallbackClips() + ")");
            }
        }
    }

    // Selecting writes the paths into the shared EngineSound, and the next selection overwrites
    // them, so they are copied out at once. That lets FallsBack compare two selections in one
    // expression.
    static std::vector<std::string> Clips(const std::string& soundType) {
        SelectSoundFiles(soundType);
        return {EngineSound.startPath, EngineSound.idlePath, EngineSound.stopPath};
    }
    // The sound bank answers every unknown type with its fallback row.
    static bool FallsBack(const std::string& soundType) { return Clips(soundType) == Clips(""); }
    static std::string FallbackClips() {
        std::string names;
        for (const std::string& clip : Clips("")) {
            names += (names.empty() ? "" : ", ") + FileName(clip);
        }
        return names;
    }
    static std::string FileName(const std::string& clip) {
        // Accepts both separators, since the clip paths may use either; a name without one is
        // returned whole.
        const std::size_t slash = clip.find_last_of("\\/");
        return slash == std::string::npos ? clip : clip.substr(slash + 1);
    }

    void ConfigMembers() {
        // The two members the checker knows in "Config". As with vehicle keys, another name is
        // only mentioned when it is close to one of these.
        const std::vector<std::string> known = {"AltHandling", "Vehicles"};
        for (const auto& [key, value] : original_["Config"].items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) {
                continue;
            }
            const std::string meant = Closest(key, known);
            if (!meant.empty()) {
                Add(false, "unknown-key", "", key, {"Config", key},
                    "\"Config\" -> " + Quoted(key) + ": ignored; did you mean " + Quoted(meant) +
                        "?");
            }
        }
    }

    void DuplicateNames() {
        for (const LineFinder::Duplicate& duplicate : lines_.Duplicates()) {
            const std::vector<std::string>& path = duplicate.path;
            std::string message;
            std::string vehicle;
            std::string key;
            // The depth tells what was repeated: three parts are a vehicle's name, four one of its
            // keys. Anything else, such as an "x" written twice in a point, is named by its full
            // path.
            if (path.size() == 3 && path[0] == "Config" && path[1] == "Vehicles") {
                vehicle = path[2];
                message = "vehicle " + Quoted(vehicle) +
                          ": named twice; only the last entry of that name is kept";
            } else if (path.size() == 4 && path[0] == "Config" && path[1] == "Vehicles") {
                vehicle = path[2];
                key = path[3];
                message = "vehicle " + Quoted(vehicle) + ": key " + Quoted(key) +
                          ": written twice; only the last is kept";
            } else {
                std::string where;
                for (const std::string& part : path) {
                    where += (where.empty() ? "" : " -> ") + Quoted(part);
                }
                message = where + ": written twice; only the last is kept";
            }
            // Each repeat has a line of its own, so each is told.
            reported_.erase(vehicle + '\x1f' + message);
            // Added directly, because Add would look the line up by path and find only the last
            // writing; the duplicate carries the line of its own repeat.
            result_.findings.push_back(
                Finding{false, "duplicate", vehicle, key, duplicate.line, message});
        }
    }

    void SoundFiles(const std::string& folder, const std::set<std::string>& soundTypes) {
        for (const std::string& soundType : soundTypes) {
            for (const std::string& clip : Clips(soundType)) {
                const std::string path = folder + "/" + FileName(clip);
                // Sound types can share clips. Each file is tried once, and a problem is told
                // under the first type that led to it, in the set's alphabetical order.
                if (!checkedClips_.insert(path).second) {
                    continue;
                }
                host::AudioBuffer buffer{};
                WaveFormatRecord format{};
                const std::int32_t result = LoadWav(path, buffer, format);
                if (result == 0) {
                    // Loading was the whole test, so the samples are released straight away.
                    host::FreeAudioData(buffer.audioData);
                    continue;
                }
                // A missing or bad file has no place in the configuration text, so its line is 0
                // and the sort puts it after the findings that have one.
                result_.findings.push_back(Finding{
                    true, "sound-file", "", "", 0,
                    "sound type " + Quoted(soundType) + ": " + path + ": " + WavProblem(result)});
            }
        }
    }

    static std::string WavProblem(std::int32_t result) {
        // The loader's result 1 is a plain code, while the cases below compare against Windows
        // error codes wrapped as HRESULTs.
        if (result == 1) {
            return "not a WAVE file, or its \"fmt \" or \"data\" chunk is missing";
        }
        if (result == HresultFromWin32(kErrorFileNotFound)) {
            return "no such file";
        }
        if (result == HresultFromWin32(kErrorHandleEof)) {
            return "the file ends before the sizes its chunks declare";
        }
        if (result == HresultFromWin32(kErrorInvalidData)) {
            return "a sample format the engine cannot be handed";
        }
        std::ostringstream text;
        // Shows the code as its bit pattern, for example 0x80070005 for access denied, where the
        // signed value would be a negative number.
        text << "cannot be read (error 0x" << std::hex << static_cast<std::uint32_t>(result) << ")";
        return text.str();
    }

    const json& original_;
    const LineFinder& lines_;
    const std::vector<std::string>& ownModels_;
    CheckResult& result_;
    // Vehicle and message of each finding made through Add, so the same mistake in two vehicles is
    // still told twice.
    std::set<std::string> reported_;
    std::set<std::string> checkedClips_;
};

}  // namespace

CheckResult CheckConfigFile(const CheckOptions& options) {
    CheckResult result;
    // The loader's own lines (the file cannot be opened or parsed) are kept for the report.
    std::ostringstream loaderLines;
    // The loader reports trouble on std::cerr, so its buffer is swapped for the length of the
    // call. It has to be put back before loaderLines goes out of scope, or later output would go
    // to a destroyed buffer.
    std::streambuf* errors = std::cerr.rdbuf(loaderLines.rdbuf());
    json document = LoadVehicleConfig(options.path);
    std::cerr.rdbuf(errors);

    std::string text;
    {
        // The document does not keep positions, so the text is read again for the line finder.
        // Binary mode keeps the bytes as they are in the file.
        std::ifstream file(options.path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Any output from the loader counts as failure: status 2, its message without the trailing
    // line breaks, and no findings.
    if (!loaderLines.str().empty()) {
        result.status = 2;
        result.unreadable = loaderLines.str();
        while (!result.unreadable.empty() && result.unreadable.back() == '\n') {
            result.unreadable.pop_back();
        }
        return result;
    }
    const LineFinder lines(text);
    // Copied before the document is moved into VehicleConfig below; the checker needs both, the
    // copy for shapes and the global for the readers.
    const json original = document;
    // The readers read the plug-in's own configuration. Where the plug-in runs beside the
    // checker (the playground's module), its configuration is put back afterwards.
    json running = std::move(VehicleConfig);
    VehicleConfig = std::move(document);
    std::vector<std::string> own;
    for (const std::string& name : options.ownModels) {
        own.push_back(Lower(name));
    }
    Checker(original, lines, own, result).Run(options.soundsDir);
    // Comes after Run, as the readers use the global until then.
    VehicleConfig = std::move(running);
    // The same conditions as Structure, which may have failed. The count includes entries reported
    // as listed nowhere, while a name written twice counts once.
    if (original.is_object() && original.contains("Config") && original["Config"].is_object() &&
        original["Config"].contains("Vehicles") && original["Config"]["Vehicles"].is_object()) {
        result.vehicles = static_cast<int>(original["Config"]["Vehicles"].size());
    }
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding& a, const Finding& b) {
                         return (a.line == 0 ? 1 << 30 : a.line) < (b.line == 0 ? 1 << 30 : b.line);
                     });
    // Warnings alone also give 1; 0 means there is nothing to report at all.
    result.status = result.findings.empty() ? 0 : 1;
    return result;
}

// Meant for status 0. Only a count of one takes the singular, so an empty list reads "0 vehicles".
std::string CleanLine(const std::string& path, const CheckResult& result) {
    return path + ": " + std::to_string(result.vehicles) +
           (result.vehicles == 1 ? " vehicle" : " vehicles") + ", nothing to report";
}

// Gives "path:12: message" for an error and "path:12: warning: message" for a warning; without a
// line the number and its colon are left out.
std::string FormatFinding(const std::string& path, const Finding& finding) {
    std::string line = path;
    if (finding.line > 0) {
        line += ":" + std::to_string(finding.line);
    }
    line += finding.error ? ": " : ": warning: ";
    return line + finding.message;
}

// The "unreadable" member appears only with status 2, where the list of findings is empty because
// the check ended before making any. A finding without a line keeps the number 0 here instead of
// dropping it.
std::string FindingsJson(const std::string& path, const CheckResult& result) {
    json out = {{"file", path}, {"status", result.status}, {"findings", json::array()}};
    if (result.status == 2) {
        out["unreadable"] = result.unreadable;
    }
    for (const Finding& finding : result.findings) {
        out["findings"].push_back({{"severity", finding.error ? "error" : "warning"},
                                   {"code", finding.code},
                                   {"vehicle", finding.vehicle},
                                   {"key", finding.key},
                                   {"line", finding.line},
                                   {"message", finding.message}});
    }
    return out.dump(2);
}
