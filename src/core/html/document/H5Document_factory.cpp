// Making nodes: the table from tag names to element classes.
#include <algorithm>
#include <atomic>
#include <iterator>

#include "common/public/Profiler.h"
#include "core/html/canvas/H5ElementCanvas.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5ElementLink.h"
#include "core/html/document/H5ElementScript.h"
#include "core/html/document/H5ElementStyle.h"
#include "core/html/dom/structural_elements.h"
#include "core/html/forms/H5ElementInput.h"
#include "core/html/forms/H5ElementTextArea.h"
#include "core/html/media/H5ElementAudio.h"
#include "core/html/media/H5ElementLottie.h"
#include "core/html/media/H5ElementSlot.h"
#include "core/html/media/H5ElementVideo.h"
#include "core/html/text/H5ElementBR.h"
#include "core/html/text/H5ElementText.h"
#include "core/html/text/H5ElementTextField.h"
#include "core/script/ElementEvent.h"

namespace orvane {
namespace {

// One row of the table. The maker is a plain function pointer, which lets the whole table be a
// compile-time constant.
struct TagClass {
    std::string_view tag;
    ObjectPtr<H5Element> (*construct)(H5Document*);
};

// Builds a row for one element class. Several tags may name the same class, as "text" and "pre"
// do, and the element then learns its tag from the name that createElement sets.
template <class Element>
constexpr TagClass tag_class(std::string_view tag) {
    // The lambda captures nothing, so it converts to the function pointer that the row stores.
    return {tag, [](H5Document* document) -> ObjectPtr<H5Element> { return make_object<Element>(document); }};
}

// Matched case-sensitively, the most frequent first.
constexpr TagClass kTagClasses[] = {
    tag_class<H5ElementDiv>("div"),           tag_class<H5ElementTextField>("text"),
    tag_class<H5ElementTextField>("pre"),     tag_class<H5ElementBR>("br"),
    tag_class<H5ElementImage>("img"),         tag_class<H5ElementCanvas>("canvas"),
    tag_class<H5ElementLottie>("lottie"),     tag_class<H5ElementLottie>("orvane-lottie"),
    tag_class<H5ElementSlot>("orvslot"),      tag_class<H5ElementVideo>("video"),
    tag_class<H5ElementAudio>("audio"),       tag_class<H5ElementAnchor>("a"),
    tag_class<H5ElementHtml>("html"),         tag_class<H5ElementHead>("head"),
    tag_class<H5ElementBody>("body"),         tag_class<H5ElementMeta>("meta"),
    tag_class<H5ElementLink>("link"),         tag_class<H5ElementScript>("script"),
    tag_class<H5ElementStyle>("style"),       tag_class<H5ElementInput>("input"),
    tag_class<H5ElementTextArea>("textarea"),
};

// The shared name of a tag of the table, found when the tag is first made. The names in the table are in
// lower case, as a tag's name is kept. Null while the table of shared names is full without it.
const std::string* shared_name_of(const TagClass& entry) {
    // One slot for each row, null at first because static storage starts zeroed.
    static std::atomic<const std::string*> names[std::size(kTagClasses)];
    // The slot number is the row's position: "div" gives 0 and "pre" gives 2. The entry must
    // therefore be a reference into kTagClasses itself; with a copy the subtraction would be
    // meaningless.
    std::atomic<const std::string*>& shared = names[&entry - std::begin(kTagClasses)];
    // Pairs with the release store below: a thread that sees the pointer also sees the string
    // written before it. Threads that find null at the same time each do the lookup, without a
    // lock.
    const std::string* name = shared.load(std::memory_order_acquire);
    if (!name) {
        name = H5Element::find_shared_tag_name(entry.tag);
        // A null result is stored as null, so the next element of this tag tries the lookup again.
        shared.store(name, std::memory_order_release);
    }
    return name;
}

}  // namespace

ObjectPtr<H5Element> H5Document::createElement(std::string_view tag) {
    OV_PROFILE_ZONE("orvane::H5Document::createElement");
    // The projection compares just the tag of each row, and the search is linear. "DIV" matches
    // nothing and becomes a plain tag element.
    const TagClass* const entry = std::ranges::find(kTagClasses, tag, &TagClass::tag);
    const bool in_table = entry != std::end(kTagClasses);
    ObjectPtr<H5Element> element = in_table ? entry->construct(this) : make_object<H5ElementTag>(this);
    // Noted when the element is made, before it is attached to anything. The pointer is weak, so a
    // body that is dropped does not stay alive through it.
    if (element->is_kind(ElementKind::Body)) body_ = element->as_tag();
    element->mark_need_update();
    // Null in two cases, a tag outside the table and a tag whose shared name could not be had;
    // both then take the name from the caller's text.
    const std::string* const name = in_table ? shared_name_of(*entry) : nullptr;
    name ? element->set_shared_tag_name(*name) : element->set_tag_name(tag);
    return element;
}

ObjectPtr<H5Element> H5Document::createTextNode(std::string_view text) {
    // Unlike createElement, this sets no tag name and marks no update.
    return make_object<H5ElementText>(text, this);
}

ObjectPtr<H5Element> H5Document::createComment(std::string_view text) {
    return make_object<H5ElementComment>(text, this);
}

ObjectPtr<H5Element> H5Document::createDocumentFragment() {
    return make_object<H5ElementFragment>(this);
}

ObjectPtr<ElementEvent> H5Document::createEvent(std::string_view type) {
    // The comparison is exact, so "event" or "MouseEvent" gives null and the caller has to check.
    return type == "Event" ? make_event<ElementEvent>(nullptr, "") : nullptr;
}

}  // namespace orvane
