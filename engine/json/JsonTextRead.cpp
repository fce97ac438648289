/*
 * Checks and takes apart JSON text in a single forward pass, throwing GiveUp at whatever it does
 * not settle so that the caller can turn to the tree. Cursor moves one pointer through the text
 * token by token, and TextReader walks the members of one object on top of it. Each name
 * TextReader meets goes on stacks shared by the nested readers, so an object's reader has to
 * Finish before its parent goes on: that takes the rest of the object, looks for repeated names
 * and cuts the stacks back.
 */
#include "engine/json/JsonTextRead.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/json/JsonParse.h"

namespace engine::json_read {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the well-formed UTF-8 sequence at `p` (its first byte 0x80 or above), or 0.
size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    // The default range is that of any continuation byte; the narrower ranges passed below concern
    // the second byte only.
    auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    unsigned char b = p[0];
    // 0xC0 and 0xC1 are left out because they could only spell values below 0x80 in two bytes,
    // which is overlong.
    if (b >= 0xC2 && b <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (b == 0xE0) {
        // A second byte below 0xA0 would be an overlong form of a value under 0x800.
        return cont(1, 0xA0) && cont(2) ? 3 : 0;
    }
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
        return cont(1) && cont(2) ? 3 : 0;
    }
    if (b == 0xED) {
        // A second byte above 0x9F would encode a surrogate, 0xD800 to 0xDFFF.
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    }
    if (b == 0xF0) {
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    }
    if (b >= 0xF1 && b <= 0xF3) {
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    }
    if (b == 0xF4) {
        // A second byte above 0x8F would pass 0x10FFFF, the last code point.
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

// What follows the word is not looked at here: in "truex" the x is refused by the next step, be it
// Next, Key or ExpectEnd.
void Cursor::Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() ||
        std::memcmp(at_, word.data(), word.size()) != 0) {
        throw GiveUp{};
    }
    at_ += word.size();
}

bool Cursor::TakeNull() {
    if (Peek() != 'n') {
        return false;
    }
    Literal("null");
    return true;
}

bool Cursor::Boolean() {
    char c = Peek();
    if (c == 't') {
        Literal("true");
        return true;
    }
    if (c == 'f') {
        Literal("false");
        return false;
    }
    throw GiveUp{};
}

// The grammar is walked by hand before any conversion, because from_chars alone would accept forms
// JSON forbids, such as "01" or "1.".
Cursor::Number Cursor::ReadNumber() {
    SkipSpace();
    const char* from = at_;
    const char* p = at_;
    bool negative = p < end_ && *p == '-';
    if (negative) {
        ++p;
    }
    if (p >= end_ || !IsDigit(*p)) {
        throw GiveUp{};
    }
    if (*p == '0') {
        ++p;
        if (p < end_ && IsDigit(*p)) {
            throw GiveUp{};
        }
    } else {
        while (p < end_ && IsDigit(*p)) {
            ++p;
        }
    }
    bool whole = true;
    if (p < end_ && *p == '.') {
        whole = false;
        ++p;
        if (p >= end_ || !IsDigit(*p)) {
            throw GiveUp{};
        }
        while (p < end_ && IsDigit(*p)) {
            ++p;
        }
    }
    if (p < end_ && (*p == 'e' || *p == 'E')) {
        whole = false;
        ++p;
        if (p < end_ && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (p >= end_ || !IsDigit(*p)) {
            throw GiveUp{};
        }
        while (p < end_ && IsDigit(*p)) {
            ++p;
        }
    }
    at_ = p;
    Number n{};
    // As the tree's parser: whole numbers that fit 64 bits are integers, the rest doubles.
    if (whole) {
        // A whole number too large for its 64-bit type falls through to the double below:
        // 18446744073709551615 stays Unsigned, 18446744073709551616 becomes Float.
        if (negative) {
            auto [end, ec] = std::from_chars(from, p, n.i);
            if (ec == std::errc{} && end == p) {
                n.kind = Number::Kind::Integer;
                return n;
            }
        } else {
            auto [end, ec] = std::from_chars(from, p, n.u);
            if (ec == std::errc{} && end == p) {
                n.kind = Number::Kind::Unsigned;
                return n;
            }
        }
    }
    auto [end, ec] = std::from_chars(from, p, n.d);
    // Out of a double's range either way (too large or too small): the tree decides.
    if (ec != std::errc{} || end != p || !std::isfinite(n.d)) {
        throw GiveUp{};
    }
    n.kind = Number::Kind::Float;
    return n;
}

uint32_t Cursor::Hex4() {
    if (end_ - at_ < 4) {
        throw GiveUp{};
    }
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(at_, at_ + 4, v, 16);
    // Fewer than four hex digits stop the conversion early, so "12G4" ends after two characters
    // and gives up.
    if (ec != std::errc{} || end != at_ + 4) {
        throw GiveUp{};
    }
    at_ += 4;
    return v;
}

void Cursor::AppendUtf8(uint32_t code) {
    if (code < 0x80) {
        scratch_ += static_cast<char>(code);
    } else if (code < 0x800) {
        scratch_ += static_cast<char>(0xC0 | (code >> 6));
        scratch_ += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For example 0x20AC becomes the three bytes E2 82 AC.
        scratch_ += static_cast<char>(0xE0 | (code >> 12));
        scratch_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        scratch_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        scratch_ += static_cast<char>(0xF0 | (code >> 18));
        scratch_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        scratch_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        scratch_ += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string_view Cursor::String() {
    if (Peek() != '"') {
        throw GiveUp{};
    }
    ++at_;
    const char* from = at_;
    // Plain strings (no escapes) are looked at once and come back as views of the text.
    while (at_ < end_) {
        auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            plain_ = true;
            // The increment yields the old position, so the length leaves out the closing quote
            // while the cursor moves past it.
            return std::string_view(from, static_cast<size_t>(at_++ - from));
        }
        if (c == '\\') {
            break;
        }
        if (c < 0x20) {
            throw GiveUp{};
        }
        if (c >= 0x80) {
            size_t n = Utf8Length(reinterpret_cast<const unsigned char*>(at_),
                                  reinterpret_cast<const unsigned char*>(end_));
            if (n == 0) {
                throw GiveUp{};
            }
            at_ += n;
        } else {
            ++at_;
        }
    }
    plain_ = false;
    // The part already checked is copied and at_ still stands on the backslash, so the loop below
    // starts with the escape. If the text ran out instead, that loop is not entered and the read
    // gives up.
    scratch_.assign(from, at_);
    while (at_ < end_) {
        auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            ++at_;
            return scratch_;
        }
        if (c < 0x20) {
            throw GiveUp{};
        }
        if (c >= 0x80) {
            size_t n = Utf8Length(reinterpret_cast<const unsigned char*>(at_),
                                  reinterpret_cast<const unsigned char*>(end_));
            if (n == 0) {
                throw GiveUp{};
            }
            scratch_.append(at_, n);
            at_ += n;
            continue;
        }
        if (c != '\\') {
            scratch_ += static_cast<char>(c);
            ++at_;
            continue;
        }
        ++at_;
        if (at_ >= end_) {
            throw GiveUp{};
        }
        char e = *at_++;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            scratch_ += e;
            break;
        case 'b':
            scratch_ += '\b';
            break;
        case 'f':
            scratch_ += '\f';
            break;
        case 'n':
            scratch_ += '\n';
            break;
        case 'r':
            scratch_ += '\r';
            break;
        case 't':
            scratch_ += '\t';
            break;
        case 'u': {
            uint32_t code = Hex4();
            // A low surrogate is valid only as the second half of a pair, which is taken below.
            if (code >= 0xDC00 && code <= 0xDFFF) {
                throw GiveUp{};
            }
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                    throw GiveUp{};
                }
                at_ += 2;
                uint32_t low = Hex4();
                if (low < 0xDC00 || low > 0xDFFF) {
                    throw GiveUp{};
                }
                // For example D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(code);
            break;
        }
        default:
            throw GiveUp{};
        }
    }
    throw GiveUp{};
}

bool Cursor::Key(std::string_view& key, bool first) {
    char c = Peek();
    if (c == '}') {
        ++at_;
        return false;
    }
    if (!first) {
        if (c == ',') {
            ++at_;
        } else {
            throw GiveUp{};
        }
    }
    // String insists on a quote, so a comma directly before the closing brace gives up here.
    key = String();
    Expect(':');
    return true;
}

void Cursor::Enter(char open) {
    Expect(open);
    // Depth counts from the start of the document: a cursor over a passed member's span is given
    // its reader's depth. This also bounds the recursion of SkipValue.
    if (++depth_ > kMaxJsonDepth) {
        throw GiveUp{};
    }
}

bool Cursor::Next(char close) {
    char c = Peek();
    if (c == ',') {
        ++at_;
        return true;
    }
    if (c == close) {
        ++at_;
        return false;
    }
    throw GiveUp{};
}

void Cursor::SkipValue() {
    switch (Peek()) {
    case '{': {
        Enter('{');
        std::string_view key;
        for (bool first = true; Key(key, first); first = false) {
            // The key may be a view of scratch_, which a string in the value can overwrite; it is
            // not needed after this point.
            SkipValue();
        }
        Leave();
        return;
    }
    case '[':
        Enter('[');
        // The empty array is settled first because the loop takes a value before it looks for the
        // bracket. For the same reason "[1,]" gives up.
        if (Peek() == ']') {
            ++at_;
        } else {
            do {
                SkipValue();
            } while (Next(']'));
        }
        Leave();
        return;
    case '"':
        String();
        return;
    case 't':
        Literal("true");
        return;
    case 'f':
        Literal("false");
        return;
    case 'n':
        Literal("null");
        return;
    default:
        // The end of the text also lands here, as Peek returns 0, and ReadNumber refuses it.
        ReadNumber();
        return;
    }
}

bool TextReader::NextKey(std::string_view& key) {
    // Describe may ask for more fields after the closing brace was taken; without this flag the
    // next Key would read on into the parent's text.
    if (closed_) {
        return false;
    }
    auto& keys = c_.stacks().keys;
    // The member is the first when nothing has been stacked since this object began. That holds
    // because nested readers remove their own names in Finish.
    if (!c_.Key(key, keys.size() == keysFrom_)) {
        closed_ = true;
        return false;
    }
    // Names with escapes are rare enough to leave to the tree.
    if (!c_.plainString()) {
        // Such a name is a view of scratch_, which the next escaped string overwrites, so it could
        // not stay on the stack. The test must come before the value is read, since plainString()
        // speaks of the last string only.
        throw GiveUp{};
    }
    keys.push_back(key);
    return true;
}

void TextReader::Finish() {
    std::string_view key;
    while (NextKey(key)) {
        c_.SkipValue();
    }
    // The tree keeps the last of two members of one name; the read here would have taken the
    // first, so such an object is left to the tree.
    auto& keys = c_.stacks().keys;
    // Taken after the loop, because the push_back in NextKey can move the elements and invalidate
    // iterators.
    const auto first = keys.begin() + static_cast<std::ptrdiff_t>(keysFrom_);
    // Up to 16 names are each compared with those before them, at most 120 comparisons; beyond
    // that, sorting brings equal names together.
    if (keys.size() - keysFrom_ <= 16) {
        for (auto i = first; i != keys.end(); ++i) {
            if (std::find(first, i, *i) != i) {
                throw GiveUp{};
            }
        }
    } else {
        // Only this object's names are sorted. Their order no longer matters, as they are dropped
        // below, and the parents' names beneath stay in place.
        std::sort(first, keys.end());
        if (std::adjacent_find(first, keys.end()) != keys.end()) {
            throw GiveUp{};
        }
    }
    // The parent's test for its first member and its own search for repeated names both rely on
    // the stack ending where it did before this object.
    keys.resize(keysFrom_);
    c_.stacks().passed.resize(passedFrom_);
}

} // namespace engine::json_read
