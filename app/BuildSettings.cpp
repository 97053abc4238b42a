/*
 * Turns JSON files into a typed BuildSettings. Load starts from the built-in defaults and Overlay
 * from whatever the settings hold; both get their object from ReadObject and hand it to Apply,
 * which finds each key in the kKeys table and calls that entry's reader. A reader checks the whole
 * value, building compound ones in a local object, and assigns to the settings only once it is
 * accepted, so a refused value leaves the earlier one in place. ServerSettingsOf comes last and
 * copies out the part the network layer needs.
 */
#include "app/BuildSettings.h"

#include <limits>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Numbers.h"
#include "engine/log/Log.h"

namespace app {

namespace {

using nlohmann::json;

// The JSON object in a file.
engine::Result<json> ReadObject(const std::string& path) {
    engine::Result<std::string> text = engine::ReadFile(path);
    if (!text) return engine::Fail(text.error());
    // No parser callback and no exceptions: malformed text comes back as a discarded value, which
    // the next check turns into a failure.
    auto parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) return engine::Fail("'" + path + "' is not valid JSON");
    // items() walks an array too, with its indexes as keys: without this check a file holding [1,
    // 2] would reach Apply as the unknown keys "0" and "1".
    if (!parsed.is_object()) return engine::Fail("'" + path + "' must hold one JSON object");
    return parsed;
}

// Nested readers pass a dotted path as `key`, so a banner given "showFails" is reported as
// 'adSimulation.banner.showFails'. The value is not a parameter, which keeps it out of the log.
void WarnUnknown(const std::string& key, const std::string& origin) {
    engine::log::Warning("Build settings: unknown key '{}' in '{}' is ignored", key, origin);
}

// Like the other small readers, writes `out` only on success. The type is tested first because get
// throws on a mismatch; a number is refused, not turned into text.
bool ReadText(const json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

// Strict about the type: 1, 0 and "true" are all refused.
bool ReadBool(const json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

// The bounds are the whole range of int, so the result always fits `out`.
bool ReadInt(const json& value, int& out) {
    engine::Result<int> v = engine::WholeNumberFromJson(value, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max());
    if (v) out = *v;
    return v.ok();
}

// An ad failure of the simulation: {"code": whole number, "description": text}; a member left
// out keeps what `out` had.
bool ReadAdError(const json& value, engine::AdError& out, const std::string& path,
                 const std::string& origin) {
    if (!value.is_object()) return false;
    // Works on a copy, so a bad member after a good one changes nothing: {"code": 5,
    // "description": 7} returns false and the 5 is dropped with the copy.
    engine::AdError error = out;
    for (const auto& [member, v] : value.items()) {
        if (member == "code") {
            if (!ReadInt(v, error.code)) return false;
        } else if (member == "description") {
            if (!ReadText(v, error.description)) return false;
        } else {
            WarnUnknown(path + "." + member, origin);
        }
    }
    out = std::move(error);
    return true;
}

// The show step's members, which only the full-screen formats have. False when `member` is not
// one of them; otherwise `read` says whether its value was of its kind.
bool ReadShowMember(const std::string&, const json&, engine::BannerSimulation&, bool&,
                    const std::string&, const std::string&) {
    // Overload resolution picks this one for banners. ReadAdFormat then warns about the member as
    // unknown, and the template never has to name fields BannerSimulation lacks.
    return false;
}
bool ReadShowMember(const std::string& member, const json& value,
                    engine::FullScreenAdSimulation& format, bool& read, const std::string& path,
                    const std::string& origin) {
    if (member == "showFails")
        read = ReadBool(value, format.showFails);
    else if (member == "showFailure")
        read = ReadAdError(value, format.showFailure, path + ".showFailure", origin);
    else
        return false;
    // True even when the value was refused: the name was known, so the caller must look at `read`
    // and not warn about an unknown member.
    return true;
}

// One ad format of the simulation: "fills" and "noFill", and for the full-screen formats
// "showFails" and "showFailure"; members left out take their defaults.
template <class Format>
bool ReadAdFormat(const json& value, Format& out, const std::string& path,
                  const std::string& origin) {
    if (!value.is_object()) return false;
    // Begins with the format's defaults, not with what `out` held, so nothing from an earlier file
    // shows through the members left out.
    Format format;
    for (const auto& [member, v] : value.items()) {
        // Stays true for an unknown member, which is warned about and skipped without refusing the
        // rest of the format.
        bool read = true;
        if (member == "fills")
            read = ReadBool(v, format.fills);
        else if (member == "noFill")
            read = ReadAdError(v, format.noFill, path + ".noFill", origin);
        else if (!ReadShowMember(member, v, format, read, path, origin))
            WarnUnknown(path + "." + member, origin);
        if (!read) return false;
    }
    out = std::move(format);
    return true;
}

// An hour is far longer than any simulated ad step; past it a typing slip would stall the ad
// for good, or overflow the clock's due time.
bool ReadSeconds(const json& value, double& out) {
    engine::Result<double> v = engine::NumberFromJson(value, 0.0, 3600.0);
    if (v) out = *v;
    return v.ok();
}

// The "adSimulation" object; members left out take their defaults.
bool ReadAdSimulation(const json& value, engine::AdSimulation& out, const std::string& origin) {
    if (!value.is_object()) return false;
    // Key-by-key layering stops at the top level: a user's "adSimulation" replaces the shipped one
    // whole. With "loadSeconds" 2 shipped and a user's file giving only "videoSeconds" 5,
    // loadSeconds goes back to its default, not to 2.
    engine::AdSimulation sim;
    for (const auto& [member, v] : value.items()) {
        const std::string path = "adSimulation." + member;
        bool read = true;
        if (member == "interstitial")
            read = ReadAdFormat(v, sim.interstitial, path, origin);
        else if (member == "rewardedVideo")
            read = ReadAdFormat(v, sim.rewardedVideo, path, origin);
        else if (member == "banner")
            read = ReadAdFormat(v, sim.banner, path, origin);
        else if (member == "loadSeconds")
            read = ReadSeconds(v, sim.loadSeconds);
        else if (member == "videoSeconds")
            read = ReadSeconds(v, sim.videoSeconds);
        else if (member == "closeButtonSeconds")
            read = ReadSeconds(v, sim.closeButtonSeconds);
        else
            WarnUnknown(path, origin);
        // One refused member, however deep, refuses the whole "adSimulation"; Apply then logs that
        // top-level key and the settings keep the simulation they had.
        if (!read) return false;
    }
    out = std::move(sim);
    return true;
}

// One key of the file: what its value must be, and how it is read. `read` changes nothing and
// returns false when the value is not of that kind.
struct Key {
    const char* name;
    const char* kind;  // for the refusal's log line
    // A plain function pointer, so the table's lambdas must capture nothing and get all they use
    // through the arguments.
    bool (*read)(const json& value, BuildSettings& settings, const std::string& origin);
};

// A new setting needs a field in BuildSettings and an entry here. Names must differ: Apply's
// search runs to the end, so of two equal names the later entry would win.
const Key kKeys[] = {
    {"packageId", "a text",
     [](const json& v, BuildSettings& s, const std::string&) { return ReadText(v, s.packageId); }},
    {"versionText", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.versionText);
     }},
    {"apiServer", "a text",
     [](const json& v, BuildSettings& s, const std::string&) { return ReadText(v, s.apiServer); }},
    {"accessKey", "a text",
     [](const json& v, BuildSettings& s, const std::string&) { return ReadText(v, s.accessKey); }},
    {"loggingEndpoints", "an object from package identifier to a logging URL text",
     [](const json& v, BuildSettings& s, const std::string&) {
         if (!v.is_object()) return false;
         std::map<std::string, std::string> table;
         for (const auto& [id, url] : v.items()) {
             // table[id] creates the entry before its value is checked; on a refusal the local
             // table is dropped, so no half-read entry reaches the settings.
             if (!ReadText(url, table[id])) return false;
         }
         // Replaces the table and does not merge: identifiers found only in an earlier file are
         // gone once a later one gives this key.
         s.loggingEndpoints = std::move(table);
         return true;
     }},
    {"environment", "\"RELEASED\" or \"DEV\"",
     [](const json& v, BuildSettings& s, const std::string&) {
         // Comparing with a text is false for a value of any other type, so 1 or null falls
         // through to the refusal. Case counts: "dev" is refused too.
         if (v == "RELEASED")
             s.environment = Evironment::RELEASED;
         else if (v == "DEV")
             s.environment = Evironment::DEV;
         else
             return false;
         return true;
     }},
    {"adAppKeyAndroid", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.adAppKeyAndroid);
     }},
    {"adAppKeyIos", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.adAppKeyIos);
     }},
    {"storeHost", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.storeHost);
     }},
    {"developerId", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.developerId);
     }},
    {"groupAppLink", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.groupAppLink);
     }},
    {"groupWebPage", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.groupWebPage);
     }},
    {"linkPush", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.linkPush);
     }},
    {"moreGamesHost", "a text",
     [](const json& v, BuildSettings& s, const std::string&) {
         return ReadText(v, s.services.moreGamesHost);
     }},
    {"pushSimulation", "an object whose \"dependencyStatus\" is a text",
     [](const json& v, BuildSettings& s, const std::string& origin) {
         if (!v.is_object()) return false;
         PushSimulation push;
         // A missing member is fine and leaves the default status; only one that is present and
         // not a text refuses the object.
         if (auto status = v.find("dependencyStatus");
             status != v.end() && !ReadText(*status, push.dependencyStatus)) {
             return false;
         }
         for (const auto& [member, value] : v.items()) {
             if (member != "dependencyStatus") WarnUnknown("pushSimulation." + member, origin);
         }
         s.pushSimulation = std::move(push);
         return true;
     }},
    {"adSimulation",
     "an object whose \"interstitial\", \"rewardedVideo\" and \"banner\" are objects of "
     "\"fills\" true or false and failures of a whole \"code\" and a text \"description\", and "
     "whose \"loadSeconds\", \"videoSeconds\" and \"closeButtonSeconds\" are numbers from 0 to "
     "3600",
     [](const json& v, BuildSettings& s, const std::string& origin) {
         return ReadAdSimulation(v, s.adSimulation, origin);
     }},
};

}  // namespace

// Keys are independent: a refused or unknown one is logged and the walk goes on, so the good keys
// beside it still take effect.
void BuildSettings::Apply(const json& object, const std::string& origin) {
    for (const auto& [name, value] : object.items()) {
        const Key* key = nullptr;
        for (const Key& k : kKeys) {
            if (name == k.name) key = &k;
        }
        if (!key) {
            WarnUnknown(name, origin);
        } else if (!key->read(value, *this, origin)) {
            // The value itself may be a secret: only its key is named.
            engine::log::Warning("Build settings: '{}' in '{}' is refused: it must be {}", name,
                                 origin, key->kind);
        }
    }
}

BuildSettings BuildSettings::Load(const std::string& contentDir) {
    BuildSettings s;
    const std::string path = contentDir + "/build.json";
    // `shipped` stays in scope in the else branch, which is how the reason for the failure gets
    // into the log line.
    if (auto shipped = ReadObject(path))
        s.Apply(*shipped, path);
    else
        engine::log::Error("Build settings: {}; using the built-in defaults", shipped.error());
    return s;
}

engine::Result<void> BuildSettings::Overlay(const std::string& path) {
    engine::Result<json> user = ReadObject(path);
    if (!user) return engine::Fail(user.error());
    Apply(*user, path);
    // Counts the keys in the file, including those just refused or ignored: three keys with one
    // misspelt still log 3.
    engine::log::Info("Build settings: {} value(s) from '{}'", user->size(), path);
    return engine::Done();
}

// Copies the values, so a later Overlay does not reach a ServerSettings already handed out: call
// this after the last file is laid over.
TzNetWork::ServerSettings ServerSettingsOf(const BuildSettings& settings) {
    TzNetWork::ServerSettings server;
    server.apiServer = settings.apiServer;
    server.accessKey = settings.accessKey;
    server.loggingEndpoints = settings.loggingEndpoints;
    server.environment = settings.environment;
    return server;
}

}  // namespace app
