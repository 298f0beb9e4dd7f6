// Exposes a native class to script. The class declares that it has a script class, and lists the members
// next to its code; every new context then defines it, after its parent.
//
//     // Timer.h
//     class Timer : public EventTarget {
//     public:
//         OV_SCRIPT_CLASS(Timer);
//         static ObjectPtr<Timer> create(double interval);
//         void restart(std::optional<double> interval);
//         int log(script::CallStack& frame);
//         ...
//     };
//
//     // Timer.cpp
//     OV_BIND_CLASS(Timer, EventTarget, "Timer") {
//         members.constructor<&Timer::create>()
//             .accessor<&Timer::interval, &Timer::set_interval>("interval")
//             .accessor<&Timer::ticks_>("ticks")            // a field, read-only
//             .field<&Timer::paused_>("paused")             // a field, read and write
//             .method<&Timer::restart>("restart")           // its length is its number of arguments
//             .method<&Timer::log>("log", 1)                // raw: reads the frame itself
//             .method<[](Timer& timer) { timer.restart({}); }>("reset")
//             .event_handlers({"ontick", "onstop"});
//         // One pair of functions for a whole table; each takes a script::Magic with the row's number.
//         for (int row = 0; row < kLimitCount; ++row) {
//             members.accessor<&Timer::limit, &Timer::set_limit>(kLimits[row].name, row);
//         }
//     }
//
// native_function.h says which signatures can be bound, conversions.h which types. A member checks `this`
// and keeps the object alive for the call; it fails by leaving an exception pending (throw_error). Both
// `toString` functions come with every class.
#pragma once

#include <initializer_list>
#include <span>

#include "core/script/native_function.h"

// Opens the definition of Class::bind_members(members). Parent is the nearest base whose members script
// should inherit, or script::ScriptBinding for a root class.
#define OV_BIND_CLASS(Class, Parent, name)                                                                   \
    static_assert(std::is_base_of_v<Parent, Class>);                                                         \
    const ::orvane::script::ClassInfo Class::kScriptClass(name, ::orvane::script::class_of<Parent>(),        \
                                                          &::orvane::script::ClassBuilder<Class>::describe); \
    void Class::bind_members([[maybe_unused]] ::orvane::script::ClassBuilder<Class>& members)

namespace orvane::script {

// The part of ClassBuilder that does not depend on the class.
class ClassBuilderBase {
public:
    struct Function {
        NativeFunction native = nullptr;
        Rethrow rethrow = Rethrow::ErrorsOnly;
    };

protected:
    explicit ClassBuilderBase(ClassRecord& record) : record_(record) {}

    // A null `receiver` leaves `this` unchecked.
    void add_method(std::string_view name, const ClassInfo* receiver, Function function, int length,
                    int magic);
    void add_accessor(std::string_view name, const ClassInfo* receiver, Function get, Function set,
                      int magic);
    void add_event_handler(std::string_view name, const ClassInfo* receiver);
    void add_static_method(std::string_view name, Function function, int length, int magic);
    void set_constructor(Function function);
    void set_global_name(const char* name);
    void set_global_class();
    void set_context_teardown(void (*hook)(JSContext*));

    ClassRecord& record_;
};

template <class T>
class ClassBuilder : ClassBuilderBase {
public:
    explicit ClassBuilder(ClassRecord& record) : ClassBuilderBase(record) {}

    static void describe(ClassRecord& record) {
        ClassBuilder members(record);
        T::bind_members(members);
    }

    template <auto Method>
    ClassBuilder& method(std::string_view name, int length = detail::SignatureOf<Method>::kArity,
                         int magic = 0) {
        add_method(name, class_of<T>(), bind<T, Method>(), length, magic);
        return *this;
    }

    // Either side may be a function, a pointer to a field, or nullptr.
    template <auto Getter, auto Setter = nullptr>
    ClassBuilder& accessor(std::string_view name, int magic = 0) {
        add_accessor(name, class_of<T>(), bind<T, Getter>(), bind<T, Setter, true>(), magic);
        return *this;
    }

    template <auto Field>
    ClassBuilder& field(std::string_view name) {
        return accessor<Field, Field>(name);
    }

    // A read-only property of the prototype that does not look at `this`.
    template <auto Getter>
    ClassBuilder& shared_getter(std::string_view name) {
        add_accessor(name, nullptr, bind<void, Getter>(), {}, 0);
        return *this;
    }

    // An `on<type>` property of an EventTarget.
    ClassBuilder& event_handler(std::string_view name) {
        static_assert(
            requires(T & target) { target.get_event_handler(name); }, "T must be an EventTarget");
        add_event_handler(name, class_of<T>());
        return *this;
    }
    ClassBuilder& event_handlers(std::span<const std::string_view> names) {
        for (const std::string_view name : names) event_handler(name);
        return *this;
    }
    ClassBuilder& event_handlers(std::initializer_list<std::string_view> names) {
        return event_handlers(std::span(names));
    }

    // A method of the constructor function.
    template <auto Method>
    ClassBuilder& static_method(std::string_view name, int length = detail::SignatureOf<Method>::kArity,
                                int magic = 0) {
        add_static_method(name, bind<void, Method>(), length, magic);
        return *this;
    }

    // Lets script use `new`. The factory is a static function that returns ObjectPtr<T>.
    template <auto Factory>
    ClassBuilder& constructor() {
        set_constructor(bind<void, Factory>());
        return *this;
    }

    // Adds members to this class that accept any Base as `this`.
    template <class Base>
    ClassBuilder<Base> with_receiver() {
        return ClassBuilder<Base>(record_);
    }

    // The global that holds the constructor, when it is not the class name.
    ClassBuilder& global_name(const char* name) {
        set_global_name(name);
        return *this;
    }

    // The class of the global object (bind_global_object). It has no constructor; its members become own
    // properties of the global object, and act on it whatever `this` is.
    ClassBuilder& global_class() {
        set_global_class();
        return *this;
    }

    // Called for each context when it starts to close.
    ClassBuilder& on_context_teardown(void (*hook)(JSContext*)) {
        set_context_teardown(hook);
        return *this;
    }

private:
    template <class Receiver, auto Member, bool kWrites = false>
    static constexpr Function bind() {
        if constexpr (std::is_null_pointer_v<decltype(Member)>) {
            return {};
        } else if constexpr (!std::is_member_object_pointer_v<decltype(Member)>) {
            return {&detail::thunk<Receiver, Member>, detail::SignatureOf<Member>::kRethrow};
        } else if constexpr (kWrites) {
            return {&write_field<Member>};
        } else {
            return {&read_field<Member>};
        }
    }

    template <auto Field>
    static int read_field(CallStack& frame) {
        return frame.set_result(static_cast<T*>(frame.receiver())->*Field);
    }

    template <auto Field>
    static int write_field(CallStack& frame) {
        auto& field = static_cast<T*>(frame.receiver())->*Field;
        field = frame.get<std::remove_reference_t<decltype(field)>>(0);
        return 0;
    }
};

}  // namespace orvane::script
