/*
 * Builds a window's components from a text description, one line at a time. ReadComponent cuts the
 * text into lines and wraps each in a LineScanner, which reads the tokens, while DescriptionReader
 * carries out the statement. Its stack open_ holds the components not yet ended, and settings and
 * events go to the last one. Finish runs after the last line, because Loaded may be called only
 * when the whole description has been applied. An error in a line raises EReadError at once, and
 * what earlier lines did is not undone.
 */
#include "FormReader.h"

#include <windows.h>

#include <charconv>
#include <vector>

#include "Controls.h"

namespace classlib {
namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads the statements of one line, left to right.
class LineScanner {
public:
    // Keeps a view of the line, so the description must outlive the scanner.
    LineScanner(std::string_view text, int number) : text_(text), number_(number) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw EReadError("Line " + std::to_string(number_) + ": " + what);
    }
    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }
    // Consumes token when it comes next.
    bool Take(std::string_view token) {
        // A failed match consumes nothing but blanks, so callers can try one token after another.
        SkipBlanks();
        if (text_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }
    // Consumes word when it comes next as a whole word.
    bool TakeWord(std::string_view word) {
        SkipBlanks();
        size_t end = at_ + word.size();
        // A name character or dot after the word means that a longer name merely begins with it:
        // "endless = 1" is a setting, not an "end".
        if (text_.substr(at_, word.size()) != word || (end < text_.size() && (IsNameChar(text_[end]) || text_[end] == '.')))
            return false;
        at_ = end;
        return true;
    }
    void Expect(std::string_view token) {
        if (!Take(token)) Fail("\"" + std::string(token) + "\" expected");
    }
    // A name, with dots between its parts when dotted.
    std::string Name(bool dotted = false) {
        SkipBlanks();
        size_t start = at_;
        while (at_ < text_.size() && (IsNameChar(text_[at_]) || (dotted && text_[at_] == '.'))) ++at_;
        if (at_ == start) Fail("name expected");
        return std::string(text_.substr(start, at_ - start));
    }
    std::string Text() {
        Expect("\"");
        std::string result;
        for (;;) {
            if (at_ == text_.size()) Fail("unterminated text");
            char c = text_[at_++];
            // A quote ends the text unless another follows directly: "a""b" in the description
            // gives a"b.
            if (c != '"') {
                result += c;
            } else if (at_ < text_.size() && text_[at_] == '"') {
                result += '"';
                ++at_;
            } else {
                return result;
            }
        }
    }
    TPropertyValue Value() {
        SkipBlanks();
        TPropertyValue value;
        if (at_ == text_.size()) Fail("value expected");
        char c = text_[at_];
        if (c == '"') {
            value.kind = TPropertyValue::Kind::String;
            value.text = Text();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = TPropertyValue::Kind::Integer;
            // Fails for a lone "-" and for a number out of range. It stops at the first character
            // that is no digit, so "12ab" reads as 12 and the caller's end-of-line check refuses
            // the rest.
            auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), value.number);
            if (error != std::errc()) Fail("invalid integer");
            at_ = static_cast<size_t>(end - text_.data());
        } else if (Take("[")) {
            value.kind = TPropertyValue::Kind::Set;
            value.items = Items("]", [this] { return Name(); });
        } else if (Take("(")) {
            value.kind = TPropertyValue::Kind::StringList;
            value.items = Items(")", [this] { return Text(); });
        } else {
            std::string name = Name();
            // These two words must match in case; "true" is read as an identifier.
            if (name == "True" || name == "False") {
                value.kind = TPropertyValue::Kind::Boolean;
                value.boolean = name == "True";
            } else {
                value.kind = TPropertyValue::Kind::Identifier;
                value.text = name;
            }
        }
        return value;
    }

private:
    template <class ReadItem>
    std::vector<std::string> Items(std::string_view close, ReadItem readItem) {
        std::vector<std::string> items;
        // An empty list is accepted only here. After a comma an item must follow, so "[a, ]" fails
        // with "name expected".
        if (Take(close)) return items;
        do items.push_back(readItem());
        while (Take(","));
        Expect(close);
        return items;
    }

    std::string_view text_;
    int number_;
    size_t at_ = 0;
};

// Names match without regard to case, and the first match wins. The result points into the table.
template <class Entry>
const Entry* FindEntry(std::span<const Entry> entries, std::string_view name) {
    for (const Entry& entry : entries)
        if (SameText(entry.name, name)) return &entry;
    return nullptr;
}

class DescriptionReader {
public:
    DescriptionReader(TComponent& root, const TPublishedTable& table) : root_(root), table_(table) {}

    void ReadLine(LineScanner& line) {
        // A '#' starts a comment only at the beginning of a line; after a statement it fails the
        // end-of-line check.
        if (line.Take("#") || line.AtEnd()) return;
        if (line.TakeWord("component")) {
            std::string name = line.Name();
            line.Expect(":");
            std::string className = line.Name();
            // The rest of the line is checked before anything is created, so a malformed line
            // changes no component. The other statements keep the same order.
            EndOfLine(line);
            Open(line, name, className);
        } else if (line.TakeWord("end")) {
            EndOfLine(line);
            if (open_.empty()) line.Fail("\"end\" without a component");
            open_.pop_back();
        } else {
            if (open_.empty()) line.Fail("setting outside a component");
            std::string property = line.Name(true);
            if (line.Take("->")) {
                std::string method = line.Name();
                EndOfLine(line);
                Bind(line, property, method);
            } else {
                line.Expect("=");
                TPropertyValue value = line.Value();
                EndOfLine(line);
                Apply(line, [&] { open_.back()->SetProperty(property, value); });
            }
        }
    }

    void Finish() {
        if (!rootRead_) throw EReadError("The description has no component");
        if (!open_.empty()) throw EReadError("The description misses an \"end\"");
        // Creation order puts an enclosing component before those inside it; root comes last, when
        // its components have been told.
        for (TComponent* component : created_) component->Loaded();
        root_.Loaded();
    }

private:
    static void EndOfLine(LineScanner& line) {
        if (!line.AtEnd()) line.Fail("end of line expected");
    }

    // Adds the line number to an EReadError that a component raises without one; other exceptions
    // pass unchanged. A step must not call Fail itself, or the message would name the line twice.
    template <class Step>
    static void Apply(LineScanner& line, Step step) {
        try {
            step();
        } catch (const EReadError& error) {
            line.Fail(error.Message());
        }
    }

    void Open(LineScanner& line, const std::string& name, const std::string& className) {
        // The first component is the caller's own object, so it is named and not created, and its
        // class must match exactly.
        if (!rootRead_) {
            if (className != root_.ClassName()) line.Fail("the window is of class " + std::string(root_.ClassName()));
            root_.SetName(name);
            rootRead_ = true;
            open_.push_back(&root_);
            return;
        }
        // An empty stack at this point means that the window's own "end" has been read.
        if (open_.empty()) line.Fail("a second window in one description");
        const TPublishedMember* member = FindEntry(table_.members, name);
        if (!member) line.Fail(std::string(root_.ClassName()) + " has no member " + name);
        // The member's name may differ in case, but its class must match exactly.
        if (member->className != className)
            line.Fail(name + " is of class " + std::string(member->className) + ", not " + className);
        // Tested before the component is created, so a repeated name leaves no second object
        // behind.
        if (root_.FindComponent(name)) line.Fail("a component named " + name + " already exists");
        TComponent* component = member->create(&root_);
        created_.push_back(component);
        component->SetName(name);
        // Components without a window skip this step and may be enclosed by any component. A
        // control gets its parent here, before the lines with its settings are read, so those are
        // applied to a control that is already placed.
        if (auto* control = dynamic_cast<TWinControl*>(component)) {
            auto* parent = dynamic_cast<TWinControl*>(open_.back());
            if (!parent) line.Fail(name + " needs a window to be placed in");
            Apply(line, [&] { control->SetParent(parent); });
        }
        member->assign(root_, component);
        open_.push_back(component);
    }

    void Bind(LineScanner& line, const std::string& event, const std::string& methodName) {
        const TPublishedMethod* method = FindEntry(table_.methods, methodName);
        if (!method) line.Fail(std::string(root_.ClassName()) + " has no method " + methodName);
        // The handler is bound to root_, whichever component has the event, and keeps a reference
        // to it, so root must outlive the event.
        Apply(line, [&] { open_.back()->SetEvent(event, method->bind(root_)); });
    }

    TComponent& root_;
    const TPublishedTable& table_;
    bool rootRead_ = false;
    std::vector<TComponent*> open_;
    std::vector<TComponent*> created_;
};

}  // namespace

void ReadComponent(TComponent& root, std::string_view description, const TPublishedTable& table) {
    DescriptionReader reader(root, table);
    int number = 0;
    while (!description.empty()) {
        size_t end = description.find('\n');
        // Without a further line break end is npos: substr then takes the whole rest and the next
        // line empties the description, which ends the loop.
        std::string_view text = description.substr(0, end);
        description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
        // Accepts lines that end in a carriage return and line feed.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Empty and comment lines are counted too, so the number in an error is the line's place
        // in the text.
        LineScanner line(text, ++number);
        reader.ReadLine(line);
    }
    reader.Finish();
}

void ReadComponentResource(TComponent& root, const TPublishedTable& table) {
    std::string name = root.ClassName();
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name.c_str(), RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw EReadError("Resource " + name + " not found");
    // Resource data has no terminating zero, so its length must come from SizeofResource.
    ReadComponent(root, std::string_view(static_cast<const char*>(data), SizeofResource(module, resource)), table);
}

}  // namespace classlib
