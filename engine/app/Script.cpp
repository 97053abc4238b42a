#include "engine/app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool ParseFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Everything after the command word, spaces kept inside.
std::string RestOf(const std::string& line, const std::string& word) {
    return Trim(line.substr(line.find(word) + word.size()));
}

using Kind = ScriptCommand::Kind;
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
    if (it == kKinds.end()) return Fail("unknown command '" + word + "'");
    cmd.kind = it->second;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);

    auto points = [&](size_t minimum, size_t maximum) -> Result<void> {
        if (args.size() % 2 != 0 || args.size() < 2 * minimum || args.size() > 2 * maximum)
            return Fail(
                word + " needs " +
                (minimum == maximum ? std::to_string(minimum) + " point" : "two or more points") +
                " as X Y numbers");
        for (size_t i = 0; i < args.size(); i += 2) {
            Vec2 p;
            if (!ParseFloat(args[i], p.x) || !ParseFloat(args[i + 1], p.y))
                return Fail("'" + args[i] + " " + args[i + 1] + "' is not a point");
            cmd.points.push_back(p);
        }
        return Done();
    };

    switch (cmd.kind) {
        case Kind::Frames:
            if (args.size() != 1 || !ParseInt(args[0], cmd.count) || cmd.count < 0)
                return Fail("frames needs one whole number of frames");
            return Done();
        case Kind::Wait: {
            float s = 0;
            if (args.size() != 1 || !ParseFloat(args[0], s) || s < 0)
                return Fail("wait needs a number of seconds");
            cmd.seconds = double(s);
            return Done();
        }
        case Kind::Settle: {
            float s = float(kDefaultSettleSeconds);
            if (args.size() > 1 || (args.size() == 1 && (!ParseFloat(args[0], s) || s < 0)))
                return Fail("settle needs a number of seconds, or none");
            cmd.seconds = double(s);
            return Done();
        }
        case Kind::Press:
        case Kind::Move:
            return points(1, 1);
        case Kind::Stroke:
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
            if (args.size() != 2 || !ParseInt(args[1], cmd.count))
                return Fail("wheel needs an object name and a whole number of steps");
            cmd.name = args[0];
            return Done();
        case Kind::Screenshot:
            if (args.empty()) return Fail("screenshot needs a file name");
            cmd.name = RestOf(line, word);
            return Done();
        case Kind::Type:
            if (args.empty()) return Fail("type needs the text to type");
            cmd.text = RestOf(line, word);
            return Done();
        case Kind::ExpectText:
            if (args.size() < 2) return Fail("expect-text needs an object name and the text");
            cmd.name = args[0];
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

Result<std::vector<ScriptCommand>> ParseScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        line = Trim(line);
        if (line.empty()) continue;
        ScriptCommand cmd{};
        cmd.line = lineNo;
        cmd.source = line;
        if (Result<void> parsed = ParseLine(line, cmd); !parsed)
            return Fail("line " + std::to_string(lineNo) + ": " + parsed.error() + ": " + line);
        commands.push_back(std::move(cmd));
    }
    return commands;
}

}  // namespace engine
