// Property, attribute and event names, interned as 16-bit ids in one process-wide table.
//     atoms::kBackgroundColor      a name of static_atoms.inc; `case atoms::kWidth.id():` works
//     "background-color"_atom      the same constant; does not compile for other names
//     Atom(text)                   interns any name; keep the result in a static if the name is fixed
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace orvane {

// Safe on any thread. Atoms order by id, which is the order in which their names were first seen.
class Atom {
public:
    // The empty name, id 0.
    constexpr Atom() = default;
    // When all 65,535 ids are taken, a new name gives the empty atom.
    explicit Atom(std::string_view text) : id_(intern(text)) {}
    explicit Atom(const char* text) : id_(text ? intern(text) : uint16_t{0}) {}

    static constexpr Atom from_id(uint16_t id) {
        Atom atom;
        atom.id_ = id;
        return atom;
    }
    // The atom of a known name, else the empty one. For look-ups, which should not use up ids.
    static Atom find(std::string_view text);
    static uint16_t intern(std::string_view text);
    // Builds the table ahead of its first use.
    static void initTable();

    constexpr uint16_t id() const { return id_; }
    constexpr bool empty() const { return id_ == 0; }
    constexpr explicit operator bool() const { return id_ != 0; }

    // The name. It stays valid for the life of the process.
    std::string_view view() const;
    const char* c_str() const { return view().data(); }

    constexpr auto operator<=>(const Atom&) const = default;

private:
    uint16_t id_ = 0;
};

namespace atoms {

enum class StaticId : uint16_t {
    kEmpty,
#define OV_ATOM(constant, text) constant,
#include "common/public/static_atoms.inc"
#undef OV_ATOM
    kEnd
};

// Every static atom's id is below this, which makes it the size of tables indexed by them.
inline constexpr uint16_t kStaticCount = static_cast<uint16_t>(StaticId::kEnd);

#define OV_ATOM(constant, text) \
    inline constexpr Atom constant = Atom::from_id(static_cast<uint16_t>(StaticId::constant));
#include "common/public/static_atoms.inc"
#undef OV_ATOM

inline constexpr std::string_view kStaticNames[kStaticCount] = {
    "",
#define OV_ATOM(constant, text) {text, sizeof(text) - 1},
#include "common/public/static_atoms.inc"
#undef OV_ATOM
};

}  // namespace atoms

consteval Atom operator""_atom(const char* text, size_t length) {
    uint16_t id = 0;
    // An unknown name runs off the table, which is an error at compile time.
    while (atoms::kStaticNames[id].size() != length || atoms::kStaticNames[id] != text) ++id;
    return Atom::from_id(id);
}

}  // namespace orvane

template <>
struct std::hash<orvane::Atom> {
    size_t operator()(orvane::Atom atom) const { return atom.id(); }
};
