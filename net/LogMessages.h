/*
 * Describes each telemetry message twice: as plain members that a constructor fills, and as a
 * compile-time list pairing a JSON name with a pointer to each member. The base class template
 * receives the message's own type, which gives shared code access to that list. Level, resource
 * and ad reports repeat the three identity texts; the load-game and ad-update messages do not. A
 * new field needs the member, its list entry and its constructor initialiser together.
 */
#pragma once
// The log messages of the telemetry reports. Each is a CSMessage: its wire form is clientTime,
// then its fields in the order declared here. A text field that holds no value travels as "".
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "net/FieldMessage.h"

namespace TzNetWork {

// The client's identity values as NetManager holds them when a message is built.
struct Identity {
    // LogManager fills this struct by position, so reordering the three strings would still
    // compile and mix up the values.
    std::string country;
    std::string version;
    std::string platform;
};

class CSLevelLog : public FieldMessage<CSLevelLog> {
public:
    int level = 0;
    OptionalText difficulty;  // LevelDifficulty name, lower-cased
    int duration = 0;         // seconds played
    OptionalText status;      // PassLevelStatus name, lower-cased
    // LogManager passes the caller's text on unchanged, without lower-casing it.
    OptionalText where;
    OptionalText country;
    OptionalText version;
    OptionalText platform;

    // The list must stand below the members, since a static member's initialiser sees only names
    // declared before it. CSMessage::fields comes first in tuple_cat, which puts the inherited
    // part ahead of level. A member left out of the list would compile but not be written.
    static constexpr auto fields = std::tuple_cat(
        CSMessage::fields,
        std::tuple{Field{"level", &CSLevelLog::level}, Field{"difficulty", &CSLevelLog::difficulty},
                   Field{"duration", &CSLevelLog::duration}, Field{"status", &CSLevelLog::status},
                   Field{"where", &CSLevelLog::where}, Field{"country", &CSLevelLog::country},
                   Field{"version", &CSLevelLog::version},
                   Field{"platform", &CSLevelLog::platform}});

    CSLevelLog();  // only clientTime: the texts hold no value, the numbers are 0
    CSLevelLog(int _level, OptionalText _difficulty, int _duration, OptionalText _status,
               OptionalText _where, const Identity& identity);

    std::string GetEvent() const override;
    std::string TypeName() const override;
};

class CSResourceLog : public FieldMessage<CSResourceLog> {
public:
    OptionalText flowType;  // FlowType name
    OptionalText itemType;  // lower-cased
    // LogManager passes "", which looks the same on the wire as no value.
    OptionalText itemId;
    OptionalText currency;
    int amount = 0;
    int level = 0;
    OptionalText country;
    OptionalText version;
    OptionalText platform;

    // The quoted names are the wire names: renaming a C++ member leaves the JSON as it is, while
    // editing a quoted name changes what the server receives.
    static constexpr auto fields = std::tuple_cat(
        CSMessage::fields,
        std::tuple{
            Field{"flowType", &CSResourceLog::flowType},
            Field{"itemType", &CSResourceLog::itemType}, Field{"itemId", &CSResourceLog::itemId},
            Field{"currency", &CSResourceLog::currency}, Field{"amount", &CSResourceLog::amount},
            Field{"level", &CSResourceLog::level}, Field{"country", &CSResourceLog::country},
            Field{"version", &CSResourceLog::version},
            Field{"platform", &CSResourceLog::platform}});

    // Declaring this constructor removes the implicit default one, so unlike CSLevelLog this
    // message cannot be made without arguments.
    CSResourceLog(OptionalText _flowType, OptionalText _itemType, OptionalText _itemId,
                  OptionalText _currency, int _amount, int _level, const Identity& identity);

    std::string GetEvent() const override;
    std::string TypeName() const override;
};

class CSAdLog : public FieldMessage<CSAdLog> {
public:
    // LogManager::LogAds sends this, adId, adSource and adName as "".
    OptionalText sessionId;
    OptionalText type;  // AdsType name, as declared
    OptionalText adId;
    OptionalText adSource;
    OptionalText adName;
    OptionalText adWhere;  // the placement in the game
    int level = 0;
    OptionalText country;
    OptionalText version;
    OptionalText platform;

    static constexpr auto fields = std::tuple_cat(
        CSMessage::fields,
        std::tuple{Field{"sessionId", &CSAdLog::sessionId}, Field{"type", &CSAdLog::type},
                   Field{"adId", &CSAdLog::adId}, Field{"adSource", &CSAdLog::adSource},
                   Field{"adName", &CSAdLog::adName}, Field{"adWhere", &CSAdLog::adWhere},
                   Field{"level", &CSAdLog::level}, Field{"country", &CSAdLog::country},
                   Field{"version", &CSAdLog::version}, Field{"platform", &CSAdLog::platform}});

    CSAdLog(OptionalText _sessionId, OptionalText _type, OptionalText _adId, OptionalText _adSource,
            OptionalText _adName, OptionalText _adWhere, int _level, const Identity& identity);

    std::string GetEvent() const override;
    std::string TypeName() const override;
};

class CSLoadGameLog : public FieldMessage<CSLoadGameLog> {
public:
    // 64 bits wide, so a value above 2,147,483,647 still fits.
    std::int64_t timeLoadGame = 0;
    int level = 0;

    static constexpr auto fields = std::tuple_cat(
        CSMessage::fields, std::tuple{Field{"timeLoadGame", &CSLoadGameLog::timeLoadGame},
                                      Field{"level", &CSLoadGameLog::level}});

    CSLoadGameLog(std::int64_t _timeLoadGame, int _level);

    std::string GetEvent() const override;
    std::string TypeName() const override;
};

class CSUpdateAdLog : public FieldMessage<CSUpdateAdLog> {
public:
    OptionalText sessionId;
    OptionalText status;

    // With sessionId "s1" and no status, the object ends in "sessionId":"s1","status":"".
    static constexpr auto fields =
        std::tuple_cat(CSMessage::fields, std::tuple{Field{"sessionId", &CSUpdateAdLog::sessionId},
                                                     Field{"status", &CSUpdateAdLog::status}});

    CSUpdateAdLog(OptionalText _sessionId, OptionalText _status);

    std::string GetEvent() const override;
    std::string TypeName() const override;
};

}  // namespace TzNetWork
