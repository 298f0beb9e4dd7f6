// The link by which a script context knows the native objects that hold its values, so that it can make
// them let go before it is freed. Joining and leaving cost no allocation and no search.
#pragma once

namespace orvane::script {

template <class T>
class ContextMember {
public:
    ContextMember(const ContextMember&) = delete;
    ContextMember& operator=(const ContextMember&) = delete;

protected:
    ContextMember() = default;
    ~ContextMember() { leave_list(); }

    void join_list(ContextMember*& head) {
        leave_list();
        next_ = head;
        if (next_) next_->pointer_to_this_ = &next_;
        pointer_to_this_ = &head;
        head = this;
    }

    // For a member that is in no list: takes `other`'s place in its list, which leaves `other` in none.
    void take_place_of(ContextMember& other) {
        pointer_to_this_ = other.pointer_to_this_;
        if (!pointer_to_this_) return;
        other.pointer_to_this_ = nullptr;
        next_ = other.next_;
        *pointer_to_this_ = this;
        if (next_) next_->pointer_to_this_ = &next_;
    }

    void leave_list() {
        if (!pointer_to_this_) return;
        *pointer_to_this_ = next_;
        if (next_) next_->pointer_to_this_ = pointer_to_this_;
        pointer_to_this_ = nullptr;
    }

private:
    ContextMember* next_ = nullptr;
    ContextMember** pointer_to_this_ = nullptr;
};

}  // namespace orvane::script
