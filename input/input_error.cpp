#include "input/input_error.h"

namespace fission {

namespace {

void Append_Escaped(std::string& out, char c) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        out += c;
        return;
    }
    out += "\\x";
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0xF];
}

}  // namespace

std::string Printable(std::string_view text, std::size_t max_bytes) {
    const bool cut = text.size() > max_bytes;
    std::string out;
    for (const char c : text.substr(0, max_bytes)) Append_Escaped(out, c);
    if (cut) out += "...";
    return out;
}

std::string Quoted(std::string_view text) { return '"' + Printable(text) + '"'; }

}  // namespace fission
