#include "core/html/style/H5CSSStyles.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/helper/image/ImageHandler.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {

// What the sharing of one thread keeps: the most recent records, one for each key modulo their number, and
// one record of each kind that an element let go of, for the next that needs one. An element that restyles
// into a shared record would otherwise free its own, and the next element would make another.
struct SharingState {
    std::array<H5CSSStyles*, 64> recent;
    H5CSSStyles* styles;
    H5CSSStyles* scratch;  // see begin_update
    bool scratch_in_use;
    H5CssBorder* border;
    H5CssBackground* background;
    H5CssEffects* effects;

    H5CSSStyles*& spare(H5CSSStyles*) { return styles; }
    H5CssBorder*& spare(H5CssBorder*) { return border; }
    H5CssBackground*& spare(H5CssBackground*) { return background; }
    H5CssEffects*& spare(H5CssEffects*) { return effects; }
};

namespace {

constexpr size_t kRecentRecords = std::tuple_size_v<decltype(SharingState::recent)>;

template <typename Record>
std::unique_ptr<Record> copy_style_record(const std::unique_ptr<Record>& record) {
    return record ? std::make_unique<Record>(*record) : nullptr;
}

// Plain pointers, so that reaching the state costs no check for its construction. The spares of a thread
// that ends stay allocated: at most one record of each kind.
constinit thread_local SharingState t_sharing{};

SharingState& sharing() {
    return t_sharing;
}

template <typename Record>
Record*& spare(SharingState& state) {
    return state.spare(static_cast<Record*>(nullptr));
}

// A spare holds no image: the image belongs to its document, which may end first.
void drop_images(H5CssBorder& border) {
    if (border.image) border.image->image = nullptr;
}
void drop_images(H5CssBackground& background) {
    background.image = nullptr;
}
void drop_images(H5CssEffects&) {}
void drop_images(H5CSSStyles& styles) {
    if (H5CssBorder* border = styles.mutable_border()) drop_images(*border);
    if (H5CssBackground* background = styles.mutable_background()) drop_images(*background);
}

template <typename Record>
void keep_spare(SharingState& state, std::unique_ptr<Record> record) {
    if (spare<Record>(state)) return;
    drop_images(*record);
    spare<Record>(state) = record.release();
}

// A spare record with `reset` applied, or a new one.
template <typename Record, typename Reset>
std::unique_ptr<Record> take_spare(SharingState& state, Reset reset) {
    std::unique_ptr<Record> record(std::exchange(spare<Record>(state), nullptr));
    if (!record) return std::make_unique<Record>();
    reset(*record);
    return record;
}

template <typename Record>
void assign_record(SharingState& state, std::unique_ptr<Record>& to, const std::unique_ptr<Record>& from) {
    if (!from) {
        if (to) keep_spare(state, std::move(to));
        return;
    }
    if (!to) to = take_spare<Record>(state, [](Record&) {});
    if constexpr (requires { to->assign(*from); }) {
        to->assign(*from);
    } else {
        *to = *from;
    }
}

template <typename Record>
bool same_record(const std::unique_ptr<Record>& a, const std::unique_ptr<Record>& b) {
    return a ? b && *a == *b : !b;
}

// Plain values compare by their bytes: the same bytes behave the same, where a comparison by value takes a
// nearly equal transform or a negative zero for the same. Every record's padding starts as zeros, which
// copies and writes keep; the effects, whose shadow is made on the stack with its padding and copied in
// whole, compare by value instead, where a negative zero draws as a zero does.
template <typename Values>
bool same_bytes(const Values& a, const Values& b) {
    static_assert(std::is_trivially_copyable_v<Values>);
    return std::memcmp(&a, &b, sizeof(Values)) == 0;
}

size_t mix(size_t hash, uint32_t value) {
    return (hash ^ value) * 0x100000001b3ULL;
}

uint32_t length_bits(const H5CssLength& length) {
    return length.is_keyword ? 0x80000000U | length.keyword
                             : std::bit_cast<uint32_t>(length.value) ^ static_cast<uint32_t>(length.unit);
}

}  // namespace

H5CssBorder::H5CssBorder(const H5CssBorder& other)
    : EdgesOf<H5CssBorderEdge>(other), radii(other.radii), image(copy_style_record(other.image)) {}

void H5CssBorder::assign(const H5CssBorder& other) {
    static_cast<EdgesOf<H5CssBorderEdge>&>(*this) = other;
    radii = other.radii;
    if (!other.image) {
        image.reset();
    } else if (image) {
        *image = *other.image;
    } else {
        image = std::make_unique<H5CssBorderImage>(*other.image);
    }
}

bool operator==(const H5CssBorder& a, const H5CssBorder& b) {
    return same_bytes<EdgesOf<H5CssBorderEdge>>(a, b) && same_bytes(a.radii, b.radii) &&
           same_record(a.image, b.image);
}

H5CSSStyles::H5CSSStyles(const H5CSSStyles& other)
    : ComputedValues(other),
      border_(copy_style_record(other.border_)),
      background_(copy_style_record(other.background_)),
      effects_(copy_style_record(other.effects_)) {}

H5CSSStyles::~H5CSSStyles() = default;

void H5CSSStyles::assign(const H5CSSStyles& other) {
    assign(other, sharing());
}

void H5CSSStyles::assign(const H5CSSStyles& other, SharingState& state) {
    std::memcpy(static_cast<ComputedValues*>(this), static_cast<const ComputedValues*>(&other),
                sizeof(ComputedValues));
    assign_record(state, border_, other.border_);
    assign_record(state, background_, other.background_);
    assign_record(state, effects_, other.effects_);
}

namespace {

bool same_values(const H5CssBackground& a, const H5CssBackground& b) {
    return a.image == b.image && same_bytes(a.color, b.color) && same_bytes(a.position, b.position) &&
           same_bytes(a.size, b.size) && a.attachment == b.attachment && a.repeat == b.repeat &&
           a.clip == b.clip && a.origin == b.origin;
}

template <typename Record, typename Same>
bool same_records(const std::unique_ptr<Record>& a, const std::unique_ptr<Record>& b, Same same) {
    return a ? b && same(*a, *b) : !b;
}

}  // namespace

bool operator==(const H5CSSStyles& a, const H5CSSStyles& b) {
    return same_bytes<ComputedValues>(a, b) && same_record(a.border_, b.border_) &&
           same_records(a.background_, b.background_, same_values) && same_record(a.effects_, b.effects_);
}

size_t H5CSSStyles::share_key() const {
    size_t hash = 0xcbf29ce484222325ULL;
    hash = mix(hash, static_cast<uint32_t>(display) | static_cast<uint32_t>(overflow) << 8 |
                         static_cast<uint32_t>(flex_direction) << 16 | static_cast<uint32_t>(z_index) << 24);
    hash = mix(hash, length_bits(width));
    hash = mix(hash, length_bits(height));
    hash = mix(hash, color.argb());
    hash = mix(hash, std::bit_cast<uint32_t>(opacity));
    if (background_) hash = mix(hash, background_->color.argb() ^ 0x5a5a5a5aU);
    if (border_) hash = mix(hash, border_->top.color.argb() ^ length_bits(border_->top.width));
    return hash ^ hash >> 29;
}

H5CssBorder& H5CSSStyles::ensure_border() {
    if (!border_)
        border_ = take_spare<H5CssBorder>(sharing(), [](H5CssBorder& border) { border.assign({}); });
    return *border_;
}

H5CssBackground& H5CSSStyles::ensure_background() {
    if (!background_) {
        background_ = take_spare<H5CssBackground>(
            sharing(), [](H5CssBackground& background) { background = H5CssBackground(); });
    }
    return *background_;
}

void H5CSSStyles::make_effects() {
    effects_ = take_spare<H5CssEffects>(sharing(), [](H5CssEffects&) {});
    *effects_ = kNoEffects;
}

void H5CSSStyles::set_length(H5CssLength& field, const H5CssLength& length, const H5ElementTag& element) {
    field = H5CssStyleReader(element).normalise(length);
}

void H5CSSStyles::set_box_shadow(const H5CssBoxShadow& shadow, const H5ElementTag& element) {
    H5CssBoxShadow stored = shadow;
    for (H5CssLength* length : {&stored.offset_x, &stored.offset_y, &stored.blur, &stored.spread}) {
        set_length(*length, *length, element);
    }
    set_effect<&H5CssEffects::box_shadow>(stored);
}

bool H5CSSStyles::set_transform(const H5CssTransform& value) {
    if (transform == value) return false;
    transform = value;
    return true;
}

// ---- Sharing ----

H5CSSStyles& SharedStyles::initial() {
    // Never freed, and never written: its holder count makes every write copy it.
    static H5CSSStyles* const record = [] {
        auto* values = new H5CSSStyles();
        values->holders_ = H5CSSStyles::kPermanent;
        return values;
    }();
    return *record;
}

void SharedStyles::release(H5CSSStyles* record, SharingState& state) {
    if (record->holders_ == H5CSSStyles::kPermanent || --record->holders_ != 0) return;
    auto& recent = state.recent;
    if (record->recent_slot_ >= 0 && recent[static_cast<size_t>(record->recent_slot_)] == record) {
        recent[static_cast<size_t>(record->recent_slot_)] = nullptr;
    }
    record->recent_slot_ = -1;
    keep_spare(state, std::unique_ptr<H5CSSStyles>(record));
}

void SharedStyles::release(const H5CSSStyles* record) {
    if (record->holders_ == 1) {
        release(const_cast<H5CSSStyles*>(record), sharing());
    } else if (record->holders_ != H5CSSStyles::kPermanent) {
        --record->holders_;
    }
}

void SharedStyles::retain(const H5CSSStyles* record) {
    if (record->holders_ != H5CSSStyles::kPermanent) ++record->holders_;
}

void SharedStyles::adopt(const H5CSSStyles* record) {
    // A held record is written only by its sole holder, which this is not while it takes it over.
    if (record != record_) hold(const_cast<H5CSSStyles*>(record), sharing());
}

void SharedStyles::make_own() {
    SharingState& state = sharing();
    std::unique_ptr<H5CSSStyles> own = take_spare<H5CSSStyles>(state, [](H5CSSStyles&) {});
    own->assign(*record_, state);
    own->holders_ = 1;
    release(record_, state);
    record_ = own.release();
}

void SharedStyles::hold(H5CSSStyles* record, SharingState& state) {
    retain(record);
    H5CSSStyles* old = record_;
    record_ = record;
    release(old, state);
}

void SharedStyles::share() {
    H5CSSStyles* own = record_;
    if (own->holders_ == H5CSSStyles::kPermanent) return;
    SharingState& state = sharing();
    auto& recent = state.recent;
    const size_t slot = own->share_key() % kRecentRecords;
    H5CSSStyles*& candidate = recent[slot];
    if (candidate == own) return;
    if (candidate && *candidate == *own) return hold(candidate, state);
    // A record written in place since it became a candidate may stand under another key.
    if (own->recent_slot_ >= 0 && recent[static_cast<size_t>(own->recent_slot_)] == own) {
        recent[static_cast<size_t>(own->recent_slot_)] = nullptr;
    }
    if (candidate) candidate->recent_slot_ = -1;
    candidate = own;
    own->recent_slot_ = static_cast<int32_t>(slot);
}

H5CSSStyles& SharedStyles::begin_update() {
    if (record_->holders_ == 1) return *record_;
    SharingState& state = sharing();
    // An update within another one writes its own record.
    if (state.scratch_in_use) return write();
    if (!state.scratch) state.scratch = new H5CSSStyles();
    state.scratch->assign(*record_, state);
    state.scratch_in_use = true;
    return *state.scratch;
}

void SharedStyles::end_update(H5CSSStyles& written, bool may_share) {
    if (&written == record_) {
        if (may_share) share();
        return;
    }
    SharingState& state = sharing();
    state.scratch_in_use = false;
    if (written == *record_) return drop_images(written);
    if (may_share) {
        H5CSSStyles* candidate = state.recent[written.share_key() % kRecentRecords];
        if (candidate && *candidate == written) {
            drop_images(written);
            return hold(candidate, state);
        }
    }
    std::unique_ptr<H5CSSStyles> own = take_spare<H5CSSStyles>(state, [](H5CSSStyles&) {});
    own->assign(written, state);
    drop_images(written);
    own->holders_ = 1;
    release(record_, state);
    record_ = own.release();
    if (may_share) share();
}

}  // namespace orvane
