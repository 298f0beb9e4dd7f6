// Text forms of parsed CSS, so that tests can compare whole results.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "common/public/string_util.h"
#include "core/html/css/H5Style.h"
#include "platform/thread.h"

namespace orvane {

// Values by name; an important one ends in " !".
using DeclarationTexts = std::map<std::string, std::string>;

inline DeclarationTexts texts_of(const H5Style& style) {
    DeclarationTexts texts;
    for (const auto& declaration : style.declarations()) {
        texts[declaration->property().c_str()] =
            declaration->value() + (declaration->important() ? " !" : "");
    }
    return texts;
}

inline H5Style style_of(std::string_view block, CssBaseUrl baseurl = {}) {
    H5Style style;
    style.parse(block, baseurl);
    return style;
}

// Runs `body` on a stack that a parser recursing once per bracket or character of a long text would overflow.
inline void on_small_stack(std::function<void()> body) {
    constexpr size_t kStackBytes = 512 * 1024;
    Thread thread;
    ASSERT_TRUE(thread.start("small stack", kStackBytes, std::move(body)));
}

inline std::string repeated(std::string_view text, size_t count) {
    std::string result;
    while (count-- > 0) result += text;
    return result;
}

}  // namespace orvane
