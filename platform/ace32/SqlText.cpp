/*
 * Cuts a statement text into tokens, then either counts the parameter tokens or writes the text
 * again with each Position(x in y) turned into instr(y, x). Quoted runs and comments become single
 * Opaque tokens, so neither job looks into them. Translate and TranslatePosition call each other,
 * which handles nested uses. The tokens are views into the caller's text, which must outlive them.
 */
#include "SqlText.h"

#include <vector>

namespace ace32 {
namespace {

enum class TokenKind { Space, Opaque, Word, Parameter, Symbol };

struct Token {
    TokenKind kind;
    std::string_view text;
};

bool IsWordStart(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as letters, so an accented letter of an ANSI text does not split
    // its word.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' || byte >= 0x80;
}

bool IsWordChar(char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The end of the opaque run starting at begin, or npos when none starts there.
size_t OpaqueEnd(std::string_view text, size_t begin) {
    char c = text[begin];
    auto closeAt = [&](size_t from, std::string_view closer) {
        size_t end = text.find(closer, from);
        return end == std::string_view::npos ? text.size() : end + closer.size();
    };
    if (c == '\'' || c == '"') {
        // A doubled quote inside stands for one and does not end the run.
        size_t i = begin + 1;
        // In 'it''s' the quotes at 3 and 4 are skipped as a pair, and the one at 6 ends the run,
        // so 7 is returned.
        while (i < text.size()) {
            if (text[i] == c) {
                if (i + 1 < text.size() && text[i + 1] == c) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return text.size();
    }
    if (c == '[') return closeAt(begin + 1, "]");
    if (text.substr(begin, 2) == "--") return closeAt(begin + 2, "\n");
    if (text.substr(begin, 2) == "/*") return closeAt(begin + 2, "*/");
    return std::string_view::npos;
}

// The tokens cover the text without gap or overlap, so writing out the text of each in turn gives
// the input back unchanged.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        size_t begin = i;
        TokenKind kind;
        // Tried first, or the opening quote or dashes would become symbols and the words behind
        // them ordinary tokens.
        if (size_t end = OpaqueEnd(text, i); end != std::string_view::npos) {
            kind = TokenKind::Opaque;
            i = end;
        } else if (IsSpace(text[i])) {
            kind = TokenKind::Space;
            while (i < text.size() && IsSpace(text[i])) ++i;
        } else if (IsWordChar(text[i])) {
            kind = TokenKind::Word;
            while (i < text.size() && IsWordChar(text[i])) ++i;
        } else if (text[i] == '?') {
            kind = TokenKind::Parameter;
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        } else if (text[i] == ':' && i + 1 < text.size() && IsWordChar(text[i + 1])) {
            kind = TokenKind::Parameter;
            ++i;
            while (i < text.size() && IsWordChar(text[i])) ++i;
        } else {
            kind = TokenKind::Symbol;
            ++i;
        }
        tokens.push_back({kind, text.substr(begin, i - begin)});
    }
    return tokens;
}

bool SameWord(std::string_view word, std::string_view lowerCase) {
    if (word.size() != lowerCase.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

// A Symbol token is one character long, so comparing the first is enough.
bool IsSymbol(const Token& token, char symbol) {
    return token.kind == TokenKind::Symbol && token.text[0] == symbol;
}

using TokenIterator = std::vector<Token>::const_iterator;

void Translate(TokenIterator begin, TokenIterator end, std::string& out);

// At a word Position: when a parenthesised "x in y" follows, writes instr(y, x) and
// returns the token after the closing parenthesis; otherwise returns begin.
TokenIterator TranslatePosition(TokenIterator begin, TokenIterator end, std::string& out) {
    TokenIterator open = begin + 1;
    while (open != end && open->kind == TokenKind::Space) ++open;
    if (open == end || !IsSymbol(*open, '(')) return begin;
    int depth = 0;
    TokenIterator in = end;
    // Finds the matching parenthesis and the first "in" outside inner parentheses. In
    // Position(Position('B' in 'AB') in '0123') the inner "in" lies at depth 1 and is passed over,
    // which gives instr( '0123',instr( 'AB','B' ) ).
    for (TokenIterator it = open + 1; it != end; ++it) {
        if (IsSymbol(*it, '(')) {
            ++depth;
        } else if (IsSymbol(*it, ')')) {
            if (depth-- > 0) continue;
            // Nothing has been written to out yet, as on each return of begin, so the caller can
            // copy the word as it stands.
            if (in == end) return begin;
            out += "instr(";
            Translate(in + 1, it, out);
            out += ',';
            Translate(open + 1, in, out);
            out += ')';
            return it + 1;
        } else if (depth == 0 && in == end && it->kind == TokenKind::Word && SameWord(it->text, "in")) {
            in = it;
        }
    }
    return begin;
}

void Translate(TokenIterator begin, TokenIterator end, std::string& out) {
    for (TokenIterator it = begin; it != end;) {
        if (it->kind == TokenKind::Word && SameWord(it->text, "position")) {
            TokenIterator after = TranslatePosition(it, end, out);
            if (after != it) {
                it = after;
                continue;
            }
        }
        // A word Position without such a parenthesis, for example a column of that name, also ends
        // up here and is copied.
        out += it->text;
        ++it;
    }
}

}  // namespace

std::uint32_t CountParameters(std::string_view text) {
    // Names are not compared: a text that uses :a twice counts 2.
    std::uint32_t count = 0;
    for (const Token& token : Tokenize(text))
        if (token.kind == TokenKind::Parameter) ++count;
    return count;
}

std::string TranslateDialect(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    std::string out;
    out.reserve(text.size() + 16);
    Translate(tokens.begin(), tokens.end(), out);
    return out;
}

}  // namespace ace32
