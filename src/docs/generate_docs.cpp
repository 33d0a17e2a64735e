// Writes the documents' generated sections from the calculators'
// descriptions (tools/docs runs it), or with --check says which are stale.
// usage: tessivo_docs_generator [--check] SOURCE_FOLDER
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "docs/documents.hpp"

// Walks the documents under the folder named by the last argument, reading each one whole and
// checking it against sources that are built once and shared. With --check it prints the problems
// and goes on to the next document, so one run reports them all. Otherwise it rewrites a document
// whose generated text differs, then checks the new text again. It exits with 2 for wrong
// arguments, and with 1 for an unreadable document, a failed generation or a problem still left.
int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: tessivo_docs_generator [--check] SOURCE_FOLDER\n";
        return 2;
    }
    const std::string root = argv[argc - 1];
    const auto sources = tessivo::docs::real_sources();
    int status = 0;
    for (const auto& document : tessivo::docs::documents()) {
        const std::string path = root + "/" + std::string(document.path);
        // Binary here and in the write below, so the comparison and the rewritten file keep the
        // line endings byte for byte.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "tessivo_docs_generator: cannot read " << path << '\n';
            return 1;
        }
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        const auto problems = tessivo::docs::problems_of(document, text, sources);
        if (check) {
            for (const auto& problem : problems) std::cerr << problem << '\n';
            if (!problems.empty()) status = 1;
            continue;
        }
        std::string written;
        try {
            written = tessivo::docs::generated_text(document, text, sources);
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            return 1;
        }
        if (written != text) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << written;
            std::cout << "wrote " << document.path << '\n';
        }
        // A section missing or out of order is not mended by writing.
        for (const auto& problem : tessivo::docs::problems_of(document, written, sources)) {
            std::cerr << problem << '\n';
            status = 1;
        }
    }
    return status;
}
