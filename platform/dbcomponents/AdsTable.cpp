/*
 * Opens a table by name through the database client and gives the data set its records and field
 * values. InternalOpen connects, opens the table and declares its fields in the client's order, so
 * the index that the Field methods later receive is the client's own field index. table_ holds the
 * handle from a successful InternalOpen until InternalClose, and the methods for moving and
 * reading work on it. Client failures are raised through Check.
 */
#include "AdsTable.h"

#include "PropertyValue.h"

namespace dbcomponents {

namespace {

classlib::TFieldKind FieldKindOf(ace_field_kind kind) {
    using classlib::TFieldKind;
    switch (kind) {
    case ACE_FIELD_CHARACTER: return TFieldKind::Character;
    case ACE_FIELD_INTEGER: return TFieldKind::Integer;
    case ACE_FIELD_NUMERIC: return TFieldKind::Float;
    case ACE_FIELD_LOGICAL: return TFieldKind::Logical;
    case ACE_FIELD_DATETIME: return TFieldKind::DateTime;
    case ACE_FIELD_MEMO: return TFieldKind::Memo;
    case ACE_FIELD_RAW: break;
    }
    // Reached for raw fields and for a kind that the switch doesn't list, so an unknown kind is
    // still given a field.
    return TFieldKind::Raw;
}

}  // namespace

TAdsTable::TAdsTable(classlib::TComponent* owner) : TAdsDataSet(owner) {}

void TAdsTable::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    if (name == "TableName")
        SetTableName(classlib::ValueOfKind(name, value, classlib::TPropertyValue::Kind::String).text);
    else
        TAdsDataSet::SetProperty(name, value);
}

void TAdsTable::InternalOpen() {
    ace_connection* connection = ConnectedHandle();
    uint32_t tableType = OnDictionary() ? ACE_TABLE_DEFAULT : ACE_TABLE_ADT;
    // Held in a local until every field is read: if a call below raises, the handle is released
    // here and table_ is not touched.
    ace32::unique_table table;
    Check(AceOpenTable(connection, tableName_.c_str(), tableType, table.put()));
    uint32_t count = 0;
    Check(AceGetFieldCount(table.get(), &count));
    for (uint32_t index = 0; index < count; ++index) {
        char name[256];
        ace_field_kind kind{};
        Check(AceGetFieldInfo(table.get(), index, name, sizeof name, &kind));
        AddField(name, FieldKindOf(kind));
    }
    table_ = std::move(table);
}

// release() empties table_ before the client is called, so the handle isn't closed a second time
// even when closing raises.
void TAdsTable::InternalClose() { Check(AceCloseTable(table_.release())); }

void TAdsTable::InternalFirst() { Check(AceGotoFirst(table_.get())); }

void TAdsTable::InternalNext() { Check(AceGotoNext(table_.get())); }

bool TAdsTable::InternalEof() {
    int atEnd = 1;
    Check(AceAtEnd(table_.get(), &atEnd));
    return atEnd != 0;
}

bool TAdsTable::FieldIsNull(int index) {
    int isNull = 1;
    Check(AceIsNull(table_.get(), static_cast<uint32_t>(index), &isNull));
    return isNull != 0;
}

std::string TAdsTable::FieldText(int index) {
    // Short values fit the first 64 bytes and need one client call.
    std::string text(64, '\0');
    uint32_t length = 0;
    ace_result result =
        AceGetText(table_.get(), static_cast<uint32_t>(index), text.data(), uint32_t(text.size()), &length);
    if (result == ACE_ERR_BUFFER_TOO_SMALL) {
        // The client has put the needed length in length; the extra byte is for the terminator. A
        // text of 100 bytes is read again into 101.
        text.assign(length + 1, '\0');
        result = AceGetText(table_.get(), static_cast<uint32_t>(index), text.data(), uint32_t(text.size()), &length);
    }
    Check(result);
    // Cuts the unused rest of the buffer, so a value of 3 bytes gives a string of 3 and not 64.
    text.resize(length);
    return text;
}

long long TAdsTable::FieldInteger(int index) {
    int64_t value = 0;
    Check(AceGetInteger(table_.get(), static_cast<uint32_t>(index), &value));
    return value;
}

double TAdsTable::FieldFloat(int index) {
    double value = 0;
    Check(AceGetDouble(table_.get(), static_cast<uint32_t>(index), &value));
    return value;
}

}  // namespace dbcomponents
