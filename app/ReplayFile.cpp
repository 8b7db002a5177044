/*
 * Turns a recorded session into bytes and back. Reader walks a byte buffer once, from the magic
 * through the header to the end record, and throws ReplayError at the first value it does not
 * accept. ReplayWriter sends its output through Put, which also feeds the running check sum that
 * Finish stores. Both sides ask the same HasKey, HasNumber and HasValue which fields an event has,
 * so a change there alters the file format for both. Header fields and record fields must be
 * written and read in the same order.
 */
#include "app/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <system_error>

#include "engine/core/Fnv1a.h"
#include "engine/input/PadAxis.h"

namespace {

// Numbers are copied between memory and file as they lie, with no byte swapping, so another byte
// order would give a different file.
static_assert(std::endian::native == std::endian::little, "replay files are read and written little-endian");

constexpr char MAGIC[8] = {'S', 'K', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 16 x 1,048,576 = 16,777,216 bytes. It stops a damaged length before a string of that size is
// made.
constexpr size_t MAX_TEXT = 16u << 20;
constexpr int MAX_NUMBER = 1000;
constexpr int MAX_SCREEN = 16384;
constexpr float MAX_STEP = 10.0f;

using Kind = engine::InputEvent::Kind;

bool HasKey(Kind kind) {
    return kind == Kind::KeyDown || kind == Kind::KeyUp;
}
// A range test: it relies on the finger kinds standing together in the enum, with FingerDown first
// and FingerCancel last.
bool HasFinger(Kind kind) {
    return kind >= Kind::FingerDown && kind <= Kind::FingerCancel;
}
bool HasNumber(Kind kind) {
    return HasFinger(kind) || kind == Kind::PadAxis || kind == Kind::PadCount;
}
// Decides whether two floats follow. With the tag and kind bytes, a PadAxis event takes 1 + 1 + 4
// + 8 = 14 bytes, while a FingerCancel has a number but no position and takes 6.
bool HasValue(Kind kind) {
    return (kind >= Kind::MousePosition && kind <= Kind::Scroll) || kind == Kind::FingerDown ||
           kind == Kind::FingerMove || kind == Kind::PadAxis;
}
// The largest number an event of this kind may carry.
int MaxNumber(Kind kind) {
    // An axis number must be below PAD_AXIS_COUNT; the other numbered kinds share one general
    // limit, which is itself allowed.
    return kind == Kind::PadAxis ? engine::PAD_AXIS_COUNT - 1 : MAX_NUMBER;
}

// Reads the records in order; every read checks that the bytes are there and hold a value the
// game can take, and a failure names the file, the place and the reason.
class Reader {
public:
    // Keeps a view of the bytes and a reference to the name, so both must outlive the reader.
    Reader(std::span<const uint8_t> bytes, const std::string& name) : _bytes(bytes), _name(name) {}

    Replay Read() {
        ReadStart();
        ReadHeader();
        while (!_ended) ReadRecord();
        // The check sum covers only what stands before the end record, so extra bytes behind it
        // have to be caught here.
        if (_at != _bytes.size()) Corrupt("bytes after the end");
        // A member is not moved out on return by itself. The move leaves the reader spent, so Read
        // is good for one call.
        return std::move(_replay);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw ReplayError(_name + ": " + what); }
    [[noreturn]] void Corrupt(const std::string& what) const {
        Fail("damaged replay file: " + what + " at byte " + std::to_string(_at));
    }

    // The position moves only past bytes already checked, so the subtraction cannot wrap, as
    // adding a huge size to the position could. In a file cut inside its third frame record, two
    // frames are complete and the message says "after frame 2".
    void Need(size_t size, const char* what) const {
        if (_bytes.size() - _at >= size) return;
        if (!_headerDone) Fail(std::string("truncated inside the header (") + what + ")");
        Fail("truncated: the recording ends inside " + std::string(what) + " after frame " +
             std::to_string(_replay.Frames.size()) + " (it has no end record)");
    }

    template <class T>
    T Take(const char* what) {
        Need(sizeof(T), what);
        T value{};
        // Records are packed without padding, so a value may start at any address; copying avoids
        // a misaligned read.
        std::memcpy(&value, _bytes.data() + _at, sizeof(T));
        _at += sizeof(T);
        return value;
    }

    float Float(const char* what) {
        const float value = std::bit_cast<float>(Take<uint32_t>(what));
        // Must come before any range check by the caller: NaN compares false with everything and
        // would slip through a test such as step < 0 || step > MAX_STEP.
        if (!std::isfinite(value)) Corrupt(std::string(what) + " is not a finite number");
        return value;
    }

    std::string Text(const char* what) {
        const uint32_t size = Take<uint32_t>(what);
        // The length is tested against the limit and then against the bytes left, both before the
        // string is built. A length of 0 gives an empty text.
        if (size > MAX_TEXT) Corrupt(std::string(what) + " is " + std::to_string(size) + " bytes long");
        Need(size, what);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _at), size);
        _at += size;
        return text;
    }

    // A count of items that each take at least `itemSize` bytes.
    uint32_t Count(const char* what, size_t itemSize) {
        const uint32_t count = Take<uint32_t>(what);
        // Refuses an impossible count before the loop starts. With 20 bytes left and items of at
        // least 5, a count of 4 passes, while 5 asks Need for 25 bytes and fails.
        if (count > (_bytes.size() - _at) / itemSize) Need(count * itemSize, what);
        return count;
    }

    void ReadStart() {
        if (_bytes.size() < sizeof(MAGIC) || std::memcmp(_bytes.data(), MAGIC, sizeof(MAGIC)) != 0)
            Fail("not a replay file");
        _at = sizeof(MAGIC);
        // Read before anything else in the header, since the layout that follows is known only for
        // this one version.
        const uint32_t version = Take<uint32_t>("the format version");
        if (version != REPLAY_FORMAT_VERSION)
            Fail("replay format version " + std::to_string(version) + "; this build reads version " +
                 std::to_string(REPLAY_FORMAT_VERSION));
    }

    void ReadHeader() {
        ReplayHeader& header = _replay.Header;
        header.Seed = Take<uint64_t>("the seed");
        header.BuildVersion = Text("the build version");
        header.ContentHash = Text("the content hash");
        header.AutoCloseAdverts = Flag("the advert mode");
        header.Touch = Flag("the input mode");
        // An override takes at least 4 bytes, the length field of an empty text.
        for (uint32_t i = Count("the balance overrides", 4); i > 0; --i)
            header.Balance.push_back(Text("a balance override"));
        // The smallest stored record is 5 bytes: a 4-byte key length and the flag.
        for (uint32_t i = Count("the stored records", 5); i > 0; --i) {
            StoredValue value{Text("a stored key"), std::nullopt};
            // The flag keeps a key that held nothing apart from one that held an empty text: 0
            // leaves nullopt, 1 with a length of 0 gives "".
            if (Flag("a stored record")) value.Text = Text("a stored record");
            header.Records.push_back(std::move(value));
        }
        // From here on Need reports a cut file by its last complete frame instead of by the
        // header.
        _headerDone = true;
    }

    bool Flag(const char* what) {
        const uint8_t value = Take<uint8_t>(what);
        if (value > 1) Corrupt(std::string(what) + " is " + std::to_string(value));
        return value == 1;
    }

    // Events and screen sizes carry no frame number: they belong to the latest 'F' record, so one
    // must have come first.
    ReplayFrame& CurrentFrame(const char* what) {
        if (_replay.Frames.empty()) Corrupt(std::string(what) + " before the first frame");
        return _replay.Frames.back();
    }

    void ReadRecord() {
        // The tag's own position is kept because the check sum ends just before the 'E', and
        // because an unknown tag is reported at its own place.
        const size_t start = _at;
        const auto tag = static_cast<char>(Take<uint8_t>("a record"));
        switch (tag) {
            case 'F': {
                const float step = Float("a frame's time step");
                if (step < 0.0f || step > MAX_STEP)
                    Corrupt("a frame's time step of " + std::to_string(step) + " s");
                _replay.Frames.push_back({step, {}, std::nullopt});
                break;
            }
            case 'I':
                // CurrentFrame runs before ReadEvent, so an event without a frame is refused
                // before its fields are read. ReadEvent adds no frames, which keeps the reference
                // valid.
                CurrentFrame("an input event").Events.push_back(ReadEvent());
                break;
            case 'S': {
                // A value above the int range turns negative in the cast and fails the width < 1
                // or height < 1 test below.
                const auto width = static_cast<int>(Take<uint32_t>("a screen size"));
                const auto height = static_cast<int>(Take<uint32_t>("a screen size"));
                if (width < 1 || height < 1 || width > MAX_SCREEN || height > MAX_SCREEN)
                    Corrupt("a screen size of " + std::to_string(width) + " x " + std::to_string(height));
                CurrentFrame("a screen size").ScreenSize = std::make_pair(width, height);
                break;
            }
            case 'A':
                // Outcomes name their frame themselves and go into one list for the whole session,
                // so they may stand before the first frame.
                _replay.Adverts.push_back(ReadAdvert());
                break;
            case 'E':
                ReadEnd(start);
                break;
            default:
                _at = start;
                Corrupt("an unknown record type " + std::to_string(static_cast<unsigned char>(tag)));
        }
    }

    engine::InputEvent ReadEvent() {
        const uint8_t kind = Take<uint8_t>("an input event");
        // Tested as a plain number before the cast, so that the field tests below see a known
        // kind.
        if (kind >= engine::InputEvent::KIND_COUNT) Corrupt("an unknown input event " + std::to_string(kind));
        engine::InputEvent event;
        event.EventKind = static_cast<Kind>(kind);
        if (HasKey(event.EventKind)) {
            const uint16_t key = Take<uint16_t>("a key");
            if (key >= engine::KEY_CODE_COUNT) Corrupt("an unknown key " + std::to_string(key));
            event.Key = static_cast<engine::KeyCode>(key);
        }
        if (HasNumber(event.EventKind)) {
            event.Number = static_cast<int32_t>(Take<uint32_t>("a finger or pad number"));
            if (event.Number < 0 || event.Number > MaxNumber(event.EventKind))
                Corrupt("a finger or pad number of " + std::to_string(event.Number));
        }
        if (HasValue(event.EventKind)) {
            event.Value.x = Float("a position");
            event.Value.y = Float("a position");
        }
        if (event.EventKind == Kind::Pause) event.Flag = Flag("a pause");
        return event;
    }

    // Frames count from 1 here: after two frame records an outcome may name frame 3 at most, and 4
    // is refused.
    engine::AdvertOutcome ReadAdvert() {
        const uint8_t kind = Take<uint8_t>("an advert outcome");
        if (kind >= engine::AdvertOutcome::KIND_COUNT)
            Corrupt("an unknown advert outcome " + std::to_string(kind));
        const uint64_t frame = Take<uint64_t>("an advert outcome");
        // The service tells a draw at the start of its frame, before that frame's record.
        if (frame > _replay.Frames.size() + 1)
            Corrupt("an advert outcome for frame " + std::to_string(frame));
        return {static_cast<engine::AdvertOutcome::Kind>(kind), frame};
    }

    void ReadEnd(size_t start) {
        // Hashes the file from its first byte up to, but not including, the 'E' tag. The summary
        // text is therefore not covered by the sum.
        const uint64_t expected = engine::Fnv1a(_bytes.data(), start);
        _replay.Summary = Text("the end record");
        if (Take<uint64_t>("the end record") != expected)
            Fail("damaged replay file: the check sum does not match");
        _ended = true;
    }

    std::span<const uint8_t> _bytes;
    const std::string& _name;
    size_t _at = 0;
    bool _headerDone = false;
    bool _ended = false;
    Replay _replay;
};

}  // namespace

Replay ParseReplay(std::span<const uint8_t> bytes, const std::string& name) {
    return Reader(bytes, name).Read();
}

Replay ReadReplay(const std::filesystem::path& file) {
    // A folder opens as a stream on some systems and fails only inside the first read.
    std::error_code error;
    // With the error code this overload does not throw; a missing file counts as no folder and is
    // reported by the open test below.
    if (std::filesystem::is_directory(file, error))
        throw ReplayError(file.string() + ": is a folder, not a replay file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError(file.string() + ": cannot be opened");
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ReplayError(file.string() + ": cannot be read");
    return ParseReplay(bytes, file.string());
}

void WriteReplay(const Replay& replay, const std::filesystem::path& file) {
    ReplayWriter writer(file, replay.Header);
    // Moves forward only, so outcomes keep their order. In a replay of 3 frames with outcomes for
    // frames 2, 2 and 4, the first two follow frame 2 and the last is written after the loop.
    size_t advert = 0;
    for (const ReplayFrame& frame : replay.Frames) {
        writer.Frame(frame.DeltaTime);
        for (const engine::InputEvent& event : frame.Events) writer.Event(event);
        if (frame.ScreenSize) writer.ScreenSize(frame.ScreenSize->first, frame.ScreenSize->second);
        for (; advert < replay.Adverts.size() &&
               replay.Adverts[advert].Frame <= static_cast<uint64_t>(writer.Frames());
             ++advert)
            writer.Advert(replay.Adverts[advert]);
    }
    for (; advert < replay.Adverts.size(); ++advert) writer.Advert(replay.Adverts[advert]);
    writer.Finish(replay.Summary);
}

// Replaces an existing file. The header goes out in the order ReadStart and ReadHeader take it,
// with each list preceded by its count.
ReplayWriter::ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header)
    : _file(file), _out(file, std::ios::binary | std::ios::trunc), _sum(engine::FNV1A_START) {
    if (!_out) throw ReplayError(file.string() + ": cannot be written");
    Put(MAGIC, sizeof(MAGIC));
    PutU32(REPLAY_FORMAT_VERSION);
    PutU64(header.Seed);
    PutText(header.BuildVersion);
    PutText(header.ContentHash);
    PutU8(header.AutoCloseAdverts ? 1 : 0);
    PutU8(header.Touch ? 1 : 0);
    PutU32(static_cast<uint32_t>(header.Balance.size()));
    for (const std::string& setting : header.Balance) PutText(setting);
    PutU32(static_cast<uint32_t>(header.Records.size()));
    for (const StoredValue& value : header.Records) {
        PutText(value.Key);
        PutU8(value.Text ? 1 : 0);
        if (value.Text) PutText(*value.Text);
    }
    Check();
}

// Opens a new frame: events and sizes written next belong to it, so this has to come before them.
void ReplayWriter::Frame(float deltaTime) {
    PutU8('F');
    PutF32(deltaTime);
    ++_frames;
}

// Mirrors ReadEvent field by field; the kind goes first because it tells the reader which fields
// follow.
void ReplayWriter::Event(const engine::InputEvent& event) {
    PutU8('I');
    PutU8(static_cast<uint8_t>(event.EventKind));
    if (HasKey(event.EventKind)) PutU16(static_cast<uint16_t>(event.Key));
    if (HasNumber(event.EventKind)) PutU32(static_cast<uint32_t>(event.Number));
    if (HasValue(event.EventKind)) {
        PutF32(event.Value.x);
        PutF32(event.Value.y);
    }
    if (event.EventKind == Kind::Pause) PutU8(event.Flag ? 1 : 0);
}

void ReplayWriter::ScreenSize(int width, int height) {
    PutU8('S');
    PutU32(static_cast<uint32_t>(width));
    PutU32(static_cast<uint32_t>(height));
}

void ReplayWriter::Advert(const engine::AdvertOutcome& outcome) {
    PutU8('A');
    PutU8(static_cast<uint8_t>(outcome.OutcomeKind));
    PutU64(outcome.Frame);
}

void ReplayWriter::Finish(const std::string& summary) {
    // Taken before the 'E' is put, since Put would mix the tag and summary into the sum and it
    // would no longer match the reader's.
    const uint64_t sum = _sum;
    PutU8('E');
    PutText(summary);
    PutU64(sum);
    // Buffered bytes may fail only when they are flushed, so the check comes after. A write that
    // failed earlier also shows here, as the stream stays in its failed state.
    _out.flush();
    Check();
}

// The single way to the stream, so that the sum covers each byte written. Writing to _out directly
// would break the match on reading.
void ReplayWriter::Put(const void* data, size_t size) {
    _out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    _sum = engine::Fnv1a(data, size, _sum);
}

void ReplayWriter::PutU16(uint16_t value) {
    Put(&value, sizeof(value));
}

void ReplayWriter::PutU32(uint32_t value) {
    Put(&value, sizeof(value));
}

void ReplayWriter::PutU64(uint64_t value) {
    Put(&value, sizeof(value));
}

void ReplayWriter::PutF32(float value) {
    // Stores the exact bits, so a time step or position comes back without rounding.
    PutU32(std::bit_cast<uint32_t>(value));
}

// The length counts bytes, not characters, and no terminator is written. Texts must stay within
// MAX_TEXT to be readable again.
void ReplayWriter::PutText(const std::string& text) {
    PutU32(static_cast<uint32_t>(text.size()));
    Put(text.data(), text.size());
}

void ReplayWriter::Check() {
    if (!_out) throw ReplayError(_file.string() + ": cannot be written");
}
