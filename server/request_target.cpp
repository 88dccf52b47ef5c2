#include "server/request_target.h"

#include <cstddef>

namespace fission {

namespace {

int Hex_Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lead bytes of UTF-8 sequences: their range, the length of the
// sequence, the lowest code point it may carry (lower would be an overlong
// form) and the bits of the lead byte that are the code point's.
struct Utf8_Lead {
    unsigned first, last;
    std::size_t length;
    unsigned long lowest;
    unsigned bits;
};

constexpr Utf8_Lead Utf8_Leads[] = {
    {0x00, 0x7F, 1, 0, 0x7F},
    {0xC2, 0xDF, 2, 0x80, 0x1F},
    {0xE0, 0xEF, 3, 0x800, 0x0F},
    {0xF0, 0xF4, 4, 0x10000, 0x07},
};

// Whether the bytes are UTF-8 without overlong forms, surrogates or code
// points beyond U+10FFFF.
bool Is_Utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const Utf8_Lead* form = nullptr;
        for (const Utf8_Lead& f : Utf8_Leads)
            if (lead >= f.first && lead <= f.last) form = &f;
        if (!form || text.size() - i < form->length) return false;
        unsigned long code = lead & form->bits;
        for (std::size_t k = 1; k < form->length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < form->lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += form->length;
    }
    return true;
}

// One part of the target decoded; `what` names it in the messages.
std::string Decoded(std::string_view text, bool plus_is_space, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            const int high = i + 2 < text.size() ? Hex_Digit(text[i + 1]) : -1;
            const int low = high >= 0 ? Hex_Digit(text[i + 2]) : -1;
            if (low < 0)
                throw Input_Error(std::string(what) + " has a '%' without two hexadecimal digits: " + Quoted(text));
            c = static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plus_is_space) {
            c = ' ';
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw Input_Error(std::string(what) + " has a control character: " + Quoted(text));
        out += c;
    }
    if (!Is_Utf8(out)) throw Input_Error(std::string(what) + " is not UTF-8 text: " + Quoted(text));
    return out;
}

Query Decoded_Query(std::string_view text) {
    Query query;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string_view item = text.substr(start, end - start);
        if (!item.empty()) {
            const std::size_t equals = std::min(item.find('='), item.size());
            std::string name = Decoded(item.substr(0, equals), true, "a query parameter's name");
            std::string value;
            try {
                if (equals < item.size()) value = Decoded(item.substr(equals + 1), true, Printable(name));
            } catch (const Input_Error& e) {
                throw Parameter_Error(name, e.what());
            }
            query.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return query;
}

}  // namespace

Request_Target Parse_Request_Target(std::string_view target) {
    if (target.empty() || target.front() != '/')
        throw Input_Error("the request target is not a path: " + Quoted(target));
    const std::size_t question = std::min(target.find('?'), target.size());
    Request_Target parsed;
    parsed.path = Decoded(target.substr(0, question), false, "the path");
    if (question < target.size()) parsed.query = Decoded_Query(target.substr(question + 1));
    return parsed;
}

}  // namespace fission
