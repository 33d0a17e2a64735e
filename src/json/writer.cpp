#include "json/writer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "json/plain_bytes.hpp"

namespace tessivo::json {

namespace {

// For each byte: 0 copies it as it is, 'u' writes \u00xx, anything else is the
// letter after the backslash.
constexpr std::array<char, 256> make_escape_table() {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = 'u';
    table['"'] = '"';
    table['\\'] = '\\';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    return table;
}
constexpr std::array<char, 256> kEscape = make_escape_table();

// The escape of byte c, one kEscape does not copy as it is, at `out`.
char* write_escape(char* out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char letter = kEscape[c];
    const char sequence[kMaxEscapeBytes] = {'\\', letter, '0', '0', kHex[c >> 4], kHex[c & 0xF]};
    const std::size_t length = letter == 'u' ? 6 : 2;
    std::memcpy(out, sequence, length);
    return out + length;
}

// Writes straight into the tail of the output string: it is grown ahead of
// each piece by a bound on that piece, and cut to the written length at the end.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out), start_(out.size()), p_(out.data() + start_), end_(p_) {}
    ~Writer() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void value(const Value& value) {
        const auto& data = value.data;
        switch (data.index()) {
            case 0: literal("null"); break;
            case 1: literal(*std::get_if<bool>(&data) ? std::string_view("true") : std::string_view("false")); break;
            case 2: integer(*std::get_if<std::uint64_t>(&data)); break;
            case 3: {
                const std::int64_t i = *std::get_if<std::int64_t>(&data);
                // A signed zero comes only from "-0"; "0" would read back unsigned.
                if (i == 0) literal("-");
                integer(i);
                break;
            }
            case 4: real(*std::get_if<double>(&data)); break;
            case 5: string(*std::get_if<std::string>(&data)); break;
            case 6: array(*std::get_if<Array>(&data)); break;
            case 7: object(*std::get_if<Object>(&data)); break;
        }
    }

    void object(const Object& object) {
        byte('{');
        bool first = true;
        for (const auto& [key, member] : object) {
            if (!first) byte(',');
            first = false;
            string(key);
            byte(':');
            value(member);
        }
        byte('}');
    }

    void string(std::string_view text) {
        byte('"');
        content(text);
        byte('"');
    }

    // A text's bytes, escaped, without its quotes.
    void content(std::string_view text) {
        // Room for the text unescaped, where an escape asks for more; a long
        // text gets room for its escapes at once, so it grows the output once.
        room(text.size() > kLongText ? escaped_size(text) : text.size());
        const char* const end = text.data() + text.size();
        for (const char* s = text.data(); s != end; ++s) {
            const auto c = static_cast<unsigned char>(*s);
            if (kEscape[c] == 0) {
                *p_++ = *s;
            } else {
                escape(c, static_cast<std::size_t>(end - s - 1));
            }
        }
    }

private:
    static constexpr std::size_t kLongText = 4096;

    std::string& out_;
    std::size_t start_;  // where this writer's text begins
    char* p_;    // next byte to write
    char* end_;  // end of the room made so far

    void room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) grow(n);
    }

    void grow(std::size_t n) {
        const auto used = static_cast<std::size_t>(p_ - out_.data());
        // A reply is a few hundred bytes: one step usually holds all of it; a
        // long text doubles what this writer has written, so it stays linear.
        std::size_t wanted = used + std::max(n + 256, used - start_);
        // A piece that fits the capacity there is takes no new block.
        if (used + n <= out_.capacity()) wanted = std::min(wanted, out_.capacity());
        out_.resize(wanted);
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    void byte(char c) {
        room(1);
        *p_++ = c;
    }

    void literal(std::string_view text) {
        room(text.size());
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }

    static std::size_t escaped_size(std::string_view text) {
        std::size_t size = 0;
        for (const char c : text) {
            const char letter = kEscape[static_cast<unsigned char>(c)];
            size += letter == 0 ? 1 : letter == 'u' ? 6 : 2;
        }
        return size;
    }

    // `rest` bytes of the text follow the escaped one.
    void escape(unsigned char c, std::size_t rest) {
        room(kMaxEscapeBytes + rest);
        p_ = write_escape(p_, c);
    }

    template <typename Integer>
    void integer(Integer n) {
        room(24);
        p_ = std::to_chars(p_, p_ + 24, n).ptr;
    }

    void real(double d) {
        if (!std::isfinite(d)) {
            literal("null");  // JSON has no spelling for them; the reader never makes them
            return;
        }
        room(32 + 2);
        char* start = p_;
        p_ = std::to_chars(p_, p_ + 32, d).ptr;
        // Keeps the kind: "1.0" reads back as a double, "1" would read back as u64.
        if (std::string_view(start, static_cast<std::size_t>(p_ - start)).find_first_of(".e") ==
            std::string_view::npos) {
            *p_++ = '.';
            *p_++ = '0';
        }
    }

    void array(const Array& items) {
        byte('[');
        bool first = true;
        for (const Value& item : items) {
            if (!first) byte(',');
            first = false;
            value(item);
        }
        byte(']');
    }
};

}  // namespace

void write_string(std::string_view text, std::string& out) {
    Writer(out).string(text);
}

void write_string_content(std::string_view text, std::string& out) { Writer(out).content(text); }

char* write_string_content(char* out, std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time are copied whole, and the output advanced to
    // the first that needs an escape: against a byte at a time, a third of
    // the instructions of the JSON text of a tool call's reply, which has an
    // escape every seven bytes. The room asked for, kMaxEscapeBytes a byte,
    // holds a whole block wherever sixteen bytes of the text are left.
    while (end - p >= 16) {
        std::memcpy(out, p, 16);
        const unsigned marks = non_plain_mask16(p);
        if (marks == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int plain = std::countr_zero(marks);
        p += plain;
        out += plain;
        // Mostly a quote: its two bytes written straight.
        const auto byte = static_cast<unsigned char>(*p++);
        if (const char letter = kEscape[byte]; letter != 'u') {
            out[0] = '\\';
            out[1] = letter;
            out += 2;
        } else {
            out = write_escape(out, byte);
        }
    }
#endif
    for (; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (kEscape[byte] == 0) {
            *out++ = *p;
        } else {
            out = write_escape(out, byte);
        }
    }
    return out;
}

void write(const Value& value, std::string& out) { Writer(out).value(value); }

void write(const Object& object, std::string& out) { Writer(out).object(object); }

std::string to_string(const Value& value) {
    std::string out;
    write(value, out);
    return out;
}

}  // namespace tessivo::json
