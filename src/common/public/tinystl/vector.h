// A vector that grows by half instead of doubling.
#pragma once

#include <vector>

namespace orvane::tinystl {

template <class T>
class vector : private std::vector<T> {
    using Base = std::vector<T>;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::value_type;

    using Base::Base;
    using Base::operator[];
    using Base::assign;
    using Base::back;
    using Base::begin;
    using Base::capacity;
    using Base::clear;
    using Base::data;
    using Base::empty;
    using Base::end;
    using Base::erase;
    using Base::front;
    using Base::pop_back;
    using Base::reserve;
    using Base::size;

    void push_back(T value) { insert(end(), std::move(value)); }

    iterator insert(const_iterator position, T value) {
        const auto index = position - begin();
        if (size() == capacity()) reserve((size() + 1) * 3 / 2);
        return Base::insert(begin() + index, std::move(value));
    }

    // Takes no more room than `count` needs.
    void resize(size_t count, const T& fill = T()) {
        reserve(count);
        Base::resize(count, fill);
    }

    void swap(vector& other) noexcept { Base::swap(other); }
};

}  // namespace orvane::tinystl
