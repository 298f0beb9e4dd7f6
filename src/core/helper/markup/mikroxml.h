// A push tokenizer for the strict, XML-like markup that innerHTML accepts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::mikroxml {

// Reports tags, attributes and text to a subclass, and stops at the first syntax error. The views handed to
// the callbacks are valid only during the call.
class parser {
public:
    virtual ~parser() = default;

    void feed(std::string_view text);
    // Lets a pending state finish. Text that no tag follows is dropped.
    void end();

    // "<message> line: <number>", or empty while there is no error.
    const std::string& error() const { return error_; }

protected:
    virtual void on_start_tag(std::string_view name) = 0;
    // The name is empty for a self-closing tag.
    virtual void on_end_tag(std::string_view name) = 0;
    virtual void on_attributes_end(bool /*self_closing*/) {}
    virtual void on_attribute(std::string_view name, std::string_view value) = 0;
    virtual void on_text(std::string_view text) = 0;

    void fail(std::string_view message) { fail(message, line_); }
    // For a fault that lies on an earlier line than the current one.
    void fail(std::string_view message, uint32_t line);
    uint32_t line() const { return line_; }

private:
    enum class State : uint8_t {
        Idle,
        TagName,
        AttributeList,
        AttributeName,
        SeekEquals,
        SeekQuote,
        AttributeValue,
        EmptyTagClose,
        EndTagClose,
        Content,
        Reference,
        Declaration,
    };

    bool failed() const { return !error_.empty(); }

    // `rest` starts at the character to consume; the remainder is look-ahead.
    void consume(std::string_view rest);
    void read_idle(char c);
    void read_tag_name(char c);
    void read_attribute_list(char c);
    void read_attribute_name(char c);
    void read_seek_equals(char c);
    void read_seek_quote(char c);
    void read_attribute_value(std::string_view rest);
    void read_empty_tag_close(char c);
    void read_end_tag_close(char c);
    void read_content(std::string_view rest);
    void read_reference(char c);
    void read_declaration(char c);

    void read_character_data(std::string_view rest);
    void begin_tag();
    void begin_reference();
    void finish_tag_name();
    void finish_attributes(bool self_closing);
    void resolve_numeric_reference(std::string_view number);
    void resolve_named_reference(std::string_view name);

    State state_ = State::Idle;
    State after_reference_ = State::Idle;
    char quote_ = '"';
    uint32_t line_ = 1;
    std::string buffer_;  // the tag name, text run or attribute value being read
    std::string attribute_name_;
    std::string reference_;
    std::string error_;
};

}  // namespace orvane::mikroxml
