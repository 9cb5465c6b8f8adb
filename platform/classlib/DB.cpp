/*
 * Keeps the open and end-of-data state of a data set and turns a field's raw value into text or a
 * 32-bit integer. Open has the concrete class place its cursor and add the fields; First and Next
 * move the cursor and then refresh eof_ from InternalEof, so Eof answers from stored state. A
 * TField holds a reference to its data set and a column index, and asks the data set again on each
 * read. The fields are destroyed by Close, so no pointer to one may be kept past it.
 */
#include "DB.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace classlib {

namespace {

// Leading blanks, one sign, then decimal digits or hexadecimal digits after "$", "x"
// or "0x"; nothing else, and within 32 bits.
std::optional<int> ParseInteger(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int base = 10;
    auto rest = [&] { return text.substr(at); };
    // The sign is read before the prefix, so "-$1F" gives -31 while "$-1F" is refused.
    if (rest().starts_with('$') || rest().starts_with('x') || rest().starts_with('X')) {
        base = 16;
        at += 1;
    } else if (rest().starts_with("0x") || rest().starts_with("0X")) {
        base = 16;
        at += 2;
    }
    // Refuses text without a digit: "", blanks alone, "-" or "$".
    if (at == text.size()) return std::nullopt;
    constexpr int64_t limit = int64_t{1} << 31;  // the magnitude of the most negative value
    int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        int digit = c >= '0' && c <= '9'                  ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                          : -1;
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps magnitude at or below 2^31 before the next
        // multiplication, so int64_t can't overflow however long the text is.
        if (magnitude > limit) return std::nullopt;
    }
    // 2147483648 fits only with a minus sign.
    if (!negative && magnitude == limit) return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Nearest integer, an exact half to the even neighbour; none beyond 32 bits.
std::optional<int> RoundToInteger(double value) {
    // 2.5 gives below 2, which is even, so 2; 3.5 gives below 3, so 4; -2.5 gives below -3, which
    // is odd, so -2.
    double below = std::floor(value);
    double fraction = value - below;
    double rounded = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)
                         ? below + 1.0
                         : below;
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) return std::nullopt;  // NaN too
    return static_cast<int>(rounded);
}

[[noreturn]] void NotAnInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

}  // namespace

TField::TField(TDataSet& dataSet, int index, std::string name, TFieldKind kind)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), kind_(kind) {}

bool TField::IsNull() const { return dataSet_.FieldIsNull(index_); }

std::string TField::AsString() const {
    if (IsNull()) return {};
    std::string text = dataSet_.FieldText(index_);
    // For a text of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    if (kind_ == TFieldKind::Character) text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int TField::AsInteger() const {
    // The null test covers the two number kinds alone; a null character field is read as ""
    // further down and raises EConvertError.
    bool number = kind_ == TFieldKind::Integer || kind_ == TFieldKind::Float;
    if (number && IsNull()) return 0;
    switch (kind_) {
    case TFieldKind::Integer: {
        long long value = dataSet_.FieldInteger(index_);
        if (value < INT32_MIN || value > INT32_MAX) NotAnInteger(std::to_string(value));
        return static_cast<int>(value);
    }
    case TFieldKind::Float: {
        double value = dataSet_.FieldFloat(index_);
        if (auto rounded = RoundToInteger(value)) return *rounded;
        NotAnInteger(AsString());
    }
    case TFieldKind::Character: {
        std::string text = AsString();
        if (auto parsed = ParseInteger(text)) return *parsed;
        NotAnInteger(text);
    }
    default:
        throw EDatabaseError("Cannot access field '" + name_ + "' as type Integer");
    }
}

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

void TDataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open() {
    if (active_) return;
    try {
        InternalOpen();
    } catch (...) {
        // Drops the fields added before the failure, so that the data set has none while closed
        // and the next attempt numbers its columns from 0 again.
        fields_.clear();
        throw;
    }
    active_ = true;
    eof_ = InternalEof();
}

void TDataSet::Close() {
    if (!active_) return;
    // The state is reset first because InternalClose may raise.
    active_ = false;
    eof_ = true;
    fields_.clear();
    InternalClose();
}

void TDataSet::First() {
    CheckActive();
    InternalFirst();
    eof_ = InternalEof();
}

void TDataSet::Next() {
    CheckActive();
    if (eof_) return;
    InternalNext();
    eof_ = InternalEof();
}

TField* TDataSet::FindField(std::string_view name) const noexcept {
    for (const auto& field : fields_)
        if (SameText(field->FieldName(), name)) return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const {
    if (TField* field = FindField(name)) return *field;
    DatabaseError("Field '" + std::string(name) + "' not found");
}

void TDataSet::DatabaseError(const std::string& message) const {
    throw EDatabaseError(Name() + ": " + message);
}

void TDataSet::AddField(std::string name, TFieldKind kind) {
    // The index is the count of fields so far, so InternalOpen must add the fields in the order of
    // the cursor's columns.
    int index = static_cast<int>(fields_.size());
    fields_.push_back(std::make_unique<TField>(*this, index, std::move(name), kind));
}

void TDataSet::CheckActive() const {
    if (!active_) DatabaseError("Cannot perform this operation on a closed dataset");
}

}  // namespace classlib
