/*
 * Turns the text of a session script into a list of checked commands, or into one failure that
 * names the bad line. ParseScript cuts the text into lines, drops comments and blank lines, and
 * hands the rest to ParseLine, which picks the kind from the first word and fills the fields that
 * kind uses. Parsing is all or nothing: the first bad line ends it and the commands read before it
 * are discarded. LineForMessage makes script text fit to print in those failures. Nothing is kept
 * between calls, and the tables and limits are constant.
 */
#include "engine/app/Script.h"

#include <sstream>
#include <unordered_map>

#include "engine/core/Numbers.h"

namespace engine {

namespace {

// '\r' counts as blank because getline leaves it at the end of each line of a CRLF file. Text of
// blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The most a script may ask of one command: far more than any session needs, little enough that
// every count, time and pixel stays a plain number (a million frames are over four hours).
constexpr int kMostFrames = 1'000'000;
// At 60 frames a second, 10000 seconds come to 600000 frames, still under kMostFrames. The
// messages in ParseLine spell this limit and the two below out by hand, so change them together.
constexpr float kMostSeconds = 10'000;
constexpr float kMostWorldUnits = 1'000'000;  // the play area is 10 units high
constexpr int kMostWheelSteps = 1'000'000;

// `out` is written only on success, so a default the caller put there survives a word that fails.
bool ParseFloat(const std::string& word, float& out, float lo, float hi) {
    Result<float> v = NumberFromText(word, lo, hi);
    if (v) out = *v;
    return v.ok();
}

bool ParseInt(const std::string& word, int& out, int lo, int hi) {
    Result<int> v = NumberFromText(word, lo, hi);
    if (v) out = *v;
    return v.ok();
}

// Everything after the command word, spaces kept inside.
std::string RestOf(const std::string& line, const std::string& word) {
    // `word` must occur in `line`. Its first occurrence is the right one because callers pass the
    // word the line begins with.
    return Trim(line.substr(line.find(word) + word.size()));
}

using Kind = ScriptCommand::Kind;
// Names match exactly, case included. A new command needs an entry here and a case in ParseLine's
// switch; without the case it ends in the failure after the switch.
const std::unordered_map<std::string, Kind> kKinds = {
    {"frames", Kind::Frames},
    {"wait", Kind::Wait},
    {"press", Kind::Press},
    {"move", Kind::Move},
    {"release", Kind::Release},
    {"stroke", Kind::Stroke},
    {"click", Kind::Click},
    {"wheel", Kind::Wheel},
    {"type", Kind::Type},
    {"screenshot", Kind::Screenshot},
    {"expect-active", Kind::ExpectActive},
    {"expect-inactive", Kind::ExpectInactive},
    {"expect-text", Kind::ExpectText},
    {"net", Kind::Net},
    {"app", Kind::App},
    {"settle", Kind::Settle},
    {"quit", Kind::Quit},
};

// Parses one non-empty line into `cmd`; a failure says what is wrong with it.
Result<void> ParseLine(const std::string& line, ScriptCommand& cmd) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    auto it = kKinds.find(word);
    // The word may be long or binary, so it is escaped and cut to 40 here; ParseScript appends the
    // line itself as well.
    if (it == kKinds.end()) return Fail("unknown command '" + LineForMessage(word, 40) + "'");
    cmd.kind = it->second;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);

    // The bounds count points and `args` counts words, hence the doubling: points(1, 1) accepts
    // exactly two words, and a stroke of three points has six.
    auto points = [&](size_t minimum, size_t maximum) -> Result<void> {
        if (args.size() % 2 != 0 || args.size() < 2 * minimum || args.size() > 2 * maximum)
            return Fail(
                word + " needs " +
                (minimum == maximum ? std::to_string(minimum) + " point" : "two or more points") +
                " as X Y numbers");
        // The even count checked above is what makes args[i + 1] valid here.
        for (size_t i = 0; i < args.size(); i += 2) {
            Vec2 p;
            if (!ParseFloat(args[i], p.x, -kMostWorldUnits, kMostWorldUnits) ||
                !ParseFloat(args[i + 1], p.y, -kMostWorldUnits, kMostWorldUnits))
                return Fail("'" + args[i] + " " + args[i + 1] +
                            "' is not a point (X and Y from -1e+06 to 1e+06)");
            cmd.points.push_back(p);
        }
        return Done();
    };

    switch (cmd.kind) {
        case Kind::Frames:
            if (args.size() != 1 || !ParseInt(args[0], cmd.count, 0, kMostFrames))
                return Fail("frames needs one whole number of frames from 0 to " +
                            std::to_string(kMostFrames));
            return Done();
        case Kind::Wait: {
            float s = 0;
            if (args.size() != 1 || !ParseFloat(args[0], s, 0, kMostSeconds))
                return Fail("wait needs a number of seconds from 0 to 10000");
            cmd.seconds = double(s);
            return Done();
        }
        // A bare `settle` never reaches ParseFloat, so `s` keeps the default of 10 seconds.
        case Kind::Settle: {
            float s = float(kDefaultSettleSeconds);
            if (args.size() > 1 || (args.size() == 1 && !ParseFloat(args[0], s, 0, kMostSeconds)))
                return Fail("settle needs a number of seconds from 0 to 10000, or none");
            cmd.seconds = double(s);
            return Done();
        }
        case Kind::Press:
        case Kind::Move:
            return points(1, 1);
        case Kind::Stroke:
            // The upper bound is there only to satisfy the helper; in practice a stroke may be as
            // long as its line.
            return points(2, 1u << 30);
        case Kind::Release:
        case Kind::Quit:
            if (!args.empty()) return Fail(word + " takes no arguments");
            return Done();
        case Kind::Click:
        case Kind::ExpectActive:
        case Kind::ExpectInactive:
            if (args.size() != 1) return Fail(word + " needs one object name");
            cmd.name = args[0];
            return Done();
        case Kind::Wheel:
            if (args.size() != 2 ||
                !ParseInt(args[1], cmd.count, -kMostWheelSteps, kMostWheelSteps))
                return Fail(
                    "wheel needs an object name and a whole number of steps from -1000000 to "
                    "1000000");
            cmd.name = args[0];
            return Done();
        case Kind::Screenshot:
            if (args.empty()) return Fail("screenshot needs a file name");
            // Taken from the line rather than from `args`, so a file name may hold spaces:
            // `screenshot my shot.png` gives "my shot.png".
            cmd.name = RestOf(line, word);
            return Done();
        case Kind::Type:
            if (args.empty()) return Fail("type needs the text to type");
            cmd.text = RestOf(line, word);
            return Done();
        case Kind::ExpectText:
            if (args.size() < 2) return Fail("expect-text needs an object name and the text");
            cmd.name = args[0];
            // The inner call drops the command and the outer one the object name, so `expect-text
            // Score 10  points` leaves "10  points" with both spaces. The object name itself
            // cannot contain a space.
            cmd.text = RestOf(RestOf(line, word), args[0]);
            return Done();
        case Kind::Net:
            if (args.size() != 1 || (args[0] != "online" && args[0] != "offline"))
                return Fail("net needs online or offline");
            cmd.online = args[0] == "online";
            return Done();
        case Kind::App:
            if (args.size() != 1 || (args[0] != "pause" && args[0] != "resume"))
                return Fail("app needs pause or resume");
            cmd.paused = args[0] == "pause";
            return Done();
    }
    return Fail("unknown command");
}

}  // namespace

// `most` is measured in bytes of output, so an escape such as \x1b uses four of them, and the
// closing "..." comes on top.
std::string LineForMessage(std::string_view line, size_t most) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // Unsigned, so bytes from 0x80 up do not compare as negative and get escaped as control
        // bytes.
        const auto byte = static_cast<unsigned char>(line[i]);
        std::string piece;
        if (byte == '\n')
            piece = "\\n";
        else if (byte == '\t')
            piece = "\\t";
        else if (byte == '\r')
            piece = "\\r";
        else if (byte < 0x20 || byte == 0x7f)
            piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        else
            piece = std::string(1, line[i]);
        // Cut before a piece, or a whole UTF-8 character, that would pass the limit.
        size_t length = piece.size();
        // The first byte of a UTF-8 character tells its length. The tests run from the highest
        // value down because each range includes the ones above it.
        if (byte >= 0xf0)
            length = 4;
        else if (byte >= 0xe0)
            length = 3;
        else if (byte >= 0xc0)
            length = 2;
        // Later bytes of a character are not tested, since its first byte already reserved room
        // for them. With 39 bytes out and a limit of 40, a two-byte character would reach 41, so
        // the cut falls before it.
        const bool continues = (byte & 0xc0) == 0x80;
        if (!continues && out.size() + length > most) return out + "...";
        out += piece;
    }
    return out;
}

Result<std::vector<ScriptCommand>> ParseScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the script
        // file.
        ++lineNo;
        std::string line = raw;
        // A '#' cuts the line wherever it stands, even inside text: `type a#b` types "a". Trimming
        // afterwards also removes the blanks before the comment.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        line = Trim(line);
        if (line.empty()) continue;
        // The braces matter: `kind` has no default of its own and would otherwise stay
        // uninitialized until ParseLine sets it.
        ScriptCommand cmd{};
        cmd.line = lineNo;
        cmd.source = line;
        if (Result<void> parsed = ParseLine(line, cmd); !parsed)
            return Fail("line " + std::to_string(lineNo) + ": " + parsed.error() + ": " +
                        LineForMessage(line));
        commands.push_back(std::move(cmd));
    }
    return commands;
}

}  // namespace engine
