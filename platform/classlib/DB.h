#pragma once
// Data sets and their fields: a cursor over records that is opened, moved from the
// first record to the end of data, and read field by field. Concrete data sets supply
// the cursor; the rules for reading a value as text or as an integer live here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

namespace classlib {

// An error of a data set or of reading a field.
CLASSLIB_DECLARE_EXCEPTION(EDatabaseError, Exception);

// The kind of value a field holds, from its column's declared type.
enum class TFieldKind { Character, Integer, Float, Logical, DateTime, Memo, Raw };

class TDataSet;

// One column of an open data set, read in the data set's current record.
class TField {
public:
    TField(TDataSet& dataSet, int index, std::string name, TFieldKind kind);

    const std::string& FieldName() const noexcept { return name_; }
    TFieldKind Kind() const noexcept { return kind_; }

    // True when the current record holds no value here, or there is no current record.
    bool IsNull() const;
    // The value as text; a character field without its trailing blanks (0x20 only);
    // "" for null.
    std::string AsString() const;
    // The value as a 32-bit integer: an integer field's value; a floating-point field's
    // value rounded to nearest, halves to even; 0 for a null number or no current record;
    // a character field's text converted (leading blanks, one sign, decimal digits, or
    // hexadecimal after "$", "x" or "0x"). Raises EConvertError "'%s' is not a valid
    // integer value" for other text and for values beyond 32 bits, and EDatabaseError
    // "Cannot access field '%s' as type Integer" for logical, date, memo and raw fields.
    int AsInteger() const;

private:
    TDataSet& dataSet_;
    int index_;
    std::string name_;
    TFieldKind kind_;
};

class TDataSet : public TComponent {
public:
    // Creates a closed data set; a concrete data set releases its cursor when destroyed.
    explicit TDataSet(TComponent* owner);

    const char* ClassName() const noexcept override { return "TDataSet"; }

    // True while the data set is open.
    bool Active() const noexcept { return active_; }
    // Opens (on the first record) or closes the data set; no change when already so.
    void SetActive(bool active);
    // Opens the data set on its first record; nothing when already open.
    void Open();
    // Closes the data set and drops its fields; nothing when already closed. The data
    // set counts as closed even when the underlying close fails with an error.
    void Close();

    // Makes the first record current; at end of data at once when there is none.
    void First();
    // Makes the next record current; past the last one, sets end of data. Nothing at
    // end of data.
    void Next();
    // True when there is no current record: after moving past the last one, on a data set
    // without records, and while closed.
    bool Eof() const noexcept { return eof_; }

    // The open data set's fields in column order; empty while closed.
    const std::vector<std::unique_ptr<TField>>& Fields() const noexcept { return fields_; }
    // The field of that name, letters compared without regard to case; null if none.
    TField* FindField(std::string_view name) const noexcept;
    // The field of that name, letters compared without regard to case; raises
    // EDatabaseError "<component name>: Field '%s' not found" if none. Valid until Close.
    TField& FieldByName(std::string_view name) const;

protected:
    // Raises EDatabaseError with the component's name, ": " and message.
    [[noreturn]] void DatabaseError(const std::string& message) const;

    // Opens the cursor on its first record and describes its columns with AddField.
    virtual void InternalOpen() = 0;
    // Releases the cursor; may raise after releasing it.
    virtual void InternalClose() = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalNext() = 0;
    // True when the cursor has no current record.
    virtual bool InternalEof() = 0;
    // The current record's value in the column of that 0-based index.
    virtual bool FieldIsNull(int index) = 0;
    virtual std::string FieldText(int index) = 0;
    virtual long long FieldInteger(int index) = 0;
    virtual double FieldFloat(int index) = 0;

    // Adds the next column's field while InternalOpen runs.
    void AddField(std::string name, TFieldKind kind);

private:
    friend class TField;
    // Raises EDatabaseError "<component name>: Cannot perform this operation on a closed
    // dataset" unless open.
    void CheckActive() const;

    bool active_ = false;
    bool eof_ = true;
    std::vector<std::unique_ptr<TField>> fields_;
};

}  // namespace classlib
