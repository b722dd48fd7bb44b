// Reading and brace expansion of the texture manifest.
#include "tools/artgen/Manifest.h"

#include <cstdio>
#include <fstream>

namespace artgen {

// Turns manifest text into a flat list of names. load reads the file line by line, strips comments
// and surrounding blanks and hands the rest to expand. expand replaces the first brace group by
// each of its alternatives in turn and calls itself on the results until no group is left, so
// a{b,{c,d}}e gives abe, then a{c,d}e, which gives ace and ade. An unreadable file or unbalanced
// braces give nullopt for the whole call, not a partial list.
std::optional<std::vector<std::string>> Manifest::expand(const std::string& pattern) {
    const size_t open = pattern.find('{');
    if (open == std::string::npos) {
        if (pattern.find('}') != std::string::npos) return std::nullopt;
        return std::vector<std::string>{pattern};
    }
    // Find the matching close brace and split the group on top-level commas.
    int depth = 0;
    size_t close = std::string::npos;
    std::vector<std::string> alternatives;
    std::string current;
    for (size_t i = open + 1; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        if (ch == '{') ++depth;
        if (ch == '}') {
            if (depth == 0) {
                close = i;
                break;
            }
            --depth;
        }
        // Only commas at depth 0 split the group; those of a nested group stay in the text, with
        // its braces, for the recursive call.
        if (ch == ',' && depth == 0) {
            alternatives.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    if (close == std::string::npos) return std::nullopt;
    // The text after the last comma is an alternative too, even when empty: x{a,} gives xa and x.
    alternatives.push_back(current);
    const std::string head = pattern.substr(0, open);
    if (head.find('}') != std::string::npos) return std::nullopt;
    const std::string tail = pattern.substr(close + 1);
    std::vector<std::string> out;
    for (const std::string& alt : alternatives) {
        auto expanded = expand(head + alt + tail);
        if (!expanded) return std::nullopt;
        out.insert(out.end(), expanded->begin(), expanded->end());
    }
    return out;
}

std::optional<std::vector<std::string>> Manifest::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read the manifest %s\n", path.c_str());
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        const size_t b = line.find_first_not_of(" \t\r");
        // A blank or comment-only line is skipped here, since expand would turn it into one empty
        // name.
        if (b == std::string::npos) continue;
        line = line.substr(b, line.find_last_not_of(" \t\r") - b + 1);
        auto expanded = expand(line);
        if (!expanded) {
            std::fprintf(stderr, "artgen: %s:%d: unbalanced braces\n", path.c_str(), lineNo);
            return std::nullopt;
        }
        names.insert(names.end(), expanded->begin(), expanded->end());
    }
    return names;
}

}  // namespace artgen
