/*
 * Checks the lifetime rules that the foundation rests on: counted objects and their weak links,
 * allocation, instance counts, callbacks, interned names, logging and signals. Many tests have a
 * callback destroy or change the very thing that is calling it. No engine runs here, but atoms,
 * instance counts and the log target are shared by the whole process, so a test sees what earlier
 * ones left there.
 */
#include "common/public/Atom.h"
#include "common/public/ClassStats.h"
#include "common/public/Handler.h"
#include "common/public/Signal.h"
#include "fixtures.h"

namespace orvane {

// Runs each typed test for both values of ThreadShared, since the two flavours must obey the same
// rules.
template <class Object>
class CountedObject : public testing::Test {};
using Flavours = testing::Types<Probe<0>, Probe<1>>;
TYPED_TEST_SUITE(CountedObject, Flavours);

TYPED_TEST(CountedObject, DiesOnceWithItsLastOwner) {
    int deaths = 0;
    auto first = make_object<TypeParam>();
    first->on_destroy = [&] { ++deaths; };
    const WeakPtr<TypeParam> weak = first;

    // Self-assignment must not drop the only reference on the way.
    first = *&first;
    ObjectPtr<TypeParam> second = weak.lock();
    EXPECT_EQ(first->ref_count(), 2u);
    first.reset();
    // The weak link follows the object, not the pointer it was made from, so it still resolves
    // through the second owner.
    EXPECT_EQ(weak.get(), second.get());
    second = nullptr;
    EXPECT_EQ(deaths, 1);

    const auto successor = make_object<TypeParam>();  // Takes over the slot.
    // The old link must not resolve to the new object, although both have used the same slot.
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weak.lock());
}

TYPED_TEST(CountedObject, CannotBeRevivedByItsDestructor) {
    auto object = make_object<TypeParam>();
    int deaths = 0;
    object->on_destroy = [&, raw = object.get(), weak = WeakPtr<TypeParam>(object)] {
        ++deaths;
        EXPECT_FALSE(weak.get());
        // Takes the count up and back to zero during destruction. A second destruction would make
        // `deaths` 2.
        const ObjectPtr<TypeParam> passing(raw);
    };
    object.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(WeakPtr, LocksSafelyWhileAnotherThreadLetsGo) {
    for (int round = 0; round < 200; ++round) {
        auto object = make_object<Probe<1>>();
        std::atomic<bool> started = false;
        // Locks until the object is gone. The main thread lets go only after the first lock has
        // succeeded, so the two race, and either may turn out to be the last owner.
        std::thread reader([&started, weak = WeakPtr<Probe<1>>(object)] {
            while (const auto held = weak.lock()) {
                started = true;
                ASSERT_GE(held->ref_count(), 1u);
            }
        });
        while (!started) std::this_thread::yield();
        object.reset();
        reader.join();
    }
}

TEST(WeakHandle, ReusesTheSlotFreedLast) {
    const uint64_t first = WeakHandle::create();
    const uint64_t second = WeakHandle::create();
    WeakHandle::release(first);
    WeakHandle::release(second);
    // A second release must do nothing. If the slot were listed as free twice, two later handles
    // would share it.
    WeakHandle::release(second);
    for (const uint64_t dead : {second, first}) {
        const uint64_t handle = WeakHandle::create();
        EXPECT_EQ(WeakHandle::slot(handle), WeakHandle::slot(dead));
        // Same slot, different handle: this is how a stale handle is told from the live one.
        EXPECT_TRUE(WeakHandle::is_alive(handle));
        EXPECT_FALSE(WeakHandle::is_alive(dead));
    }
    EXPECT_FALSE(WeakHandle::is_alive(0));
    EXPECT_FALSE(WeakHandle::is_alive(UINT64_MAX));
}

TEST(Allocator, MakesArraysAndTexts) {
    auto* array = static_cast<char*>(ovNewArray(5, OV_SITE));
    EXPECT_EQ(std::string(array, 5), std::string(5, '\0'));
    // The element count sits in the four bytes before the pointer, so the array has to go back
    // through ovDeleteArray.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(array)[-1], 5u);
    ovDeleteArray(array, OV_SITE);
    ovDeleteArray(nullptr, OV_SITE);

    char* text = ovStrndup("abcdef", 3);
    EXPECT_STREQ(text, "abc");
    ovFree(ovRealloc(text, 0, OV_SITE), OV_SITE);
}

TEST(ClassStats, SurvivorsOfShutdownStillCountOut) {
    const ClassStats& stats = *ClassStats::get("Counted");
    {
        // The temporary copy below counts as created and dies at once, which gives 2 created and 1
        // live.
        const InstanceCounter<"Counted"> survivor;
        (void)InstanceCounter<"Counted">(survivor);
        EXPECT_EQ(stats.live, 1u);
        EXPECT_EQ(stats.created, 2u);
        // The survivor carries over: `created` starts again at 1, and its end brings `live` to 0,
        // not below.
        ClassStats::clear_all();
    }
    EXPECT_EQ(stats.live, 0u);
    EXPECT_EQ(stats.created, 1u);
}

TEST(Handler, SignExtendsIdsAndMayBeDroppedByItsCallback) {
    auto handler = make_object<Handler>(-1);
    // The int -1 must widen to -1, not to 4294967295.
    EXPECT_EQ(handler->getHandle(), int64_t{-1});
    handler->notify(true);

    std::string seen;
    // Drops the handler that owns this callback and then reads a capture, so notify has to keep
    // the callback alive until it returns.
    handler->setCallback([&, word = std::string(40, 'x')](bool success) {
        handler.reset();
        if (success) seen = word;
    });
    handler->notify(true);
    EXPECT_EQ(seen.size(), 40u);
}

TEST(Atom, InternsInOrderOfFirstSight) {
    // Built-in names have fixed ids known at compile time; others get the next free id when first
    // made.
    static_assert("accept"_atom.id() == 1 && atoms::kZero.id() == 200 &&
                  "maxLength"_atom == atoms::kMaxLength);
    EXPECT_EQ(Atom("z-index"), atoms::kZIndex);
    EXPECT_TRUE(Atom("").empty());
    // Looking a name up does not add it.
    EXPECT_TRUE(Atom::find("data-one").empty());

    const Atom one("data-one");
    EXPECT_EQ(Atom("data-two").id(), one.id() + 1);
    EXPECT_EQ(Atom::find("data-one"), one);
    EXPECT_STREQ(one.c_str(), "data-one");
    EXPECT_STREQ(Atom::from_id(60000).c_str(), "");
}

// In a process of its own, as the table never empties.
TEST(AtomDeathTest, AFullTableNeverWrapsOntoAnotherName) {
    // The table fills before 66000 names are in. From then on a new name gives an empty atom,
    // while a wrapped id would read back as some other name. Names already in are still found, and
    // the whole overflow logs one line.
    const auto overflows_cleanly = [] {
        const LogCapture log;
        for (int i = 0; i < 66000; ++i) {
            const std::string name = "name" + std::to_string(i);
            if (const Atom atom(name); atom && atom.view() != name) return false;
        }
        return Atom("one more").empty() && !Atom("name0").empty() && log.lines.size() == 1;
    };
    EXPECT_EXIT(std::_Exit(overflows_cleanly() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Log, CutsFormattedMessagesOnly) {
    // With no target set, the message is dropped; it is missing from the lines below.
    log::error("nobody listens");
    const LogCapture log;
    const std::string text(5000, 'x');
    log::warning("%d%%", 5);
    // Ready text passes whole, all 5000 characters, while print formats and cuts at 4095.
    log::output(0, ELogChannel::Script, ELogLevel::Debug, text.c_str());
    log::print(7, ELogChannel::Script, ELogLevel::Error, "%s", text.c_str());
    EXPECT_THAT(log.lines, ElementsAre("0 2 5%", "1 0 " + text, "1 3 " + text.substr(0, 4095)));
    EXPECT_EQ(log.last_context, 7u);
}

TEST(Signal, RemovedIdsStayRemoved) {
    Signal<char> signal;
    std::string calls;
    for (const char name : {'a', 'b', 'c'}) signal.connect([&, name](char mark) { calls += {name, mark}; });
    // Ids count up from 0. Repeated, negative and unknown ones are ignored, and the next listener
    // gets 3, not a freed id.
    for (const int id : {1, 0, 1, 0, -1, 99}) signal.disconnect(id);
    EXPECT_EQ(signal.connect([&](char) { calls += 'd'; }), 3);
    signal.emit('!');
    EXPECT_EQ(calls, "c!d");
}

TEST(Signal, AnEmissionUsesTheListenersItBeganWith) {
    // Held by pointer, so that a listener can destroy the signal in the middle of an emission.
    auto signal = std::make_unique<Signal<>>();
    std::string calls;
    signal->connect([&] {
        calls += 'a';
        signal->disconnect(0);
        signal->disconnect(1);
        signal->connect([&] {
            calls += 'c';
            signal.reset();
        });
        signal->connect([&] { calls += 'd'; });
    });
    signal->connect([&] { calls += 'b'; });
    signal->emit();
    // "b" still runs although "a" has just removed it, and the two new listeners wait for the next
    // emission. In that one "c" destroys the signal, and "d" must run all the same.
    EXPECT_EQ(calls, "ab");
    signal->emit();
    EXPECT_EQ(calls, "abcd");
}

TEST(Signal, AListenerStartsEachCallWithItsOriginalCaptures) {
    Signal<int&> signal;
    signal.connect([count = 0](int& out) mutable { out = ++count; });
    int seen = 0;
    signal.emit(seen);
    signal.emit(seen);
    // A count kept between calls would give 2.
    EXPECT_EQ(seen, 1);
}

}  // namespace orvane
