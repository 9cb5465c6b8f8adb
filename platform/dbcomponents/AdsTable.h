#pragma once
// A table opened by name through its connection.

#include <string>

#include "AceClient.h"
#include "AdsDataSet.h"

namespace dbcomponents {

// The kinds of free table; ADT is the one the client provides.
enum TAdsTableType { ttAdsADT };

class TAdsTable : public TAdsDataSet {
public:
    explicit TAdsTable(classlib::TComponent* owner);

    const char* ClassName() const noexcept override { return "TAdsTable"; }
    // Takes TableName, and what every data set takes, from a window description.
    void SetProperty(const std::string& name, const classlib::TPropertyValue& value) override;

    const std::string& TableName() const noexcept { return tableName_; }
    // The table that the next Open opens.
    void SetTableName(std::string name) { tableName_ = std::move(name); }
    // The type a free table opens as; a table of a data dictionary opens as the
    // dictionary records it.
    TAdsTableType TableType() const noexcept { return tableType_; }
    void SetTableType(TAdsTableType type) noexcept { tableType_ = type; }

protected:
    // Opens the table on its first record, shared: in natural order, or on a data
    // dictionary in its default index's order where the dictionary names one. Client
    // errors raise EADSDatabaseError "<name>: " and the client's text.
    void InternalOpen() override;
    void InternalClose() override;
    void InternalFirst() override;
    void InternalNext() override;
    bool InternalEof() override;
    bool FieldIsNull(int index) override;
    std::string FieldText(int index) override;
    long long FieldInteger(int index) override;
    double FieldFloat(int index) override;

private:
    std::string tableName_;
    TAdsTableType tableType_ = ttAdsADT;
    ace32::unique_table table_;
};

}  // namespace dbcomponents
