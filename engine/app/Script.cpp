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
    {"quit", Kind::Quit},
};

// Parses one non-empty line; returns an error text or "".
std::string ParseLine(const std::string& line, ScriptCommand& cmd) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    auto it = kKinds.find(word);
    if (it == kKinds.end()) return "unknown command '" + word + "'";
    cmd.kind = it->second;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);

    auto points = [&](size_t minimum, size_t maximum) -> std::string {
        if (args.size() % 2 != 0 || args.size() < 2 * minimum || args.size() > 2 * maximum)
            return word + " needs " +
                   (minimum == maximum ? std::to_string(minimum) + " point"
                                       : "two or more points") +
                   " as X Y numbers";
        for (size_t i = 0; i < args.size(); i += 2) {
            Vec2 p;
            if (!ParseFloat(args[i], p.x) || !ParseFloat(args[i + 1], p.y))
                return "'" + args[i] + " " + args[i + 1] + "' is not a point";
            cmd.points.push_back(p);
        }
        return "";
    };

    switch (cmd.kind) {
        case Kind::Frames:
            if (args.size() != 1 || !ParseInt(args[0], cmd.count) || cmd.count < 0)
                return "frames needs one whole number of frames";
            return "";
        case Kind::Wait: {
            float s = 0;
            if (args.size() != 1 || !ParseFloat(args[0], s) || s < 0)
                return "wait needs a number of seconds";
            cmd.seconds = double(s);
            return "";
        }
        case Kind::Press:
        case Kind::Move:
            return points(1, 1);
        case Kind::Stroke:
            return points(2, 1u << 30);
        case Kind::Release:
        case Kind::Quit:
            return args.empty() ? "" : word + " takes no arguments";
        case Kind::Click:
        case Kind::ExpectActive:
        case Kind::ExpectInactive:
            if (args.size() != 1) return word + " needs one object name";
            cmd.name = args[0];
            return "";
        case Kind::Wheel:
            if (args.size() != 2 || !ParseInt(args[1], cmd.count))
                return "wheel needs an object name and a whole number of steps";
            cmd.name = args[0];
            return "";
        case Kind::Screenshot:
            if (args.empty()) return "screenshot needs a file name";
            cmd.name = RestOf(line, word);
            return "";
        case Kind::Type:
            if (args.empty()) return "type needs the text to type";
            cmd.text = RestOf(line, word);
            return "";
        case Kind::ExpectText:
            if (args.size() < 2) return "expect-text needs an object name and the text";
            cmd.name = args[0];
            cmd.text = RestOf(RestOf(line, word), args[0]);
            return "";
        case Kind::Net:
            if (args.size() != 1 || (args[0] != "online" && args[0] != "offline"))
                return "net needs online or offline";
            cmd.online = args[0] == "online";
            return "";
    }
    return "unknown command";
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
    ScriptParse out;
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
        if (std::string err = ParseLine(line, cmd); !err.empty()) {
            out.error = "line " + std::to_string(lineNo) + ": " + err + ": " + line;
            out.commands.clear();
            return out;
        }
        out.commands.push_back(std::move(cmd));
    }
    return out;
}

}  // namespace engine
