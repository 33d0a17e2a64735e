#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tessivo::daemon {

// One reply object, written into the output as its members are added. Every
// handler adds its members in ascending byte order of their keys, the order
// the reply is read in, so nothing is held or sorted.
class Reply {
public:
    // Appends the opening brace to `out`.
    explicit Reply(std::string& out);
    // Cuts `out` to what was written, when close() did not.
    ~Reply();
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    // A text member, escaped as JSON asks.
    void add(std::string_view key, std::string_view text);
    // Result texts of the core's formats. They hold nothing that JSON
    // escapes, so they are written as they are made.
    void add_num(std::string_view key, double value);
    void add_eng(std::string_view key, double value, std::string_view unit);
    void add_money(std::string_view key, double value);
    void add_pct(std::string_view key, double value);
    // A value already written as JSON text.
    void add_written(std::string_view key, std::string_view json);
    // An array of texts: open it, add each element, close it.
    void open_array(std::string_view key);
    void add_element(std::string_view text);
    void close_array();

    bool empty() const { return members_ == 0; }
    // Appends the closing brace and cuts `out` to what was written: the reply
    // is then complete, and nothing may be added.
    void close();

private:
    // Written straight into `out_`, grown ahead of each piece by a bound on
    // that piece.
    std::string& out_;
    char* p_;    // next byte to write
    char* end_;  // end of the room made so far
    int members_ = 0;
    int elements_ = 0;

    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) grow(n);
        return p_;
    }
    void grow(std::size_t n);
    void put(std::string_view bytes);
    void open_member(std::string_view key);
    void text(std::string_view text);
    // Opens a text member and returns where its unescaped text of at most
    // `bound` bytes goes; the caller moves p_ past it and closes the quote.
    char* open_text(std::string_view key, std::size_t bound);
};

// {"error": message}, into a reply that has no members yet.
void error_reply(std::string_view message, Reply& reply);

// unknown tool: "NAME". Send {"tool":"list"} for options.
void unknown_tool_reply(std::string_view name, Reply& reply);

}  // namespace tessivo::daemon
