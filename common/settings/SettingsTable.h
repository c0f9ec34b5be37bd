#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/settings/Profile.h"

namespace qv::settings {

// One key of a program's settings section: its kind, default and the field of the program's
// state record it fills. A table of these is read and written in its own order, so the key
// strings and their rules stand in one place.
template <class Record>
struct SettingKey {
    enum class Kind { Integer, Flag, Text };
    // A number the program keeps in a type of its own (an enumeration of the stored values).
    struct Accessors {
        std::int32_t (*get)(const Record&) = nullptr;
        void (*set)(Record&, std::int32_t) = nullptr;
    };
    // The field of a number: 16 bits as the file stores it, or the program's own int or bool.
    using Number = std::variant<std::int16_t Record::*, int Record::*, bool Record::*, Accessors>;

    const char* key;
    Kind kind;
    Number number{};                      // Integer and Flag
    std::string Record::*text = nullptr;  // Text
    std::int16_t defaultNumber = 0;
    const char* defaultText = "";
    // Integer values a menu item can carry; others read as the default. Null: any 16-bit value.
    bool (*allowed)(std::int32_t) = nullptr;

    std::int32_t Get(const Record& record) const {
        return std::visit(
            [&](auto field) {
                if constexpr (std::is_same_v<decltype(field), Accessors>) {
                    return field.get(record);
                } else {
                    return static_cast<std::int32_t>(record.*field);
                }
            },
            number);
    }
    // A flag's true is -1, which a bool field holds as true.
    void Set(Record& record, std::int32_t value) const {
        std::visit(
            [&](auto field) {
                if constexpr (std::is_same_v<decltype(field), Accessors>) {
                    field.set(record, value);
                } else {
                    using Field = std::remove_reference_t<decltype(record.*field)>;
                    record.*field = static_cast<Field>(value);
                }
            },
            number);
    }
};

template <class Record, class Field>
SettingKey<Record> IntegerKey(const char* key, Field Record::*field, std::int16_t fallback,
                              bool (*allowed)(std::int32_t) = nullptr) {
    return {key, SettingKey<Record>::Kind::Integer, field, nullptr, fallback, "", allowed};
}

template <class Member>
struct MemberOf;
template <class Record, class Field>
struct MemberOf<Field Record::*> {
    using RecordType = Record;
    using FieldType = Field;
};

// An integer key whose field is an enumeration holding the stored values (allowed checks them
// before they are cast).
template <auto field>
SettingKey<typename MemberOf<decltype(field)>::RecordType> EnumKey(const char* key,
                                                                   std::int16_t fallback,
                                                                   bool (*allowed)(std::int32_t)) {
    using Record = typename MemberOf<decltype(field)>::RecordType;
    using Field = typename MemberOf<decltype(field)>::FieldType;
    typename SettingKey<Record>::Accessors accessors{
        [](const Record& record) { return static_cast<std::int32_t>(record.*field); },
        [](Record& record, std::int32_t value) { record.*field = static_cast<Field>(value); }};
    return {key, SettingKey<Record>::Kind::Integer, accessors, nullptr, fallback, "", allowed};
}

template <class Record, class Field>
SettingKey<Record> FlagKey(const char* key, Field Record::*field, std::int16_t fallback = -1) {
    return {key, SettingKey<Record>::Kind::Flag, field, nullptr, fallback, "", nullptr};
}

template <class Record>
SettingKey<Record> TextKey(const char* key, std::string Record::*field, const char* fallback) {
    return {key, SettingKey<Record>::Kind::Text, {}, field, 0, fallback, nullptr};
}

// Text values are read through a buffer of 200 characters.
inline constexpr std::size_t kTextBuffer = 201;

template <class Record>
void ReadKeys(const Profile& profile, const char* section,
              const std::vector<SettingKey<Record>>& keys, Record& record) {
    using Kind = typename SettingKey<Record>::Kind;
    for (const auto& k : keys) {
        switch (k.kind) {
            case Kind::Text:
                record.*k.text = profile.GetString(section, k.key, k.defaultText, kTextBuffer);
                break;
            case Kind::Flag:
                k.Set(record, profile.GetInt(section, k.key, k.defaultNumber) != 0 ? -1 : 0);
                break;
            case Kind::Integer: {
                // Values beyond 16 bits, or that name no menu item, fall back to the default.
                const std::int32_t value = profile.GetInt(section, k.key, k.defaultNumber);
                const bool fits = value >= std::numeric_limits<std::int16_t>::min() &&
                                  value <= std::numeric_limits<std::int16_t>::max();
                k.Set(record,
                      fits && (k.allowed == nullptr || k.allowed(value)) ? value : k.defaultNumber);
                break;
            }
        }
    }
}

// The keys' values as the file stores them: decimal integers, flags as "1" or "0", texts as held.
template <class Record>
std::vector<std::pair<std::string, std::string>> KeyValues(
    const std::vector<SettingKey<Record>>& keys, const Record& record) {
    using Kind = typename SettingKey<Record>::Kind;
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& k : keys) {
        switch (k.kind) {
            case Kind::Text:
                values.emplace_back(k.key, record.*k.text);
                break;
            case Kind::Flag:
                values.emplace_back(k.key, k.Get(record) != 0 ? "1" : "0");
                break;
            case Kind::Integer:
                values.emplace_back(k.key, std::to_string(k.Get(record)));
                break;
        }
    }
    return values;
}

}  // namespace qv::settings
