// Writes the C++ source that holds every calculator's card: run by the build
// with the style and the script all cards share.
// usage: tessivo_card_generator STYLE.css SCRIPT.js OUT.cpp
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "calc/calculators.hpp"
#include "mcp/cards/card_page.hpp"
#include "mcp/cards/cards.hpp"
#include "version.hpp"

namespace {

using namespace tessivo;

bool read_file(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// `text` as a C++ string literal, one line of the literal per line of text.
std::string literal(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n\"\n    \"";
        } else if (c == '"' || c == '\\') {
            out.append(1, '\\').append(1, static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            // Octal escapes take at most three digits, so a digit after one is safe.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        }
    }
    out += '"';
    return out;
}

std::string view(std::string_view text) {
    return "std::string_view{" + literal(text) + ", " + std::to_string(text.size()) + "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tessivo_card_generator STYLE.css SCRIPT.js OUT.cpp\n";
        return 2;
    }
    std::string style, script;
    if (!read_file(argv[1], style) || !read_file(argv[2], script)) {
        std::cerr << "tessivo_card_generator: cannot read " << argv[1] << " or " << argv[2] << '\n';
        return 1;
    }
    // Either would end the element it is written into.
    if (style.find("</") != std::string::npos || script.find("</") != std::string::npos) {
        std::cerr << "tessivo_card_generator: the style or the script holds \"</\"\n";
        return 1;
    }

    std::string pages;
    bool fits = true;
    for_each_calculator([&]<std::size_t I>() {
        const auto& calculator = tessivo::calculator<I>;
        const std::string html = mcp::cards::card_page(calculator, kVersion, style, script);
        if (html.size() >= mcp::cards::kMaxPageBytes) {
            std::cerr << "tessivo_card_generator: the " << calculator.name << " card has " << html.size()
                      << " bytes, at least " << mcp::cards::kMaxPageBytes << '\n';
            fits = false;
        }
        const std::string uri = std::string(mcp::cards::kUriPrefix) + std::string(calculator.name);
        pages += "    {" + view(calculator.name) + ", " + view(uri) + ", " + view(calculator.card.title) + ", " +
                 view(calculator.card.description) + ",\n     " + view(html) + "},\n";
    });
    if (!fits) return 1;

    std::ofstream out(argv[3], std::ios::binary);
    out << "// Made by tessivo_card_generator from the calculators' descriptions when building.\n"
           "#include \"mcp/cards/cards.hpp\"\n\n"
           "namespace tessivo::mcp::cards {\n\nnamespace {\n\nconstexpr CardPage kPages[] = {\n"
        << pages
        << "};\n\n}  // namespace\n\nstd::span<const CardPage> card_pages() { return kPages; }\n\n"
           "}  // namespace tessivo::mcp::cards\n";
    out.close();
    if (!out) {
        std::cerr << "tessivo_card_generator: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
