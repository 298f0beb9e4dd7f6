#include "core/helper/markup/mikroxml.h"

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "platform/utf.h"

namespace orvane::mikroxml {
namespace {

struct NamedReference {
    std::string_view name;
    std::string_view text;
};

// "nbsp" is a plain space on purpose: pages rely on it being trimmed and wrapped like one.
constexpr NamedReference kNamedReferences[] = {
    {"amp", "&"},
    {"nbsp", " "},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"commat", "@"},
    {"copy", "\xC2\xA9"},
    {"excl", "!"},
    {"dollar", "$"},
    {"colon", ":"},
    {"comma", ","},
    {"middot", "\xC2\xB7"},
    {"ldquo", "\xE2\x80\x9C"},
    {"rdquo", "\xE2\x80\x9D"},
    {"lpar", "("},
    {"rpar", ")"},
    {"lsqb", "["},
    {"rsqb", "]"},
    {"lcub", "{"},
    {"rcub", "}"},
    {"num", "#"},
    {"percnt", "%"},
};

// An ampersand starts a reference only when the semicolon lies within this many bytes, itself included.
constexpr size_t kReferenceLookAhead = 8;

bool is_blank(char c) {
    return contains(kWhitespace, c);
}

}  // namespace

void parser::feed(std::string_view text) {
    for (; !text.empty() && !failed(); text.remove_prefix(1)) consume(text);
}

void parser::end() {
    if (state_ != State::Idle) feed("\n");
}

void parser::fail(std::string_view message, uint32_t line) {
    if (!failed()) error_ = std::string(message) + " line: " + std::to_string(line);
}

void parser::consume(std::string_view rest) {
    const char c = rest.front();
    if (c == '\n' && state_ != State::Declaration && state_ != State::EmptyTagClose) ++line_;

    switch (state_) {
        case State::Idle: return read_idle(c);
        case State::TagName: return read_tag_name(c);
        case State::AttributeList: return read_attribute_list(c);
        case State::AttributeName: return read_attribute_name(c);
        case State::SeekEquals: return read_seek_equals(c);
        case State::SeekQuote: return read_seek_quote(c);
        case State::AttributeValue: return read_attribute_value(rest);
        case State::EmptyTagClose: return read_empty_tag_close(c);
        case State::EndTagClose: return read_end_tag_close(c);
        case State::Content: return read_content(rest);
        case State::Reference: return read_reference(c);
        case State::Declaration: return read_declaration(c);
    }
}

void parser::read_idle(char c) {
    if (c == '&') {
        begin_reference();
    } else if (c == '<') {
        begin_tag();
    } else if (c != '\r') {
        buffer_ += c;
        state_ = State::Content;
    }
}

void parser::read_tag_name(char c) {
    if (is_blank(c)) {
        finish_tag_name();
    } else if (c == '/' && !buffer_.empty()) {
        finish_tag_name();
        if (state_ == State::AttributeList) state_ = State::EmptyTagClose;
    } else if (c == '>') {
        finish_tag_name();
        if (state_ == State::AttributeList) on_attributes_end(false);
        state_ = State::Idle;
    } else {
        buffer_ += c;
    }
}

void parser::read_attribute_list(char c) {
    if (c == '/') {
        state_ = State::EmptyTagClose;
    } else if (c == '=') {
        fail("unexpected '=' encountered");
    } else if (c == '>') {
        finish_attributes(false);
    } else if (!is_blank(c)) {
        attribute_name_ += c;
        state_ = State::AttributeName;
    }
}

void parser::read_attribute_name(char c) {
    if (is_blank(c)) {
        state_ = State::SeekEquals;
    } else if (c == '=') {
        state_ = State::SeekQuote;
    } else {
        attribute_name_ += c;
    }
}

void parser::read_seek_equals(char c) {
    if (c == '=') {
        state_ = State::SeekQuote;
    } else if (!is_blank(c)) {
        fail(string_format("Unexpected character encountered (0x%x), expected '='",
                           static_cast<unsigned>(static_cast<signed char>(c))));
    }
}

void parser::read_seek_quote(char c) {
    if (c == '"' || c == '\'') {
        quote_ = c;
        state_ = State::AttributeValue;
    } else if (!is_blank(c)) {
        fail("Unexpected character encountered, expected \"'\" or '\"'.");
    }
}

void parser::read_attribute_value(std::string_view rest) {
    if (rest.front() != quote_) return read_character_data(rest);
    on_attribute(attribute_name_, buffer_);
    attribute_name_.clear();
    buffer_.clear();
    state_ = State::AttributeList;
}

void parser::read_empty_tag_close(char c) {
    if (c != '>') return fail("Unexpected '/' character in attribute list encountered.");
    finish_attributes(true);
    on_end_tag({});
}

void parser::read_end_tag_close(char c) {
    if (c == '>') {
        state_ = State::Idle;
    } else if (!is_blank(c)) {
        fail(std::string("Unexpected character encountered (") + c + "), expected '>'.");
    }
}

void parser::read_content(std::string_view rest) {
    if (rest.front() == '<') return begin_tag();
    if (rest.front() == '>') return fail("unexpected '>' in content");
    read_character_data(rest);
}

void parser::read_reference(char c) {
    if (c != ';') {
        reference_ += c;
        return;
    }
    state_ = after_reference_;
    if (reference_.starts_with('#')) {
        resolve_numeric_reference(std::string_view(reference_).substr(1));
    } else if (!reference_.empty()) {
        resolve_named_reference(reference_);
    }
    reference_.clear();
}

// Everything that starts with "<!" is skipped like a comment.
void parser::read_declaration(char c) {
    if (c == '>' && buffer_.size() > 2 && buffer_.ends_with("--")) {
        buffer_.clear();
        state_ = State::Idle;
    } else {
        buffer_ += c;
    }
}

void parser::read_character_data(std::string_view rest) {
    const char c = rest.front();
    if (c == '&' && rest.substr(0, kReferenceLookAhead).find(';') != std::string_view::npos) {
        begin_reference();
    } else if (c != '\r') {
        buffer_ += c;
    }
}

void parser::begin_tag() {
    if (!buffer_.empty()) on_text(buffer_);
    buffer_.clear();
    state_ = State::TagName;
}

void parser::begin_reference() {
    after_reference_ = state_;
    state_ = State::Reference;
}

void parser::finish_tag_name() {
    if (buffer_.empty()) return fail("tag name cannot be empty");
    if (buffer_ == "/") return fail("end tag cannot be empty");

    if (buffer_.front() == '!') {
        state_ = State::Declaration;
    } else if (buffer_.front() == '/') {
        on_end_tag(std::string_view(buffer_).substr(1));
        state_ = State::EndTagClose;
    } else {
        on_start_tag(buffer_);
        state_ = State::AttributeList;
    }
    buffer_.clear();
}

void parser::finish_attributes(bool self_closing) {
    on_attributes_end(self_closing);
    state_ = State::Idle;
}

void parser::resolve_numeric_reference(std::string_view number) {
    const bool hexadecimal = number.starts_with('x');
    if (hexadecimal) number.remove_prefix(1);

    size_t consumed = 0;
    const int code = parse_int(number, &consumed, hexadecimal ? 16 : 10);
    if (consumed != number.size()) return fail("");
    if (code > 0) append_utf8(buffer_, static_cast<char32_t>(code));
}

void parser::resolve_named_reference(std::string_view name) {
    for (const NamedReference& reference : kNamedReferences) {
        if (reference.name == name) {
            buffer_ += reference.text;
            return;
        }
    }
    fail("Unknown name character reference encountered: " + std::string(name));
}

}  // namespace orvane::mikroxml
