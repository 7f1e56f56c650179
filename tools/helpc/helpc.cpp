// helpc: compiles a help source (data/*.hlps) into the help file the
// runtime reads.  Usage: helpc SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "runtime/help_file.h"

// Reads the whole source into memory, parses it into windows, compiles those to bytes and writes
// them through a temporary file. Parse errors come back through err, while compileHelp reports a
// size problem by throwing; both are printed after the source's name and end with status 1, before
// any output is opened.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: helpc SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "helpc: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    rt::HelpError err;
    auto windows = rt::parseHelpSource(text.str(), err);
    if (!windows) {
        std::cerr << argv[1] << ": " << err.message << "\n";
        return 1;
    }
    std::string bytes;
    try {
        bytes = rt::compileHelp(*windows);
    } catch (const std::length_error& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::cerr << "helpc: cannot write " << tmp << "\n";
            return 1;
        }
    }
    // OUTPUT is touched only here, after the block above has closed the temporary file.
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << "helpc: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
